// The fiscal year of the reporting month and the posting's view of the settings.
#include "update/posting_settings.h"

#include "data/record.h"

namespace bw {

namespace {
// Makes two-digit years sort across the century: 99 stays 99 and 05 becomes 105.
int century_year(int year) { return year < 70 ? year + 100 : year; }
}  // namespace

// For February 25 with a fiscal year from July, the year runs from 12407 to 12506 and the month's
// position is 7.
FiscalYear fiscal_year(int report_month, int report_year, int first_fiscal_month) {
  const int m = report_month, f = first_fiscal_month;
  int start = report_year - (f > m ? 1 : 0);
  // Going back from year 00 gives 99.
  if (start < 0) start = 99;
  int end = start + (f > 1 ? 1 : 0);
  int end_month = f - 1;
  if (end_month < 1) end_month += 12;
  FiscalYear fy;
  fy.first = 100.0 * century_year(start) + f;
  fy.last = 100.0 * century_year(end) + end_month;
  fy.month = m - f < 0 ? m - f + 12 : m - f;
  fy.first_month = f;
  return fy;
}

// Characters 5 and 6 are the year, so 031525 gives 12503.
double month_number(std::string_view mmddyy) {
  const int month = static_cast<int>(parse_number(mmddyy.substr(0, 2)));
  const int year = static_cast<int>(parse_number(mmddyy.size() >= 6 ? mmddyy.substr(4, 2) : std::string_view()));
  return 100.0 * century_year(year) + month;
}

// The second modulo is needed because % keeps the sign: month 2 with first month 7 gives -5, then
// 7.
int fiscal_slot(int month, int first_month) { return ((month - first_month) % 12 + 12) % 12; }

// Archiving is on unless the setting is "N", while the production files need an explicit "Y".
PostingSettings PostingSettings::from(const MenuCommon& s, const FiscalYear& fiscal) {
  PostingSettings p;
  p.matter_digits = s.client_number_format.matter;
  p.timekeepers = s.timekeepers;
  p.transaction_codes = s.transaction_codes;
  p.categories = s.categories;
  p.archive = s.archive != "N";
  p.production_by_code = s.production_by_code == "Y";
  p.production_by_category = s.production_by_category == "Y";
  p.tax_rates = s.tax_rates;
  p.fiscal = fiscal;
  return p;
}

}  // namespace bw
