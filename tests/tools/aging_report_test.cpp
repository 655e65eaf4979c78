// bwdata aging: the aged-receivables report and the JSON outputs of one client.
#include "tools/aging_report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/io_error.h"
#include "load_lines.h"
#include "support/temp_dir.h"
#include "tools/dump_load.h"

namespace bw {
namespace {

using test::load;

// Client 1.001 owes $100.00 of fees and $5.00 of expenses from a statement of 10/01/26;
// client 2.001 owes nothing.
void write_ledger(const test::TempDir& dir) {
  load(dir, "client",
       "{\"client_no\":1001,\"name\":\"ADAMS\",\"search_name\":\"ADAMS\",\"number_next\":2,\"name_next\":2,"
       "\"ledger_first\":2,\"ledger_last\":2,\"opt_alloc\":\"1\"}\n"
       "{\"client_no\":2001,\"name\":\"BAKER\",\"search_name\":\"BAKER\",\"number_prev\":1,\"name_prev\":1}\n");
  load(dir, "client-key", "{\"rec\":1,\"entry_count\":2,\"client_count\":2}\n{\"key\":[1001,2001],\"record\":[1,2]}\n");
  load(dir, "name-key", "{\"key\":[\"ADAMS\",\"BAKER\"],\"record\":[1,2]}\n");
  load(dir, "ledger",
       "{\"client_no\":1001,\"entry_date\":\"100126\",\"stmt_no\":\"0001\",\"fees_billed\":10000,\"fees_due\":10000,"
       "\"expenses_billed\":500,\"expenses_due\":500}\n");
}

std::string aging(const AgingRequest& request) {
  std::ostringstream out;
  write_aging(request, out);
  return out.str();
}

TEST(AgingReport, EachClientInNumberOrderWithItsBuckets) {
  test::TempDir dir;
  write_ledger(dir);
  // 75 days old on 12/15/26: the 61-90 bucket of the limits 30, 60, 90, 120.
  EXPECT_EQ(aging({dir.path().string(), "", "121526", "", false}),
            "AGED ACCOUNTS RECEIVABLE AS OF 12/15/26\n\n"
            "CLIENT   NAME                                0-30       31-60       61-90      91-120    OVER 120        TOTAL\n"
            "  1.001  ADAMS                               0.00        0.00      105.00        0.00        0.00       105.00\n"
            "  2.001  BAKER                               0.00        0.00        0.00        0.00        0.00         0.00\n"
            "TOTAL    2 CLIENTS                           0.00        0.00      105.00        0.00        0.00       105.00\n");
}

TEST(AgingReport, AFigureWiderThanItsColumnWidensTheLine) {
  test::TempDir dir;
  write_ledger(dir);
  // The statement again, with fees of $123,456,789,012.34 due.
  load(dir, "ledger",
       "{\"client_no\":1001,\"entry_date\":\"100126\",\"stmt_no\":\"0001\",\"fees_billed\":10000,"
       "\"fees_due\":12345678901234,\"expenses_billed\":500,\"expenses_due\":500}\n");
  EXPECT_EQ(aging({dir.path().string(), "", "121526", "", false}),
            "AGED ACCOUNTS RECEIVABLE AS OF 12/15/26\n\n"
            "CLIENT   NAME                                0-30       31-60       61-90      91-120    OVER 120        TOTAL\n"
            "  1.001  ADAMS                               0.00        0.00123456789017.34        0.00        0.00123456789017.34\n"
            "  2.001  BAKER                               0.00        0.00        0.00        0.00        0.00         0.00\n"
            "TOTAL    2 CLIENTS                           0.00        0.00123456789017.34        0.00        0.00123456789017.34\n");
}

TEST(AgingReport, AnUnusedLimitBetweenUsedOnesLeavesNoColumn) {
  test::TempDir dir;
  write_ledger(dir);
  const std::string settings = dir.file("menu.toml");
  std::ofstream(settings) << "[firm]\naging_limits = [30, 0, 90, 0, 0]\n";
  // 75 days old: past the first limit and within the third, the second not being used.
  EXPECT_EQ(aging({dir.path().string(), "", "121526", settings, false}),
            "AGED ACCOUNTS RECEIVABLE AS OF 12/15/26\n\n"
            "CLIENT   NAME                                0-30       31-90     OVER 90        TOTAL\n"
            "  1.001  ADAMS                               0.00      105.00        0.00       105.00\n"
            "  2.001  BAKER                               0.00        0.00        0.00         0.00\n"
            "TOTAL    2 CLIENTS                           0.00      105.00        0.00       105.00\n");
}

TEST(AgingReport, OneClientAsJsonByStoredOrTypedNumber) {
  test::TempDir dir;
  write_ledger(dir);
  for (const char* number : {"1001", "1.001"}) {
    std::string line = aging({dir.path().string(), number, "121526", "", true});
    EXPECT_NE(line.find("{\"client_no\":1001,\"name\":\"ADAMS\","), std::string::npos) << line;
    EXPECT_NE(line.find("\"fees_due_total\":10000,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"last_billing_date\":\"100126\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"aging_grid\":[[0,0,0,0],[0,0,0,0],[10000,500,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]}\n"),
              std::string::npos)
        << line;
  }
  EXPECT_THROW(aging({dir.path().string(), "3.001", "121526", "", true}), std::invalid_argument);
}

// Bytes above 127 in a name or a date (a code-page letter, or a damaged date) come out as
// the characters of the data tool's other JSON lines, and the report goes on.
TEST(AgingReport, BytesAbove127InTheJsonLinesAreWrittenAsTheirCharacters) {
  test::TempDir dir;
  load(dir, "client",
       "{\"client_no\":1001,\"name\":\"REN\u00c9E\",\"search_name\":\"RENEE\",\"ledger_first\":2,"
       "\"ledger_last\":2,\"opt_alloc\":\"1\"}\n");
  load(dir, "client-key", "{\"rec\":1,\"entry_count\":1,\"client_count\":1}\n{\"key\":[1001],\"record\":[1]}\n");
  load(dir, "name-key", "{\"key\":[\"RENEE\"],\"record\":[1]}\n");
  load(dir, "ledger", "{\"client_no\":1001,\"entry_date\":\"1\u00e90126\",\"stmt_no\":\"0001\",\"fees_billed\":100}\n");
  const std::string line = aging({dir.path().string(), "", "121526", "", true});
  EXPECT_EQ(line.rfind("{\"client_no\":1001,\"name\":\"REN\xc3\x89" "E\",", 0), 0u) << line;
  EXPECT_NE(line.find("\"last_billing_date\":\"1\xc3\xa9" "0126\""), std::string::npos) << line;
}

TEST(AgingReport, ATypedNumberWithMoreMatterDigitsThanTheFormatIsRefused) {
  test::TempDir dir;
  write_ledger(dir);
  // Rounded to three matter digits, these would name 1.001 and 2.001.
  for (const char* number : {"1.0014", "2.0005", "1.0010"}) {
    try {
      aging({dir.path().string(), number, "121526", "", true});
      ADD_FAILURE() << number << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("the client number \"") + number + "\" has more than 3 matter digits");
    }
  }
}

TEST(AgingReport, AMissingLedgerThatAClientLinksIntoIsNamed) {
  test::TempDir dir;
  write_ledger(dir);
  std::filesystem::remove(dir.file("k7ledger.dta"));
  try {
    aging({dir.path().string(), "", "121526", "", false});
    ADD_FAILURE() << "aged without the ledger";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "error 2 in open " + dir.file("k7ledger.dta") +
                                          ": No such file or directory (client 1.001 links into it)");
  }
  // Without ledger entries a missing ledger is an empty one.
  std::filesystem::remove(dir.file("k7client.dta"));
  load(dir, "client", "{\"client_no\":2001,\"name\":\"BAKER\",\"search_name\":\"BAKER\"}\n");
  load(dir, "client-key", "{\"rec\":1,\"entry_count\":1,\"client_count\":1}\n{\"key\":[2001],\"record\":[1]}\n");
  load(dir, "name-key", "{\"key\":[\"BAKER\"],\"record\":[1]}\n");
  EXPECT_NE(aging({dir.path().string(), "", "121526", "", false}).find("  2.001  BAKER"), std::string::npos);
}

