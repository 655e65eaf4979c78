// The statement texts and switches of bwheader.dta as the statement program uses them.
#pragma once

#include <string>
#include <vector>

#include "statement/run_mode.h"

namespace bw {

// Record numbers of bwheader.dta with a meaning of their own.
namespace header {
inline constexpr int kHeadingSwitch = 1;
inline constexpr int kFirstHeadingLine = 2, kLastHeadingLine = 10;
inline constexpr int kFirstClosingLine = 11, kLastClosingLine = 14;
inline constexpr int kClientNumberLabel = 16;
inline constexpr int kContactLabel = 17;
inline constexpr int kDraftLabel = 18;
inline constexpr int kPreviousBalanceLabel = 19;
// The fee section's texts: the fee column heading (also on continuation pages), the
// no-charge label (of the cost and payment sections too), the billed work in progress and
// the recap's title and column headings.
inline constexpr int kFeeHeading = 20;
inline constexpr int kNoChargeLabel = 21;
inline constexpr int kBilledWipLabel = 26;
inline constexpr int kRecapTitle = 27, kRecapNameHeading = 28, kRecapHoursHeading = 29;
inline constexpr int kRecapRateHeading = 30, kRecapAmountHeading = 32;
// Total, sales-tax and credit labels of the fee, expense and advance sections.
inline constexpr int kFeeTotalLabel = 22, kFeeTaxLabel = 23, kFeeCreditLabel = 31;
inline constexpr int kExpenseTotalLabel = 33, kExpenseTaxLabel = 24, kExpenseCreditLabel = 36;
inline constexpr int kAdvanceTotalLabel = 34, kAdvanceTaxLabel = 25, kAdvanceCreditLabel = 37;
inline constexpr int kCostSummaryJoin = 35;
inline constexpr int kPaymentsLabel = 38;
inline constexpr int kFinanceChargeLabel = 39;
inline constexpr int kBalanceDueLabel = 40, kCreditBalanceLabel = 41;
inline constexpr int kCombinedTotalLabel = 42, kCombinedCreditLabel = 43;
inline constexpr int kFirstTrustLine = 44, kLastTrustLine = 52;
inline constexpr int kTrustOpeningLabel = 53, kTrustClosingLabel = 54;
inline constexpr int kContinuationLabel = 55, kPageLabel = 56;
inline constexpr int kFirstPastDueMessage = 57, kLastPastDueMessage = 61;
inline constexpr int kAgingTitle = 62;
inline constexpr int kDuplicateLabel = 63;
inline constexpr int kCurrentChargesLabel = 64;
inline constexpr int kStatementNumberLabel = 65;
inline constexpr int kSummaryOpening1 = 66, kSummaryOpening2 = 67;
// The column headings of the summary statement: previous balance, fees, expenses,
// advances, payments and balance.
inline constexpr int kSummaryPreviousHeading = 68, kSummaryFeesHeading = 69, kSummaryExpensesHeading = 70;
inline constexpr int kSummaryAdvancesHeading = 71, kSummaryPaymentsHeading = 72, kSummaryBalanceHeading = 74;
inline constexpr int kOtherCreditsLabel = 73;
inline constexpr int kSummaryShowsNumber = 75;
inline constexpr int kPreviousBalanceInBody = 76;
inline constexpr int kSpaceSameDay = 77;
inline constexpr int kInvoiceTotals = 78;
inline constexpr int kShowNoChargeHours = 79;
inline constexpr int kKeepBlankLines = 80;
inline constexpr int kMatterGapLines = 81;
inline constexpr int kMinimumFinanceCharge = 82;
inline constexpr int kRaiseToMinimum = 83;
inline constexpr int kRecords = 83;
}  // namespace header

class HeaderTexts {
 public:
  HeaderTexts() : values_(header::kRecords + 1) {}
  // The rules applied to the values of the file's records (element 0 is record 1): the
  // heading lines only under a "Y" heading switch, the labels that count a single blank
  // as empty or get a blank appended, and the draft label only in a draft run.
  HeaderTexts(const std::vector<std::string>& records, RunMode run_mode);

  // The value of record n (1-83) as the modules use it; "" for a record the file lacks.
  const std::string& text(int record) const {
    if (record < 1 || record > header::kRecords) return kEmpty;
    return values_[static_cast<std::size_t>(record)];
  }
  // The first character of record n is "Y".
  bool switch_on(int record) const { return text(record).starts_with('Y'); }

  bool firm_heading() const { return switch_on(header::kHeadingSwitch); }
  // Records 2-10, all empty without the heading switch.
  std::vector<std::string> firm_heading_lines() const {
    return {values_.begin() + header::kFirstHeadingLine, values_.begin() + header::kLastHeadingLine + 1};
  }
  // Record 81: blank lines between the matters of a combined statement.
  int matter_gap_lines() const { return matter_gap_lines_; }
  // Record 82: the minimum finance charge in cents.
  double minimum_finance_charge() const { return minimum_finance_charge_; }

 private:
  static inline const std::string kEmpty;
  std::vector<std::string> values_;  // index = record number
  int matter_gap_lines_ = 0;
  double minimum_finance_charge_ = 0;
};

// Reads bwheader.dta (a missing file raises IoError) and applies the rules for the run mode.
HeaderTexts load_header_texts(const std::string& path, RunMode run_mode);

}  // namespace bw
