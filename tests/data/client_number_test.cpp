// The client-number format and client numbers: typed, parsed, shown, printed, split.
#include "data/client_number.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Covers the client-number format, written as total width and decimals ("7.3"), and the numbers it
// governs. A number is stored whole with its decimals shifted in, so 104.001 under 7.3 is 104001,
// and the format is needed again to split or display it. typed and parse differ in strictness:
// typed rounds surplus decimals, while parse refuses them.
TEST(ClientNumberFormat, ParsesTheSettingsText) {
  EXPECT_EQ(ClientNumberFormat::parse("7.3"), (ClientNumberFormat{7, 3}));
  EXPECT_EQ(ClientNumberFormat::parse("12.0"), (ClientNumberFormat{12, 0}));
  for (const char* bad : {"7", "7.", ".3", "7.30", "123.1", "7,3", "a.3", ""}) EXPECT_FALSE(ClientNumberFormat::parse(bad)) << bad;
  // Parsing checks only the form of the text; a well-formed pair can still be out of range, so
  // callers need both steps.
  EXPECT_FALSE(ClientNumberFormat::parse("3.3")->in_range());
  EXPECT_FALSE(ClientNumberFormat::parse("16.2")->in_range());
  EXPECT_EQ((ClientNumberFormat{5, 2}.text()), "5.2");
}

TEST(ClientNumber, TypedParsedAndSplit) {
  const ClientNumberFormat format{7, 3};
  EXPECT_EQ(ClientNumber::typed("104.001", format).stored(), 104001);
  EXPECT_EQ(ClientNumber::typed("104", format).stored(), 104000);
  EXPECT_EQ(ClientNumber::typed("104.0015", format).stored(), 104002);  // rounded as a typed field value
  EXPECT_EQ(ClientNumber::parse("104.01", format)->stored(), 104010);
  // A fourth decimal is refused even when it is zero, as in "104.0010".
  for (const char* refused : {"104.0015", "104.0010", "1.2.3", "10 4", "", "-1"})
    EXPECT_FALSE(ClientNumber::parse(refused, format)) << refused;
  const ClientNumber number(1234005);
  EXPECT_EQ(number.client(format), 1234);
  EXPECT_EQ(number.matter(format), 5);
  EXPECT_EQ(number.client({7, 0}), 1234005);
}

TEST(ClientNumber, ShownAndPrinted) {
  EXPECT_EQ(ClientNumber(1234005).shown({8, 3}), "1234.005");
  EXPECT_EQ(ClientNumber(5).shown({7, 3}), "  0.005");
  // The full text "12345.678" has nine characters, and the width of 7 counts the point, so "12" is
  // lost on the left.
  EXPECT_EQ(ClientNumber(12345678).shown({7, 3}), "345.678");  // the screen keeps the last t characters
  EXPECT_EQ(ClientNumber(12345678).printed({7, 3}, 9), "12345.678");  // print never cuts
  EXPECT_EQ(ClientNumber(1001).printed({7, 3}, 9), "    1.001");
  EXPECT_EQ(ClientNumber(4711).printed({5, 0}), "4711");
}

}  // namespace
}  // namespace bw
