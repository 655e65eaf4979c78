// BWUPD: posts a final statement run into history; started by the menu, returns to it.
#include "shared/program_start.h"
#include "update/update_program.h"

int main(int argc, char** argv) {
  return bw::run_program(argc, argv, "bwupd", bw::ProgramKind::Billing,
                         [](bw::ProgramContext& context) { return bw::UpdateProgram(context).run(); });
}
