// Drawing the menu, taking the choice and refusing programs that are not installed.
#include "menu/menu_screen.h"

#include <fmt/format.h>

#include "shared/program_chain.h"
#include "shared/screen_frame.h"

namespace bw {

namespace {

// Draws the menu from the table that menu_choices builds and turns a key press into the next
// program to start. run_menu returns the program's name and leaves its run mode in the settings,
// or returns an empty string for the exit and Esc. A program that is not installed is reported and
// the menu drawn again, so the loop goes on.
constexpr int kFirstRow = 5;
constexpr int kListColumn = 22;
constexpr int kPromptRow = 15;
const std::string kPrompt = "ENTER YOUR SELECTION (0-9): ";

void draw_menu(Screen& screen, const MenuCommon& settings, const std::vector<MenuChoice>& choices) {
  draw_frame(screen.console(), screen.settings(), kMenuBanner);
  screen.normal_colour();
  // Ten choices fill rows 5 to 14; an eleventh would land on the prompt in row 15.
  int row = kFirstRow;
  for (const MenuChoice& choice : choices) {
    screen.show(row++, kListColumn, fmt::format("{}.  {}", choice.key, choice.text));
  }
  screen.show(kPromptRow, kListColumn, kPrompt);
  const std::string& today = settings.today;
  screen.show(24, 1, "STATION " + settings.station_suffix());
  // Six digits such as 031524 show as 03/15/24 in columns 73 to 80; a date of another length is
  // left out.
  if (today.size() == 6) screen.show(24, 73, today.substr(0, 2) + "/" + today.substr(2, 2) + "/" + today.substr(4, 2));
  // Done last, because the cursor must wait behind the prompt, at column 50, whatever was drawn
  // before.
  screen.move_to(kPromptRow, kListColumn + static_cast<int>(kPrompt.size()));
}

}  // namespace

// Several choices share a program, and only the run mode tells them apart: bwstmt gets 1 to 4.
std::vector<MenuChoice> menu_choices(const MenuCommon& settings) {
  return {
      {'1', "PRINT SINGLE DRAFT STATEMENTS", "bwstmt", 1},
      {'2', "PRINT SINGLE FINAL STATEMENTS", "bwstmt", 2},
      {'3', "PRINT BATCH DRAFT STATEMENTS", "bwstmt", 3},
      {'4', "PRINT BATCH FINAL STATEMENTS", "bwstmt", 4},
      {'5', "UPDATE STATEMENTS", "bwupd", 0},
      {'6', settings.client_word + " MAINTENANCE", "bwedclnt", 1},
      {'7', settings.client_word + " DISPLAY", "bwedclnt", 2},
      {'8', "ENTER FEES", "bwfee", 101},
      {'9', "ENTER COSTS AND PAYMENTS", "bwexp", 102},
      {'0', "EXIT", "", 0},
  };
}

std::string run_menu(ProgramContext& context) {
  Screen& screen = context.screen;
  const std::vector<MenuChoice> choices = menu_choices(context.settings);
  draw_menu(screen, context.settings, choices);
  for (;;) {
    const Key key = screen.console().read_key();
    if (screen.is_escape(key)) return "";
    const MenuChoice* chosen = nullptr;
    for (const MenuChoice& choice : choices) {
      if (!key.is_extended() && key.ch == choice.key) chosen = &choice;
    }
    if (!chosen) {
      screen.bell();
      continue;
    }
    screen.input_colour();
    screen.show(kPromptRow, kListColumn + static_cast<int>(kPrompt.size()), std::string(1, chosen->key));
    if (chosen->program.empty()) return "";
    if (!program_installed(chosen->program)) {
      show_message_and_wait(screen, not_installed_message(chosen->program));
      draw_menu(screen, context.settings, choices);
      continue;
    }
    context.settings.run_mode = chosen->run_mode;
    // Cleared so that the next program does not find a value left by an earlier one.
    context.settings.client_number_slot = 0;
    return chosen->program;
  }
}

}  // namespace bw
