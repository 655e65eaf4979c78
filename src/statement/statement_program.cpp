// The top level of BWSTMT: start-up, runs, passes, clients and copies, their ends, the way out.
#include "statement/statement_program.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/record.h"
#include "data/text.h"
#include "data/work_files.h"
#include "statement/batch_screen.h"
#include "statement/single_screen.h"

namespace bw {

namespace {
const char* const kPrinterNote[] = {
    "The last page sent to the printer will not be ejected until another",
    "statement is printed or until you exit the program.  If you manually",
    "remove the last page, you must set up the printer to the top of a new",
    "form (a blank page will result).",
};

int whole_number(std::string_view text) { return static_cast<int>(std::floor(parse_number(text))); }

std::string yymmdd(const DateParts& date) { return date.yy + date.mm + date.dd; }

// Trailing blanks of the eight-character name become "Z", so that a short last name
// admits every search name that starts with it.
std::string name_end_key(std::string_view typed) {
  std::string name = fit_left(typed, 8);
  for (auto it = name.rbegin(); it != name.rend() && *it == ' '; ++it) *it = 'Z';
  return name;
}
}  // namespace

StatementProgram::StatementProgram(ProgramContext& program, StatementDriver& driver)
    : program_(program), driver_(driver), screen_(program.screen), settings_(program.settings),
      output_(program.errors), printer_(program.screen, output_) {}

StatementContext StatementProgram::context(ClientSelection& selection) {
  return {screen_, settings_, config_, run_, files_, output_, printer_, selection, program_.errors};
}

std::string StatementProgram::run() {
  const std::optional<RunMode> mode = RunMode::of(settings_.run_mode);
  if (!mode) {
    show_message_and_wait(screen_, "RUN MODE " + std::to_string(settings_.run_mode) + " IS NOT A STATEMENT RUN");
    return kMenuProgram;
  }
  config_ = load_statement_config(settings_, *mode);
  output_.set_pdf_style(pdf_style(settings_, config_.texts.firm_heading_lines()));
  run_ = default_run(settings_, config_);
  create_work_files(config_.files);
  while (one_run() == Next::Again) {
  }
  close_channels();
  delete_work_files(config_.files);
  return kMenuProgram;
}

StatementProgram::Next StatementProgram::one_run() {
  files_.open_client_files(config_.files);
  if (files_.clients.master.holds(run_.client_record))
    run_.client = read_client(files_.clients.master, run_.client_record);

  ClientSelection selection(screen_, files_, config_, run_);
  StatementScreenContext screen_context{screen_, settings_, config_, run_};
  const ScreenStatus status =
      config_.run_mode.batch ? BWSTBSCN(screen_context) : BWSTSSCN(screen_context, files_.clients);
  if (status == ScreenStatus::Leave) return Next::Leave;
  if (status == ScreenStatus::EndRun) {
    screen_.set_aborted(false);
    open_output(true);
    return end_of_run(selection, false);
  }
  if (!config_.run_mode.batch) {
    open_output(run_.statements_printed > 0);
    StatementContext group_context = context(selection);
    driver_.finish_other_group(group_context);
    output_.close();
  }

  build_run_forms();
  show_searching();
  if (config_.run_mode.batch || run_.statements_printed == 0) empty_summary_file(config_.files);
  files_.open_run_files(config_.files);
  clear_recap_slots(files_.esub);
  open_output(run_.statements_printed > 0);

  print_passes(selection);
  const bool aborted = screen_.aborted();
  if (!config_.run_mode.batch && !aborted) return end_of_single_statement();
  return end_of_run(selection, aborted);
}

void StatementProgram::build_run_forms() {
  DateForms& d = run_.dates;
  d.statement_display = run_.statement_date.display();
  d.statement_mmddyy = run_.statement_date.mmddyy();
  d.statement_yymmdd = yymmdd(run_.statement_date);
  d.statement_day = day_number(d.statement_mmddyy);
  d.payment_cutoff_yymmdd = yymmdd(run_.payment_cutoff);
  d.cutoff_yymmdd = yymmdd(run_.transaction_cutoff);
  d.cutoff_display = run_.transaction_cutoff.display();
  d.begin_yymmdd = yymmdd(run_.beginning_date);
  d.pivot = std::string(kPivotDate);
  d.begin_century = century_digit(run_.beginning_date.yy);
  d.cutoff_century = century_digit(run_.transaction_cutoff.yy);
  d.payment_cutoff_century = century_digit(run_.payment_cutoff.yy);

  const PrinterSettings& printer = settings_.printer;
  const bool paper = run_.paper();
  run_.left_margin = paper ? printer.printer_margin : 0;
  run_.first_page_length = paper ? printer.first_page_length : 21;
  run_.next_page_length = paper ? printer.next_page_length : 21;
  // Stored back: the next run's screen offers the ending name with its "Z" characters.
  run_.last_name = name_end_key(run_.last_name);
}

void StatementProgram::show_searching() {
  if (!run_.show_on_screen || run_.destination == Destination::Printer) {
    screen_.move_to(19, 1);
    screen_.line_end();
    screen_.show(20, 30, kSearchingMessage);
  } else {
    // Two line ends below the confirmation of the parameter screen.
    screen_.move_to(19, 1);
    screen_.line_end();
    screen_.line_end();
    screen_.print(std::string(29, ' ') + kSearchingMessage);
  }
}

void StatementProgram::open_output(bool append) {
  output_.open(run_.destination, run_.report_file, settings_.printer.device, append);
  printer_.start_run(run_);
}

void StatementProgram::print_passes(ClientSelection& selection) {
  StatementContext ctx = context(selection);
  if (!config_.run_mode.batch) {
    driver_.print_client(ctx);
    printer_.flush();
    return;
  }
  const int first = whole_number(run_.first_code);
  const int last = run_.code_order ? whole_number(run_.last_code) : first;
  for (int code = first; code <= last && !screen_.aborted(); ++code) {
    const bool first_pass = code == first;
    if (!first_pass && !selection.code_seen(code)) continue;
    selection.start_pass(code, first_pass);
    run_.copy_number = run_.copy_pass = 0;
    if (first_pass) selection.search();
    driver_.clear_group_state(ctx);
    do {
      while (!screen_.aborted() && selection.next() != 0) {
        if (selection.park_for_later_pass()) continue;
        driver_.print_client(ctx);
        end_of_statement();
      }
    } while (!screen_.aborted() && driver_.finish_open_statements(ctx));
  }
}

// A statement goes out whole before the next one where someone waits for it (the printer);
// a run to a report file gathers its statements into large writes. A final run's client is
// written back before its statement reaches the report either way, and a final run run
// again turns the marks of entries awaiting posting back first, so a run that stops in
// between is simply run again; a statement whose client was written back is kept, so that
// it reaches the report even when the run then ends on an error.
void StatementProgram::end_of_statement() {
  if (run_.destination != Destination::File) printer_.flush();
  else if (!config_.run_mode.draft) output_.keep();
}

StatementProgram::Next StatementProgram::end_of_single_statement() {
  if (run_.display_used()) {
    wait_after_shown_output(screen_);
  } else {
    if (run_.destination == Destination::Printer) {
      show_prompt(screen_, 17, 1, "NOTE:");
      for (int i = 0; i < 4; ++i) show_prompt(screen_, 17 + i, 7, kPrinterNote[i]);
    }
    screen_.pause_for_key();
  }
  if (screen_.aborted()) {
    eject();
    return Next::Leave;
  }
  close_channels();
  return Next::Again;
}

StatementProgram::Next StatementProgram::end_of_run(ClientSelection& selection, bool aborted) {
  const bool single = !config_.run_mode.batch;
  if (single && run_.display_used())
    for (int i = 0; i < 15; ++i) screen_.line_end();
  if (aborted && single) {
    close_channels();
    return Next::Again;
  }
  StatementContext ctx = context(selection);
  driver_.finish_open_statements(ctx);
  eject();
  if (!aborted) {
    close_channels();
    if (run_.display_used()) {
      wait_after_shown_output(screen_);
      if (screen_.aborted()) return Next::Leave;
    }
    driver_.offer_run_totals(ctx);
    if (single) return Next::Leave;
  }
  close_channels();
  run_.statements_printed = 0;
  printer_.set_page_number(0);
  // Shown statements may have scrolled under row 19: the question gets the row to itself.
  blank_row(screen_, 19);
  show_prompt(screen_, 19, 1, "PRINT MORE STATEMENTS? (Y/N):");
  std::string more = "N";
  for (;;) {
    const Answer answer = ask_letter(screen_, 19, 31, more, "YN", true);
    if (answer == Answer::Escape) return Next::Leave;
    if (answer == Answer::Accepted) return more == "Y" ? Next::Again : Next::Leave;
  }
}

void StatementProgram::eject() {
  const PrinterSettings& printer = settings_.printer;
  const bool started = !printer.configured_start_codes.empty() || run_.statements_started > 0;
  if (!started || !run_.paper()) return;
  printer_.send_codes(printer.normal_codes + config_.statement_start_codes);
}

void StatementProgram::close_channels() {
  files_.close_all();
  output_.close();
}

}  // namespace bw
