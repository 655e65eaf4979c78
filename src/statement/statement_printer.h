// The statement printer: the four output primitives every statement line passes through,
// the page state they count, the echo to the screen, and the key check and key wait.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "data/money.h"
#include "data/picture.h"
#include "data/text.h"
#include "shared/screen.h"
#include "statement/statement_output.h"
#include "statement/statement_run.h"

namespace bw {

// The "$" and thousands separators of an amount field.
struct AmountStyle {
  bool dollar_sign = false;
  bool commas = false;
};

// Every statement module and the driver print through one StatementPrinter; nothing else
// writes statement text. Each primitive writes first to the output channel (the printer
// device or the report file; nothing when the display is the destination), then the same
// to the screen when the run shows its output there.
//
// Columns are those of the statement modules: column c is print position left_margin + c
// (a position below 1 becomes 1), and on paper (the printer, or a report file with form
// feeds) print_offset further positions to the right. Moving to a position left of the
// current one on an output first ends the line there; that line end is not counted.
// Blanks reach the channel only in front of printed characters, so that no line of the
// report or the printer ends in blanks.
//
// Page state: lines_on_page counts end_line calls since the page's counting point (the
// page module resets it); page_length and page_number are set by the page module. A
// module asks overflows(k) before a block of k lines and then has the page module begin
// a new page.
class StatementPrinter {
 public:
  StatementPrinter(Screen& screen, StatementOutput& output);
  StatementPrinter(const StatementPrinter&) = delete;
  StatementPrinter& operator=(const StatementPrinter&) = delete;

  // Takes the output settings of a run that starts (destination, display, form feeds, the
  // left margin) and clears the page state; the channel stands at the start of a line.
  void start_run(const StatementRun& run);

  // The output primitives.
  // Text from `column` on, the line left open.
  [[gnu::always_inline]] void print_text(int column, std::string_view text) { put(position_of(column), 0, text); }
  // Text whose last character stands at `end_column` ("right-aligned to end at column").
  [[gnu::always_inline]] void print_right(int end_column, std::string_view text) {
    print_text(end_column + 1 - static_cast<int>(text.size()), text);
  }
  // Ends the line on both outputs and counts it.
  [[gnu::always_inline]] void end_line() {
    ++lines_on_page_;
    if (destination_ != Destination::Display) {
      output_.write(kLineEnd);
      channel_position_ = written_position_ = 1;
    }
    if (show_on_screen_) screen_.line_end();
  }
  // Printer control codes to the channel, unpositioned and without moving the print
  // position; the screen only gets a line end.
  void send_codes(std::string_view codes);
  // `units` (whole units of the last decimal: cents for d = 2, rounded half up first)
  // right-aligned in the field `size` (w.d) from `column`: "-" before the first digit
  // when negative, then a floating "$" when asked, thousands separators when asked. An
  // amount that needs all w positions or more is printed alone on the next line (the
  // line is ended and counted first), moved left so that it ends at the same column.
  void print_amount(int column, FieldSize size, double units, AmountStyle style = {}) {
    print_units(column, size, Money::from_stored(units).cents(), style);
  }
  // An amount of money the same way, its cents as the units.
  void print_amount(int column, FieldSize size, Money amount, AmountStyle style = {}) {
    print_units(column, size, amount.cents(), style);
  }

  // Whole lines printed once and printed again as they stand, for a heading that repeats
  // on every page of a statement.
  struct RepeatedLines {
    std::string bytes;
    int lines = 0;
  };
  struct LinesMark {
    StatementOutput::Mark output;
    int lines_on_page = 0;
  };
  // Where lines to be repeated begin, at the start of a line.
  LinesMark mark_lines() const { return {output_.mark(), lines_on_page_}; }
  // The lines printed since `mark` (ending with a line end) into `lines`, when they went
  // to the channel alone, not echoed to the screen, and still wait there; false otherwise.
  bool take_lines_since(const LinesMark& mark, RepeatedLines& lines) const {
    if (destination_ == Destination::Display || show_on_screen_ || channel_position_ != 1) return false;
    const std::optional<std::string_view> bytes = output_.waiting_since(mark.output);
    if (!bytes) return false;
    lines.bytes.assign(*bytes);
    lines.lines = lines_on_page_ - mark.lines_on_page;
    return true;
  }
  // Lines taken by take_lines_since printed again at the start of a line, and counted.
  void print_again(const RepeatedLines& lines) {
    output_.write(lines.bytes);
    channel_position_ = written_position_ = 1;
    lines_on_page_ += lines.lines;
  }

