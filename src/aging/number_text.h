// The value of a number kept as text, with a quick path for fields of plain digits.
#pragma once

#include <string_view>

#include "data/record.h"

namespace bw {

// The same value as parse_number; a field of digits only is read without it.
inline double number_text(std::string_view text) {
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return parse_number(text);
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace bw
