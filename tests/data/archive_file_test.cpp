// Archive lines byte for byte, the number pictures, and appending after the header line.
#include "data/archive_file.h"

#include <gtest/gtest.h>

#include "data/picture.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

// Each stored value counts units of the last decimal place, so 1234005 with three decimals reads
// 1234.005. A result wider than its field becomes all stars, and the minus sign needs a position
// too: 9999.99 fits seven, -1000.00 needs eight.
TEST(Picture, RoundsPlacesThePointAndTheSign) {
  struct Case {
    // May hold a fraction of a unit: 12.5 must round to 0.13, where rounding half to even would
    // give 0.12.
    double stored;
    int width, decimals;
    const char* shown;
  } cases[] = {
      {150, 7, 2, "   1.50"},        {0, 7, 2, "   0.00"},          {5, 7, 2, "   0.05"},
      {-4, 7, 2, "  -0.04"},         {12.5, 7, 2, "   0.13"},        {-22500, 10, 2, "   -225.00"},
      {999999, 7, 2, "9999.99"},     {1000000, 7, 2, "*******"},     {-99999, 7, 2, "-999.99"},
      {-100000, 7, 2, "*******"},    {-100000000, 10, 2, "**********"}, {999999999, 10, 2, "9999999.99"},
      {1234005, 12, 3, "    1234.005"}, {5, 12, 3, "       0.005"}, {1234, 12, 0, "        1234"},
      {12, 3, 0, " 12"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(picture_number(c.stored, c.width, c.decimals), c.shown) << c.stored << " in " << c.width << "." << c.decimals;
}

TEST(Picture, CommasDollarSignAndOverflow) {
  const Picture amount{.size = {14, 2}, .dollar_sign = true, .commas = true};
  // The minus goes before the dollar sign and both use up padding: -$999,999.99 is 12 characters,
  // so two spaces fill the 14.
  EXPECT_EQ(format_picture(123456789, amount), " $1,234,567.89");
  EXPECT_EQ(format_picture(-99999999, amount), "  -$999,999.99");
  // 12,345,678.90 needs all 14 positions; wider ones keep every digit.
  EXPECT_EQ(picture_digits(1234567890, amount), "$12,345,678.90");
  // Needs 17 characters in a 14-position picture. With no overflow choice given, format_picture
  // lets the field grow too, so a caller can't count on a fixed width.
  EXPECT_EQ(picture_digits(123456789012, amount), "$1,234,567,890.12");
  EXPECT_EQ(format_picture(123456789012, amount), "$1,234,567,890.12");
  EXPECT_EQ(format_picture(5, {.size = {5, 2}, .commas = true}), " 0.05");
  EXPECT_EQ(format_picture(100000, {.size = {9, 0}, .commas = true}), "  100,000");
  // KeepLast cuts from the left: 1234567.89 has ten characters and the last seven remain.
  EXPECT_EQ(format_picture(123456789, {.size = {7, 2}, .overflow = Picture::Overflow::KeepLast}), "4567.89");
  EXPECT_EQ(format_picture(123456789, {.size = {7, 2}, .overflow = Picture::Overflow::Stars}), "*******");
  // 9.2f is slightly below 9.2, so plain truncation would read one decimal instead of two.
  EXPECT_EQ(FieldSize(9.2f), FieldSize(9, 2));  // a single-precision size code
}

// Units, amount and rate are in hundredths: 150 prints as 1.50 and 22500 as 225.00.
FeeTransaction sample_fee() {
  FeeTransaction fee = decode<FeeTransaction>(Record(FeeTransaction::kLength));
  fee.client_no = 1234005;
  fee.tk_no = "007";
  fee.tr_date = "031526";
  fee.bill_flag = "4";
  fee.fee_mark18 = "x";
  fee.tcode = "012";
  fee.entry_kind = "0";
  fee.units = 150;
  fee.amount = 22500;
  fee.tax_code = "1";
  fee.rate = 15000;
  fee.category = "003";
  fee.fee_mark73 = "z";
  return fee;
}

TEST(ArchiveLines, FeeLineWithMatterDigitsAndWithout) {
  FeeTransaction fee = sample_fee();
  std::string line = fee_archive_line(fee, "033126", 3);
  // The first date is the transaction's own, the second the argument. Codes 012 and 003 print
  // right-aligned without their zeros.
  EXPECT_EQ(line, "    1234.005 007 031526 033126 4 x  12 0    1.50     225.00 1  150.00   3 z");
  EXPECT_EQ(line.size(), 75u);

  fee.client_no = 1234;
  fee.amount = -22500;
  fee.units = -150;
  fee.rate = 1234567;  // above 9999.99: shown at the cap
  fee.tk_no = "12 ";
  // With no matter digits the client number has no point. Unlike tcode, tk_no is filled with
  // zeros: "12 " comes out as 012.
  EXPECT_EQ(fee_archive_line(fee, "033126", 0),
            "        1234 012 031526 033126 4 x  12 0   -1.50    -225.00 1 9999.99   3 z");
}

TEST(ArchiveLines, CostLine) {
  ExpenseTransaction tr = decode<ExpenseTransaction>(Record(ExpenseTransaction::kLength));
  tr.client_no = 42;
  tr.tr_date = "020126";
  tr.bill_flag = "1";
  tr.tr_mark15 = "m";
  tr.tcode = "101";
  tr.tr_type = "6";
  tr.amount = -4550;
  tr.tax_code = "0";
  tr.alloc_ref = "0012";
  tr.credit_kind = "E";
  tr.tr_mark56 = "q";
  //                 client (12)  5 sp  date   status bf m15 code ty  9 spaces  amount (10) tx ref  ck  6 sp  m56
  const std::string expected = "          42" "     020126" " 033126" " 1" " m" " 101" " 6" "         " "    -45.50"
                               " 0" " 0012" " E" "      " "q";
  // Checks the hand-built text itself, so that a miscounted gap shows here first.
  EXPECT_EQ(expected.size(), 75u);
  EXPECT_EQ(cost_archive_line(tr, "033126", 0), expected);
  tr.client_no = 42003;
  tr.amount = 123456789;
  EXPECT_EQ(cost_archive_line(tr, "033126", 3).substr(0, 12), "      42.003");
  // The columns before the amount add up to 49 (12+11+7+2+2+4+2+9); nine digits and the point fill
  // its ten positions exactly.
  EXPECT_EQ(cost_archive_line(tr, "033126", 3).substr(49, 10), "1234567.89");
}

TEST(ArchiveLines, DescriptionLine) {
  std::string line = description_archive_line("RESEARCH ON LIENS");
  // The text starts at position 8: 8 + 17 letters + 33 + 17 spaces make 75.
  EXPECT_EQ(line, "D       RESEARCH ON LIENS" + std::string(33, ' ') + std::string(17, ' '));
  EXPECT_EQ(line.size(), 75u);
}

TEST(ArchiveAppender, FirstWriteGivesTheHeaderLineThenTheCountIsStored) {
  test::TempDir dir;
  RecordFile f(dir.file("k7farch.dta"), ArchiveLine::kLength);
  {
    ArchiveAppender archive(f);
    // Constructing the appender on the new file already writes record 1, still without a count.
    EXPECT_EQ(f.read(1).get_text(0, 77), std::string(75, ' ') + "\r\n");
    archive.append("FIRST");
    archive.append(description_archive_line("NOTE"));
    archive.finish();
  }
  // The header and two lines, each 75 characters plus CR LF. The count leaves out the header, so
  // with count n the last line is record n + 1.
  EXPECT_EQ(f.length(), 3 * 77);
  EXPECT_EQ(f.read(1).get_text(0, 77), "       2" + std::string(67, ' ') + "\r\n");
  EXPECT_EQ(f.read(2).get_text(0, 77), "FIRST" + std::string(70, ' ') + "\r\n");
  EXPECT_EQ(f.read(3).get_text(0, 10), "D       NO");

  // The next client's lines follow; the header is not blanked again.
  ArchiveAppender next(f);
  next.append("THIRD");
  next.finish();
  EXPECT_EQ(f.read(1).get_text(0, 77), "       3" + std::string(67, ' ') + "\r\n");
  EXPECT_EQ(f.read(4).get_text(0, 5), "THIRD");
}

TEST(ArchiveAppender, ACountOfZeroRewritesTheHeaderAndOverwritesLeftOverLines) {
  test::TempDir dir;
  RecordFile f(dir.file("k7carch.dta"), ArchiveLine::kLength);
  // A count of 0 means no lines, whatever else is there: the old header text must go and STALE in
  // record 2 must be replaced.
  f.write(1, archive_record("       0 LEFT BY ANOTHER RUN"));
  f.write(2, archive_record("STALE"));
  ArchiveAppender archive(f);
  archive.append("FRESH");
  archive.finish();
  EXPECT_EQ(f.read(1).get_text(0, 77), "       1" + std::string(67, ' ') + "\r\n");
  EXPECT_EQ(f.read(2).get_text(0, 5), "FRESH");
}

}  // namespace
}  // namespace bw
