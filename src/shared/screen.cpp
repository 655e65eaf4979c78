// The screen helpers every program uses: colours, cursor position, the key check and the key wait.
#include "shared/screen.h"

#include <string>

namespace bw {
namespace {
constexpr int kMessageRow = 22;
// A plain key with this code does not end the wait in pause_for_key; an extended key with the same
// code does.
constexpr int kIgnoredKey = 31;
}  // namespace

Screen::Screen(Console& console, const ScreenSettings& settings)
    : console_(console), settings_(settings), colour_(normal()) {}

void Screen::position(int code) {
  // Code 2205 gives row 22, column 6: the column part of a code counts from 0, the screen from 1.
  move_to(code / 100, code % 100 + 1);
  console_.set_cursor_shape(CursorShape::Normal);
}

void Screen::move_to(int row, int column) {
  row_ = row;
  column_ = column;
  console_.set_cursor(row, column);
}

void Screen::set_colour(int foreground, bool then_line_end) {
  colour_ = {foreground, settings_.background_colour};
  if (then_line_end) line_end();
}

void Screen::normal_colour(bool then_line_end) { set_colour(settings_.normal_colour, then_line_end); }
void Screen::input_colour(bool then_line_end) { set_colour(settings_.input_colour, then_line_end); }
void Screen::blinking_normal(bool then_line_end) { set_colour(settings_.normal_colour + kBlinking, then_line_end); }
void Screen::blinking_input(bool then_line_end) { set_colour(settings_.input_colour + kBlinking, then_line_end); }

void Screen::clear_screen() {
  console_.clear_rows(1, Console::kRows, settings_.background_colour);
  move_to(1, 1);
}

void Screen::print(std::string_view text) {
  show(row_, column_, text);
  // The column is not wrapped at 80, so after a long text the print position lies past the edge
  // until the next move or line end.
  move_to(row_, column_ + static_cast<int>(text.size()));
}

// A line end on the last row scrolls the screen up, as printed output does.
void Screen::line_end() {
  if (row_ >= Console::kRows) console_.scroll_up(1, Console::kRows, settings_.background_colour);
  move_to(row_ < Console::kRows ? row_ + 1 : Console::kRows, 1);
}

// Drops typed keys until none is left or an escape turns up. Keys behind that escape are emptied
// by pause_for_key before it waits, so the second escape must be pressed afresh.
void Screen::take_typed_ahead(Key key, bool show_message) {
  for (;;) {
    if (is_escape(key)) {
      pause_for_key(show_message);
      return;
    }
    const std::optional<Key> next = console_.poll_key();
    if (!next) return;
    key = *next;
  }
}

void Screen::pause_for_key(bool show_message) {
  while (console_.poll_key()) {
  }
  if (show_message) console_.put_text(kMessageRow, 1, "DEPRESS ANY KEY TO CONTINUE", normal());
  Key key;
  do key = console_.read_key();
  while (!key.is_extended() && key.ch == kIgnoredKey);
  // This wait can raise the flag but does not lower it; poll_abort lowers it before looking at the
  // keys.
  if (is_escape(key)) abort_ = true;
  if (show_message) console_.put_text(kMessageRow, 1, std::string(70, ' '), normal());
}

}  // namespace bw
