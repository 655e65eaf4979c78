// The output primitives: columns, the line count, amount fields, the screen echo and the key wait.
#include "statement/statement_printer.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "printer_fixture.h"

namespace bw::test {
namespace {

// Columns count from 1, so `column` has to be at least 1: at(6, x) puts five blanks before x.
std::string at(int column, const std::string& text) { return std::string(static_cast<std::size_t>(column - 1), ' ') + text; }

TEST(StatementPrinter, TextStandsAtItsColumnAndRightAlignedTextEndsAtItsColumn) {
  PrinterFixture f;
  f.printer.print_text(6, "SMITH, JOHN");
  f.printer.print_text(66, "03/15/26");
  f.printer.end_line();
  f.printer.print_right(73, "PAGE 1");
  f.printer.end_line();
  // SMITH, JOHN fills columns 6 to 16, so 49 blanks (17 to 65) bring the date to column 66. PAGE 1
  // has six characters and ends at 73, so it starts at 68.
  EXPECT_EQ(f.lines(), (std::vector<std::string>{at(6, "SMITH, JOHN") + std::string(49, ' ') + "03/15/26", at(68, "PAGE 1")}));
  EXPECT_EQ(f.printer.lines_on_page(), 2);
}

TEST(StatementPrinter, AColumnLeftOfThePrintPositionEndsTheLineWithoutCountingIt) {
  PrinterFixture f(Destination::File, true);
  f.printer.print_text(20, "B");
  // B at column 20 leaves the print position at 21, so column 10 can only be reached on a new
  // line. The count stays 0 because end_line was not called.
  f.printer.print_text(10, "A");
  EXPECT_EQ(f.lines(), (std::vector<std::string>{at(20, "B"), at(10, "A")}));
  EXPECT_EQ(f.printer.lines_on_page(), 0);
  EXPECT_EQ(f.screen_row(1), at(20, "B"));
  EXPECT_EQ(f.screen_row(2), at(10, "A"));
}

TEST(StatementPrinter, PaperAddsTheMarginAndTheOffsetAndAColumnBelowOneBecomesOne) {
  PrinterFixture paper(Destination::File, false, true, 5);
  paper.printer.set_print_offset(2);
  paper.printer.print_text(0, "X");    // the margin itself: 5, then the offset
  paper.printer.print_text(-10, "Y");  // below 1: 1, then the offset
  // X leaves the print position at 8, so Y at column 3 (1 + 2) starts a second line.
  EXPECT_EQ(paper.lines(), (std::vector<std::string>{at(7, "X"), at(3, "Y")}));

  PrinterFixture file(Destination::File, false, false, 0);
  file.printer.set_print_offset(2);  // not on paper: no offset
  file.printer.print_text(0, "Z");
  EXPECT_EQ(file.lines(), (std::vector<std::string>{"Z"}));
}

struct AmountCase {
  int column;
  // The whole part is the width of the field, with point, commas, dollar sign and minus sign
  // included; the digit after the point is the number of decimals.
  double size;
  // In hundredths, so 5 prints as 0.05; a fraction of a unit is rounded, as 12345.5 to 123.46.
  double units;
  AmountStyle style;
  // An empty first line is the one the amount left because it did not fit.
  std::vector<std::string> lines;
  int lines_counted;
};

TEST(StatementPrinter, AmountFieldsAndTheOverflowOntoTheNextLine) {
  const AmountStyle money{.dollar_sign = true, .commas = true};
  const AmountCase cases[] = {
      {60, 14.2, 123456789, money, {at(60, " $1,234,567.89")}, 0},
      // 14 positions needed in a field of 14: alone on the next line, same right edge
      {60, 14.2, 1234567890, money, {"", at(60, "$12,345,678.90")}, 1},
      // the sign takes one position more and still fits
      {60, 14.2, -99999999, money, {at(60, "  -$999,999.99")}, 0},
      {65, 9.2, 5, {}, {at(65, "     0.05")}, 0},
      {65, 9.2, 12345.5, {}, {at(65, "   123.46")}, 0},
      {57, 8.2, -1250, {}, {at(57, "  -12.50")}, 0},
      // ten positions for a field of nine: one column further left on the next line
      {65, 9.2, 100000000, {}, {"", at(64, "1000000.00")}, 1},
      {54, 13.2, 250000, money, {at(54, "    $2,500.00")}, 0},
  };
  for (const AmountCase& c : cases) {
    // A new printer for each case, so the print position and the line count start afresh.
    PrinterFixture f;
    f.printer.print_amount(c.column, c.size, c.units, c.style);
    EXPECT_EQ(f.lines(), c.lines) << c.units;
    EXPECT_EQ(f.printer.lines_on_page(), c.lines_counted) << c.units;
  }
}

TEST(StatementPrinter, CodesGoToTheChannelUnpositionedAndEndALineOnTheScreen) {
  PrinterFixture f(Destination::File, true);
  f.printer.print_text(1, "A");
  f.printer.send_codes("\f");
  f.printer.print_text(3, "B");
  // The form feed does not move the print position: after A it is still 2, so column 3 takes one
  // blank. The screen began a new row instead, where the same B has two blanks before it.
  EXPECT_EQ(f.bytes(), "A\f B");
  EXPECT_EQ(f.screen_row(1), "A");
  EXPECT_EQ(f.screen_row(2), "  B");
  EXPECT_EQ(f.printer.lines_on_page(), 0);
}

TEST(StatementPrinter, TheDisplayGetsTheLinesAndNoChannelIsWritten) {
  PrinterFixture f(Destination::Display);
  f.printer.print_text(6, "ABC");
  f.printer.end_line();
  f.printer.print_amount(10, 9.2, 150);
  EXPECT_EQ(f.screen_row(1), at(6, "ABC"));
  EXPECT_EQ(f.screen_row(2), at(10, "     1.50"));
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("report.txt")));
}

