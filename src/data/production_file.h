// Production files: monthly production (k7emplpr.dta, k7catpr.dta) and by code and category.
#pragma once

#include <array>

#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

// One month of a timekeeper's or a category's production.
struct ProductionSlot {
  static constexpr int kLength = 60;
  Record raw{kLength};
  double billed_units = 0;  // S
  double billed_amount = 0, writeups = 0, writedowns = 0;
  double worked_units = 0;  // S
  double worked_value = 0;
  double nocharge_units = 0;  // S
  double nocharge_amount = 0;
  static const Layout<ProductionSlot>& layout();
};

// Record n of k7emplpr.dta is timekeeper n, of k7catpr.dta category n (no header record):
// twelve slots, slot s the s-th month of the fiscal year.
struct MonthlyProduction {
  static constexpr int kLength = 720;
  static constexpr int kMonths = 12;
  Record raw{kLength};
  std::array<ProductionSlot, kMonths> slots;
};

MonthlyProduction decode_monthly_production(const Record& raw);
Record encode_monthly_production(const MonthlyProduction& production);
MonthlyProduction read_monthly_production(const RecordFile& file, long long record);
void write_monthly_production(RecordFile& file, long long record, const MonthlyProduction& production);

// k7tprod.dta and k7cprod.dta: units and amount of one timekeeper and code or category.
struct ProductionTotal {
  static constexpr int kLength = 16;
  Record raw{kLength};
  double units = 0, amount = 0;
  static const Layout<ProductionTotal>& layout();
};

// The record of timekeeper `tk` and transaction code `code` in k7tprod.dta.
long long code_production_record(long long tk, long long code, long long transaction_codes);
// The record of timekeeper `tk` and category `category` in k7cprod.dta.
long long category_production_record(long long tk, long long category, long long categories);

}  // namespace bw
