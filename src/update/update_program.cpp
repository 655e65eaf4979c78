// The update program's screens and the way it runs the posting.
#include "update/update_program.h"

#include <cmath>

#include <fmt/format.h>

#include "data/client_number.h"
#include "data/record.h"
#include "shared/error_handler.h"
#include "shared/prompts.h"
#include "shared/screen_frame.h"

namespace bw {

namespace {

// Leads the operator through the update in rounds: find the reporting month, walk the parameter
// screens, post, and wait for the OK. The screens form a small state machine that stores its
// answers in selection_, so a later round offers the previous ones as defaults. period_ is read
// afresh from the log in each round, and its `entered` flag decides whether the month is asked
// for. Every way out of run() leads to the menu program.
constexpr const char* kBanner = "< UPDATE STATEMENTS >";

int length(const std::string& text) { return static_cast<int>(text.size()); }

std::string two_digits(long long value) { return right_aligned(value, 2, '0'); }

// The highest client number of the format t.m: all nines (one digit fewer with a matter part).
double highest_number(const ClientNumberFormat& format) {
  // A width of 6 with a matter part gives 5 nines, 10^5 - 1 = 99999. The max below keeps a width
  // of 0 from giving -0.9.
  const int nines = format.matter > 0 ? format.width - 1 : format.width;
  return std::pow(10.0, std::max(nines, 0)) - 1;
}

}  // namespace

UpdateProgram::UpdateProgram(ProgramContext& context)
    : screen_(context.screen),
      settings_(context.settings) {
  // The full ranges stay in initial_ unchanged, for initial_ranges() to compare with what was
  // entered.
  initial_.last_code = settings_.timekeepers;
  initial_.last_number = highest_number(settings_.client_number_format);
  selection_ = initial_;
}

std::string UpdateProgram::run() {
  for (;;) {
    period_ = logged_period(settings_);
    period_.entered = period_.month == "MM";
    if (period_.entered) {
      // The date is cut as MMDDYY: "031505" proposes month 03 and year 05.
      period_.month = settings_.today.substr(0, 2);
      period_.year = settings_.today.substr(4, 2);
    }
    if (parameter_screens() == Screens::Leave) return kMenuProgram;
    if (!run_posting()) return kMenuProgram;  // no clients on file
    // A run over the full ranges ends the program; a narrowed one goes round again, so another
    // range can be entered.
    if (!ask_complete() || initial_ranges()) return kMenuProgram;
  }
}

void UpdateProgram::draw_warning() {
  draw_frame(screen_.console(), settings_.screen, kBanner);
  screen_.input_colour();
  screen_.show(4, 1, "WARNING");
  screen_.normal_colour();
  screen_.show(4, 8, " - It is important to back up your data prior to running this program.");
  screen_.show(5, 11, "If the update process is interrupted for any reason, it will be");
  screen_.show(6, 11, "necessary to restore your data files and rerun this program.");
  // The label with its blank takes 34 columns, which puts the month at 35 and the year at 38,
  // where ask_reporting_month() places its fields.
  show_prompt(screen_, 8, 1, "CURRENT REPORTING MONTH AND YEAR: " + period_.month + "/" + period_.year);
}

bool UpdateProgram::ask_reporting_month() {
  for (;;) {
    const FieldResult month =
        ask_field(screen_, 8, 35, "SN", 2, period_.month, {.escape_allowed = true, .minimum = 1, .maximum = 12});
    if (screen_.aborted()) return false;
    if (!month.accepted()) continue;
    period_.month = two_digits(month.number);
    show_prompt(screen_, 8, 35, period_.month);
    // With a cursor of 0 the year is not asked for and keeps its value.
    if (month.cursor == 0) return true;
    const FieldResult year = ask_field(screen_, 8, 38, "N", 2, period_.year, {.maximum = 99});
    // Back from the year returns to the month, which now offers the value just entered.
    if (year.back) continue;
    period_.year = two_digits(year.number);
    show_prompt(screen_, 8, 38, period_.year);
    return true;
  }
}

// Each case stores its answer and sets the next `step`; leaving `step` alone repeats the question.
// Going back loses nothing, because the answers already given stay in selection_ as defaults.
UpdateProgram::Screens UpdateProgram::parameter_screens() {
  const std::string& tk_label = settings_.timekeeper_word;
  const std::string& client_label = settings_.client_word;
  const double timekeepers = settings_.timekeepers;
  UpdateSelection& s = selection_;
  int step = 2;
  for (;;) {
    switch (step) {
      case 2:
        draw_warning();
        step = period_.entered ? 3 : 4;
        break;
      case 3:
        if (!ask_reporting_month()) return Screens::Leave;
        step = 4;
        break;
      case 4: {
        blank_row(screen_, 10);
        show_prompt(screen_, 10, 1, "PRIMARY OR SECONDARY " + tk_label + "? (P/S):");
        // The prompt takes 29 columns plus the label. With a label of 10 letters it ends at column
        // 39, so the answer stands at 41 after one blank.
        const Answer answer = ask_letter(screen_, 10, 31 + length(tk_label), s.code_kind, "PS", true);
        if (answer == Answer::Escape) return Screens::Leave;
        // Back reaches the month only when it was asked for; otherwise `step` stays 4 and this
        // question comes again.
        if (answer == Answer::Accepted) step = 5;
        else if (period_.entered) step = 3;
        break;
      }
      case 5:
      case 6: {
        const std::string words = (s.code_kind == "P" ? "PRIMARY " : "SECONDARY ") + tk_label;
        const bool beginning = step == 5;
        const int column = beginning ? 1 : 41;
        const std::string prompt = (beginning ? "BEGINNING " : "ENDING ") + words + ":";
        // The prompt's length changes between P and S, so the old text is cleared first. The
        // beginning field clears only the left half and leaves the ending field at column 41
        // standing.
        blank_row(screen_, 10, column, beginning ? 40 : 0);
        show_prompt(screen_, 10, column, prompt);
        int& code = beginning ? s.first_code : s.last_code;
        const FieldResult result =
            ask_field(screen_, 10, column + length(prompt) + 1, "D", 3, std::to_string(code),
                      {.minimum = beginning ? 1.0 : s.first_code, .maximum = timekeepers});
        if (result.back) {
          step = beginning ? 4 : 5;
          break;
        }
        code = static_cast<int>(result.number);
        step = beginning ? 6 : 7;
        break;
      }
      case 7:
      case 8: {
        const bool beginning = step == 7;
        const int column = beginning ? 1 : 41;
        const std::string prompt = (beginning ? "BEGINNING " : "ENDING ") + client_label + ":";
        show_prompt(screen_, 12, column, prompt);
        double& number = beginning ? s.first_number : s.last_number;
        const FieldResult result = ask_field(screen_, 12, column + length(prompt) + 1, "D",
                                             settings_.client_number_format.field_size(), fmt::format("{:.0f}", number));
        if (result.back) {
          step = beginning ? 6 : 7;
        } else if (beginning) {
          // A changed beginning number is copied to the end, so typing 250 once selects 250 to
          // 250; confirming the old number keeps the end. The comparison must come before
          // first_number is overwritten.
          if (static_cast<double>(result.number) != s.first_number) s.last_number = static_cast<double>(result.number);
          s.first_number = static_cast<double>(result.number);
          show_prompt(screen_, 12, 41 + length("ENDING " + client_label + ":") + 1,
                      ClientNumber(s.last_number).shown(settings_.client_number_format));
          step = 8;
        } else if (static_cast<double>(result.number) < s.first_number) {
          // The stored end is not touched and `step` stays 8, so the ending number is asked for
          // again.
          screen_.bell();
        } else {
          s.last_number = static_cast<double>(result.number);
          step = 9;
        }
        break;
      }
      case 9: {
        show_prompt(screen_, 16, 1, "OK? (Y/N):");
        std::string ok;
        const Answer answer = ask_letter(screen_, 16, 12, ok, "YN", true);
        if (answer == Answer::Escape) return Screens::Leave;
        // N starts again at the warning screen with the entered values as defaults, while Back
        // reopens just the ending number.
        if (answer == Answer::Back) step = 8;
        else if (ok == "N") step = 2;
        else return Screens::Run;
        break;
      }
    }
  }
}

bool UpdateProgram::run_posting() {
  const std::string& label = settings_.client_word;
  blank_row(screen_, 16);
  screen_.input_colour();
  screen_.show(16, 1, "PREPARING FILES...");
  screen_.normal_colour();
  const std::string updating = "UPDATING " + label + " #:";
  UpdateRunHooks hooks;
  // The hooks refer to locals of this function, so they must not outlive it; run_update() calls
  // them only while it runs.
  hooks.started = [&](long long total) {
    blank_row(screen_, 16);
    show_prompt(screen_, 16, 1, "TOTAL " + label + "S:" + signed_number_text(total));
    show_prompt(screen_, 16, 41, updating);
  };
  hooks.posting = [&](double client_no) {
    // Only the number is redrawn for each client; its label comes from the `started` hook, which
    // runs first.
    show_prompt(screen_, 16, 41 + length(updating), ClientNumber(client_no).printed(settings_.client_number_format, 12));
  };
  return run_update(settings_, selection_, period_, hooks).clients_on_file;
}

bool UpdateProgram::ask_complete() {
  show_prompt(screen_, 18, 1, "TASK COMPLETE - ENTER 'OK' TO CONTINUE...");
  for (;;) {
    const FieldResult answer = ask_field(screen_, 18, 42, "A", 2, "", {.escape_allowed = true});
    if (screen_.aborted()) return false;
    // Any other entry, an empty one included, asks again.
    if (answer.value == "OK" || answer.value == "ok") return true;
  }
}

// code_kind is left out, so choosing S with the full ranges still counts as initial and ends
// run().
bool UpdateProgram::initial_ranges() const {
  return selection_.first_code == initial_.first_code && selection_.last_code == initial_.last_code &&
         selection_.first_number == initial_.first_number && selection_.last_number == initial_.last_number;
}

}  // namespace bw
