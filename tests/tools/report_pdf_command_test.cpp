// bwdata pdf: a report file as a PDF with an installation's paper, codes and firm heading.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "data/output_file.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace bw::test {
namespace {

// A statement text record: 60 characters and their length as two digits.
std::string text_record(const std::string& text) { return fmt::format("{:<60}{:02}", text, text.size()); }

TEST(ReportPdfCommand, TakesPaperCodesAndTitleFromTheInstallation) {
  if (command_output("command -v pdftotext >/dev/null").status != 0) GTEST_SKIP() << "no poppler-utils";
  TempDir dir;
  write_file(dir.file("menu.toml"), "[printer]\npage_size = \"A4\"\nnormal_codes = \"\\u001BN\"\n");
  // Three records of 62 characters; the third is the one expected as the PDF's title.
  write_file(dir.file("bwheader.dta"), text_record("Y") + text_record("*") + text_record("SMITH & JONES"));
  // The form feed separates the pages. Both start with the configured code, which must vanish from
  // the text, while the five blanks after it must stay.
  write_file(dir.file("REPORT00.TXT"), "\x1BN     FIRST PAGE\r\n\f\x1BN     SECOND PAGE\r\n");
  const std::string pdf = dir.file("out.pdf");
  const CommandOutput run = command_output(std::string(BW_BIN_DIR "/bwdata pdf ") + dir.file("REPORT00.TXT") + " " +
                                           pdf + " --settings " + dir.file("menu.toml") + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(pdf_text_pages(pdf), (std::vector<std::vector<std::string>>{{"     FIRST PAGE"}, {"     SECOND PAGE"}}));
  EXPECT_EQ(pdf_info(pdf, "Title"), "SMITH & JONES");
  EXPECT_EQ(pdf_info(pdf, "Page size"), "595.28 x 841.89 pts (A4)");
}

TEST(ReportPdfCommand, AMissingReportFailsWithItsName) {
  TempDir dir;
  // Errors are merged into the captured output, because the missing file's name is looked for
  // there.
  const CommandOutput run = command_output(std::string(BW_BIN_DIR "/bwdata pdf ") + dir.file("NONE.TXT") + " " +
                                           dir.file("out.pdf") + " 2>&1");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.text.find("NONE.TXT"), std::string::npos) << run.text;
}

}  // namespace
}  // namespace bw::test
