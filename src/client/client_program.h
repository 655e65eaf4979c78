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
  std::string hint(int screen_number, const FormField& field) const;
  // The entry loop over the screens, from screen 1 field 1, to the save or the drop.
  Edited edit();
  Edited save();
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
};

}  // namespace bw
