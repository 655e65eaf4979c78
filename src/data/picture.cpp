// The one formatter of numbers in pictures, and typed decimals read back into units.
#include "data/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/money.h"
#include "data/text.h"

namespace bw {

namespace {

// The three digits of every number below 1000, "000" to "999": the digits are written a
// group at a time (those below 100 are the last two of theirs).
struct DigitGroups {
  char digits[3000];
  constexpr DigitGroups() : digits() {
    for (int n = 0; n < 1000; ++n) {
      digits[3 * n] = static_cast<char>('0' + n / 100);
      digits[3 * n + 1] = static_cast<char>('0' + n / 10 % 10);
      digits[3 * n + 2] = static_cast<char>('0' + n % 10);
    }
  }
};
constexpr DigitGroups kGroups;
// Writes the last two digits of `n` (below 100) or three (below 1000) in front of `p`.
char* two_digits(char* p, unsigned long long n) { return static_cast<char*>(std::memcpy(p - 2, kGroups.digits + 3 * n + 1, 2)); }
char* three_digits(char* p, unsigned long long n) { return static_cast<char*>(std::memcpy(p - 3, kGroups.digits + 3 * n, 3)); }

}  // namespace

std::string_view picture_digits_into(long long units, const Picture& picture, char (&buffer)[kPictureRoom]) {
  // Written from the right: the decimals, the point, the whole part (at least one digit,
  // so 5 cents are "0.05") with its separators, then "$" and "-". Fields have at most a
  // few decimals; the buffer holds 32 and the 20 digits of any whole part.
  const int d = std::clamp(picture.size.decimals, 0, 32);
  unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : units;
  char* const end = buffer + sizeof buffer;
  char* p = end;
  for (int left = d; left > 0;) {
    if (left == 1) {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
      break;
    }
    const unsigned long long rest = magnitude / 100;
    p = two_digits(p, magnitude - rest * 100);
    magnitude = rest;
    left -= 2;
  }
  if (d > 0) *--p = '.';
  // Whole groups of three, with a separator in front where asked, while more digits follow.
  for (unsigned long long rest; magnitude >= 1000; magnitude = rest) {
    rest = magnitude / 1000;
    p = three_digits(p, magnitude - rest * 1000);
    if (picture.commas) *--p = ',';
  }
  // The first group, without leading zeros.
  if (magnitude >= 100) p = three_digits(p, magnitude);
  else if (magnitude >= 10) p = two_digits(p, magnitude);
  else *--p = static_cast<char>('0' + magnitude);
  if (picture.dollar_sign) *--p = '$';
  if (units < 0) *--p = '-';
  return {p, static_cast<std::size_t>(end - p)};
}

std::string picture_digits(long long units, const Picture& picture) {
  char buffer[kPictureRoom];
  return std::string(picture_digits_into(units, picture, buffer));
}

std::string format_picture(long long units, const Picture& picture) {
  char buffer[kPictureRoom];
  const std::string_view text = picture_digits_into(units, picture, buffer);
  const int width = picture.size.width;
  if (static_cast<int>(text.size()) <= width) {
    // Right-aligned with blanks in front, made in one piece (a line calls this for every figure).
    std::string padded(static_cast<std::size_t>(width) - text.size(), ' ');
    return padded.append(text);
  }
  switch (picture.overflow) {
    case Picture::Overflow::KeepLast: return fit_right(text, width);
    case Picture::Overflow::Stars: return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
    case Picture::Overflow::Widen: break;
  }
  return std::string(text);
}

std::string format_stored(double stored, const Picture& picture) {
  const double rounded = round_half_up(stored);
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 1e18)
    return std::string(static_cast<std::size_t>(std::max(picture.size.width, 0)), '*');
  return format_picture(static_cast<long long>(rounded), picture);
}

void picture_number_into(char* out, double stored, int width, int decimals) {
  if (width <= 0) return;
  const double rounded = round_half_up(stored);
  const Picture picture{.size = {width, decimals}, .overflow = Picture::Overflow::Stars};
  char buffer[kPictureRoom];
  const bool shown = std::isfinite(rounded) && std::fabs(rounded) < 1e18;
  const std::string_view text =
      shown ? picture_digits_into(static_cast<long long>(rounded), picture, buffer) : std::string_view();
  if (!shown || text.size() > static_cast<std::size_t>(width)) {
    std::fill(out, out + width, '*');
    return;
  }
  const std::size_t blanks = static_cast<std::size_t>(width) - text.size();
  std::fill(out, out + blanks, ' ');
  std::copy(text.begin(), text.end(), out + blanks);
}

long long typed_units(std::string_view typed, int decimals) {
  std::size_t pos = typed.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  const bool negative = typed[pos] == '-';
  if (typed[pos] == '-' || typed[pos] == '+') ++pos;
  long long units = 0;
  int fraction_digits = -1;   // -1: no point seen yet
  int first_dropped = -1;     // the first digit beyond the kept decimals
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

}  // namespace bw
