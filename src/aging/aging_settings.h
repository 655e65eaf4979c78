// The installation settings the accounts-receivable calculation needs, and its table types.
#pragma once

#include <array>

#include "data/month_table.h"

namespace bw {

// Elements 1 to 5: ascending day counts closing the age buckets, 0 = not used.
using AgingLimits = std::array<int, 6>;
// Sales-tax rate by tax code 0-9, as a fraction (0.06 for 6 %).
using TaxRates = std::array<double, 10>;
// Days in the year before month m, elements 1 to 12.
using MonthStartDays = MonthTable;
// [bucket 0-6][category 0-4]; only buckets 1-6 and categories 1-4 (fees, expenses,
// advances, finance charges) are used.
using AgingGrid = std::array<std::array<double, 5>, 7>;

// Filled from the settings the menu program hands over.
struct AgingSettings {
  AgingLimits aging_limits{};
  TaxRates tax_rates{};
};

}  // namespace bw
