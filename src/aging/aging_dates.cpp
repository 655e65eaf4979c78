// Date numbers, day numbers and buckets of the accounts-receivable calculation.
#include "aging/aging_dates.h"

#include <cmath>

#include "aging/number_text.h"

namespace bw {

namespace {

// A two-character part of a date, read as a number kept as text.
int part(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return 0;
  const char tens = text[at], ones = text[at + 1];
  if (tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9') return (tens - '0') * 10 + (ones - '0');
  return static_cast<int>(number_text(text.substr(at, 2)));
}

// The three two-character parts of a date, in the order they stand.
struct DateParts {
  int first, middle, last;
};

// A date as stored is six digits, read in one pass; any other text is read part by part.
DateParts parts_of(std::string_view text) {
  if (text.size() == 6) {
    int d[6];
    bool digits = true;
    for (std::size_t i = 0; i < 6; ++i) {
      d[i] = text[i] - '0';
      digits &= d[i] >= 0 && d[i] <= 9;
    }
    if (digits) return {d[0] * 10 + d[1], d[2] * 10 + d[3], d[4] * 10 + d[5]};
  }
  return {part(text, 0), part(text, 2), part(text, 4)};
}

double date_number(int yy, int mm, int dd) { return (yy < 70 ? 1e6 : 0) + yy * 1e4 + mm * 100.0 + dd; }

}  // namespace

double date_number_mmddyy(std::string_view t) {
  const DateParts p = parts_of(t);
  return date_number(p.last, p.first, p.middle);
}
double date_number_yymmdd(std::string_view t) {
  const DateParts p = parts_of(t);
  return date_number(p.first, p.middle, p.last);
}

double aging_day_number(int yy, int mm, int dd, const MonthStartDays& month_start_days) {
  int y = yy < 70 ? yy + 100 : yy;
  if (y % 4 == 0 && y % 100 != 0 && mm > 2) ++dd;
  float years = static_cast<float>(y - 70) * 365.25f;
  int before_month = mm >= 0 && mm <= 12 ? month_start_days[static_cast<std::size_t>(mm)] : 0;
  return std::floor(years) + before_month + (dd - 1);
}

double aging_day_number_mmddyy(std::string_view t, const MonthStartDays& m) {
  const DateParts p = parts_of(t);
  return aging_day_number(p.last, p.first, p.middle, m);
}

double aging_day_number_yymmdd(std::string_view t, const MonthStartDays& m) {
  const DateParts p = parts_of(t);
  return aging_day_number(p.first, p.middle, p.last, m);
}

int bucket_of_age(double age, const AgingLimits& limits) {
  int k = 1, b = 1;
  while (limits[k] < age && k < 5) {
    ++k;
    if (limits[k] > 0) b = k;
  }
  if (limits[b] > 0 && limits[b] < age) ++b;
  return b;
}

}  // namespace bw
