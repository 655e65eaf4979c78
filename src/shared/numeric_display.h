// Numbers in fixed-width screen fields of size w.d, and client numbers with their matter separator.
#pragma once

#include <string>
#include <string_view>

namespace bw {

struct FieldSize {
  int width = 0;
  int decimals = 0;
};

// 7.2 is 7 wide with 2 decimals: the decimals are the first decimal digit of the size.
FieldSize split_size(double size);

// A whole number of units of the last decimal (the stored form) as the field shows it:
// "." before the last d digits, "-" in front, right-aligned in the width (a longer text
// keeps its last w characters).
std::string format_units(long long units, FieldSize size);

// A decimal number as typed ("12.5", "-3.456", tolerant like an N field) rounded to d
// decimals and given in units of the last decimal; the rounding works on the digits, so
// 12.345 gives 1235 exactly.
long long typed_units(std::string_view typed, int decimals);

// A stored client number (client x 10^m + matter) in the client-number format t.m.
std::string format_client_number(double client_no, double number_format);

}  // namespace bw
