// bwsub: the menu that starts the billing programs.
#include "menu/menu_screen.h"

int main(int argc, char** argv) { return bw::run_program(argc, argv, bw::kMenuProgram, bw::ProgramKind::Menu, bw::run_menu); }
