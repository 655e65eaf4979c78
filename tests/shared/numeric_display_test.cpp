// Numbers in w.d fields: stored units, typed values and client numbers.
#include "shared/numeric_display.h"

#include "data/client_number.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Checks how a size such as 7.2 splits into width and decimals, and how numbers pass through it
// both ways: stored units to right-aligned text, typed text to units, and client numbers to text
// with their separator.
TEST(NumericDisplay, SizesSplitIntoWidthAndDecimals) {
  const std::tuple<double, int, int> cases[] = {{7.2, 7, 2}, {8.3, 8, 3}, {3.0, 3, 0}, {12.0, 12, 0}, {5.2, 5, 2}, {7.3, 7, 3}};
  for (auto [size, width, decimals] : cases) {
    EXPECT_EQ(FieldSize(size).width, width) << size;
    EXPECT_EQ(FieldSize(size).decimals, decimals) << size;
  }
}

TEST(NumericDisplay, StoredUnitsAsShown) {
  // A number too wide loses its leading digits: 123456789 is 1234567.89, and 7.2 keeps the last
  // seven characters, "4567.89".
  const std::tuple<long long, double, const char*> cases[] = {
      {1234567, 8.3, "1234.567"}, {5, 7.2, "   0.05"},  {0, 7.2, "   0.00"}, {0, 3.0, "  0"},
      {-1200, 7.2, " -12.00"},    {-5, 7.2, "  -0.05"},  {1250, 7.2, "  12.50"}, {123456789, 7.2, "4567.89"},
      {42, 5.0, "   42"},         {100, 4.2, "1.00"},
  };
  for (auto [units, size, shown] : cases) EXPECT_EQ(format_units(units, size), shown) << units;
}

TEST(NumericDisplay, TypedValuesRoundToTheDecimals) {
  // Exact halves go to the larger value, so 12.345 gives 1235 but -12.345 gives -1234; anything
  // past the half, like -12.3451, gives -1235. Reading stops at an inner blank, so "1 2" counts as
  // 1, and empty text is 0.
  const std::tuple<const char*, int, long long> cases[] = {
      {"3.456", 2, 346},  {"-12", 2, -1200}, {"12.5", 2, 1250}, {"12.345", 2, 1235}, {"-12.345", 2, -1234},
      {"-12.346", 2, -1235}, {"-12.3451", 2, -1235}, {"  7", 0, 7}, {"7.5", 0, 8},  {"", 2, 0},
      {".05", 2, 5},      {"1 2", 2, 100},   {"0.004", 2, 0},   {"9999.995", 2, 1000000},
  };
  for (auto [typed, decimals, units] : cases) EXPECT_EQ(typed_units(typed, decimals), units) << typed;
}

TEST(NumericDisplay, ClientNumbersGetTheMatterSeparator) {
  EXPECT_EQ(ClientNumber(1234005).shown({8, 3}), "1234.005");
  EXPECT_EQ(ClientNumber(123401).shown({7, 2}), "1234.01");
  EXPECT_EQ(ClientNumber(501).shown({7, 2}), "   5.01");
  // With no decimals there is no separator, only padding to the width.
  EXPECT_EQ(ClientNumber(4711).shown({5, 0}), " 4711");
}

}  // namespace
}  // namespace bw
