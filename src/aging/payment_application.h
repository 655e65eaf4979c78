// Applying the client's payments to the charges of its statements, by kind and allocation method.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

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

// What one payment paid, by what it paid.
struct AppliedAmounts {
  double fees = 0;           // of statements that do not bill progress
  double progress_fees = 0;  // of progress-billing statements
  double expenses = 0, advances = 0, finance = 0;
  double fee_tax = 0, expense_tax = 0, advance_tax = 0;
};

// Where the aging calculation (on its scratch copy) and the posting (on the ledger chain
// itself) differ: which payments the scan takes (payment entries only), which of them
// start it, and whether a billing entry left with a finance credit becomes a receipt of
// that credit.
struct LedgerRules {
  bool (*taken)(const WorkEntry&);
  bool (*counted)(const WorkEntry&);  // no counted payment: nothing is applied
  bool finance_credits_become_receipts;
};
// Payment entries (and working entries) with status "W" or "P" and money unapplied.
const LedgerRules& aging_rules();
// Receipts, fee payments and credits with status "P" and money unapplied or a progress
// part not yet credited; a billing entry that holds nothing but a finance credit after
// netting becomes a receipt of it.
const LedgerRules& posting_rules();

// Called after each payment is applied, with what it paid.
using PaymentApplied = std::function<void(WorkEntry& payment, const AppliedAmounts& applied)>;

// Applies the payments that `rules` take to the posted billing entries of `entries` (in
// chain order): first the payments with a reference to a statement, then every payment
// taken, in order. `tax_rates` gives the rate of each category (finance charges carry none).
void apply_payments(std::vector<WorkEntry>& entries, char method, const std::array<TaxRate, 3>& tax_rates,
                    const LedgerRules& rules, const PaymentApplied& applied = {});

}  // namespace bw
