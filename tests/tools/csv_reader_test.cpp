// The strict CSV reader: quoting, line ends, and what it refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/csv_reader.h"

namespace bw {
namespace {

std::vector<CsvRow> read(const std::string& text) {
  std::istringstream in(text);
  return read_csv(in);
}

TEST(CsvReader, ReadsQuotedFieldsLineEndsAndNumbersRowsAsASpreadsheetDoes) {
  const auto rows = read("\xEF\xBB\xBF" "a,b,c\r\n\n\"x, y\",\"say \"\"hi\"\"\",\"two\nlines\"\n,,\nlast,row,end");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].number, 1);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b", "c"}));
  // Row 2 is empty and passed over; a line break inside quotes stays in its row.
  EXPECT_EQ(rows[1].number, 3);
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"x, y", "say \"hi\"", "two\nlines"}));
  EXPECT_EQ(rows[2].number, 4);
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"last", "row", "end"}));
}

TEST(CsvReader, RefusesStrayQuotesAndAnOpenQuoteNamingTheRow) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"a,b\nx\"y,z\n", "row 2: field 1 has a quote inside it but does not begin with one"},
      {"a,b\n\"x\"y,z\n", "row 2: field 1 has text after its closing quote"},
      {"a,b\nx,\"open\n", "row 2: field 2 is not closed by a quote"},
  };
  for (const auto& c : cases) {
    try {
      read(c.text);
      ADD_FAILURE() << c.text;
    } catch (const CsvError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace bw
