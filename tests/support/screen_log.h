// Reading back a screen log: the screens a program logged, 25 rows of UTF-8 text each.
#pragma once

#include <string>
#include <vector>

namespace bw::test {

std::vector<std::vector<std::string>> read_screen_log(const std::string& path);

}  // namespace bw::test
