// The menu of bwsub: the list of programs and the choice that starts one.
#pragma once

#include <string>
#include <vector>

#include "shared/menu_common.h"
#include "shared/program_start.h"

namespace bw {

inline constexpr const char* kMenuBanner = "< TIME AND BILLING MENU >";

struct MenuChoice {
  char key;             // the digit that chooses it
  std::string text;     // as the list shows it
  std::string program;  // "" for the exit
  int run_mode;
};

// The ten choices; the client word of the settings names the client programs.
std::vector<MenuChoice> menu_choices(const MenuCommon& settings);

// Shows the menu until a program that is installed is chosen (returned, with its run
// mode in the settings) or the exit (returns "").
std::string run_menu(ProgramContext& context);

}  // namespace bw
