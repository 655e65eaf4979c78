// A whole record's bytes with the typed field accessors of the encodings T, N, C, D, S, Y.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/float_layouts.h"

namespace bw {

// The tolerant decimal parse of N fields: leading spaces ignored, the parse stops at the
// first character that cannot continue a number, and an empty or blank text reads as 0.
double parse_any_number(std::string_view text);
// Most fields read (codes, counters, date parts) are digits only: read in line, at once.
inline double parse_number(std::string_view text) {
  if (text.empty() || text.size() > 15) return parse_any_number(text);
  long long digits = 0;
  for (const char c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
    if (digit > 9) return parse_any_number(text);
    digits = digits * 10 + digit;
  }
  return static_cast<double>(digits);
}

// The decimal text of a whole number, right-aligned in `width` with `fill` before it
// (spaces for counters, '0' for digit fields). A text too long for the field is cut on
// the left, as a right-aligned field keeps its last characters.
std::string right_aligned(long long value, int width, char fill);

// Whether 8 characters are a C counter as it is written: a whole number right-aligned with
// leading spaces.
bool is_counter_text(std::string_view text);

class Record {
 public:
  Record() = default;
  explicit Record(int length, std::uint8_t fill = ' ') : bytes_(static_cast<std::size_t>(length), fill) {}
  explicit Record(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int length() const { return static_cast<int>(bytes_.size()); }
  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // A longer record gets `fill` bytes at its end; the room it had is kept when it shrinks.
  void resize(int length, std::uint8_t fill = ' ') { bytes_.resize(static_cast<std::size_t>(length), fill); }
  // Another record's bytes after these.
  void append(const Record& more) { append(more.data(), more.bytes_.size()); }
  void append(const std::uint8_t* more, std::size_t count) { bytes_.insert(bytes_.end(), more, more + count); }
  bool operator==(const Record&) const = default;

  // T and Y: the stored text with its padding.
  std::string get_text(int offset, int width) const;
  // The same text in place, valid while the record lives unchanged.
  std::string_view text_view(int offset, int width) const {
    check(offset, width);
    return {reinterpret_cast<const char*>(bytes_.data()) + offset, static_cast<std::size_t>(width)};
  }
  // Pads with spaces on the right or cuts to the field's width.
  void put_text(int offset, int width, std::string_view value);

  // N and C.
  double get_number_text(int offset, int width) const;
  void put_number_text(int offset, int width, long long value, char fill = '0');
  // C: a non-negative count right-aligned in 8 characters with leading spaces.
  double get_counter(int offset) const { return get_number_text(offset, 8); }
  void put_counter(int offset, long long value);

  // D and S; a value the layout cannot hold throws IoError and leaves the bytes alone.
  double get_double(int offset) const { return decode_double(get<8>(offset)); }
  void put_double(int offset, double value) { put(offset, encode_double(value)); }
  double get_single(int offset) const { return decode_single(get<4>(offset)); }
  void put_single(int offset, double value) { put(offset, encode_single(value)); }

 private:
  void check(int offset, int width) const {
    if (offset < 0 || width < 0 || offset + width > length()) out_of_range(offset, width);
  }
  [[noreturn]] void out_of_range(int offset, int width) const;
  template <std::size_t N>
  std::array<std::uint8_t, N> get(int offset) const {
    check(offset, static_cast<int>(N));
    std::array<std::uint8_t, N> b;
    std::memcpy(b.data(), bytes_.data() + offset, N);
    return b;
  }
  template <std::size_t N>
  void put(int offset, const std::array<std::uint8_t, N>& b) {
    check(offset, static_cast<int>(N));
    std::memcpy(bytes_.data() + offset, b.data(), N);
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace bw
