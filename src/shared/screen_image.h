// What an 80 x 25 screen shows, cell by cell, and the screen log that records it.
#pragma once

#include <array>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "shared/console.h"

namespace bw {

class ScreenImage {
 public:
  struct Cell {
    unsigned char ch = ' ';
    Colour colour;
  };

  // The same rules as Console: code page 437 text, rows and columns from 1, cut at column 80.
  void put_text(int row, int column, std::string_view text, Colour colour);
  void clear_rows(int first, int last, int background);
  void scroll_up(int first, int last, int background);

  // Row 1-25 as UTF-8 text of 80 characters.
  std::string row_text(int row) const;
  const Cell& cell(int row, int column) const;
  // The 25 rows, one line each.
  void print(std::ostream& out) const;

 private:
  std::array<std::array<Cell, Console::kColumns>, Console::kRows> cells_{};
};

// --screen-log FILE: screens appended to the file, each as 25 lines and then a line holding
// only a form feed. Without a file name it records nothing.
class ScreenLog {
 public:
  explicit ScreenLog(const std::string& path);
  void append(const ScreenImage& image);

 private:
  std::ofstream out_;
};

}  // namespace bw
