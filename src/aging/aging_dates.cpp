// Dates of the accounts-receivable calculation that are not six digits, read part by part.
#include "aging/aging_dates.h"

#include "data/record.h"

namespace bw {

namespace {

// A two-character part of a date, read as a number kept as text.
int part(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return 0;
  const char tens = text[at], ones = text[at + 1];
  if (tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9') return (tens - '0') * 10 + (ones - '0');
  return static_cast<int>(parse_number(text.substr(at, 2)));
}

}  // namespace

DateTextParts date_text_parts_one_by_one(std::string_view text) {
  return {part(text, 0), part(text, 2), part(text, 4)};
}

}  // namespace bw
