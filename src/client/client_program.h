// BWEDCLNT: finding, adding, changing and deleting clients on the four client screens.
#pragma once

#include <string>

#include "client/client_checks.h"
#include "client/client_session.h"
#include "client/number_prompt.h"
#include "shared/program_start.h"

namespace bw {

class ClientProgram {
 public:
  explicit ClientProgram(ProgramContext& context);

  // The whole run; returns the program to start next.
  std::string run();

 private:
  enum class Edited { Done, Leave };

  void paint(int screen_number);
  void paint_screen1_row3();
  // The key hint line before field `field_number` (0: none) of the screen, and the
  // "Depress F2" notice while the account figures wait to be fetched.
  std::string hint(int screen_number, int field_number) const;
  void show_hints(int screen_number, int field_number);
  // "Depress F2 ..." while `wanted` and the figures are not fetched; else a notice still
  // standing is cleared.
  void show_account_notice(bool wanted);
  // F2 and F5 work: while changing or deleting a client, and in display mode.
  bool account_keys() const;
  // F2: the account figures fetched once, then the past-due and activity displays in turn.
  void account_display(int screen_number);
  void fetch_figures(int screen_number);
  // F5: the client sheet to the printer.
  void print_sheet(int screen_number);
  // The entry loop over the screens, from screen 1 field 1, to the save or the drop.
  Edited edit();
  // Saves the client entered on screen `screen_number`, with its opening balances.
  Edited save(int screen_number);
  void post_opening_balances(int screen_number);
  // The deletion dialogue; the client is deleted when the user agrees.
  void delete_dialogue();
  // Display only: the screens of the chosen client, turned with the page keys.
  void display();
  enum class SaveAnswer { Save, Drop, Resume };
  SaveAnswer ask_save(int screen_number);
  bool ask_ok(int screen_number, bool& escaped);
  std::string leave();

  ProgramContext& context_;
  MenuCommon& settings_;
  int passed_run_mode_ = 0;  // 100 and above: started by fee or cost entry, which gets the number back
  ClientSession session_;
  ClientChecks checks_;
  NumberPrompt prompt_;
  bool notice_standing_ = false;  // "Depress F2 ..." stands on the screen
};

}  // namespace bw
