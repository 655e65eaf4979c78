// Report files as PDFs: the pages and lines taken from the text, and the PDF read back.
#include <gtest/gtest.h>

#include "data/output_file.h"
#include "shared/cp437.h"
#include "shared/report_pdf.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// One code with a printable tail, one that contains a form feed, and one of printable characters
// only, which must not be cut out of ordinary text.
const std::vector<std::string> kCodes = {"\x1B" "x0", "\x1B@\f", "ZZ"};

// The label becomes part of the test's name, so it must be unique and hold only letters and
// digits.
struct PagesCase {
  const char* label;
  std::string report;
  Pages pages;
};

class ReportPages : public testing::TestWithParam<PagesCase> {};

TEST_P(ReportPages, AreTheTextBetweenFormFeeds) { EXPECT_EQ(report_pages(GetParam().report, kCodes), GetParam().pages); }

// Codes go as whole strings, so "x0" vanishes with its escape, and blanks at a line's end are
// dropped too. A tab fills up to the next multiple of eight: after "AB" it becomes six blanks.
// What follows the last form feed makes a page only if something visible is left in it. Literals
// are split after \x07 because the B behind it would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Report, ReportPages,
    testing::Values(
        PagesCase{"CodesLeftOut", "\x1B" "x0" "AB\x1B" "x0C  \r\n  D\r\n", {{"ABC", "  D"}}},
        PagesCase{"AFormFeedInsideCodesStillEndsThePage", "A\r\n\x1B@\f\x1B" "x0B\r\n", {{"A"}, {"B"}}},
        PagesCase{"CodesOfPrintableTextStay", "AZZB\r\n", {{"AZZB"}}},
        PagesCase{"OtherControlsLeftOutTabsToEightColumns", "A\x07" "B\x1B\x7F\r\nAB\tC\r\n", {{"AB", "AB      C"}}},
        PagesCase{"CodePage437", "\xC9\xCD\xBB \x82\x9C\xE6\xF8\r\n", {{"╔═╗ é£µ°"}}},
        PagesCase{"TheEjectAtTheEndMakesNoPage", "A\r\n\f\r\n\x1B" "x0", {{"A"}}},
        PagesCase{"AFormFeedTwiceLeavesABlankPage", "A\f\fB", {{"A"}, {}, {"B"}}},
        PagesCase{"BlankLinesKeptInsideThePageOnly", "\r\n\r\nA\r\n\r\nB\r\n\r\n\r\n\fC", {{"", "", "A", "", "B"}, {"C"}}},
        PagesCase{"AnEmptyReportIsOneBlankPage", "", {{}}}),
    [](const auto& test_info) { return std::string(test_info.param.label); });

// The last line gets its line end as well, so a form feed added afterwards stands at the start of
// a line.
std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Writes a report, converts it and reads the PDF back with outside tools. Each test has its own
// directory.
class ReportPdf : public testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so a machine without the tool
    // reports these tests as skipped, not failed.
    if (command_output("command -v pdftotext >/dev/null").status != 0)
      GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  // Both file names are fixed, so a second call within one test overwrites the first report and
  // its PDF.
  std::string written(const std::string& report, const PdfStyle& style) {
    write_file(dir.file("report.txt"), report);
    write_report_pdf(dir.file("report.txt"), dir.file("report.pdf"), style);
    return dir.file("report.pdf");
  }
  static test::CommandOutput command_output(const std::string& command) { return test::command_output(command); }
  test::TempDir dir;
};

TEST_F(ReportPdf, ReadsBackAsTheReportLineForLineAPageForEachFormFeed) {
  // Three pages as the statement program writes them: codes before the statement, top
  // lines, the heading centred, amounts right-aligned to their columns, a page ending
  // with its form feed and the next with a continuation heading.
  const std::vector<std::string> first = {
      "", "", "", "                              SMITH & JONES", "                           100 MAIN STREET", "",
      "     ADAMS, ANN                                                  03/31/26",
      "     12 OAK LANE                                  CLIENT   1001-001M", "",
      "     03/02/26  CONFERENCE WITH CLIENT               1.50        300.00",
      "     03/09/26  REVIEW AND REVISE AGREEMENT         12.25      2,450.00", "",
      "                                                           ----------",
      "               TOTAL FEES                                   $2,750.00"};
  const std::vector<std::string> second = {"", "", "", "                                                             PAGE 2",
                                           "     ADAMS, ANN                                                  03/31/26",
                                           "     ╔══════╗ ░▒▓ ½ ¼ é ü Ç ß µ ± ≥ ≤ ÷ ° ²", "", "",
                                           "               BALANCE DUE                                  $2,750.00"};
  const std::vector<std::string> third = {"     BAKER, BEN                                                  03/31/26"};
  std::string report = "\x1B" "x0" + crlf_lines(first) + "\f" "\x1B" "x0";
  for (const std::string& line : second) {
    std::string bytes;
    // The expected lines are UTF-8 but a report holds code page 437, so each character is turned
    // into one byte. next_utf8 moves `at` forward, which is why the loop has no step of its own.
    // Both results are used unchecked: these lines may only hold characters that the code page
    // has.
    for (std::size_t at = 0; at < line.size();) bytes += static_cast<char>(*unicode_to_cp437(*next_utf8(line, at)));
    report += bytes + "\r\n";
  }
  report += "\f" + crlf_lines(third);
  PdfStyle style;
  // Without this entry only the escape character would be dropped, and "x0" would print at the top
  // of the first two pages.
  style.printer_codes = {"\x1B" "x0"};
  style.title = "SMITH & JONES";

  const std::string pdf = written(report, style);
  const Pages pages = test::pdf_text_pages(pdf);
  ASSERT_EQ(pages.size(), 3u);
  // The comparison includes the three blank lines at the top, so the heading must keep its place
  // on the paper.
  EXPECT_EQ(pages[0], first);
  EXPECT_EQ(pages[1], second);
  EXPECT_EQ(pages[2], third);
  EXPECT_EQ(test::pdf_info(pdf, "Pages"), "3");  // the two form feeds and one
  EXPECT_EQ(test::pdf_info(pdf, "Title"), "SMITH & JONES");
  EXPECT_EQ(test::pdf_info(pdf, "Page size"), "612 x 792 pts (letter)");
  // The three columns of pdffonts are embedded, subset and Unicode; grep -c prints 0 when no line
  // matches.
  EXPECT_NE(command_output("pdffonts '" + pdf + "' | grep DejaVuSansMono | grep -c ' yes yes yes '").text, "0\n")
      << "the font is embedded with its Unicode map";
}