TEST(AgingReport, TheDataDirectoryIsOnlyRead) {
  // No client yet and no index files: an empty report, and no file is made in the data folder.
  test::TempDir empty;
  load(empty, "client", "");
  EXPECT_NE(aging({empty.path().string(), "", "100126", "", false}).find("0 CLIENTS"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(empty.file("k7client.key")));
  EXPECT_FALSE(std::filesystem::exists(empty.file("k7name.key")));
  // Clients on file but the number index gone: the clients cannot be found, and the report says so.
  test::TempDir dir;
  write_ledger(dir);
  std::filesystem::remove(dir.file("k7client.key"));
  try {
    aging({dir.path().string(), "", "100126", "", false});
    ADD_FAILURE() << "a report without the number index";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("k7client.key"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("k7client.key")));
}

TEST(AgingReport, ANumberIndexWithoutItsHeaderNextToClientsIsRefused) {
  // An empty index is no index: the report would show no client though two are on file.
  test::TempDir dir;
  write_ledger(dir);
  std::filesystem::resize_file(dir.file("k7client.key"), 0);
  try {
    aging({dir.path().string(), "", "100126", "", false});
    ADD_FAILURE() << "a report without the client count";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "error 1005 in read " + dir.file("k7client.key") +
                                         ": damaged header record (no header record, next to a client master "
                                         "that holds records)");
  }
}

