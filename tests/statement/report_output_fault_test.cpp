// A report file that stops taking output in the middle of a statement run: the printer
// message, the retry and a report with every line once; and a final run that stops on an
// error with the statements of the clients it wrote back in its report.
#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "data/file_io.h"
#include "statement_install.h"

namespace bw::test {
namespace {

constexpr const char* kRetryMessage = "PRINTER NOT READY... DEPRESS ANY KEY TO CONTINUE";

// A batch draft run to REPORT00.TXT without form feeds or display, everything as offered;
// "x" answers the retry message, "N" the run totals and the question for more statements.
const std::string kBatchDraftRun =
    "S{Enter}{Enter}N{Enter}{Enter}"
    "{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}{Enter}{Enter}"
    "Y{Enter}"
    "x"
    "N{Enter}"
    "N{Enter}";

// The same run as a final run (without the two questions only a draft run asks), up to
// its statements.
const std::string kBatchFinalRun =
    "S{Enter}{Enter}N{Enter}{Enter}"
    "{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}N{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{Enter}{Enter}"
    "Y{Enter}";

// Invoice-style clients with a previous balance: each statement is its heading, the
// balance line and its rule, the page filled to 21 lines and the four closing lines.
void add_owing_clients(StatementInstall& install) {
  for (auto [number, search, name] : {std::tuple{1001.0, "ADAMS", "ADAMS, ANN"}, {2001.0, "BAKER", "BAKER, BEN"},
                                      {3001.0, "CLARK", "CLARK, CY"}}) {
    install.add_client({number, search, name, "001", "001", "M", false, {{"opt_invoice", "I"}}});
    install.add_entry({FixtureEntry::Kind::Ledger, number, {{"entry_date", "030126"}, {"fees_due", "10000"}}});
  }
}

TEST(ReportOutput, AFullDiskInTheMiddleOfARunIsRetriedAfterAKey) {
  StatementInstall install(3);
  add_owing_clients(install);
  FaultInjectingFileIo io;
  ScopedFileIo seam(io);
  // The second write (the second statement) finds the disk full, as a printer out of paper
  // reports it.
  io.fail_nth(FaultInjectingFileIo::Op::SequentialWrite, 2, ENOSPC);
  const int status = install.run_in_this_process(kBatchDraftRun);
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

// The system's file operations, but a write of the third client's record in k7client.dta
// with the statement date as its update status (its write-back) finds the disk full.
class ThirdWriteBackFails : public PosixFileIo {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    const int fd = PosixFileIo::open(path, flags, mode);
    if (fd >= 0 && path.ends_with("k7client.dta")) clients_.insert(fd);
    return fd;
  }
  int close(int fd) override {
    clients_.erase(fd);
    return PosixFileIo::close(fd);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    constexpr off_t kThird = 2 * Client::kLength;
    constexpr int kUpdateStatus = 578;
    const char* bytes = static_cast<const char*>(buffer);
    if (clients_.contains(fd) && offset == kThird && count == Client::kLength &&
        std::string_view(bytes + kUpdateStatus, 6) == "031526") {
      failed_ = true;
      errno = ENOSPC;
      return -1;
    }
    return PosixFileIo::pwrite(fd, buffer, count, offset);
  }
  bool failed() const { return failed_; }

 private:
  std::set<int> clients_;
  bool failed_ = false;
};

TEST(ReportOutput, AFinalRunEndedByAFailedWriteBackKeepsTheStatementsOfTheClientsWrittenBefore) {
  StatementInstall install(4);
  add_owing_clients(install);
  ThirdWriteBackFails io;
  ScopedFileIo seam(io);
  EXPECT_NE(install.run_in_this_process(kBatchFinalRun + "x"), 0);  // "x" answers the error screen
  EXPECT_TRUE(io.failed());
  // The two statements whole (25 lines each), nothing of the third.
  const std::vector<std::string> report = install.lines("REPORT00.TXT");
  ASSERT_EQ(report.size(), 50u);
  EXPECT_EQ(report[9], "     MATTER OF ADAMS, ANN");
  EXPECT_EQ(report[34], "     MATTER OF BAKER, BEN");
  EXPECT_EQ(install.client_record(2).update_status, "031526");
  EXPECT_NE(install.client_record(3).update_status, "031526");
}

// Eighty clients of sixty fee entries each, every entry with a description of two lines:
// a report of several hundred kilobytes, which goes out in more than one large write.
void add_long_statements(StatementInstall& install) {
  for (int c = 1; c <= 80; ++c) {
    const double number = c * 1000.0 + 1;
    const std::string name = "CLIENT " + std::to_string(100 + c);
    install.add_client({number, name, name, "001", "001", "M", false, {{"fmt_fee", "B"}, {"opt_fee_dates", "Y"}}});
    for (int e = 0; e < 60; ++e)
      install.add_entry({FixtureEntry::Kind::Fee,
                         number,
                         {{"tk_no", "1"},
                          {"tr_date", "03" + std::string(e % 28 < 9 ? "0" : "") + std::to_string(e % 28 + 1) + "26"},
                          {"tcode", "1"},
                          {"units", "150"},
                          {"amount", "30000"},
                          {"rate", "20000"},
                          {"desc", "REVIEW OF THE DOCUMENTS PRODUCED BY THE OTHER SIDE"},
                          {"desc", "AND A MEMORANDUM TO THE FILE"}}});
  }
}

TEST(ReportOutput, AFullDiskDuringALongRunIsAskedAboutAndTheReportLosesAndRepeatsNothing) {
  // The report of the run as it is without a fault.
  StatementInstall clean(3);
  add_long_statements(clean);
  FaultInjectingFileIo counting;
  {
    ScopedFileIo seam(counting);
    // No retry message to answer.
    ASSERT_EQ(clean.run_in_this_process(std::string(kBatchDraftRun).erase(kBatchDraftRun.find('x'), 1)), 0);
  }
  const std::string expected = clean.contents("REPORT00.TXT");
  ASSERT_GT(expected.size(), 600'000u);
  ASSERT_GE(counting.count(FaultInjectingFileIo::Op::SequentialWrite), 3);

  // The second large write, taken while later statements are laid out, finds the disk full.
  StatementInstall install(3);
  add_long_statements(install);
  FaultInjectingFileIo io;
  ScopedFileIo seam(io);
  io.fail_nth(FaultInjectingFileIo::Op::SequentialWrite, 2, ENOSPC);
  EXPECT_EQ(install.run_in_this_process(kBatchDraftRun), 0);
  EXPECT_TRUE(install.any_screen_shows(21, 1, kRetryMessage));
  EXPECT_EQ(install.contents("REPORT00.TXT"), expected);
}

TEST(ReportOutput, AFinalRunLeftAtTheRetryOfAFullDiskEndsItsReportWhereTheDiskFilledUp) {
  // The report of the run as it is without a fault; "N" answers the run totals and the
  // question for more statements.
  StatementInstall clean(4);
  add_long_statements(clean);
  ASSERT_EQ(clean.run_in_this_process(kBatchFinalRun + "N{Enter}N{Enter}"), 0);
  const std::string expected = clean.contents("REPORT00.TXT");
  ASSERT_GT(expected.size(), 600'000u);

  // A large write after the first finds the disk full, and the operator leaves at its
  // message: the report holds what went before, and nothing after it.
  StatementInstall install(4);
  add_long_statements(install);
  FaultInjectingFileIo io;
  ScopedFileIo seam(io);
  io.fail_nth(FaultInjectingFileIo::Op::SequentialWrite, 3, ENOSPC);
  install.run_in_this_process(kBatchFinalRun + "{Esc}");
  EXPECT_TRUE(install.any_screen_shows(21, 1, kRetryMessage));
  const std::string report = install.contents("REPORT00.TXT");
  EXPECT_FALSE(report.empty());
  EXPECT_LT(report.size(), expected.size());
  EXPECT_TRUE(expected.starts_with(report));
}

}  // namespace
}  // namespace bw::test
