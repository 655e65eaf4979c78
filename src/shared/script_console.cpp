// The console of tests and automation: an 80 x 25 screen in memory and keys from a key script.
#include "shared/script_console.h"

namespace bw {

ScriptConsole::ScriptConsole(std::vector<ScriptKey> keys, const std::string& screen_log)
    : keys_(std::move(keys)), log_(screen_log) {
  note_next_key();
}

ScriptConsole::~ScriptConsole() {
  try {
    finish();
  } catch (...) {
    // A log that cannot be written at exit has already failed loudly on an earlier write.
  }
}

void ScriptConsole::put_text(int row, int column, std::string_view text, Colour colour) {
  image_.put_text(row, column, text, colour);
}

void ScriptConsole::clear_rows(int first, int last, int background) { image_.clear_rows(first, last, background); }

void ScriptConsole::scroll_up(int first, int last, int background) { image_.scroll_up(first, last, background); }

void ScriptConsole::set_cursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScriptConsole::set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }

Key ScriptConsole::read_key() {
  log_.append(image_);
  if (next_key_ == keys_.size()) throw KeyScriptEnded();
  const Key key = keys_[next_key_++].key;
  note_next_key();
  return key;
}

std::optional<Key> ScriptConsole::poll_key() {
  if (next_key_ == keys_.size() || !keys_[next_key_].ahead) return std::nullopt;
  const Key key = keys_[next_key_++].key;
  note_next_key();
  return key;
}

void ScriptConsole::finish() {
  if (finished_) return;
  finished_ = true;
  log_.append(image_);
}

}  // namespace bw
