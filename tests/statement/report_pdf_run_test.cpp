// A report file typed with ".PDF": the statements as a text report and its PDF beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "statement_install.h"
#include "support/pdf_text.h"

namespace bw::test {
namespace {

// The report's pages as they must read: the text between form feeds without the
// normal-print codes, lines without CR LF and trailing blanks, no blank lines after the
// last text, and no page after the closing eject.
std::vector<std::vector<std::string>> report_text_pages(std::string report) {
  for (std::size_t at; (at = report.find("\x1B" "x0")) != std::string::npos;) report.erase(at, 3);
  if (report.ends_with('\f')) report.pop_back();
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (const char c : report + "\f") {
    if (c != '\f' && c != '\n') {
      if (c != '\r') line += c;
      continue;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    pages.back().push_back(line);
    line.clear();
    if (c == '\f') {
      while (!pages.back().empty() && pages.back().back().empty()) pages.back().pop_back();
      pages.emplace_back();
    }
  }
  pages.pop_back();
  return pages;
}

// A batch draft run saved to stmts.pdf with form feeds, not displayed, in normal print;
// `run_totals` answers "PRINT RUN TOTALS?".
std::string pdf_run_keys(const std::string& run_totals) {
  return "S{Enter}stmts.pdf{Enter}Y{Enter}N{Enter}N{Enter}"
         "{Enter}{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}N{Enter}"
         "{Enter}{Enter}{Enter}"
         "{Enter}{Enter}{Enter}{Enter}{Enter}"
         "Y{Enter}" + run_totals + "{Enter}N{Enter}";
}

TEST(ReportPdfRun, AReportFileNamedPdfIsWrittenAsTextAndRenderedBesideIt) {
  if (command_output("command -v pdftotext >/dev/null").status != 0) GTEST_SKIP() << "no poppler-utils";
  StatementInstall install(3);
  install.set_header(1, "Y");
  install.set_header(2, "SMITH & JONES");
  install.set_header(3, "ATTORNEYS AT LAW");
  install.set_header(56, "PAGE");
  // Pages that fit the paper at six lines an inch: the top lines, the heading and 45 more.
  install.settings.printer.first_page_length = install.settings.printer.next_page_length = 45;
  install.add_timekeeper(1, "JOHN LAWYER", "JL", "1");
  install.add_code(1, {"CONFERENCE WITH CLIENT"});
  install.add_client({1001, "ADAMS", "ADAMS, ANN", "001", "001", "M", false, {{"fmt_fee", "D"}}});
  install.add_client({2001, "BAKER", "BAKER, BEN", "001", "001", "M", false, {{"fmt_fee", "D"}}});
  // Enough entries for a continuation page of the first statement.
  for (int day = 1; day <= 10; ++day)
    for (int entry = 0; entry < 3; ++entry)
      install.add_entry({FixtureEntry::Kind::Fee, 1001,
                         {{"tk_no", "1"}, {"tr_date", fmt::format("03{:02}26", day)}, {"tcode", "1"}, {"units", "50"},
                          {"amount", std::to_string(10000 + 100 * day)}}});
  install.add_entry({FixtureEntry::Kind::Fee, 2001,
                     {{"tk_no", "1"}, {"tr_date", "031526"}, {"tcode", "1"}, {"units", "125"}, {"amount", "25000"}}});
  ASSERT_EQ(install.run(pdf_run_keys("N")), 0) << install.error_output();
  EXPECT_TRUE(install.any_screen_shows(3, 1, "PATH & FILENAME: STMTS.PDF"));
  const std::string report = install.contents("STMTS.TXT");
  ASSERT_NE(report.find("JL  CONFERENCE WITH CLIENT"), std::string::npos) << report;
  EXPECT_FALSE(std::filesystem::exists(install.dir() / "REPORT00.TXT"));

  const std::string pdf = (install.dir() / "STMTS.PDF").string();
  const auto pages = report_text_pages(report);
  // Two pages of the first statement, one of the second: a page per form feed, the one
  // that ends the run included.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\f'), 3);
  // After six top lines the page line, ending at column 73 after the margin of five.
  EXPECT_EQ(pages[1][6], std::string(72, ' ') + "PAGE 2");
  EXPECT_EQ(pdf_text_pages(pdf), pages);
  EXPECT_EQ(pdf_info(pdf, "Pages"), "3");
  EXPECT_EQ(pdf_info(pdf, "Title"), "SMITH & JONES");
}

// With the run totals asked for, they are the report's last page, in the PDF as in the
// text: after the six top lines, the title and the figures from column 15 (the margin of
// five and 10), the count and the fees ending at column 44 (+30 and +28 with their widths).
TEST(ReportPdfRun, ThePdfOfARunEndsWithTheRunTotalsWhenTheyAreAskedFor) {
  if (command_output("command -v pdftotext >/dev/null").status != 0) GTEST_SKIP() << "no poppler-utils";
  StatementInstall install(3);
  install.add_timekeeper(1, "JOHN LAWYER", "JL", "1");
  install.add_code(1, {"CONFERENCE WITH CLIENT"});
  install.add_client({1001, "ADAMS", "ADAMS, ANN", "001", "001", "M", false, {{"fmt_fee", "D"}}});
  install.add_entry({FixtureEntry::Kind::Fee, 1001,
                     {{"tk_no", "1"}, {"tr_date", "031026"}, {"tcode", "1"}, {"units", "100"}, {"amount", "25000"}}});
  ASSERT_EQ(install.run(pdf_run_keys("Y")), 0) << install.error_output();
  const std::string pdf = (install.dir() / "STMTS.PDF").string();
  const std::string margin(14, ' ');
  const std::vector<std::string> totals = {"", "", "", "", "", "",
                                           margin + "DRAFT STATEMENT RUN TOTALS 03/15/26",
                                           "",
                                           margin + "STATEMENTS PRINTED:" + std::string(10, ' ') + "1",
                                           margin + "FEES:" + std::string(19, ' ') + "250.00"};
  const auto text_pages = report_text_pages(install.contents("STMTS.TXT"));
  ASSERT_EQ(text_pages.size(), 2u);
  EXPECT_EQ(text_pages[1], totals);
  const auto pdf_pages = pdf_text_pages(pdf);
  ASSERT_EQ(pdf_pages.size(), 2u);
  EXPECT_EQ(pdf_pages[0], text_pages[0]);
  EXPECT_EQ(pdf_pages[1], totals);
  EXPECT_EQ(pdf_info(pdf, "Pages"), "2");
}

}  // namespace
}  // namespace bw::test
