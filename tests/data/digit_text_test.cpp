// Numbers kept as text of digits only: every length a field has, and a stray character at
// each place.
#include <gtest/gtest.h>

#include <string>

#include "data/record.h"

namespace bw {
namespace {

TEST(DigitText, EveryLengthReadsItsWholeValue) {
  const std::pair<const char*, double> cases[] = {
      {"7", 7},
      {"42", 42},
      {"001", 1},
      {"0315", 315},
      {"99999", 99999},
      {"031526", 31526},
      {"1260315", 1260315},
      {"12345678", 12345678},
      {"99999999", 99999999},
      {"00000000", 0},
      {"123456789", 123456789},
      {"123456789012345", 123456789012345},
  };
  for (auto [text, value] : cases) EXPECT_EQ(parse_number(text), value) << '"' << text << '"';
}

TEST(DigitText, AnyOtherCharacterStopsTheNumberWhereItStands) {
  // A stray character at each place of an eight-character field, and characters just
  // outside the digits ('/' below '0', ':' above '9').
  const std::pair<const char*, double> cases[] = {
      {"/7654321", 0},        {"8:654321", 8},   {"87/54321", 87},     {"876:4321", 876},
      {"8765A321", 8765},     {"87654 21", 87654}, {"876543-1", 876543}, {"8765432:", 8765432},
      {" 7654321", 7654321},  {"-7654321", -7654321}, {"8765.321", 8765.321}, {"\x80" "7654321", 0},
      {"12345678 ", 12345678}, {"0000000A", 0},
  };
  for (auto [text, value] : cases) EXPECT_EQ(parse_number(text), value) << '"' << text << '"';
}

}  // namespace
}  // namespace bw
