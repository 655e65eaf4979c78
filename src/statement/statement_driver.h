// The per-client statement driver as the run loop calls it, and the one-line listing driver.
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
  // One statement (one copy) of the current client.
  virtual void print_client(StatementContext& context) = 0;
  // Before a single statement: a combined or summary statement still open for another
  // client group is finished.
  virtual void finish_other_group(StatementContext& context) = 0;
  // At the end of a pass and of a run: an open combined statement, then an open summary
  // statement, is finished.
  virtual void finish_open_statements(StatementContext& context) = 0;
  // At the start of every pass: no combined or summary statement is open.
  virtual void clear_group_state(StatementContext& context) = 0;
  // At the end of a run that was not stopped: the run totals, when the user wants them.
  virtual void offer_run_totals(StatementContext& context) = 0;
};

// Prints each statement as far as the composition goes so far: the page heading and the
// fee section of the current client, after the run's format overrides. A client whose fee
// section prints nothing still gets its heading.
class FeeStatementDriver : public StatementDriver {
 public:
  void print_client(StatementContext& context) override;
  void finish_other_group(StatementContext&) override {}
  void finish_open_statements(StatementContext&) override {}
  void clear_group_state(StatementContext&) override {}
  void offer_run_totals(StatementContext&) override {}
};

// The run's overrides on the client record buffer: fee format "B" and cost formats "Y" for
// every client, statement style for every client, no paragraphs.
void apply_run_overrides(const StatementRun& run, Client& client);

}  // namespace bw