TEST(AgingReport, ALoopingNumberChainIsRefused) {
  // The last client links back to the first: one guard watches the whole walk.
  test::TempDir dir;
  write_ledger(dir);
  load(dir, "client",
       "{\"rec\":2,\"client_no\":2001,\"name\":\"BAKER\",\"search_name\":\"BAKER\",\"number_prev\":1,"
       "\"name_prev\":1,\"number_next\":1}\n");
  try {
    aging({dir.path().string(), "", "100126", "", false});
    ADD_FAILURE() << "aged a looping chain";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("the chain loops"), std::string::npos) << e.what();
  }
}

// Clients 1.001 to N.001 on both chains, with the head and the tail in both indexes.
void write_clients(const test::TempDir& dir, int count) {
  std::string clients;
  for (int i = 1; i <= count; ++i)
    clients += fmt::format(
        "{{\"client_no\":{0}001,\"name\":\"CLIENT {0}\",\"search_name\":\"C{0:07}\",\"number_prev\":{1},"
        "\"name_prev\":{1},\"number_next\":{2},\"name_next\":{2}}}\n",
        i, i - 1, i < count ? i + 1 : 0);
  load(dir, "client", clients);
  load(dir, "client-key", fmt::format("{{\"rec\":1,\"entry_count\":2,\"client_count\":{0}}}\n"
                                      "{{\"key\":[1001,{0}001],\"record\":[1,{0}]}}\n", count));
  load(dir, "name-key", fmt::format("{{\"key\":[\"C0000001\",\"C{0:07}\"],\"record\":[1,{0}]}}\n", count));
}

TEST(AgingReport, ARunEndedBySignalLeavesNoScratchFileBehind) {
  test::TempDir dir, scratch;
  // More report than a pipe holds: the run waits in the middle of its report for a reader.
  write_clients(dir, 1500);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::setenv("TMPDIR", scratch.path().c_str(), 1);
      ::execl(BW_BIN_DIR "/bwdata", "bwdata", "aging", dir.path().c_str(), "--date", "100126", nullptr);
      ::_exit(101);
    }
    ::close(out[1]);
    char first[64];
    ASSERT_GT(::read(out[0], first, sizeof first), 0);  // the run is writing its report
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "left behind after signal " << signal;
  }
}

TEST(AgingReport, ADateThatIsNotMmddyyIsRefusedWithoutClientsToo) {
  test::TempDir dir;
  load(dir, "client", "");
  // Of the right shape but no day of the calendar: a month 13 or a 31st of April would be
  // aged as some other day.
  for (const char* date : {"", "1226", "12/1/26", "133126", "003126", "120026", "043126", "022926"}) {
    try {
      aging({dir.path().string(), "", date, "", false});
      ADD_FAILURE() << "\"" << date << "\" was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("the aging date \"") + date + "\" is not MMDDYY");
    }
  }
  // February 29 is a day in a year divisible by 4, 2000 too.
  for (const char* date : {"022928", "022900"})
    EXPECT_EQ(aging({dir.path().string(), "", date, "", false}).substr(0, 31), "AGED ACCOUNTS RECEIVABLE AS OF ")
        << date;
}

}  // namespace
}  // namespace bw