  // Key handling. The key check: clears the abort flag and reads the keys already typed
  // without waiting; an escape leads into the key wait, so a second escape aborts, and
  // every other key is discarded. The key wait: empties the keyboard, shows "DEPRESS ANY
  // KEY TO CONTINUE" at row 22 unless the statement is being shown on the screen (and is
  // not going to the printer), waits for a key (code 31 is ignored), and sets the abort
  // flag on escape. What waits for the channel is written before the wait.
  void poll_abort() { screen_.poll_abort(key_wait_message()); }
  void pause_for_key();
  // The abort flag of the program (escape at a key wait or a prompt).
  bool aborted() const { return screen_.aborted(); }

  // Page state.
  int lines_on_page() const { return lines_on_page_; }
  void set_lines_on_page(int lines) { lines_on_page_ = lines; }
  int page_length() const { return page_length_; }
  void set_page_length(int lines) { page_length_ = lines; }
  int page_number() const { return page_number_; }
  void set_page_number(int page_number) { page_number_ = page_number; }
  // Whether a block of `lines` more lines would pass the page length.
  bool overflows(int lines) const { return lines_on_page_ + lines > page_length_; }
  int left_margin() const { return left_margin_; }
  int print_offset() const { return print_offset_; }
  void set_print_offset(int offset) {
    print_offset_ = offset;
    paper_offset_ = paper() ? offset : 0;
  }

  // The run's destination as the modules test it.
  Destination destination() const { return destination_; }
  bool to_printer() const { return destination_ == Destination::Printer; }
  // Statement lines are echoed to the screen.
  bool shown() const { return show_on_screen_; }
  // Laid out as on paper: the printer, or a report file with form feeds.
  bool paper() const { return to_printer() || form_feed_; }
  // The key wait shows its message: the statement is not shown, or goes to the printer.
  bool key_wait_message() const { return !show_on_screen_ || to_printer(); }

  Screen& screen() { return screen_; }
  // What waits for the channel is written now (before the operator handles the paper,
  // and at the end of each statement).
  void flush() { output_.flush(); }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // The print position of `column` on both outputs.
  int position_of(int column) const { return std::max(1, left_margin_ + column) + paper_offset_; }
  // `lead` blanks and then `text` from print position `position`, as print_text prints
  // them together.
  [[gnu::always_inline]] void put(int position, int lead, std::string_view text) {
    if (destination_ != Destination::Display) {
      if (position < channel_position_) {
        output_.write(kLineEnd);
        channel_position_ = written_position_ = 1;
      }
      // Blanks go out only in front of something printed, so no line ends in blanks.
      const std::string_view printed = without_trailing_blanks(text);
      if (!printed.empty()) {
        output_.write_after_blanks(position + lead - written_position_, printed);
        written_position_ = position + lead + static_cast<int>(printed.size());
      }
      channel_position_ = position + lead + static_cast<int>(text.size());
    }
    if (show_on_screen_) echo(position, lead, text);
  }
  // The same on the screen.
  void echo(int position, int lead, std::string_view text);
  // print_amount of whole units.
  void print_units(int column, FieldSize size, long long units, AmountStyle style);
  void move_screen_to(int position);

  Screen& screen_;
  StatementOutput& output_;
  Destination destination_ = Destination::Display;
  bool show_on_screen_ = true;
  bool form_feed_ = false;
  int left_margin_ = 0;
  int print_offset_ = 0;
  int paper_offset_ = 0;  // the print offset on paper, else 0
  int channel_position_ = 1;  // where the next character goes on the channel's line
  int written_position_ = 1;  // the same without the blanks not written yet
  int lines_on_page_ = 0;
  int page_length_ = 0;
  int page_number_ = 0;
};

// After output shown on the screen: "DEPRESS ANY KEY TO CONTINUE" on the next line and the
// key wait (escape sets the abort flag).
void wait_after_shown_output(Screen& screen);

}  // namespace bw
