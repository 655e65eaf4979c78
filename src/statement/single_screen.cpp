// The single screen: output and dates, the client entry with its searches, the print options.
#include "statement/single_screen.h"

#include <array>

#include "data/text.h"
#include "statement/format_codes.h"

namespace bw {

namespace {
// Row 10 takes the typed entry at column 14, the client's name or a refusal at column 28 and the
// client number at column 66. The name is cut to 37 characters, so it ends at column 64 and leaves
// column 65 free before the number. Row 11 holds the work description at the same message column.
constexpr int kClientRow = 10;
constexpr int kMessageColumn = 28;
// One row serves in turn for the batch notice, the description of the current format code and the
// final question, so each use has to clear or overwrite what the one before it left.
constexpr int kDescriptionRow = 19;
constexpr int kHelpRow = 23, kHelpColumn = 26;
constexpr std::string_view kHelpLine = "F3 - Back up, F4 - Advance";

// An entry is a client number when it holds only digits and "."; anything else is a name.
bool is_number_entry(std::string_view entry) {
  // A single other character makes the entry a name: "120.5" is a number, "120-5" and "12 5" are
  // names. Empty text would count as a number, so the caller turns blank entries away first.
  return entry.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Indexed by the same field number as the prompt and position tables in formats_. Fields count
// from 1, so slot 0 is a null placeholder that must not be dereferenced. The order here has to
// match those tables.
const std::array<std::string Client::*, kFormatFields + 1> kFormatFieldOf{
    nullptr, &Client::fmt_fee, &Client::fmt_fee_subtotal, &Client::fmt_paragraph,
    &Client::fmt_fee_recap, &Client::fmt_expense, &Client::fmt_advance};

// Runs the questions as steps, each of which names the step to go to next, so that backing up and
// advancing share one loop. Answers go straight into the run and its client buffer; nothing is
// collected for later.
class SingleScreen {
 public:
  // A client record left in the run by an earlier statement counts as shown, so F3 and F4 can step
  // on from it at once.
  SingleScreen(StatementScreenContext& context, const ClientFiles& clients)
      : context_(context), screen_(context.screen), run_(context.run), clients_(clients),
        client_shown_(context.run.client_record > 0) {
    BWSTFDSC(formats_);
  }

  ScreenStatus ask();

 private:
  // Ended asks nothing: it lets client_entry, which can only return a step, hand a final status to
  // ask through ended_status_.
  enum class Step { Output, ClientEntry, RefNo, FeeDates, Formats, Confirm, Ended };

  Step client_entry();
  // Escape before the confirmation: once a statement of the run has been printed it ends
  // the run (its last page ejected, the run totals offered), else it leaves the program.
  ScreenStatus escaped() const;
  void refuse(const char* message);
  // With shown_in_entry the client's number replaces the typed text; without it the entry field is
  // left alone and the number goes to the right of the name.
  void show_found(long long record, bool shown_in_entry);
  long long stepped(long long from, StepDirection direction) const;
  // The format fields from `field` on (back from the confirmation enters at the last one).
  Step format_codes(int field);
  void show_description(int field, const std::string& code);

  StatementScreenContext& context_;
  Screen& screen_;
  StatementRun& run_;
  const ClientFiles& clients_;
  FormatCodeTable formats_;
  bool client_shown_;  // F3 and F4 step from the client shown, else from the head
  ScreenStatus ended_status_ = ScreenStatus::Go;  // how the screen ended at the client entry
};

ScreenStatus SingleScreen::ask() {
  draw_run_frame(context_);
  const bool draft = context_.config.run_mode.draft;
  Step step = Step::Output;
  for (;;) {
    switch (step) {
      case Step::Output:
        if (ask_output_and_dates(context_, 1) == Answer::Escape) return escaped();
        step = Step::ClientEntry;
        break;
      case Step::ClientEntry:
        step = client_entry();
        break;
      case Step::Ended:
        return ended_status_;
      case Step::RefNo:
        // Outside a draft run the question is passed over and print_ref_no keeps its value.
        if (!draft) {
          step = Step::FeeDates;
          break;
        }
        show_prompt(screen_, 11, 1, "PRINT REF #? (Y/N):");
        step = ask_yes_no(screen_, 11, 21, run_.print_ref_no) == Answer::Back ? Step::ClientEntry
                                                                                      : Step::FeeDates;
        break;
      case Step::FeeDates:
        show_prompt(screen_, 13, 1, "PRINT DATE ON FEES? (Y/N):");
        // Back has to skip the reference question when it is not asked; otherwise that step would
        // advance straight back here and the user could never reach the client entry.
        if (ask_letter(screen_, 13, 28, run_.client.opt_fee_dates, "YN") == Answer::Back)
          step = draft ? Step::RefNo : Step::ClientEntry;
        else
          step = Step::Formats;
        break;
      case Step::Formats:
        step = format_codes(1);
        break;
      case Step::Confirm: {
        blank_row(screen_, kDescriptionRow);
        show_prompt(screen_, kDescriptionRow, 1, "OK? (Y/N):");
        std::string ok;
        const Answer answer = ask_letter(screen_, kDescriptionRow, 12, ok, "YN", true);
        // Unlike escape at the earlier questions, this ends the run even when no statement has
        // been printed.
        if (answer == Answer::Escape) return ScreenStatus::EndRun;
        if (answer == Answer::Back) step = format_codes(kFormatFields);
        else if (ok == "N") step = Step::ClientEntry;
        else return ScreenStatus::Go;
        break;
      }
    }
  }
}

// The client entry; escape here ends the screen (Ended, with `ended_status_`).
SingleScreen::Step SingleScreen::client_entry() {
  show_prompt(screen_, kClientRow, 1, context_.settings.client_word + ":");
  screen_.console().put_text(kHelpRow, kHelpColumn, kHelpLine, screen_.input());
  for (;;) {
    const FieldResult result = ask_field(screen_, kClientRow, 14, "A", 12, run_.client_entry,
                                         {.escape_allowed = true, .page_keys_allowed = true});
    if (screen_.aborted()) {
      ended_status_ = escaped();
      return Step::Ended;
    }
    // The output and date questions are asked again from inside this loop, and the client entry
    // then resumes without passing through the Output step.
    if (result.back) {
      if (ask_output_and_dates(context_, 1, true) == Answer::Escape) {
        ended_status_ = escaped();
        return Step::Ended;
      }
      continue;
    }
    if (result.page != PageCode::None) {
      // After a refusal client_record still holds the earlier client, so the flag and not the
      // record decides whether stepping starts over with 0.
      const long long from = client_shown_ ? run_.client_record : 0;
      const long long record =
          stepped(from, result.page == PageCode::Advance ? StepDirection::Next : StepDirection::Previous);
      if (record == 0) {
        refuse(run_.client_order == ClientOrder::Name ? "END OF SEARCH" : "NOT ON FILE");
        continue;
      }
      show_found(record, false);
      break;
    }
    const std::string entry = trimmed_right(result.value);
    const auto first = entry.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    // The kind of entry is the order that F3 and F4 follow from the client it finds.
    const bool number_entry = is_number_entry(entry.substr(first));
    // Set before the search, so a refused entry changes the order too: after an unknown name, F3
    // and F4 step by name from the head.
    run_.client_order = number_entry ? ClientOrder::Number : ClientOrder::Name;
    if (number_entry) {
      const ClientNumberFormat format = context_.config.number_format;
      const ClientNumber target = ClientNumber::typed(entry.substr(first), format);
      const NumberSearch search = find_by_number(clients_, target.stored(), format.matter);
      if (!search.found) {
        refuse("NOT ON FILE");
        continue;
      }
      show_found(search.record, true);
    } else {
      // At most eight characters are compared, in upper case and without trailing blanks: "Acorn &
      // Co" is cut to "ACORN & " and searched as "ACORN &".
      const std::string prefix = upper_cased(entry.substr(0, 8));
      const NameSearch search = find_by_name(clients_, trimmed_right(prefix));
      if (search.record == 0) {
        refuse("END OF SEARCH");
        continue;
      }
      run_.client_entry = entry;
      show_found(search.record, false);
    }
    break;
  }
  // The hint belongs to the entry; the statement on the display must not run into it.
  blank_row(screen_, kHelpRow, kHelpColumn, static_cast<int>(kHelpLine.size()));
  const Client& client = run_.client;
  // This is a notice only: the print options follow as usual, and the first format description
  // takes the row over.
  if ((client.opt_combine != "N" || client.opt_cover != "N") && client.opt_bill_to == "D")
    screen_.console().put_text(kDescriptionRow, 1,
                               "BATCH STATEMENTS MUST BE USED TO PRINT DUPLICATE COMBINE AND COVER STATEMENTS ",
                               screen_.input());
  else
    blank_row(screen_, kDescriptionRow);
  return Step::RefNo;
}

ScreenStatus SingleScreen::escaped() const {
  return run_.statements_printed > 0 ? ScreenStatus::EndRun : ScreenStatus::Leave;
}

// Forgets the typed entry and the stepping position, but leaves the run's client buffer and record
// as they were. The caller has to ask again, since only show_found sets a new client.
void SingleScreen::refuse(const char* message) {
  run_.client_entry.clear();
  client_shown_ = false;
  blank_row(screen_, kClientRow, kMessageColumn);
  blank_row(screen_, kClientRow + 1, kMessageColumn);
  screen_.console().put_text(kClientRow, kMessageColumn, message, screen_.input());
  screen_.bell();
}

// Returns the next client in the current order that is not deleted, or 0 when the chain ends
// first. If the record after 5 is 9, deleted, and 12 follows it, the result is 12.
long long SingleScreen::stepped(long long from, StepDirection direction) const {
  const ClientOrder order = run_.client_order;
  ChainCursor guard(clients_.master, "step " + clients_.master.path());
  long long record = step(clients_, from, direction, order);
  while (record != 0 && read_client(clients_.master, record).is_deleted())
    record = guard.follow(static_cast<double>(step(clients_, record, direction, order)));
  return record;
}

void SingleScreen::show_found(long long record, bool shown_in_entry) {
  // The record is read afresh even when the same client is found again, so print options changed
  // earlier on this screen are dropped.
  run_.client = read_client(clients_.master, record);
  run_.client_record = record;
  client_shown_ = true;
  const std::string number = ClientNumber(run_.client.client_no).shown(context_.config.number_format);
  Console& console = screen_.console();
  blank_row(screen_, kClientRow, kMessageColumn);
  blank_row(screen_, kClientRow + 1, kMessageColumn);
  if (shown_in_entry) {
    run_.client_entry = number;
    show_prompt(screen_, kClientRow, 14, fit_left(number, 12));
  } else {
    console.put_text(kClientRow, 66, number, screen_.input());
  }
  console.put_text(kClientRow, kMessageColumn, fit_left(run_.client.name, 37), screen_.input());
  console.put_text(kClientRow + 1, kMessageColumn, run_.client.work_desc, screen_.input());
}

void SingleScreen::show_description(int field, const std::string& code) {
  // An empty code is looked up as a blank, and a code without a description shows as empty text
  // instead of stopping the screen.
  const std::string description = format_description(formats_, field, code.empty() ? ' ' : code[0]).value_or("");
  show_prompt(screen_, kDescriptionRow, 1, fit_left(description, 78));
}

// Leaves to the fee date question when the user backs out of field 1, and to the confirmation once
// the last field is passed.
SingleScreen::Step SingleScreen::format_codes(int field) {
  while (field <= kFormatFields) {
    std::string& code = run_.client.*kFormatFieldOf[field];
    // A position packs the row times 100 plus a column counted from 0: 1505 means row 15, column
    // 6.
    const int prompt = formats_.format_prompt_pos[field], entry = formats_.format_entry_pos[field];
    show_prompt(screen_, prompt / 100, prompt % 100 + 1, formats_.format_prompt[field]);
    show_description(field, code);
    const FieldResult result = ask_field(screen_, entry / 100, entry % 100 + 1, "SA", 1, code);
    if (result.back) {
      if (field == 1) return Step::FeeDates;
      // Mirrors the jump made going forward: with fee format "N" fields 2 to 4 were not asked, so
      // back from field 5 lands on field 1 instead of 4.
      field = field == 5 && run_.client.fmt_fee == "N" ? 1 : field - 1;
      continue;
    }
    const std::string answer = upper_cased(result.value.substr(0, 1));
    show_prompt(screen_, entry / 100, entry % 100 + 1, answer);
    // A code the table does not know is asked for again, and the client buffer keeps the previous
    // one, because the assignment comes after this check.
    if (!format_description(formats_, field, answer[0])) continue;
    code = answer;
    show_description(field, code);
    // Without a fee format, fields 2 to 4 are skipped and their codes in the buffer stay
    // unchanged.
    if (field == 1 && code == "N") {
      blank_row(screen_, 14, 41);
      blank_row(screen_, 15);
      field = 5;
    } else {
      ++field;
    }
  }
  return Step::Confirm;
}

}  // namespace

// The screen object lasts for one call. What carries over to the next statement, such as the last
// client, the search order and the entry text, is kept in context.run.
ScreenStatus BWSTSSCN(StatementScreenContext& context, const ClientFiles& clients) {
  return SingleScreen(context, clients).ask();
}

}  // namespace bw
