// The console of tests and automation: an 80 x 25 screen in memory and keys from a key script.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/console.h"
#include "shared/key_script.h"
#include "shared/screen_image.h"

namespace bw {

// The program waited for a key the script does not have. Program start catches it,
// prints the screen (ScriptConsole::print_screen) to standard error and exits with
// kScriptEndedStatus.
class KeyScriptEnded : public std::runtime_error {
 public:
  KeyScriptEnded() : std::runtime_error("the key script ran out") {}
};

inline constexpr int kScriptEndedStatus = 3;

class ScriptConsole : public Console {
 public:
  using Cell = ScreenImage::Cell;

  // With a screen log, the screen is appended to that file each time the program waits
  // for a key and once more when the console goes away.
  explicit ScriptConsole(std::vector<ScriptKey> keys, const std::string& screen_log = "");
  ~ScriptConsole() override;
  ScriptConsole(const ScriptConsole&) = delete;
  ScriptConsole& operator=(const ScriptConsole&) = delete;

  void put_text(int row, int column, std::string_view text, Colour colour) override;
  void clear_rows(int first, int last, int background) override;
  void scroll_up(int first, int last, int background) override;
  void set_cursor(int row, int column) override;
  void set_cursor_shape(CursorShape shape) override;
  void bell() override { ++bells_; }
  Key read_key() override;
  std::optional<Key> poll_key() override;

  // Row 1-25 as UTF-8 text of 80 characters.
  std::string row_text(int row) const { return image_.row_text(row); }
  const Cell& cell(int row, int column) const { return image_.cell(row, column); }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  int bells() const { return bells_; }
  std::size_t keys_left() const { return keys_.size() - next_key_; }

  // The 25 rows, one line each.
  void print_screen(std::ostream& out) const { image_.print(out); }
  // Appends the screen at exit to the log, once; the destructor does it when nobody did.
  // A program that replaces itself (execv) calls it first.
  void finish();

 private:
  // Whether the next key of the script is typed ahead: what poll_key would find.
  void note_next_key() { may_have_key_ = next_key_ < keys_.size() && keys_[next_key_].ahead; }

  ScreenImage image_;
  std::vector<ScriptKey> keys_;
  std::size_t next_key_ = 0;
  ScreenLog log_;
  bool finished_ = false;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  CursorShape cursor_shape_ = CursorShape::Normal;
  int bells_ = 0;
};

}  // namespace bw
