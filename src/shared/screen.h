// The screen helpers every program uses: colours, cursor position, the key check and the key wait.
#pragma once

#include <optional>
#include <string_view>

#include "shared/console.h"
#include "shared/screen_settings.h"

namespace bw {

// A screen position code, row x 100 + column - 1, as its row and column.
inline int position_row(int code) { return code / 100; }
inline int position_column(int code) { return code % 100 + 1; }

// The console with the screen settings, the current colour, a print position and the
// program-wide abort flag that every loop tests.
class Screen {
 public:
  Screen(Console& console, const ScreenSettings& settings);

  Console& console() { return console_; }
  const ScreenSettings& settings() const { return settings_; }

  bool aborted() const { return abort_; }
  void set_aborted(bool aborted) { abort_ = aborted; }

  // Cursor to row code / 100, column (code mod 100) + 1, and visible.
  void position(int code);
  void move_to(int row, int column);
  // The print position's column: where print() writes next.
  int column() const { return column_; }

  // Each optionally followed by a line end of the print position.
  void normal_colour(bool then_line_end = false);
  void input_colour(bool then_line_end = false);
  void blinking_normal(bool then_line_end = false);
  void blinking_input(bool then_line_end = false);
  Colour colour() const { return colour_; }
  Colour normal() const { return {settings_.normal_colour, settings_.background_colour}; }
  Colour input() const { return {settings_.input_colour, settings_.background_colour}; }

  // The whole screen blanked in the background colour, print position at the top left.
  void clear_screen();
  // Text at the print position in the current colour; the position moves past it.
  void print(std::string_view text);
  // The print position to column 1 of the next row (it stays on row 25 at the bottom).
  void line_end();
  void show(int row, int column, std::string_view text) { console_.put_text(row, column, text, colour_); }
  void bell() { console_.bell(); }

  // Clears the abort flag and looks at the keys already typed without waiting: other
  // keys are discarded, an escape leads into pause_for_key (with or without its message,
  // as the caller's print destination asks), where a second escape sets the abort flag.
  void poll_abort(bool show_message = true) {
    abort_ = false;
    if (!console_.may_have_key()) return;
    if (const std::optional<Key> key = console_.poll_key()) take_typed_ahead(*key, show_message);
  }
  // Empties the keyboard, shows "DEPRESS ANY KEY TO CONTINUE" at row 22 (unless the
  // caller's print destination is the screen with the display on) and waits for a key;
  // escape sets the abort flag. The message line is blanked afterwards.
  void pause_for_key(bool show_message = true);

  bool is_escape(const Key& key) const { return !key.is_extended() && key.ch == settings_.key_escape; }

 private:
  void set_colour(int foreground, bool then_line_end);
  // poll_abort from its first key typed ahead on.
  void take_typed_ahead(Key key, bool show_message);

  Console& console_;
  ScreenSettings settings_;
  Colour colour_;
  int row_ = 1;
  int column_ = 1;
  bool abort_ = false;
};

}  // namespace bw
