// Numbers in fixed-width screen fields of size w.d, and client numbers with their matter separator.
#include "shared/numeric_display.h"

#include <cmath>
#include <algorithm>

namespace bw {

FieldSize split_size(double size) {
  const int width = static_cast<int>(std::floor(size + 1e-9));
  // The small allowance keeps 7.3 from reading as 7.29999... and giving 2 decimals.
  const int decimals = static_cast<int>(std::floor(10 * size - 10 * width + 1e-6));
  return {width, decimals};
}

std::string format_units(long long units, FieldSize size) {
  std::string text = std::to_string(units < 0 ? -units : units);
  const auto d = static_cast<std::size_t>(size.decimals);
  if (units == 0) {
    text = d > 0 ? "0." + std::string(d, '0') : "0";
  } else if (d > 0) {
    if (text.size() <= d) text.insert(0, d + 1 - text.size(), '0');
    text.insert(text.size() - d, ".");
  }
  if (units < 0) text.insert(0, "-");
  const auto w = static_cast<std::size_t>(size.width);
  if (text.size() > w) return text.substr(text.size() - w);
  return std::string(w - text.size(), ' ') + text;
}

long long typed_units(std::string_view typed, int decimals) {
  std::size_t pos = typed.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  const bool negative = typed[pos] == '-';
  if (typed[pos] == '-' || typed[pos] == '+') ++pos;
  long long units = 0;
  int fraction_digits = -1;  // -1: no point seen yet
  int first_dropped = -1;    // the first digit beyond the kept decimals
  bool more_dropped = false;  // any non-zero digit after that one
  for (; pos < typed.size(); ++pos) {
    const char c = typed[pos];
    if (c == '.' && fraction_digits < 0) {
      fraction_digits = 0;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (fraction_digits < 0 || fraction_digits < decimals) {
      units = units * 10 + (c - '0');
      if (fraction_digits >= 0) ++fraction_digits;
    } else if (first_dropped < 0) {
      first_dropped = c - '0';
    } else if (c != '0') {
      more_dropped = true;
    }
  }
  for (int i = std::max(fraction_digits, 0); i < decimals; ++i) units *= 10;
  // Rounded as value x 10^d + 0.5 rounded down: halves go up, for negative values toward zero.
  if (!negative) return first_dropped >= 5 ? units + 1 : units;
  const bool above_half = first_dropped > 5 || (first_dropped == 5 && more_dropped);
  return -(above_half ? units + 1 : units);
}

std::string format_client_number(double client_no, double number_format) {
  return format_units(std::llround(client_no), split_size(number_format));
}

}  // namespace bw
