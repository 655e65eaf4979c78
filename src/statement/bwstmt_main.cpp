// BWSTMT: prints client billing statements; started by the menu, returns to it.
#include "shared/program_start.h"
#include "statement/statement_program.h"

int main(int argc, char** argv) {
  return bw::run_program(argc, argv, "bwstmt", bw::ProgramKind::Billing, [](bw::ProgramContext& context) {
    bw::ClientStatementDriver driver;
    return bw::StatementProgram(context, driver).run();
  });
}
