// What the posting takes from the settings, and the fiscal year of the reporting month.
#pragma once

#include <string>
#include <string_view>

#include "aging/aging_settings.h"
#include "shared/menu_common.h"

namespace bw {

// The reporting month's fiscal year: its first and last month as century-adjusted YYMM
// numbers (100 × year, the year plus 100 below 70, + month), and the reporting month's
// position in it (0-11).
struct FiscalYear {
  double first = 0, last = 0;
  int month = 0;
  int first_month = 1;
};
FiscalYear fiscal_year(int report_month, int report_year, int first_fiscal_month);

// The century-adjusted month number of an MMDDYY date, as the fiscal-year bounds count.
double month_number(std::string_view mmddyy);
// The slot (0-11) of calendar month `month` in a fiscal year starting at `first_month`.
int fiscal_slot(int month, int first_month);

struct PostingSettings {
  int matter_digits = 0;
  int timekeepers = 0, transaction_codes = 0, categories = 0;
  bool archive = true;  // the archive switch
  bool production_by_code = false, production_by_category = false;
  TaxRates tax_rates{};
  FiscalYear fiscal;

  static PostingSettings from(const MenuCommon& settings, const FiscalYear& fiscal);
};

}  // namespace bw
