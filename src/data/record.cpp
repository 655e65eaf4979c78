// Field accessors of a record buffer.
#include "data/record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "data/float_layouts.h"
#include "data/text.h"

namespace bw {

double parse_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The number's text: digits with at most one point, up to the first character that
  // cannot continue it; from_chars reads it as the nearest double.
  std::size_t end = i;
  bool point = false, digits = false;
  for (; end < text.size(); ++end) {
    char c = text[end];
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else
      break;
  }
  if (!digits) return 0;
  double value = 0;
  std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::fixed);
  return negative && value != 0 ? -value : value;
}

std::string right_aligned(long long value, int width, char fill) {
  return fit_right(fmt::format("{}", value), width, fill);
}

bool is_counter_text(std::string_view text) {
  const double count = parse_number(text);
  return count == std::floor(count) && text == right_aligned(static_cast<long long>(count), 8, ' ');
}

void Record::check(int offset, int width) const {
  if (offset < 0 || width < 0 || offset + width > length())
    throw std::out_of_range(fmt::format("field {}+{} outside a record of {} bytes", offset, width, length()));
}

std::string Record::get_text(int offset, int width) const {
  check(offset, width);
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + offset, static_cast<std::size_t>(width));
}

void Record::put_text(int offset, int width, std::string_view value) {
  check(offset, width);
  std::size_t n = std::min(value.size(), static_cast<std::size_t>(width));
  std::memcpy(bytes_.data() + offset, value.data(), n);
  std::memset(bytes_.data() + offset + n, ' ', static_cast<std::size_t>(width) - n);
}

double Record::get_number_text(int offset, int width) const { return parse_number(get_text(offset, width)); }

void Record::put_number_text(int offset, int width, long long value, char fill) {
  put_text(offset, width, right_aligned(value, width, fill));
}

void Record::put_counter(int offset, long long value) { put_number_text(offset, 8, value, ' '); }

double Record::get_double(int offset) const {
  check(offset, 8);
  DoubleBytes b;
  std::memcpy(b.data(), bytes_.data() + offset, 8);
  return decode_double(b);
}

void Record::put_double(int offset, double value) {
  check(offset, 8);
  DoubleBytes b = encode_double(value);
  std::memcpy(bytes_.data() + offset, b.data(), 8);
}

double Record::get_single(int offset) const {
  check(offset, 4);
  SingleBytes b;
  std::memcpy(b.data(), bytes_.data() + offset, 4);
  return decode_single(b);
}

void Record::put_single(int offset, double value) {
  check(offset, 4);
  SingleBytes b = encode_single(value);
  std::memcpy(bytes_.data() + offset, b.data(), 4);
}

}  // namespace bw
