// The console of tests and automation: an 80 x 25 screen in memory and keys from a key script.
#include "shared/script_console.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/cp437.h"

namespace bw {

ScriptConsole::ScriptConsole(std::vector<ScriptKey> keys, const std::string& screen_log) : keys_(std::move(keys)) {
  if (screen_log.empty()) return;
  log_.open(screen_log, std::ios::binary | std::ios::app);
  if (!log_) throw std::runtime_error(fmt::format("cannot write the screen log {}", screen_log));
}

ScriptConsole::~ScriptConsole() {
  try {
    finish();
  } catch (...) {
    // A log that cannot be written at exit has already failed loudly on an earlier write.
  }
}

void ScriptConsole::put_text(int row, int column, std::string_view text, Colour colour) {
  if (row < 1 || row > kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (c > kColumns) break;
    if (c >= 1) cells_[row - 1][c - 1] = {static_cast<unsigned char>(text[i]), colour};
  }
}

void ScriptConsole::clear_rows(int first, int last, int background) {
  for (int row = std::max(first, 1); row <= std::min(last, kRows); ++row)
    cells_[row - 1].fill({' ', Colour{7, background}});
}

void ScriptConsole::scroll_up(int first, int last, int background) {
  first = std::max(first, 1);
  last = std::min(last, kRows);
  for (int row = first; row < last; ++row) cells_[row - 1] = cells_[row];
  clear_rows(last, last, background);
}

void ScriptConsole::set_cursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScriptConsole::set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }

Key ScriptConsole::read_key() {
  log_screen();
  if (next_key_ == keys_.size()) throw KeyScriptEnded();
  return keys_[next_key_++].key;
}

std::optional<Key> ScriptConsole::poll_key() {
  if (next_key_ == keys_.size() || !keys_[next_key_].ahead) return std::nullopt;
  return keys_[next_key_++].key;
}

std::string ScriptConsole::row_text(int row) const {
  std::string text;
  for (const Cell& cell : cells_.at(row - 1)) append_utf8(text, cp437_to_unicode(cell.ch));
  return text;
}

const ScriptConsole::Cell& ScriptConsole::cell(int row, int column) const { return cells_.at(row - 1).at(column - 1); }

void ScriptConsole::print_screen(std::ostream& out) const {
  for (int row = 1; row <= kRows; ++row) out << row_text(row) << '\n';
}

void ScriptConsole::finish() {
  if (finished_) return;
  finished_ = true;
  log_screen();
}

void ScriptConsole::log_screen() {
  if (!log_.is_open()) return;
  print_screen(log_);
  log_ << "\f\n";
  log_.flush();
  if (!log_) throw std::runtime_error("the screen log could not be written");
}

}  // namespace bw