TEST_F(ReportPdf, EveryCharacterOfCodePage437ComesOutAsItself) {
  std::string report;
  std::vector<std::string> expected;
  // Gives five lines, starting at 32, 80, 128, 176 and 224; the last has only 32 characters.
  for (int first = 32; first < 256; first += 48) {
    std::string bytes = "X";  // a line starting with a blank would lose it to the inset rule
    for (int byte = first; byte < first + 48 && byte < 256; ++byte)
      if (byte != 127) bytes += static_cast<char>(byte);
    // The closing X keeps the tested characters away from the line's end, where blanks are
    // dropped.
    report += bytes + "X\r\n";
    expected.push_back(cp437_to_utf8(bytes) + "X");
  }
  // 255, the no-break blank, reads back as a blank: the font draws both with one glyph.
  expected.back().replace(expected.back().find("\u00A0"), 2, " ");
  const Pages pages = test::pdf_text_pages(written(report, PdfStyle{}));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], expected);
}

TEST_F(ReportPdf, APageLongerThanThePaperStaysOnePageOnA4) {
  std::vector<std::string> lines;
  // At six lines an inch, 12 points each, A4's 841.89 points hold 70 lines, so 90 fit only when
  // set closer, at about 9.35 points.
  for (int n = 1; n <= 90; ++n) lines.push_back("LINE " + std::to_string(n));
  PdfStyle style;
  style.page_size = PageSize::A4;
  // The form feed matters here: it shows that the report sets its own pages, so the long one is
  // squeezed and not continued on another sheet.
  const std::string pdf = written(crlf_lines(lines) + "\f" + crlf_lines({"NEXT"}), style);
  // The lines closer together, so that all of them fit the paper.
  const Pages pages = test::pdf_text_pages(pdf, 841.89 / 90);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], lines);
  EXPECT_EQ(test::pdf_info(pdf, "Page size"), "595.28 x 841.89 pts (A4)");
}

TEST_F(ReportPdf, AReportWithoutFormFeedsGoesOnOnFurtherSheetsAtEightLinesAnInch) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 200; ++n) lines.push_back("LINE " + std::to_string(n));
  const std::string pdf = written(crlf_lines(lines), PdfStyle{});
  // 792 points of Letter hold 88 lines of 9 points, then 88 more, then the last 24 at
  // six lines an inch.
  const Pages pages = test::pdf_text_pages(pdf, 9);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], std::vector<std::string>(lines.begin(), lines.begin() + 88));
  EXPECT_EQ(pages[1], std::vector<std::string>(lines.begin() + 88, lines.begin() + 176));
  // The page is read again with a spacing of 12 points because its 24 lines are set wider than
  // those of the two full sheets; a wrong spacing would not give back the same lines.
  EXPECT_EQ(test::pdf_text_pages(pdf, 12)[2], std::vector<std::string>(lines.begin() + 176, lines.end()));
}

TEST(PdfStyleOfSettings, TakesThePaperEveryCodeStringAndTheFirstHeadingLineThatSaysSomething) {
  MenuCommon settings;
  settings.printer.page_size = "A4";
  // Split because E is a hex digit and would otherwise become part of the escape.
  settings.printer.configured_start_codes = "\x1B" "E";
  // The star and the blank line are passed over; the third loses its outer blanks, and byte 0x81
  // becomes ü.
  const PdfStyle style = pdf_style(settings, {"*", "   ", "  SMITH \x81 JONES  ", "100 MAIN STREET"});
  EXPECT_EQ(style.page_size, PageSize::A4);
  EXPECT_EQ(style.title, "SMITH ü JONES");
  // The settings supply further code strings besides the configured one, which comes first.
  EXPECT_EQ(style.printer_codes.size(), 6u);
  EXPECT_EQ(style.printer_codes[0], "\x1B" "E");
  // With no heading lines the title is simply empty.
  EXPECT_EQ(pdf_style(settings, {}).title, "");
}

}  // namespace
}  // namespace bw
