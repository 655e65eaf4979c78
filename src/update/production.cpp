// Crediting a posted fee to the production files.
#include "update/production.h"

#include <cmath>

#include "data/production_file.h"

namespace bw {

namespace {

bool in_range(double n, long long highest) { return n >= 1 && n <= static_cast<double>(highest) && n == std::floor(n); }

// A field of a month slot, added to in place (a whole record is 720 bytes; one fee changes
// at most eight of its fields).
struct SlotField {
  int offset;
  bool single;
};
constexpr SlotField kBilledUnits{0, true}, kBilledAmount{4, false}, kWriteups{12, false}, kWritedowns{20, false},
    kWorkedUnits{36, true}, kWorkedValue{40, false}, kNochargeUnits{48, true}, kNochargeAmount{52, false};

void add(HeldRecords::Figures& record, int slot, SlotField field, double amount) {
  if (amount == 0) return;
  record.add(slot * ProductionSlot::kLength + field.offset, field.single, amount);
}

// What a fee brings to a month record, worked out once for its timekeeper's and its
// category's record.
struct MonthCredit {
  int worked = 0;        // the slot of the month it was worked in
  bool in_year = false;  // that month lies in the fiscal year
  bool billable = false;
  double standard = 0, difference = 0;
};

MonthCredit month_credit(const PostingSettings& s, const FeeItems& fee, bool billable, double difference) {
  const double month = month_number(fee.tr_date);
  return {fiscal_slot(static_cast<int>(parse_number(fee.tr_date.substr(0, 2))), s.fiscal.first_month),
          month >= s.fiscal.first && month <= s.fiscal.last, billable, standard_value(fee), difference};
}

void credit_month(HeldRecords& file, long long n, const PostingSettings& s, const FeeItems& fee,
                  const MonthCredit& c) {
  HeldRecords::Figures& p = file.change(n);
  if (c.billable) {
    if (c.in_year) {
      add(p, c.worked, kWorkedUnits, fee.units);
      add(p, c.worked, kWorkedValue, c.standard);
    }
    const int reporting = s.fiscal.month;
    add(p, reporting, kBilledUnits, fee.units);
    add(p, reporting, kBilledAmount, fee.amount);
    add(p, reporting, kWriteups, c.difference >= 0 ? c.difference : 0);
    add(p, reporting, kWritedowns, c.difference < 0 ? -c.difference : 0);
  } else if (c.in_year) {
    add(p, c.worked, kNochargeUnits, fee.units);
    add(p, c.worked, kNochargeAmount, fee.amount);
  }
}

// A production-by-code or by-category record: units at byte 0, the amount at byte 8.
void credit_total(HeldRecords& file, long long n, const FeeItems& fee) {
  HeldRecords::Figures& total = file.change(n);
  total.add(0, false, fee.units);
  total.add(8, false, fee.amount);
}

}  // namespace

double standard_value(const FeeItems& fee) { return round_half_up(fee.rate * fee.units / 100); }

void credit_fee_production(PostingFiles& files, const PostingSettings& s, const FeeItems& fee, double difference) {
  const bool billable = fee.bill_flag != "1" && fee.bill_flag != "2";
  const double tk = fee.tk_no, category = fee.category, code = fee.tcode;
  // A number outside the firm's counts has no record of its own: it would land on another's.
  const bool tk_known = in_range(tk, s.timekeepers), category_known = in_range(category, s.categories);
  if (tk_known || category_known) {
    const MonthCredit credit = month_credit(s, fee, billable, difference);
    if (tk_known) credit_month(files.timekeeper_months, static_cast<long long>(tk), s, fee, credit);
    if (category_known) credit_month(files.category_months, static_cast<long long>(category), s, fee, credit);
  }
  if (!billable || !tk_known) return;
  if (files.tprod.is_open() && in_range(code, s.transaction_codes))
    credit_total(files.code_totals, code_production_record(static_cast<long long>(tk), static_cast<long long>(code),
                                                     s.transaction_codes),
                 fee);
  if (files.cprod.is_open() && category_known)
    credit_total(files.category_totals, category_production_record(static_cast<long long>(tk), static_cast<long long>(category),
                                                         s.categories),
                 fee);
}

}  // namespace bw