TEST(StatementPrinter, TheKeyWaitShowsItsMessageUnlessTheStatementIsOnTheScreen) {
  EXPECT_TRUE(PrinterFixture(Destination::File, false).printer.key_wait_message());
  EXPECT_FALSE(PrinterFixture(Destination::File, true).printer.key_wait_message());
  EXPECT_FALSE(PrinterFixture(Destination::Display).printer.key_wait_message());
  // A printer run shows the message even with the echo on; only a file run with the echo, or the
  // display itself, leaves it out.
  EXPECT_TRUE(PrinterFixture(Destination::Printer, true).printer.key_wait_message());
}

TEST(StatementPrinter, TheKeyWaitWritesThePrintedLinesFirstAndEscapeThereAborts) {
  PrinterFixture f(Destination::Printer, false, false, 0, "{Esc}");
  f.printer.print_text(1, "LINE");
  f.printer.end_line();
  f.printer.pause_for_key();
  EXPECT_TRUE(f.printer.aborted());
  // Read while the printer still exists, so the line must have been written by the key wait and
  // not by the clean-up at the end. Binary mode keeps the CR LF visible.
  std::ifstream in(f.dir.file("report.txt"), std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "LINE\r\n");
}

TEST(StatementPrinter, EscapeAtTheKeyCheckPausesAndASecondEscapeAborts) {
  // The first {Esc} only pauses the run, and the key after it decides: another {Esc} aborts, while
  // x in the second script lets the run go on.
  PrinterFixture f(Destination::File, false, false, 0, "{Ahead}{Esc}{Esc}");
  f.printer.poll_abort();
  EXPECT_TRUE(f.printer.aborted());
  PrinterFixture other(Destination::File, false, false, 0, "{Ahead}{Esc}x");
  other.printer.poll_abort();
  EXPECT_FALSE(other.printer.aborted());
}

}  // namespace
}  // namespace bw::test
