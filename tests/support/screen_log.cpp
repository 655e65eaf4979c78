// Splitting a screen log at its form-feed lines.
#include "support/screen_log.h"

#include <fstream>

namespace bw::test {

std::vector<std::vector<std::string>> read_screen_log(const std::string& path) {
  std::ifstream in(path);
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

}  // namespace bw::test
