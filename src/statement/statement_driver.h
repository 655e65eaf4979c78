// The per-client statement driver as the run loop calls it.
#pragma once

#include "shared/error_handler.h"
#include "shared/menu_common.h"
#include "shared/screen.h"
#include "statement/client_selection.h"
#include "statement/statement_files.h"
#include "statement/statement_output.h"
#include "statement/statement_printer.h"
#include "statement/statement_run.h"
#include "statement/statement_setup.h"

namespace bw {

// What a driver call works with: the client is `run.client` at `run.client_record`.
struct StatementContext {
  Screen& screen;
  MenuCommon& settings;
  const StatementConfig& config;
  StatementRun& run;
  StatementFiles& files;
  StatementOutput& output;
  StatementPrinter& printer;  // every statement line goes through it
  ClientSelection& selection;
  ErrorHandler& errors;
};

class StatementDriver {
 public:
  virtual ~StatementDriver() = default;
  // The statements of the current client: in a batch run with its copies and bill-to
  // duplicate, or as one matter of an open combined or summary statement.
  virtual void print_client(StatementContext& context) = 0;
  // Before a single statement: a combined or summary statement still open for another
  // client group is finished.
  virtual void finish_other_group(StatementContext& context) = 0;
  // At the end of a pass and of a run: an open combined statement, then an open summary
  // statement, is finished. True when the selection starts again at the group's first
  // matter to print the group's next copy or its bill-to duplicate.
  virtual bool finish_open_statements(StatementContext& context) = 0;
  // At the start of every pass: no combined or summary statement is open.
  virtual void clear_group_state(StatementContext& context) = 0;
  // At the end of a run that was not stopped: the run totals, when the user wants them.
  virtual void offer_run_totals(StatementContext& context) = 0;
};

// BWSTMT's driver: for each admitted client the aging of its account, the fee, expense,
// advance and payment sections, the previous balance, current charges, finance charge and
// balance due, the aging summary or past-due message, the trust balances, the closing
// lines and the envelope; in a final run the statement's results written back for the
// update program; and the combined and summary statements of a client's matters.
class ClientStatementDriver final : public StatementDriver {
 public:
  void print_client(StatementContext& context) override;
  void finish_other_group(StatementContext& context) override;
  bool finish_open_statements(StatementContext& context) override;
  void clear_group_state(StatementContext& context) override;
  void offer_run_totals(StatementContext& context) override;
};

// The run's overrides on the client record buffer: fee format "B" and cost formats "Y" for
// every client, statement style for every client, no paragraphs.
void apply_run_overrides(const StatementRun& run, Client& client);

}  // namespace bw
