// The entry screen's flow: the client prompt, the entry number, the form, the save.
#include "entry/entry_program.h"

#include <algorithm>
#include <cmath>

#include "entry/client_choice.h"
#include "shared/network_lock.h"
#include "shared/program_chain.h"
#include "shared/prompts.h"
#include "shared/screen_frame.h"

namespace bw {

namespace {

// Drives an entry program from the client prompt to the save, for the EntryKind it is given. run
// returns the name of the program to start next: the menu after Esc, the client program after F5.
// In between, work_on_client asks for an entry number and has the kind start a draft, edit runs
// the form over it, and write stores it under the update lock. After each edit the client and its
// chain are read again, so the list shows what the files hold.
constexpr const char* kClientProgram = "bwedclnt";

}  // namespace

EntryProgram::EntryProgram(ProgramContext& context, EntrySession& session, EntryKind& kind)
    : context_(context), kind_(kind), session_(session) {
  // Reaches into the kind's form, which must therefore exist before this object is made.
  kind_.form().message_pos = kMessageRow * 100;
}

std::string EntryProgram::run() {
  MenuCommon& settings = context_.settings;
  std::string text;
  const double handed = std::round(settings.client_number_slot);
  // The slot is emptied once read, so that leaving by Esc does not pass the number on to the next
  // program.
  settings.client_number_slot = 0;
  bool chosen = handed > 0 && choose_handed_client(handed);
  // A handed number without a live client becomes the first text at the prompt, where it can be
  // corrected or taken to the client program.
  if (handed > 0 && !chosen) text = session_.formatted_number(handed);
  for (;;) {
    if (!chosen) {
      paint_frame();
      const ClientChoice choice = choose_client(session_, text);
      text.clear();
      if (choice.end == ClientChoice::Leave) return kMenuProgram;
      if (choice.end == ClientChoice::ClientProgram) {
        if (!program_installed(kClientProgram)) {
          show_message_and_wait(context_.screen, not_installed_message(kClientProgram));
          continue;
        }
        settings.run_mode = kind_.client_run_mode();
        // The slot carries the number typed at the prompt over to the client program; 0 means
        // there was none.
        settings.client_number_slot = choice.number;
        context_.screen.clear_screen();
        show_prompt(context_.screen, 15, 30, "...LOADING PROGRAM...");
        return kClientProgram;
      }
    }
    // Only the first pass can skip the prompt; after work on a client ends, the next one is asked
    // for.
    chosen = false;
    work_on_client();
  }
}

bool EntryProgram::choose_handed_client(double number) {
  const NumberSearch search = find_by_number(session_.clients, number, context_.settings.client_number_format.matter);
  // A deleted client counts as not found, and the session is left as it was in both cases.
  if (!search.found || read_client(session_.clients.master, search.record).is_deleted()) return false;
  session_.client_record = search.record;
  session_.reload_client();
  return true;
}

void EntryProgram::paint_frame() {
  Screen& screen = context_.screen;
  draw_frame(screen.console(), screen.settings(), kind_.banner());
  show_prompt(screen, 3, 1, context_.settings.client_word + ":");
}

void EntryProgram::clear_entry_area() {
  // Blanks rows 7 to 13, down to the list heading, before the form is painted on them.
  for (int row = kEntryRow; row < kListHeadingRow; ++row) blank_row(context_.screen, row);
  paint_form(context_.screen, kind_.form(), false);
}

void EntryProgram::paint_client() {
  Screen& screen = context_.screen;
  paint_frame();
  show_chosen_client(session_);
  kind_.show_terms();
  show_prompt(screen, kHeadingRow, 1, kind_.heading());
  show_prompt(screen, kListHeadingRow, 1, kind_.heading());
  clear_entry_area();
}

void EntryProgram::paint_list() {
  for (int k = 0; k < kListRows; ++k) {
    const int index = list_top_ + k;
    // Each row is blanked even when no entry falls on it: three entries fill rows 15 to 17 and
    // clear 18 to 21.
    blank_row(context_.screen, kFirstListRow + k);
    if (index < kind_.count()) show_prompt(context_.screen, kFirstListRow + k, 1, kind_.list_row(index));
  }
}

void EntryProgram::message(const std::string& text) { show_form_message(context_.screen, kind_.form(), text); }

void EntryProgram::work_on_client() {
  Screen& screen = context_.screen;
  paint_client();
  kind_.read_chain();
  // Starts on the last page: 20 entries give top 13, showing 14 to 20. With fewer than seven the
  // top stays at 0.
  list_top_ = std::max(0, kind_.count() - kListRows);
  for (;;) {
    paint_list();
    show_hint_line(screen, "Enter-New entry, Number-Change it, PgUp/PgDn-More, Esc-Another " +
                               context_.settings.client_word);
    const FieldResult result = ask_field(screen, kEntryRow, 1, "PN", 3, "", {.escape_allowed = true, .page_keys_allowed = true});
    if (result.aborted || result.back) return;
    if (result.page != PageCode::None) {
      const int step = result.page == PageCode::Advance ? kListRows : -kListRows;
      // Paging back from top 13 gives 6 and then 0, since the clamp catches -1.
      list_top_ = std::clamp(list_top_ + step, 0, std::max(0, kind_.count() - kListRows));
      continue;
    }
    const std::string typed = trimmed(result.value);
    message("");
    if (typed.empty()) {
      kind_.start_new();
      show_prompt(screen, kEntryRow, 1, "NEW");
    } else {
      const int number = static_cast<int>(parse_number(typed));
      if (number < 1 || number > kind_.count()) {
        screen.bell();
        continue;
      }
      // Puts the entry in the middle of the list where it can: number 10 of 20 gives top 6, so 7
      // to 13 are shown with 10 on the fourth row.
      list_top_ = std::clamp(number - 1 - kListRows / 2, 0, std::max(0, kind_.count() - kListRows));
      // Status "P" alone may be changed; another status is reported before start_change loads
      // anything into the draft.
      if (kind_.status(number - 1) != "P") {
        paint_list();
        screen.bell();
        message("ENTRY " + std::to_string(number) + " HAS STATUS " + kind_.status(number - 1) +
                " AND CANNOT BE CHANGED");
        continue;
      }
      kind_.start_change(number - 1);
      show_prompt(screen, kEntryRow, 1, fit_right(std::to_string(number), 3));
    }
    edit();
    session_.reload_client();
    // The client may have been deleted in the meantime, perhaps from another station; then there
    // is nothing left to enter for, and the prompt comes back.
    if (session_.client.is_deleted() || session_.client.client_no == 0) return;
    kind_.read_chain();
    // After a new entry the list goes to its last page; after a change it keeps its place.
    // changing() still answers for the draft just edited, as a save does not reset it.
    if (!kind_.changing()) list_top_ = std::max(0, kind_.count() - kListRows);
    clear_entry_area();
  }
}

void EntryProgram::edit() {
  Screen& screen = context_.screen;
  Form& form = kind_.form();
  paint_form(screen, form);
  int start = 0;
  for (;;) {
    show_hint_line(screen, "Esc-Drop the entry, Backspace-Prior field");
    const FormEnd end = run_form(screen, form, start);
    if (end.kind == FormEnd::Back || end.kind == FormEnd::Escape) return;
    if (end.kind != FormEnd::Done) {
      // An end other than Done, Back or Escape goes back into the form at the field it names, with
      // the draft kept.
      start = end.field;
      continue;
    }
    switch (ask_ok()) {
      case OkAnswer::Save: return write(false);
      case OkAnswer::Delete:
        // A deletion that is not confirmed falls through to Again, so the form reopens at its
        // first field and nothing is lost.
        if (confirm_delete()) return write(true);
        [[fallthrough]];
      case OkAnswer::Again: start = 0; continue;
      case OkAnswer::Drop: return;
    }
  }
}

EntryProgram::OkAnswer EntryProgram::ask_ok() {
  Screen& screen = context_.screen;
  const bool changing = kind_.changing();
  // D is offered only for an existing entry, because remove() writes over record editing_, which
  // is 0 for a new one.
  show_hint_line(screen, changing ? "Y-Save the changes, N-Enter again, D-Delete the entry, Esc-Drop the changes"
                                  : "Y-Save the entry, N-Enter again, Esc-Drop the entry");
  const std::string question = changing ? "OK? (Y/N/D):" : "OK? (Y/N):";
  message("");
  show_prompt(screen, kMessageRow, 1, question);
  std::string answer = "Y";
  const Answer result =
      ask_letter(screen, kMessageRow, static_cast<int>(question.size()) + 2, answer, changing ? "YND" : "YN", true);
  message("");
  // An answer that is not accepted drops the entry, even though the letter is preset to "Y".
  if (result != Answer::Accepted) return OkAnswer::Drop;
  return answer == "Y" ? OkAnswer::Save : answer == "D" ? OkAnswer::Delete : OkAnswer::Again;
}

bool EntryProgram::confirm_delete() {
  Screen& screen = context_.screen;
  const std::string question = "DELETE THIS ENTRY? (Y/N):";
  show_prompt(screen, kMessageRow, 1, question);
  // Preset to no, and both an accepted answer and a yes are needed to delete.
  bool yes = false;
  const Answer result = ask_yes_no(screen, kMessageRow, static_cast<int>(question.size()) + 2, yes, true);
  message("");
  return result == Answer::Accepted && yes;
}

void EntryProgram::write(bool deleting) {
  EntryWrite outcome;
  {
    // The lock lasts for this block only. The messages below wait for a key, and holding it until
    // then would keep other stations from writing.
    ScopedLock lock(kUpdateLock, context_.settings);
    outcome = deleting ? kind_.remove() : kind_.save();
  }
  const std::string client = context_.settings.client_word + " " + session_.formatted_number(session_.client.client_no);
  if (outcome == EntryWrite::ClientGone)
    show_message_and_wait(context_.screen, client + " WAS DELETED AT ANOTHER STATION; THE ENTRY WAS NOT SAVED");
  else if (outcome == EntryWrite::EntryChanged)
    show_message_and_wait(context_.screen,
                          "THE ENTRY WAS CHANGED AT ANOTHER STATION MEANWHILE; YOUR CHANGES WERE NOT SAVED");
  // The waiting message has been on the screen, so the client's screen is painted again; after a
  // successful write work_on_client refreshes what changed.
  if (outcome != EntryWrite::Written) paint_client();
}

}  // namespace bw
