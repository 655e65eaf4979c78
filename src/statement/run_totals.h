// The run totals: what a run billed, offered at its end on the run's own output.
#pragma once

#include "statement/statement_driver.h"

namespace bw {

// After a run that printed at least one statement: asks "PRINT RUN TOTALS? (Y/N):" and on
// "Y" prints to the run's output (the report file appended to, the printer, or the
// screen) the statements printed, every total of the run that is not 0 and the taxed
// amounts and taxes by sales-tax code, then clears the totals and the tax tables; "N"
// keeps them for the next run of the program. Escape at the question returns with the
// abort flag set. On the screen the report ends with a key wait.
void print_run_totals(StatementContext& context);

}  // namespace bw
