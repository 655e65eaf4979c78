// The calculation's own day count, its date comparison numbers and the bucket of an age.
#include "aging/aging_dates.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(AgingDates, DayNumbersOfTheSystemsOwnCount) {
  const std::pair<const char*, double> cases[] = {
      {"010170", 0},
      {"030100", 10957 + 59 + 0},      // 2000: divisible by 100, so no day added after February
      {"022804", 12418 + 31 + 27},     // floor(34 × 365.25) = 12418
      {"030104", 12418 + 59 + 1},      // 2004: the leap day is counted after February
      {"123169", 36159 + 334 + 30},    // 2069, the last year before the pivot
      {"010126", 20454},
      {"123125", 20088 + 334 + 30},    // 2025 ends at 20452; 2026 starts at 20454
      {"130126", 20454},               // a month past 12 has no days before it
  };
  for (auto [date, expected] : cases) EXPECT_EQ(aging_day_number_mmddyy(date, kMonthTable), expected) << date;
  EXPECT_EQ(aging_day_number_yymmdd("260402", kMonthTable), 20454 + 90 + 1);
}

TEST(AgingDates, ComparisonNumbersCarryTheCenturyDigit) {
  EXPECT_EQ(date_number_mmddyy("031505"), 1050315);
  EXPECT_EQ(date_number_mmddyy("031595"), 950315);
  EXPECT_EQ(date_number_yymmdd("691231"), 1691231);
  EXPECT_LT(date_number_mmddyy("123199"), date_number_mmddyy("010100"));
}

TEST(AgingDates, BucketOfAnAge) {
  struct Case {
    AgingLimits limits;
    double age;
    int bucket;
  };
  const Case cases[] = {
      {{0, 30, 60, 90, 0, 0}, -5, 1},  {{0, 30, 60, 90, 0, 0}, 0, 1},   {{0, 30, 60, 90, 0, 0}, 30, 1},
      {{0, 30, 60, 90, 0, 0}, 31, 2},  {{0, 30, 60, 90, 0, 0}, 60, 2},  {{0, 30, 60, 90, 0, 0}, 61, 3},
      {{0, 30, 60, 90, 0, 0}, 90, 3},  {{0, 30, 60, 90, 0, 0}, 91, 4},  {{0, 30, 60, 90, 0, 0}, 900, 4},
      {{0, 30, 60, 90, 120, 150}, 151, 6}, {{0, 30, 60, 90, 120, 150}, 150, 5},
      {{0, 0, 0, 0, 0, 0}, 400, 1},    {{0, 30, 0, 90, 0, 0}, 50, 3},   {{0, 30, 0, 90, 0, 0}, 91, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bucket_of_age(c.age, c.limits), c.bucket) << "age " << c.age << " limits " << c.limits[1] << ","
                                                         << c.limits[2] << "," << c.limits[3];
}

}  // namespace
}  // namespace bw
