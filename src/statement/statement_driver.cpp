// The per-client driver: each client's statements with their repeats, and the group statements.
#include "statement/statement_driver.h"

#include "data/record_file.h"
#include "statement/client_statement.h"
#include "statement/group_statements.h"
#include "statement/run_totals.h"
#include "statement/statement_identity.h"

namespace bw {

void apply_run_overrides(const StatementRun& run, Client& client) {
  if (run.use_b_formats) {
    client.fmt_fee = "B";
    client.fmt_expense = client.fmt_advance = "Y";
  }
  if (run.format_all) client.opt_invoice = "S";
  if (run.ignore_para) client.fmt_paragraph = "N";
}

void ClientStatementDriver::print_client(StatementContext& context) {
  StatementRun& run = context.run;
  // A client of its own is printed again at once for its duplicate and copies; the matters
  // of a combined or summary statement are printed again with their group.
  while (print_client_statement(context) == ClientOutcome::Alone && !context.printer.aborted() &&
         next_repeat(run, context.config, run.client.opt_bill_to))
    run.client = read_client(context.files.clients.master, run.client_record);
  // The marks of the client's statements go to the file now, for the other stations.
  write_all_gathered();
}

void ClientStatementDriver::finish_other_group(StatementContext& context) {
  StatementRun& run = context.run;
  const double group = client_group(statement_client_no_text(run.client.client_no, context.config.number_format));
  if (group_statement_ends(run, group)) finish_group_statements(context);
  write_all_gathered();
}

bool ClientStatementDriver::finish_open_statements(StatementContext& context) {
  const bool finished = finish_group_statements(context);
  write_all_gathered();
  return finished;
}

void ClientStatementDriver::clear_group_state(StatementContext& context) { clear_group_statements(context.run); }

void ClientStatementDriver::offer_run_totals(StatementContext& context) { print_run_totals(context); }

}  // namespace bw
