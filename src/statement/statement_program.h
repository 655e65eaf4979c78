// BWSTMT: the statement program's start-up, its run loop and its way out.
#pragma once

#include <string>

#include "shared/program_start.h"
#include "statement/statement_driver.h"

namespace bw {

class StatementProgram {
 public:
  StatementProgram(ProgramContext& program, StatementDriver& driver);

  // Runs until the user leaves; returns the program to start next (the menu). Errors
  // pass on as IoError to the program's error handler and leave the work files behind.
  std::string run();

 private:
  enum class Next { Again, Leave };

  Next one_run();
  void build_run_forms();
  void show_searching();
  void open_output(bool append);
  void print_passes(ClientSelection& selection);
  void end_of_statement();
  Next end_of_single_statement();
  Next end_of_run(ClientSelection& selection, bool aborted);
  void eject();
  void close_channels();
  StatementContext context(ClientSelection& selection);

  ProgramContext& program_;
  StatementDriver& driver_;
  Screen& screen_;
  MenuCommon& settings_;
  StatementConfig config_;
  StatementRun run_;
  StatementFiles files_;
  StatementOutput output_;
  StatementPrinter printer_;
};

}  // namespace bw
