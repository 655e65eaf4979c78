// The output and date questions of both run parameter screens.
#include "statement/run_questions.h"

#include "shared/screen_frame.h"

namespace bw {

namespace {
// The display and the printer need no more questions about the file; the page feed
// follows a new destination.
void settle_display_or_printer(StatementRun& run, Destination previous_destination) {
  const bool display = run.destination == Destination::Display;
  run.show_on_screen = display;
  // Only a changed destination resets the page feed. An operator who steps back and picks the same
  // one again keeps the earlier choice of single or continuous pages.
  if (run.destination != previous_destination) run.page_feed = display ? PageFeed::Single : PageFeed::Continuous;
  run.form_feed = false;
}

// The typed report file name: cut at the first blank, its letters upper-cased in the file
// name itself while the folder part stays as typed (folder names are case-sensitive here).
std::string report_file_name(const std::string& typed) {
  // "out/june bill" is cut to "out/june" and becomes "out/JUNE". Without a slash the whole name is
  // upper-cased, and a leading blank leaves an empty name, which the caller refuses.
  std::string name = typed.substr(0, typed.find(' '));
  const auto slash = name.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return name.substr(0, start) + upper_cased(name.substr(start));
}

// Used both to decide whether the question appears and to find the way back from the statement
// date, so the two paths agree.
bool correspondence_asked(const StatementScreenContext& context) {
  const StatementRun& run = context.run;
  return !context.settings.printer.correspondence_codes.empty() && context.config.run_mode.draft &&
         (run.destination == Destination::Printer || (run.destination == Destination::File && run.form_feed));
}
}  // namespace

void draw_run_frame(StatementScreenContext& context) {
  draw_frame(context.screen.console(), context.settings.screen, context.config.banner);
}

// A loop over numbered steps: each case asks one question and sets the step to go to next, and a
// case that leaves `step` alone is asked again. Answers are kept in context.run, so they survive
// stepping back. The only ways out are Escape at step 1 and an accepted transaction cut-off at
// step 13.
Answer ask_output_and_dates(StatementScreenContext& context, int row_offset, bool from_cutoff) {
  Screen& screen = context.screen;
  StatementRun& run = context.run;
  const int r = row_offset;
  int step = from_cutoff ? 13 : 1;
  for (;;) {
    switch (step) {
      case 1: {
        blank_row(screen, 3 + r);
        show_prompt(screen, 3 + r, 1, "DISPLAY, PRINT OR SAVE TO A FILE? (D/P/S):");
        // Taken before the question overwrites run.destination, because
        // settle_display_or_printer() needs to see whether it changed.
        const Destination previous = run.destination;
        const Answer answer = ask_choice(
            screen, 3 + r, 44, run.destination,
            {{'D', Destination::Display}, {'P', Destination::Printer}, {'S', Destination::File}}, true);
        if (answer == Answer::Escape) return Answer::Escape;
        // Nothing comes before this question here, so Back just asks it again.
        if (answer == Answer::Back) break;
        if (run.destination == Destination::File) {
          step = 2;
        } else {
          settle_display_or_printer(run, previous);
          step = 6;
        }
        break;
      }
      case 2: {
        blank_row(screen, 3 + r);
        show_prompt(screen, 3 + r, 1, "PATH & FILENAME: ");
        const FieldResult result = ask_field(screen, 3 + r, 18, "A", 40, run.report_file);
        if (result.back) {
          step = 1;
          break;
        }
        const std::string name = report_file_name(result.value);
        if (name.empty()) break;  // no name before the first blank: asked again
        run.report_file = name;
        // The typed text may be longer than the name kept, so the 40 columns of the field are
        // blanked before the name is shown.
        show_prompt(screen, 3 + r, 18, std::string(40, ' '));
        show_prompt(screen, 3 + r, 18, run.report_file.substr(0, 40));
        // A file never passes through step 6, so its page feed is settled here.
        run.page_feed = PageFeed::Continuous;
        step = 3;
        break;
      }
      case 3:
        blank_row(screen, 3 + r, 59);
        show_prompt(screen, 3 + r, 59, "FORM FEED? (Y/N):");
        step = ask_yes_no(screen, 3 + r, 77, run.form_feed) == Answer::Back ? 2 : 4;
        break;
      case 4:
        // The display question takes the place of the form feed question, right of the file name,
        // which ends at column 57 at the latest.
        blank_row(screen, 3 + r, 59);
        show_prompt(screen, 3 + r, 59, "DISPLAY? (Y/N):");
        step = ask_yes_no(screen, 3 + r, 75, run.show_on_screen) == Answer::Back ? 3 : 7;
        break;
      case 6: {
        blank_row(screen, 3 + r);
        show_prompt(screen, 3 + r, 1, "CONTINUOUS OR SINGLE PAGES? (C/S):");
        if (ask_choice(screen, 3 + r, 36, run.page_feed, {{'C', PageFeed::Continuous}, {'S', PageFeed::Single}}) ==
            Answer::Back) {
          step = 1;
          break;
        }
        const bool printer = run.destination == Destination::Printer;
        const std::string line = std::string(printer ? "PRINT " : "DISPLAY ") +
                                 (run.page_feed == PageFeed::Single ? "SINGLE PAGES" : "CONTINUOUS PAGES");
        blank_row(screen, 3 + r);
        show_prompt(screen, 3 + r, 1, line);
        if (printer)
          screen.console().put_text(3 + r, static_cast<int>(line.size()) + 2, "< PREPARE THE PRINTER >", screen.input());
        step = 7;
        break;
      }
      case 7:
        // Blanked even when the question is then skipped, so that one shown for an earlier
        // destination does not stay on the screen.
        blank_row(screen, 4 + r);
        if (!correspondence_asked(context)) {
          step = 8;
          break;
        }
        show_prompt(screen, 4 + r, 1, "PRINT IN CORRESPONDENCE MODE? (Y/N):");
        if (ask_yes_no(screen, 4 + r, 38, run.correspondence_mode) == Answer::Back)
          step = run.destination == Destination::File ? 4 : 6;
        else
          step = 8;
        break;
      case 8:
        show_prompt(screen, 5 + r, 1, "STATEMENT DATE:");
        // Back to the correspondence question whenever its conditions hold, also when the
        // questions were entered at the cut-off date.
        step = ask_date(screen, 5 + r, 17, run.statement_date) == Answer::Back ? (correspondence_asked(context) ? 7 : 1) : 9;
        break;
      case 9:
        show_prompt(screen, 5 + r, 41, "PAYMENT CUT-OFF DATE:");
        step = ask_date(screen, 5 + r, 67, run.payment_cutoff) == Answer::Back ? 8 : 10;
        break;
      case 10:
        // The question covers the beginning date; the scope's answer stays beside it.
        show_prompt(screen, 6 + r, 1, "DO YOU WANT A BEGINNING DATE? (Y/N): ");
        if (ask_yes_no(screen, 6 + r, 38, run.begin_requested) == Answer::Back) {
          step = 9;
        } else if (!run.begin_requested) {
          // Clears what steps 11 and 12 may have left right of the answer in column 38 on an
          // earlier pass.
          blank_row(screen, 6 + r, 39);
          step = 13;
        } else {
          step = 11;
        }
        break;
      case 11:
        // The blanks cover the answer of the question before it.
        show_prompt(screen, 6 + r, 1, "BEGINNING TRANSACTION DATE:" + std::string(12, ' '));
        if (ask_date(screen, 6 + r, 29, run.beginning_date) == Answer::Back) {
          step = 10;
        } else if (run.beginning_date.yy == "YY") {
          screen.bell();
        } else {
          step = 12;
        }
        break;
      case 12:
        show_prompt(screen, 6 + r, 41, "FEES, COSTS OR BOTH (F,C,B): ");
        step = ask_choice(screen, 6 + r, 70, run.begin_scope,
                          {{'F', BeginScope::Fees}, {'C', BeginScope::Costs}, {'B', BeginScope::Both}}) == Answer::Back
                   ? 11
                   : 13;
        break;
      case 13:
        show_prompt(screen, 7 + r, 1, "TRANSACTION CUT-OFF DATE: ");
        if (ask_date(screen, 7 + r, 27, run.transaction_cutoff) == Answer::Accepted) return Answer::Accepted;
        // Anything but an accepted date leads back: to the scope question if a beginning date was
        // requested, otherwise to the question that offers one.
        step = run.begin_requested ? 12 : 10;
        break;
    }
  }
}

}  // namespace bw
