// The summary (cover) statement of a client's matters: one entry per matter in k7subNN.dta
// while the matters print, then the statement of all entries with column totals.
#pragma once

#include <string>

#include "data/work_files.h"
#include "statement/section_context.h"
#include "statement/statement_figures.h"

namespace bw {

// The entry of the matter just printed: its description (with the client number when
// header switch 75 is "Y"), its matter lines and its figures.
SummaryEntry summary_entry_of(const StatementRun& run, const HeaderTexts& texts, const StatementFigures& figures,
                              Money other_credits_and_finance, Money balance_due);
// Entry n of the station's summary file.
void write_summary_entry(const std::string& path, int n, const SummaryEntry& entry);

// J and K: the cover statement of `count` entries for the client in `run.client` (the
// group's first matter), started as a summary statement: the opening lines, the column
// headings (again on each new page), each entry's description and matter lines and, unless
// the client's cover option is "S", its figures, then the rules, the column totals, the
// balance total and its double rule. False when the operator aborted.
bool print_summary_statement(SectionContext& context, const std::string& path, int count);

}  // namespace bw
