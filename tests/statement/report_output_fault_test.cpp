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
  // The second statement line finds the disk full (as a printer out of paper reports it).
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
  EXPECT_EQ(install.lines("REPORT00.TXT"),
            (std::vector<std::string>{"  1.001 ADAMS, ANN COPY 1", "  2.001 BAKER, BEN COPY 1", "  3.001 CLARK, CY COPY 1"}));
}

}  // namespace
}  // namespace bw::test
