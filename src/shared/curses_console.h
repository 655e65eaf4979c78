// The console of a real terminal, through ncursesw: PC colours, code page 437 and PC key codes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "shared/console.h"
#include "shared/screen_image.h"

namespace bw {

// Takes over the terminal while it exists and gives it back when it goes away (also when
// an exception unwinds past it, or the program terminates on one). One at a time.
// With a screen log, the screen is appended to that file each time the program waits for
// a key and once more when the console goes away.
class CursesConsole : public Console {
 public:
  explicit CursesConsole(const std::string& screen_log = "");
  ~CursesConsole() override;
  CursesConsole(const CursesConsole&) = delete;
  CursesConsole& operator=(const CursesConsole&) = delete;

  void put_text(int row, int column, std::string_view text, Colour colour) override;
  void clear_rows(int first, int last, int background) override;
  void scroll_up(int first, int last, int background) override;
  void set_cursor(int row, int column) override;
  void set_cursor_shape(CursorShape shape) override;
  void bell() override;
  Key read_key() override;
  std::optional<Key> poll_key() override;

 private:
  struct Look {
    unsigned attributes = 0;
    short pair = 0;
  };
  // The curses attributes and colour pair that show a PC colour.
  Look look_of(Colour colour);
  void show_cursor();
  void draw_cell(int row, int column, unsigned char ch, Colour colour);
  // The PC key for what get_wch delivered, or nothing for a key the PC has no code for; a
  // resized terminal is drawn again from the image instead.
  std::optional<Key> take(int kind, unsigned code);
  std::optional<Key> translate(int kind, unsigned code) const;

  ScreenImage image_;  // what the terminal shows, for the screen log and a resized terminal
  ScreenLog log_;
  bool colour_ = false;
  int colours_ = 8;
  std::map<std::pair<int, int>, int> pairs_;
  int ctrl_left_ = -1;
  int ctrl_right_ = -1;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
};

}  // namespace bw
