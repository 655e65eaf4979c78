// BWUPD: the warning and parameter screens, the posting run with its progress, the end.
#pragma once

#include <string>

#include "shared/program_start.h"
#include "update/update_run.h"

namespace bw {

class UpdateProgram {
 public:
  explicit UpdateProgram(ProgramContext& context);
  // Returns the program to start next: the menu.
  std::string run();

 private:
  enum class Screens { Run, Leave };
  Screens parameter_screens();
  void draw_warning();
  bool ask_reporting_month();  // false: escape
  bool run_posting();  // false: the client index holds no clients
  bool ask_complete();  // false: escape
  bool initial_ranges() const;

  Screen& screen_;
  const MenuCommon& settings_;
  UpdateSelection selection_, initial_;
  ReportPeriod period_;
};

}  // namespace bw
