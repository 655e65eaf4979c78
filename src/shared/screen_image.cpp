// What an 80 x 25 screen shows, cell by cell, and the screen log that records it.
#include "shared/screen_image.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "shared/cp437.h"

namespace bw {

// A row off the screen is ignored and text is clipped at both sides: at column 79, "ABCD" leaves
// "AB"; at column -1 it leaves "CD" from column 1.
void ScreenImage::put_text(int row, int column, std::string_view text, Colour colour) {
  if (row < 1 || row > Console::kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (c > Console::kColumns) break;
    if (c >= 1) cells_[row - 1][c - 1] = {static_cast<unsigned char>(text[i]), colour};
  }
}

void ScreenImage::clear_rows(int first, int last, int background) {
  for (int row = std::max(first, 1); row <= std::min(last, Console::kRows); ++row)
    cells_[row - 1].fill({' ', Colour{7, background}});
}

void ScreenImage::scroll_up(int first, int last, int background) {
  first = std::max(first, 1);
  last = std::min(last, Console::kRows);
  // Going from the top down, each row is read before it is overwritten. The last row is left as a
  // copy of itself, which clear_rows then blanks.
  for (int row = first; row < last; ++row) cells_[row - 1] = cells_[row];
  clear_rows(last, last, background);
}

std::string ScreenImage::row_text(int row) const {
  std::string text;
  // A row outside 1-25 throws std::out_of_range here, unlike the drawing methods, which skip it.
  for (const Cell& cell : cells_.at(row - 1)) append_utf8(text, cp437_to_unicode(cell.ch));
  return text;
}

const ScreenImage::Cell& ScreenImage::cell(int row, int column) const { return cells_.at(row - 1).at(column - 1); }

void ScreenImage::print(std::ostream& out) const {
  for (int row = 1; row <= Console::kRows; ++row) out << row_text(row) << '\n';
}

ScreenLog::ScreenLog(const std::string& path) {
  // The stream stays closed, which is how append knows that nothing is to be recorded.
  if (path.empty()) return;
  out_.open(path, std::ios::binary | std::ios::app);
  if (!out_) throw std::runtime_error(fmt::format("cannot write the screen log {}", path));
}

void ScreenLog::append(const ScreenImage& image) {
  if (!out_.is_open()) return;
  image.print(out_);
  out_ << "\f\n";
  // Flushed before the test, so that a write failure still held in the buffer shows up on this
  // screen and not on a later one.
  out_.flush();
  if (!out_) throw std::runtime_error("the screen log could not be written");
}

}  // namespace bw
