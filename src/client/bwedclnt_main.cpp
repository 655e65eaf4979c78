// BWEDCLNT: client maintenance and display; started by the menu (or fee and cost entry), returns to it.
#include "client/client_program.h"

int main(int argc, char** argv) {
  return bw::run_program(argc, argv, "bwedclnt", bw::ProgramKind::Billing,
                         [](bw::ProgramContext& context) { return bw::ClientProgram(context).run(); });
}
