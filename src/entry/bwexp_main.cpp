// bwexp: entering costs, advances, payments and credits; started by the menu or by the client program.
#include "entry/cost_entry.h"
#include "entry/entry_program.h"

int main(int argc, char** argv) {
  return bw::run_program(argc, argv, "bwexp", bw::ProgramKind::Billing, [](bw::ProgramContext& context) {
    bw::EntrySession session(context.screen, context.settings, bw::cost_entry_files(context.settings.file_names()));
    bw::CostEntry costs(session);
    return bw::EntryProgram(context, session, costs).run();
  });
}
