// Splitting a screen log at its form-feed lines.
#include "support/screen_log.h"

#include <fstream>

namespace bw::test {

std::vector<std::vector<std::string>> read_screen_log(const std::string& path) {
  std::ifstream in(path);
  // One screen is open from the start and each form feed opens the next, so a log with two form
  // feeds gives two screens and one without any gives none.
  std::vector<std::vector<std::string>> screens(1);
  for (std::string line; std::getline(in, line);) {
    if (line == "\f") {
      screens.emplace_back();
    } else {
      screens.back().push_back(line);
    }
  }
  screens.pop_back();  // what follows the last form feed
  return screens;
}

std::string row_text_part(const std::string& row, int column, std::size_t length) {
  std::u32string wide;
  for (std::size_t i = 0; i < row.size();) {
    const unsigned char byte = static_cast<unsigned char>(row[i]);
    // The first byte of a character tells its length: 0xE2 starts three bytes, which become one
    // "#".
    const std::size_t n = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    wide.push_back(n == 1 ? byte : U'#');
    i += n;
  }
  std::string part;
  // A row that ends early gives a shorter part, or an empty one.
  for (std::size_t i = static_cast<std::size_t>(column - 1); i < wide.size() && part.size() < length; ++i)
    part.push_back(static_cast<char>(wide[i]));
  return part;
}

}  // namespace bw::test
