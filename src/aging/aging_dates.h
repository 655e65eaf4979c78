// The calculation's own date rules: century-digit comparison numbers, day count and age buckets.
#pragma once

#include <string_view>

#include "aging/aging_settings.h"

namespace bw {

// The seven-digit number century digit, YY, MM, DD (century digit 1 for a year below 70),
// from MMDDYY text and from YYMMDD text.
double date_number_mmddyy(std::string_view mmddyy);
double date_number_yymmdd(std::string_view yymmdd);

// The calculation's own day count of a date (not the leap-day-free day number of the date
// rules, shared/dates.h, which the statement program counts in): floor((Y - 70) × 365.25) in single precision
// plus the days before the month and the day - 1, Y being the year + 100 below 70, and a
// day more after February in a year divisible by 4 but not by 100. Only differences and
// bucket tests use it.
double aging_day_number(int yy, int mm, int dd, const MonthStartDays& month_start_days);
double aging_day_number_mmddyy(std::string_view mmddyy, const MonthStartDays& month_start_days);
double aging_day_number_yymmdd(std::string_view yymmdd, const MonthStartDays& month_start_days);

// Bucket 1-6 of an age in days: an age equal to a limit stays in that limit's bucket,
// unused limits are skipped, beyond the last used limit is the bucket after it, and a
// negative age is bucket 1.
int bucket_of_age(double age, const AgingLimits& aging_limits);

}  // namespace bw
