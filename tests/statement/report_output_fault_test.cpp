// A report file that stops taking output in the middle of a statement run: the printer
// message, the retry and a report with every line once.
#include <cerrno>

#include <gtest/gtest.h>

#include "data/file_io.h"
#include "statement_install.h"

namespace bw::test {
namespace {

constexpr const char* kRetryMessage = "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE";

TEST(ReportOutput, AFullDiskInTheMiddleOfARunIsRetriedAfterAKey) {
  StatementInstall install(3);
  install.add_client({1001, "ADAMS", "ADAMS, ANN"});
  install.add_client({2001, "BAKER", "BAKER, BEN"});
  install.add_client({3001, "CLARK", "CLARK, CY"});
  FaultInjectingFileIo io;
  ScopedFileIo seam(io);
  // The second write (the second statement) finds the disk full, as a printer out of paper
  // reports it.
  io.fail_nth(FaultInjectingFileIo::Op::SequentialWrite, 2, ENOSPC);
  // A batch draft run to REPORT00.TXT without form feeds or display, everything as offered;
  // "x" answers the retry message, "N" the question for more statements.
  const int status = install.run_in_this_process(
      "S{Enter}{Enter}N{Enter}{Enter}"
      "{Enter}{Enter}{Enter}{Enter}"
      "{Enter}{Enter}{Enter}"
      "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}"
      "{Enter}{Enter}{Enter}{Enter}{Enter}"
      "Y{Enter}"
      "x"
      "N{Enter}");
  EXPECT_EQ(status, 0);
  // The message follows on the line after the last output (the searching message on row
  // 20) and waits for the key that retries.
  EXPECT_TRUE(install.any_screen_shows(21, 1, kRetryMessage));
  // Each statement once: fourteen heading lines each, the matter line the tenth.
  const std::vector<std::string> report = install.lines("REPORT00.TXT");
  ASSERT_EQ(report.size(), 42u);
  EXPECT_EQ(report[9], "     MATTER OF ADAMS, ANN");
  EXPECT_EQ(report[23], "     MATTER OF BAKER, BEN");
  EXPECT_EQ(report[37], "     MATTER OF CLARK, CY");
}

}  // namespace
}  // namespace bw::test
