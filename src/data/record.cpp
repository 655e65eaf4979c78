// Field accessors of a record buffer.
#include "data/record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "data/text.h"

namespace bw {

double parse_any_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The number's text: digits with at most one point, up to the first character that
  // cannot continue it. A whole number of up to 15 digits is read on the way (a double
  // holds it exactly); any other is read by from_chars as the nearest double.
  std::size_t end = i;
  bool point = false;
  long long whole = 0;
  int whole_digits = 0;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c >= '0' && c <= '9') {
      if (++whole_digits <= 15) whole = whole * 10 + (c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (end == i || (end == i + 1 && point)) return 0;  // no digit
  double value = 0;
  if (!point && whole_digits <= 15)
    value = static_cast<double>(whole);
  else
    std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::fixed);
  return negative && value != 0 ? -value : value;
}

std::string right_aligned(long long value, int width, char fill) {
  char digits[24];  // the 20 characters of any long long, and room to spare
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return fit_right(std::string_view(digits, static_cast<std::size_t>(end - digits)), width, fill);
}

bool is_counter_text(std::string_view text) {
  const double count = parse_number(text);
  return count == std::floor(count) && text == right_aligned(static_cast<long long>(count), 8, ' ');
}

void Record::out_of_range(int offset, int width) const {
  throw std::out_of_range(fmt::format("field {}+{} outside a record of {} bytes", offset, width, length()));
}

std::string Record::get_text(int offset, int width) const { return std::string(text_view(offset, width)); }

void Record::put_text(int offset, int width, std::string_view value) {
  check(offset, width);
  std::size_t n = std::min(value.size(), static_cast<std::size_t>(width));
  std::memcpy(bytes_.data() + offset, value.data(), n);
  std::memset(bytes_.data() + offset + n, ' ', static_cast<std::size_t>(width) - n);
}

double Record::get_number_text(int offset, int width) const { return parse_number(text_view(offset, width)); }

void Record::put_number_text(int offset, int width, long long value, char fill) {
  put_text(offset, width, right_aligned(value, width, fill));
}

void Record::put_counter(int offset, long long value) { put_number_text(offset, 8, value, ' '); }

}  // namespace bw
