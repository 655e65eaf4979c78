// The entry screen that bwfee and bwexp share: choose a client, then enter, change and
// delete its entries, listed below the entry line.
#pragma once

#include <string>

#include "entry/entry_kind.h"
#include "entry/entry_session.h"
#include "shared/program_start.h"

namespace bw {

class EntryProgram {
 public:
  EntryProgram(ProgramContext& context, EntrySession& session, EntryKind& kind);

  // The whole run; returns the program to start next (the menu, or the client program).
  std::string run();

 private:
  void paint_frame();
  void paint_client();
  void clear_entry_area();
  void paint_list();
  void message(const std::string& text);
  // The client's entries one after the other, until Esc at the number.
  void work_on_client();
  // Enters the draft, then saves it, deletes it or drops it.
  void edit();
  enum class OkAnswer { Save, Again, Delete, Drop };
  OkAnswer ask_ok();
  bool confirm_delete();
  void write(bool deleting);
  // Chooses the client handed back by the client program; false when it is not on file.
  bool choose_handed_client(double number);

  ProgramContext& context_;
  EntryKind& kind_;
  EntrySession& session_;
  int list_top_ = 0;  // the first entry the list shows
};

}  // namespace bw
