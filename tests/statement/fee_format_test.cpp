// The hours text of the fee section.
#include <gtest/gtest.h>

#include "statement/fee_format.h"

namespace bw {
namespace {

TEST(FeeFormat, HoursTextHasNoLeadingZeroAndTwoDecimals) {
  const struct {
    double hundredths;
    const char* text;
  } table[] = {
      {0, ".00"},          {50, ".50"},          {99.5, "1.00"},  // halves round up
      {999, "9.99"},       {1000, "10.00"},      {1200, "12.00"},
      {9999, "99.99"},     {12345, "123.45"},    {100000, "1000.00"},
      {-50, "-.50"},       {-1234, "-12.34"},    {123456789, "1234567.89"},
  };
  for (const auto& row : table) EXPECT_EQ(hours_text(row.hundredths), row.text) << row.hundredths;
}

}  // namespace
}  // namespace bw
