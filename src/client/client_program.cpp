// The client program's start-up, entry loop, save question, deletion dialogue, display mode and way out.
#include "client/client_program.h"

#include <cmath>
#include <filesystem>

#include "client/account_display.h"
#include "client/client_deletion.h"
#include "client/client_forms.h"
#include "client/client_save.h"
#include "client/client_sheet.h"
#include "client/opening_balances.h"
#include "data/client_rate_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/log_file.h"
#include "data/producer_file.h"
#include "data/statement_texts.h"
#include "shared/network_lock.h"
#include "shared/program_chain.h"
#include "data/text.h"
#include "shared/prompts.h"

namespace bw {

namespace {

// A called run with this mode returns to bwfee; one with another mode from 100 up returns to
// bwexp.
constexpr int kFeeEntryRunMode = 101;
constexpr int kCalledRunModes = 100;  // and above: started by fee or cost entry

}  // namespace

// The run mode is copied because run() overwrites the one in the settings. session_ must be built
// before checks_ and prompt_, which are given it. The repaint callback holds this object's
// address, so the object must stay where it is.
ClientProgram::ClientProgram(ProgramContext& context)
    : context_(context), settings_(context.settings), passed_run_mode_(context.settings.run_mode),
      session_(context.screen, context.settings), checks_(session_),
      prompt_(session_, [this] { paint(1); }) {}

// Each pass of the main loop handles one client: clear the session, ask for a number, load the
// rest of the client, then display or edit it. Every normal end goes through leave(), which writes
// back the last number and names the next program; a refused run mode skips it.
std::string ClientProgram::run() {
  const int mode = passed_run_mode_;
  // Accepted modes are 1 (editing), 2 (display only) and 100 or more (called); 3 or 99, for
  // instance, shows the message and goes back to the menu.
  if (mode != 1 && mode != 2 && mode < kCalledRunModes) {
    show_message_and_wait(context_.screen, "RUN MODE " + std::to_string(mode) + " IS NOT A CLIENT PROGRAM RUN");
    return kMenuProgram;
  }
  session_.display_only = mode == 2;
  build_client_forms(session_, checks_);
  checks_.repaint_options = [this] { paint(3); };
  // The hooks are set after build_client_forms, which replaces the forms and would discard them. n
  // is captured by value, so each screen keeps its own number.
  for (int n = 1; n <= kClientScreens; ++n)
    session_.forms[static_cast<std::size_t>(n - 1)].before_each = [this, n](const FormField& field) {
      show_hints(n, field.number);
    };
  {
    RecordFile rates(session_.names.clrate, SpecialRates::kLength);
    session_.special_rates_in_use = header_count(rates) > 0;
  }
  const int timekeeper = default_timekeeper(session_.names.tkpr, settings_.timekeepers);
  // The number is padded to three characters, so 7 becomes "007".
  session_.default_timekeeper = right_aligned(timekeeper, 3, '0');
  {
    RecordFile log(session_.names.log, LogClientRecord::kLength);
    session_.last_number_text = trimmed(read_log<LogClientRecord>(log).last_client_entered);
  }

  std::string text;
  if (mode >= kCalledRunModes) {
    // A called run edits as mode 1 while it lasts; leave() puts the passed mode back. A client
    // number above 0 in the slot becomes the answer offered at the first prompt.
    settings_.run_mode = 1;
    if (settings_.client_number_slot > 0)
      text = trimmed(session_.formatted_number(std::round(settings_.client_number_slot)));
  }
  for (;;) {
    session_.clear_client();
    paint(1);
    const NumberPrompt::Outcome outcome = prompt_.ask(text);
    // The number handed over by the caller serves one prompt; later rounds start empty.
    text.clear();
    if (outcome == NumberPrompt::Outcome::Leave) return leave();
    session_.load_rest();
    if (session_.display_only) {
      display();
      continue;
    }
    // edit() asks to leave after a successful save in a called run; in the other cases the loop
    // returns to the number prompt.
    if (edit() == Edited::Leave) return leave();
  }
}

void ClientProgram::paint_screen1_row3() {
  Screen& screen = context_.screen;
  blank_row(screen, 3);
  show_prompt(screen, 3, 1, settings_.client_word + ":");
  std::string typed = session_.row3_text;
  // Padding to 12 columns overwrites the rest of a longer text; anything beyond 12 is cut off.
  typed.resize(12, ' ');
  screen.console().put_text(3, 21, typed, screen.input());
  // A found number takes precedence; the new-record mark appears in Add mode when there is none.
  const std::string found = !session_.found_number.empty() ? session_.found_number
                            : session_.mode == EditMode::Add ? "* NEW RECORD *"
                                                              : "";
  screen.console().put_text(3, 36, found, screen.input());
}

void ClientProgram::paint(int n) {
  Screen& screen = context_.screen;
  draw_client_frame(screen, settings_, session_.display_only, n);
  if (n == 1)
    paint_screen1_row3();
  else
    show_client_row3(screen, settings_, trimmed(session_.formatted_number(session_.record.client_no)),
                     session_.record.name);
  // The headings follow the same condition as the painted rule of the balance slots in
  // screen2_rules; change the two together.
  if (n == 2 && (!session_.has_ledger() || session_.ar_fetched())) show_balance_headings(screen);
  if (n == 3) show_options_heading(screen);
  // With no record and no new client being added, paint_form is told that there are no values to
  // show. That is the state of screen 1 while the number is being asked.
  const bool empty = session_.record_no == 0 && session_.mode != EditMode::Add;
  paint_form(screen, session_.forms[static_cast<std::size_t>(n - 1)], !empty);
  // A repaint counts as having removed the notice, so show_account_notice will not blank its row
  // later.
  notice_standing_ = false;
}

bool ClientProgram::account_keys() const { return session_.mode != EditMode::Add; }

std::string ClientProgram::hint(int n, int field) const {
  std::string text;
  // These are the field numbers given a code list in screen1_rules (indexes 17 to 19 and 23),
  // where F3 and F4 are offered in place of the page keys.
  const bool code_list = n == 1 && ((field >= 18 && field <= 20) || field == 24);
  if (code_list) {
    text += "F3-Back up, F4-Advance, ";
  } else {
    // Screen 3 offers Page Down when the client has a bill-to screen to turn to; screen 4 has no
    // next screen.
    if (n < 3 || (n == 3 && session_.bill_to())) text += "Page Down-Next screen, ";
    if (n >= 2) text += "Page Up-Prior screen, ";
  }
  // Until the figures are fetched, the notice offers F2 instead of this line.
  if (n == 2 && field == 1 && account_keys() && session_.ar_fetched()) text += account_view_hint(session_.next_view);
  return text + "F5-Print " + settings_.client_word + " Information";
}

void ClientProgram::show_hints(int n, int field) {
  show_hint_line(context_.screen, hint(n, field));
  if (n == 2) show_account_notice(field == 1 && account_keys());
}

void ClientProgram::show_account_notice(bool wanted) {
  Screen& screen = context_.screen;
  // At row 15 while fields 13-25 are not shown, else at the message line.
  const int row = session_.has_ledger() ? 15 : position_row(session_.forms[1].message_pos);
  if (wanted && !session_.ar_fetched()) {
    show_prompt(screen, row, 14, kAccountNotice);
    // The flag records that this row holds the notice, so that the other branch blanks the row
    // when there is something to remove and leaves other text alone.
    notice_standing_ = true;
  } else if (notice_standing_) {
    blank_row(screen, row, 14);
    notice_standing_ = false;
  }
}

// Returns at once when the figures are already there, so F2 and F5 can both call it freely. On
// screen 2 it must also bring the display up to date, because the balance fields of a client with
// a ledger become visible at this point.
void ClientProgram::fetch_figures(int n) {
  if (session_.ar_fetched()) return;
  Screen& screen = context_.screen;
  const Form& form = session_.forms[static_cast<std::size_t>(n - 1)];
  show_form_message(screen, form, "Calculating accounts receivable balance...");
  session_.figures =
      fetch_account_figures(session_.record, settings_, session_.names, session_.files.ledger);
  // Without a ledger the slots hold the opening balances being entered.
  if (session_.has_ledger()) session_.balances = session_.figures->slots();
  session_.next_view = AccountView::PastDue;
  show_form_message(screen, form, "");
  if (n != 2) return;
  // The notice goes first, since the balance fields are about to be painted in that area.
  if (session_.has_ledger()) blank_row(screen, 15);
  notice_standing_ = false;
  show_balance_headings(screen);
  const auto& fields = session_.forms[1].fields;
  for (std::size_t k = kFirstBalanceField - 1; k < fields.size(); ++k) paint_field(screen, fields[k]);
}

// next_view names the display the coming F2 will show, and the key hint reads it too. The first F2
// shows past due, the second activity, the third past due again; fetching the figures resets the
// turn.
void ClientProgram::account_display(int n) {
  fetch_figures(n);
  const AccountFigures& figures = *session_.figures;
  if (session_.next_view == AccountView::PastDue) {
    show_past_due(context_.screen, figures, settings_.aging_limits);
    session_.next_view = AccountView::Activity;
  } else {
    show_activity(context_.screen, figures, session_.mode == EditMode::Delete);
    session_.next_view = AccountView::PastDue;
  }
}

void ClientProgram::print_sheet(int n) {
  fetch_figures(n);
  const Form& form = session_.forms[static_cast<std::size_t>(n - 1)];
  show_form_message(context_.screen, form, "...READY TO PRINT...");
  try {
    print_client_sheet(session_, context_.errors);
  } catch (const LeaveProgram&) {
    // Escape at the printer message gives up the sheet, not the client on the screens.
  }
  show_form_message(context_.screen, form, "");
}

// There are three outcomes: Y returns true, N returns false with escaped false, and Escape returns
// false with escaped true. edit() moves on, restarts the screen or asks about saving accordingly.
bool ClientProgram::ask_ok(int n, bool& escaped) {
  Screen& screen = context_.screen;
  const Form& form = session_.forms[static_cast<std::size_t>(n - 1)];
  show_hint_line(screen, "");
  // Row 22 may still hold the format code help of the last fields.
  if (n == 3) blank_row(screen, 22);
  const int row = position_row(form.message_pos), column = position_column(form.message_pos);
  show_form_message(screen, form, "");
  show_prompt(screen, row, column, "OK? (Y/N):");
  std::string answer = "Y";
  // The question is 10 characters long, so column + 11 leaves one blank before the answer, which
  // is preset to Y.
  const Answer result = ask_letter(screen, row, column + 11, answer, "YN", true);
  show_form_message(screen, form, "");
  escaped = result == Answer::Escape;
  return result == Answer::Accepted && answer == "Y";
}

// Escape counts as N and drops the changes, while the back key returns to the form. An answer
// other than Y or N, in either case, is asked again.
ClientProgram::SaveAnswer ClientProgram::ask_save(int n) {
  Screen& screen = context_.screen;
  const Form& form = session_.forms[static_cast<std::size_t>(n - 1)];
  const int row = position_row(form.message_pos), column = position_column(form.message_pos);
  show_form_message(screen, form, "");
  show_prompt(screen, row, column, "SAVE CHANGES? (Y/N):");
  for (;;) {
    const FieldResult result = ask_field(screen, row, column + 21, "A", 1, " ", {.escape_allowed = true});
    if (result.aborted) break;
    if (result.back) {
      show_form_message(screen, form, "");
      return SaveAnswer::Resume;
    }
    const std::string answer = upper_cased(result.value.substr(0, 1));
    if (answer == "Y") return SaveAnswer::Save;
    if (answer == "N") break;
  }
  return SaveAnswer::Drop;
}

// run_form handles one screen until a key or the last field ends it, and the switch decides what
// follows. start is an index from 0, and the form is looked up afresh on each pass because n may
// have changed.
ClientProgram::Edited ClientProgram::edit() {
  Screen& screen = context_.screen;
  int n = 1, start = 0;
  bool backward = false;
  paint(n);
  auto turn_to = [&](int to, int field, bool back) {
    n = to;
    start = field;
    backward = back;
    paint(n);
  };
  for (;;) {
    Form& form = session_.forms[static_cast<std::size_t>(n - 1)];
    const FormEnd end = run_form(screen, form, start, backward);
    // Keeping the field where the form ended lets F2, F5 and a resumed Escape continue there.
    // backward applies to one run_form call after a turn.
    start = end.field;
    backward = false;
    switch (end.kind) {
      case FormEnd::Done: {
        bool escaped = false;
        if (ask_ok(n, escaped)) {
          // The OK on the last screen saves; on earlier screens it turns the page.
          if (n == session_.last_screen()) return save(n);
          turn_to(n + 1, 0, false);
        } else if (escaped) {
          const SaveAnswer answer = ask_save(n);
          if (answer == SaveAnswer::Save) return save(n);
          if (answer == SaveAnswer::Drop) return Edited::Done;
        } else {
          start = 0;
        }
        break;
      }
      case FormEnd::Back:
        // Backing out of screen 1 drops the entry without the save question.
        if (n == 1) return Edited::Done;
        // forms[n - 2] is the previous screen: from screen 3 it is forms[1], screen 2, entered at
        // its last field and going backward.
        turn_to(n - 1, static_cast<int>(session_.forms[static_cast<std::size_t>(n - 2)].fields.size()) - 1, true);
        break;
      case FormEnd::PageNext:
        if (n < session_.last_screen())
          turn_to(n + 1, 0, false);
        else
          screen.bell();
        break;
      case FormEnd::PagePrevious:
        if (n > 1)
          turn_to(n - 1, 0, false);
        else
          screen.bell();
        break;
      case FormEnd::Escape: {
        const SaveAnswer answer = ask_save(n);
        if (answer == SaveAnswer::Save) return save(n);
        if (answer == SaveAnswer::Drop) return Edited::Done;
        break;
      }
      // F2 and F5: the account display and the client sheet; the field is entered again.
      case FormEnd::Truncate:
        if (n == 2 && account_keys()) account_display(n);
        break;
      case FormEnd::Clear:
        print_sheet(n);
        break;
      case FormEnd::Left:
        // A client being added is not on file, so there is nothing to delete; the bell sounds and
        // entry restarts at the first field.
        if (session_.mode == EditMode::Add) {
          screen.bell();
          start = 0;
          break;
        }
        delete_dialogue();
        // The client is left whether the deletion was agreed to or refused, and unsaved changes go
        // with it.
        return Edited::Done;
    }
  }
}

// A duplicate number or a client deleted elsewhere ends with Done even in a called run, so the
// user returns to the number prompt and not to the caller. The follow-up work runs after
// save_client has released its update lock, and both the copy and the posting take that lock
// themselves.
ClientProgram::Edited ClientProgram::save(int n) {
  Client& c = session_.record;
  if (c.fmt_paragraph == "T") c.opt_fee_dates = "N";
  const bool adding = session_.mode == EditMode::Add;
  if (adding) {
    // A blank city or state leaves the remembered one as it was.
    if (!trimmed(c.city).empty()) session_.last_city = c.city;
    if (!trimmed(c.state).empty()) session_.last_state = c.state;
  }
  const SaveOutcome outcome = save_client(session_);
  if (outcome == SaveOutcome::Duplicate) {
    show_duplicate_warning(session_);
    return Edited::Done;
  }
  if (outcome == SaveOutcome::Gone) {
    show_message_and_wait(context_.screen, settings_.client_word + " " + trimmed(session_.formatted_number(c.client_no)) +
                                               " WAS DELETED AT ANOTHER TERMINAL; YOUR CHANGES WERE NOT SAVED");
    return Edited::Done;
  }
  // leave() hands this number back to fee or cost entry.
  prompt_.set_last_found(c.client_no);
  if (!adding) offer_copy_to_other_matters(session_);
  // This must follow save_client, which sets record_no for a new client; the balances are posted
  // to that record.
  if (!session_.has_ledger()) post_opening_balances(n);
  return passed_run_mode_ >= kCalledRunModes ? Edited::Leave : Edited::Done;
}

void ClientProgram::post_opening_balances(int n) {
  Screen& screen = context_.screen;
  const Form& form = session_.forms[static_cast<std::size_t>(n - 1)];
  const auto tell = [&](OpeningStep step) {
    show_form_message(screen, form,
                      step == OpeningStep::Ledger ? "CREATING " + settings_.client_word + " LEDGER INFORMATION."
                                                  : "CREATING RECEIPT ALLOCATION INFORMATION.");
  };
  {
    // Locals are destroyed in reverse order, so the lock outlasts the two files opened after it.
    ScopedLock lock(kUpdateLock, settings_);
    RecordFile pymt(session_.names.pymt, ProducerRecord::kLength);
    RecordFile pymalc(session_.names.pymalc, AllocationRecord::kLength);
    OpeningFiles files{session_.files.clients, session_.files.ledger, pymt, pymalc};
    // The bw:: prefix is needed because the member function of the same name hides the free one.
    bw::post_opening_balances(files, session_.record_no, OpeningBalances::from_slots(session_.balances),
                              session_.default_timekeeper, tell);
  }
  show_form_message(screen, form, "");
}

// Screen 2 is shown so that the account can be inspected before answering. F2 and F5 do their work
// and ask again; an accepted N returns with the files untouched, and an accepted Y goes on to the
// deletion.
void ClientProgram::delete_dialogue() {
  Screen& screen = context_.screen;
  session_.mode = EditMode::Delete;
  paint(2);
  // Without a ledger the question stands where the notice would.
  show_account_notice(session_.has_ledger());
  const Form& form = session_.forms[1];
  const int row = position_row(form.message_pos), column = position_column(form.message_pos);
  show_prompt(screen, row, column, "ARE YOU SURE? (Y/N):");
  for (;;) {
    show_hint_line(screen, std::string(account_view_hint(session_.next_view)) + "F5-Print " + settings_.client_word +
                               " Information");
    FieldRequest request{.position = form.message_pos + 21, .type = "A", .size = 1, .value = " "};
    request.truncate_allowed = true;
    request.clear_allowed = true;
    const FieldResult result = input_field(screen, request);
    if (result.truncated) {
      account_display(2);
      continue;
    }
    if (result.clear) {
      print_sheet(2);
      continue;
    }
    const std::string answer = upper_cased(result.value.substr(0, 1));
    if (result.accepted() && answer == "N") return;
    if (result.accepted() && answer == "Y") break;
    // Anything but an accepted Y or N sounds the bell and repeats the question.
    screen.bell();
  }
  // A copy is used because the record on the screens may hold a changed search name that was never
  // saved.
  Client shown = session_.record;
  shown.search_name = session_.loaded.search_name;  // the name its index entry is filed under
  {
    ScopedLock lock(kUpdateLock, settings_);
    // On a network the files are reopened once the lock is held, as save_client does before it
    // reads the client again.
    if (settings_.network_kind > 0) session_.files.reopen(settings_.data_path, session_.names);
    RecordFile fee(session_.names.fee, FeeTransaction::kLength);
    RecordFile exp(session_.names.exp, ExpenseTransaction::kLength);
    RecordFile pymt(session_.names.pymt, ProducerRecord::kLength);
    RecordFile rates(session_.names.clrate, SpecialRates::kLength);
    // A null rates pointer tells delete_client that special rates were not in use when the program
    // started.
    DeletionFiles files{session_.files.clients, fee, exp, pymt, session_.files.ledger, session_.files.billto,
                        session_.special_rates_in_use ? &rates : nullptr};
    delete_client(files, session_.record_no, shown);
  }
  // The files are reopened once more after the lock and the local files are gone, in the same
  // order as in save_client.
  session_.files.reopen(settings_.data_path, session_.names);
}

void ClientProgram::display() {
  Screen& screen = context_.screen;
  Console& console = screen.console();
  const ScreenSettings& keys = screen.settings();
  int n = 1;
  paint(n);
  for (;;) {
    // Screen 2 offers F2 as its first field does while changing a client.
    show_hints(n, n == 2 ? 1 : 0);
    console.set_cursor(22, 1);
    const Key key = console.read_key();
    if (key.is_extended()) {
      if (key.scan == scan::F2) {
        // F2 works from any screen by turning to screen 2 first, where the figures are shown.
        if (n != 2) paint(n = 2);
        account_display(n);
        continue;
      }
      if (key.scan == scan::F5) {
        print_sheet(n);
        continue;
      }
      const bool next = key.scan == scan::F4 || key.scan == scan::PgDn;
      const bool previous = key.scan == scan::F3 || key.scan == scan::PgUp;
      // Turning past the first or last screen sounds the bell; other extended keys are ignored.
      if (next && n < session_.last_screen()) paint(++n);
      else if (previous && n > 1) paint(--n);
      else if (next || previous) screen.bell();
      continue;
    }
    // Escape leaves from any screen, Backspace from screen 1 alone.
    if (key.ch == keys.key_escape || (key.ch == keys.key_backspace && n == 1)) return;
  }
}

std::string ClientProgram::leave() {
  // This must come before the early returns below, so that the caller gets the number last found.
  if (passed_run_mode_ >= kCalledRunModes) settings_.client_number_slot = prompt_.last_found();
  // A missing file is no error for remove, so this also works when no temporary ledger was made.
  std::filesystem::remove(session_.names.ledger_tmp);
  if (session_.display_only) return kMenuProgram;
  {
    RecordFile log(session_.names.log, LogClientRecord::kLength);
    // The record is read again and one field replaced, which keeps the rest of the log record as
    // it stands on file.
    LogClientRecord last = read_log<LogClientRecord>(log);
    last.last_client_entered = session_.last_number_text;
    write_log(log, last);
  }
  if (passed_run_mode_ < kCalledRunModes) return kMenuProgram;
  // run() set the mode to 1 for the editing; the next program gets back the mode that was passed
  // in.
  settings_.run_mode = passed_run_mode_;
  const std::string next = passed_run_mode_ == kFeeEntryRunMode ? "bwfee" : "bwexp";
  // The loading message depends on the program being installed, but its name is returned either
  // way.
  if (program_installed(next)) {
    context_.screen.clear_screen();
    show_prompt(context_.screen, 15, 30, "...LOADING PROGRAM...");
  }
  return next;
}

}  // namespace bw
