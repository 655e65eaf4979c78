// The statements of a client group's matters: the combined statement and the summary
// (cover) statement, how they are finished, and how a batch run prints them again.
#pragma once

#include <string>

#include "statement/statement_driver.h"

namespace bw {

// Where the selection would start again to print the current client once more.
SelectionRestart restart_point(const StatementRun& run);

// A combined or summary statement is open that the current client (`run.client` of
// `group`) does not continue: it belongs to another group, or does not combine (cover).
bool group_statement_ends(const StatementRun& run, double group);

// The print after the current one in a batch run: the bill-to duplicate of a final run
// when `bill_to` is "D", then the next of the run's copies. False, with both counters back
// at 0, when all are printed.
bool next_repeat(StatementRun& run, const StatementConfig& config, const std::string& bill_to);

// Finishes the open combined statement (its total when it differs from the last matter's
// balance, the closing lines, the envelope) and then the open summary statement; the
// current client is kept as it was. In a batch run the selection then starts again at the
// group's first matter when a copy or the duplicate is still to print: true then.
bool finish_group_statements(StatementContext& context);

// No combined or summary statement is open.
void clear_group_statements(StatementRun& run);

}  // namespace bw
