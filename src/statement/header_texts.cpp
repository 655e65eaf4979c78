// Loading bwheader.dta: the per-record rules of the statement texts and switches.
#include "statement/header_texts.h"

#include "data/money.h"
#include "data/record.h"
#include "data/statement_texts.h"

namespace bw {

// Stores the records by their number, adjusts labels and headings for the switches and run mode,
// and extracts two numeric settings once so that callers need not parse them.
HeaderTexts::HeaderTexts(const std::vector<std::string>& records, RunMode run_mode) : HeaderTexts() {
  // records[0] becomes value 1; surplus records are ignored and absent ones stay empty.
  for (std::size_t i = 0; i < records.size() && i < static_cast<std::size_t>(header::kRecords); ++i)
    values_[i + 1] = records[i];
  if (!firm_heading())
    for (int n = header::kFirstHeadingLine; n <= header::kLastHeadingLine; ++n) values_[n].clear();
  for (int n : {header::kClientNumberLabel, header::kPageLabel})
    if (values_[n] == " ") values_[n].clear();
  for (int n : {header::kContactLabel, header::kStatementNumberLabel})
    if (!values_[n].empty()) values_[n] += ' ';
  if (!run_mode.draft) values_[header::kDraftLabel].clear();
  // Only the first character counts, so "12" gives 1 blank line.
  matter_gap_lines_ = static_cast<int>(parse_number(values_[header::kMatterGapLines].substr(0, 1)));
  minimum_finance_charge_ = round_half_up(parse_number(values_[header::kMinimumFinanceCharge].substr(0, 7)));
}

HeaderTexts load_header_texts(const std::string& path, RunMode run_mode) {
  return HeaderTexts(read_statement_texts(path), run_mode);
}

}  // namespace bw
