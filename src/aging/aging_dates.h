// The calculation's own date rules: century-digit comparison numbers, day count and age buckets.
#pragma once

#include <cmath>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "aging/aging_settings.h"

namespace bw {

// The three two-character parts of a date as numbers, in the order they stand; a part that
// is not two digits is read as a number kept as text. The calculation reads every entry's
// date twice: a date as stored, six digits, is read here in one pass, in line.
struct DateTextParts {
  int first, middle, last;
};
DateTextParts date_text_parts_one_by_one(std::string_view text);
inline DateTextParts date_text_parts(std::string_view text) {
  if (text.size() != 6) return date_text_parts_one_by_one(text);
  // The six characters as one word, the first in the lowest byte: each is a digit when its
  // high half is 3 and adding 6 to its low half does not carry out of it.
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(&word, text.data(), 6);
  else
    for (std::size_t i = 0; i < 6; ++i) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0, kThrees = 0x303030303030, kSixes = 0x060606060606;
  if ((word & kHigh) != kThrees || ((word + kSixes) & kHigh) != kThrees) return date_text_parts_one_by_one(text);
  const std::uint64_t digits = word & 0x0F0F0F0F0F0F;
  const std::uint64_t pairs = digits * 10 + (digits >> 8);  // byte 2k: the pair k as a number
  return {static_cast<int>(pairs & 0xFF), static_cast<int>((pairs >> 16) & 0xFF), static_cast<int>((pairs >> 32) & 0xFF)};
}

// The seven-digit number century digit, YY, MM, DD (century digit 1 for a year below 70),
// from MMDDYY text and from YYMMDD text.
inline double date_number(int yy, int mm, int dd) { return (yy < 70 ? 1e6 : 0) + yy * 1e4 + mm * 100.0 + dd; }
inline double date_number_mmddyy(std::string_view mmddyy) {
  const DateTextParts p = date_text_parts(mmddyy);
  return date_number(p.last, p.first, p.middle);
}
inline double date_number_yymmdd(std::string_view yymmdd) {
  const DateTextParts p = date_text_parts(yymmdd);
  return date_number(p.first, p.middle, p.last);
}

// The calculation's own day count of a date (not the leap-day-free day number of the date
// rules, shared/dates.h, which the statement program counts in): floor((Y - 70) × 365.25) in single precision
// plus the days before the month and the day - 1, Y being the year + 100 below 70, and a
// day more after February in a year divisible by 4 but not by 100. Only differences and
// bucket tests use it.
inline double aging_day_number(int yy, int mm, int dd, const MonthStartDays& month_start_days) {
  int y = yy < 70 ? yy + 100 : yy;
  if (y % 4 == 0 && y % 100 != 0 && mm > 2) ++dd;
  float years = static_cast<float>(y - 70) * 365.25f;
  int before_month = mm >= 0 && mm <= 12 ? month_start_days[static_cast<std::size_t>(mm)] : 0;
  // Y is 70 or more, so the floor is the whole part, taken without a call.
  const double whole_years = years >= 0 ? static_cast<double>(static_cast<long long>(years)) : std::floor(years);
  return whole_years + before_month + (dd - 1);
}
inline double aging_day_number_mmddyy(std::string_view mmddyy, const MonthStartDays& month_start_days) {
  const DateTextParts p = date_text_parts(mmddyy);
  return aging_day_number(p.last, p.first, p.middle, month_start_days);
}
inline double aging_day_number_yymmdd(std::string_view yymmdd, const MonthStartDays& month_start_days) {
  const DateTextParts p = date_text_parts(yymmdd);
  return aging_day_number(p.first, p.middle, p.last, month_start_days);
}

// Bucket 1-6 of an age in days: an age equal to a limit stays in that limit's bucket,
// unused limits are skipped, beyond the last used limit is the bucket after it, and a
// negative age is bucket 1.
inline int bucket_of_age(double age, const AgingLimits& limits) {
  int k = 1, b = 1;
  while (limits[k] < age && k < 5) {
    ++k;
    if (limits[k] > 0) b = k;
  }
  if (limits[b] > 0 && limits[b] < age) ++b;
  return b;
}

}  // namespace bw
