// Reading back a screen log: the screens a program logged, 25 rows of UTF-8 text each.
#pragma once

#include <string>
#include <vector>

namespace bw::test {

std::vector<std::vector<std::string>> read_screen_log(const std::string& path);

// `length` characters of a logged row from `column` (counted from 1); the row is UTF-8
// and every character that is not plain ASCII counts as one "#".
std::string row_text_part(const std::string& row, int column, std::size_t length);

}  // namespace bw::test
