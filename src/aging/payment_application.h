// Applying the client's payments to the charges of its statements, by kind and allocation method.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "aging/aging_settings.h"
#include "aging/work_entries.h"
#include "data/money.h"

namespace bw {

// The charge categories of a statement, in the order of the aging grid's columns 1-4.
enum class ChargeCategory { Fees, Expenses, Advances, Finance };
inline constexpr int kCategoryCount = 4;
constexpr std::size_t index(ChargeCategory category) { return static_cast<std::size_t>(category); }

// The allocation method in force: "1" to "5" as given, anything else is taken as "1".
char effective_method(char alloc_method);

// The sales-tax rate of a one-digit tax code "0" to "9"; any other code is not taxed.
TaxRate tax_rate_of(const TaxRates& tax_rates, const std::string& code);

// Applies every payment entry of the scratch copy whose status is "W" or "P" and whose
// `unapplied` is not 0 to the posted billing entries: first the payments with a
// reference to a statement, in scratch order, then every payment with money left, in
// scratch order. `tax_rates` gives the rate of each category (finance charges carry none).
void apply_payments(ScratchCopy& scratch, char method, const std::array<TaxRate, 3>& tax_rates);

}  // namespace bw
