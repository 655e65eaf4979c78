// A report file that stops taking output in the middle of a statement run: the printer
// message, the retry and a report with every line once.
#include <cerrno>
#include <tuple>

#include <gtest/gtest.h>

#include "data/file_io.h"
#include "statement_install.h"

namespace bw::test {
namespace {

constexpr const char* kRetryMessage = "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE";

TEST(ReportOutput, AFullDiskInTheMiddleOfARunIsRetriedAfterAKey) {
  StatementInstall install(3);
  // Invoice-style clients with a previous balance: each statement is its heading, the
  // balance line and its rule, the page filled to 21 lines and the four closing lines.
  for (auto [number, search, name] : {std::tuple{1001.0, "ADAMS", "ADAMS, ANN"}, {2001.0, "BAKER", "BAKER, BEN"},
                                      {3001.0, "CLARK", "CLARK, CY"}}) {
    install.add_client({number, search, name, "001", "001", "M", false, {{"opt_invoice", "I"}}});
    install.add_entry({FixtureEntry::Kind::Ledger, number, {{"entry_date", "030126"}, {"fees_due", "10000"}}});
  }
  FaultInjectingFileIo io;
  ScopedFileIo seam(io);
  // The second write (the second statement) finds the disk full, as a printer out of paper
  // reports it.
  io.fail_nth(FaultInjectingFileIo::Op::SequentialWrite, 2, ENOSPC);
  // A batch draft run to REPORT00.TXT without form feeds or display, everything as offered;
  // "x" answers the retry message, "N" the run totals and the question for more statements.
  const int status = install.run_in_this_process(
      "S{Enter}{Enter}N{Enter}{Enter}"
      "{Enter}{Enter}{Enter}{Enter}"
      "{Enter}{Enter}{Enter}"
      "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}"
      "{Enter}{Enter}{Enter}{Enter}{Enter}"
      "Y{Enter}"
      "x"
      "N{Enter}"
      "N{Enter}");
  EXPECT_EQ(status, 0);
  // The message follows on the line after the last output (the searching message on row
  // 20) and waits for the key that retries.
  EXPECT_TRUE(install.any_screen_shows(21, 1, kRetryMessage));
  // Each statement once: 25 lines each, the matter line the tenth.
  const std::vector<std::string> report = install.lines("REPORT00.TXT");
  ASSERT_EQ(report.size(), 75u);
  EXPECT_EQ(report[9], "     MATTER OF ADAMS, ANN");
  EXPECT_EQ(report[34], "     MATTER OF BAKER, BEN");
  EXPECT_EQ(report[59], "     MATTER OF CLARK, CY");
}

}  // namespace
}  // namespace bw::test
