// The output primitives of the statement, with the page state and the screen echo.
#include "statement/statement_printer.h"

#include <algorithm>
#include <string>

#include "data/money.h"
#include "data/text.h"

namespace bw {

namespace {
std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

}  // namespace

StatementPrinter::StatementPrinter(Screen& screen, StatementOutput& output) : screen_(screen), output_(output) {}

void StatementPrinter::start_run(const StatementRun& run) {
  destination_ = run.destination;
  show_on_screen_ = run.show_on_screen || run.destination == Destination::Display;
  form_feed_ = run.form_feed;
  left_margin_ = run.left_margin;
  set_print_offset(print_offset_);
  channel_position_ = written_position_ = 1;
  lines_on_page_ = 0;
  page_length_ = run.first_page_length;
  page_number_ = 0;
}

void StatementPrinter::move_screen_to(int position) {
  if (position < screen_.column()) screen_.line_end();
  screen_.print(blanks(position - screen_.column()));
}

void StatementPrinter::echo(int position, int lead, std::string_view text) {
  move_screen_to(position);
  if (lead > 0) screen_.print(blanks(lead).append(text));
  else screen_.print(text);
}

void StatementPrinter::send_codes(std::string_view codes) {
  if (destination_ != Destination::Display) output_.write(codes);
  if (show_on_screen_) screen_.line_end();
}

void StatementPrinter::print_units(int column, FieldSize size, long long units, AmountStyle style) {
  const Picture picture{.size = size, .dollar_sign = style.dollar_sign, .commas = style.commas};
  char buffer[kPictureRoom];
  const std::string_view digits = picture_digits_into(units, picture, buffer);
  const int needed = static_cast<int>(digits.size());
  if (size.width <= needed) {
    // No blank would be left in front of it: alone on the next line, at the same right edge.
    end_line();
    print_text(column - (needed - size.width), digits);
    return;
  }
  // Right-aligned in its field: the blanks in front count from the field's column.
  put(position_of(column), size.width - needed, digits);
}

void StatementPrinter::pause_for_key() {
  flush();
  screen_.pause_for_key(key_wait_message());
}

void wait_after_shown_output(Screen& screen) {
  screen.line_end();
  screen.print("DEPRESS ANY KEY TO CONTINUE");
  screen.pause_for_key(false);
}

}  // namespace bw
