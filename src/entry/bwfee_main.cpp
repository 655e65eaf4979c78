// bwfee: entering time and fees; started by the menu or by the client program, returns to the menu.
#include "entry/entry_program.h"
#include "entry/fee_entry.h"

int main(int argc, char** argv) {
  return bw::run_program(argc, argv, "bwfee", bw::ProgramKind::Billing, [](bw::ProgramContext& context) {
    bw::EntrySession session(context.screen, context.settings, bw::fee_entry_files(context.settings.file_names()));
    bw::FeeEntry fees(session);
    return bw::EntryProgram(context, session, fees).run();
  });
}
