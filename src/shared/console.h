// The one way to the screen and the keyboard: an 80 x 25 text screen and the PC's keys.
#pragma once

#include <optional>
#include <string_view>

namespace bw {

// A key as the PC delivers it: a character code, or code 0 with an extended scan code
// (F2 = 60, PgUp = 73, ...).
struct Key {
  int ch = 0;
  int scan = 0;
  bool is_extended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys the programs use.
namespace scan {
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                     F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                     Down = 80, PgDn = 81, Ins = 82, Del = 83, CtrlLeft = 115, CtrlRight = 116;
}

// Colour numbers as the settings give them: 0-15, plus 16 for the blinking variant.
inline constexpr int kBlinking = 16;
struct Colour {
  int foreground = 7;
  int background = 0;
};

enum class CursorShape { Hidden, Normal, Insert };

class Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  virtual ~Console() = default;

  // Text is in code page 437 (frame characters included); rows and columns count from 1.
  // Text that would pass column 80 is cut.
  virtual void put_text(int row, int column, std::string_view text, Colour colour) = 0;
  // Blanks rows first..last in the background colour.
  virtual void clear_rows(int first, int last, int background) = 0;
  // Moves rows first+1..last up one row; row `last` becomes blank in the background colour.
  virtual void scroll_up(int first, int last, int background) = 0;
  virtual void set_cursor(int row, int column) = 0;
  virtual void set_cursor_shape(CursorShape shape) = 0;
  virtual void bell() = 0;
  // Waits for a key.
  virtual Key read_key() = 0;
  // A key already typed, or nothing; never waits.
  virtual std::optional<Key> poll_key() = 0;
  // False when poll_key is sure to find nothing: the key check made for every printed
  // line then costs no call.
  bool may_have_key() const { return may_have_key_; }

 protected:
  bool may_have_key_ = true;
};

}  // namespace bw
