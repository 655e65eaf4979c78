// bwdata import-fees on the entry installation: a good file entered as the entry program
// enters fees, a file with bad rows refused whole, and two imports at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "data/text.h"
#include "entry_install.h"
#include "shared/network_lock.h"
#include "support/station_process.h"

namespace bw::test {
namespace {

// Binary mode keeps the line ends and the byte order mark exactly as given. The stream is a
// temporary, so the file is closed before its path is returned.
std::string write_file(const EntryInstall& install, const std::string& name, const std::string& text) {
  std::ofstream(install.file(name), std::ios::binary) << text;
  return install.file(name);
}

// Description lines are stored 50 characters wide. The text must not be longer than that, because
// the subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(50 - text.size(), ' '); }

TEST(FeeImport, EntersEveryRowOfAGoodFileByTheRateRules) {
  EntryInstall install;
  // Columns in the tracker's own order, the optional ones too; Windows line ends.
  const std::string csv = write_file(install, "time.csv",
      "\xEF\xBB\xBF" "Date,Client,Timekeeper,Hours,Code,Category,Amount,Description\r\n"
      "12/01/2026,100.001,js,1.5,,,,\"Call with client, re: lease\"\r\n"
      "2026-12-02,100.001,2,0:45,2,2,,Research\r\n"
      "120326,200.001,AJ,3,,,,Flat fee work\r\n"
      "12/4/26,300.001,JS,2,1,,180.00,\"Drafting of the settlement agreement and the release, with the \"\"final\"\" changes\"\r\n");
  std::string out;
  ASSERT_EQ(install.data_tool("import-fees " + install.data() + " " + csv, out), 0) << out;
  // The hours are 1.5 + 0.75 + 3 + 2 = 7.25, and the amounts 225.00 + 150.00 + 2500.00 + 180.00 =
  // 3055.00.
  EXPECT_NE(out.find("4 fee entries, 7.25 hours, 3055.00: entered"), std::string::npos) << out;

  const std::vector<FeeTransaction> adams = install.fees(1);
  ASSERT_EQ(adams.size(), 2u);
  EXPECT_EQ(adams[0].tk_no, "001");
  EXPECT_EQ(adams[0].tr_date, "120126");
  EXPECT_EQ(adams[0].units, 150);
  EXPECT_EQ(adams[0].rate, 15000);  // JS's level 1 has no level rate: the hourly rate
  EXPECT_EQ(adams[0].amount, 22500);
  EXPECT_EQ(adams[0].tcode, "000");
  EXPECT_EQ(adams[0].category, "001");  // the client's
  EXPECT_EQ(adams[0].fee_status, "P");
  EXPECT_EQ(adams[0].fee_mark18, " ");
  EXPECT_EQ(install.fee_description(adams[0]), (std::vector<std::string>{padded("Call with client, re: lease")}));
  EXPECT_EQ(adams[1].tk_no, "002");
  // 0:45 is three quarters of an hour, stored as 75 hundredths; at 200.00 an hour that makes
  // 150.00.
  EXPECT_EQ(adams[1].units, 75);
  EXPECT_EQ(adams[1].rate, 20000);  // AJ's level 2 rate
  EXPECT_EQ(adams[1].amount, 15000);
  EXPECT_EQ(adams[1].tcode, "002");
  EXPECT_EQ(adams[1].category, "002");

  // In both of these the hours do not set the amount: BAKER's 3 hours still bill 2500.00, and
  // CLARK's 2 hours take the 180.00 given in the row.
  const std::vector<FeeTransaction> baker = install.fees(2), clark = install.fees(3);
  ASSERT_EQ(baker.size(), 1u);
  EXPECT_EQ(baker[0].amount, 250000);  // the flat amount
  EXPECT_EQ(baker[0].rate, 0);
  ASSERT_EQ(clark.size(), 1u);
  EXPECT_EQ(clark[0].tr_date, "120426");
  EXPECT_EQ(clark[0].amount, 18000);  // given: CLARK has no rate
  // A long description goes on a second line, broken at a blank.
  EXPECT_EQ(install.fee_description(clark[0]),
            (std::vector<std::string>{padded("Drafting of the settlement agreement and the"),
                                      padded("release, with the \"final\" changes")}));
  std::string report;
  EXPECT_TRUE(install.data_clean(report)) << report;
}

// The header counts as row 1, so the good line is row 2 and the first bad one row 3. The good row
// is there to show that one bad row keeps the others out as well.
TEST(FeeImport, AFileWithBadRowsNamesEachRowAndColumnAndEntersNothing) {
  EntryInstall install;
  const std::string csv = write_file(install, "bad.csv",
      "client,timekeeper,date,hours,description,category\n"
      "100.001,JS,12/01/2026,1.5,good,\n"
      "100.001,JS,12/01/2026,1.x,bad hours,\n"
      "900.001,JS,12/01/2026,1,no such client,\n"
      "100.001,XX,12/01/2026,1,unused timekeeper,\n"
      "100.001,JS,02/29/2026,1,no such day,\n"
      "300.001,JS,12/01/2026,1,no rate and no amount,\n"
      "100.001,JS,12/01/2026,1,no such category,7\n"
      "100.001,JS,12/01/2026\n");
  // A dry run must report the same errors and the same exit status 1 as a real import.
  for (const char* dry : {"", " --dry-run"}) {
    std::string out;
    EXPECT_EQ(install.data_tool("import-fees " + install.data() + " " + csv + dry, out), 1) << out;
    // The message for row 7 has no column number, since this header has no amount column.
    for (const char* line : {"row 3, column 4 (hours): \"1.x\"", "row 4, column 1 (client): \"900.001\" is no client on file",
                             "row 5, column 2 (timekeeper): \"XX\"", "row 6, column 3 (date): \"02/29/2026\" is not a date",
                             "row 7 (amount): is needed: there is no rate for JS at client 300.001",
                             "row 8, column 6 (category): \"7\" is no category in use",
                             "row 9: 3 fields where the header has 6", "nothing was imported"})
      EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  // An empty fee file is accepted as well as none. The existence test must come first, because
  // file_size throws when the file is missing.
  EXPECT_FALSE(std::filesystem::exists(install.data() + "k7fee.dta") &&
               std::filesystem::file_size(install.data() + "k7fee.dta") > 0);
  // A fee_first of 0 means that the client's chain is empty.
  EXPECT_EQ(install.client(1).fee_first, 0);
}

TEST(FeeImport, ADryRunListsTheEntriesAndWritesNothing) {
  EntryInstall install;
  const std::string csv = write_file(install, "time.csv", "client,timekeeper,date,hours,description\n100.001,AJ,12/01/26,2,Review\n");
  std::string out;
  ASSERT_EQ(install.data_tool("import-fees " + install.data() + " " + csv + " --dry-run", out), 0) << out;
  // AJ is level 2, so ADAMS's level rate applies: 2.00 hours at 200.00 are 400.00.
  EXPECT_NE(out.find("row    2:      100.001 002 12/01/26 code 000 cat 001     2.00 h x   200.00 =      400.00  Review"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("1 fee entries, 2.00 hours, 400.00: a dry run, nothing was written"), std::string::npos) << out;
  // This is stricter than the test for bad rows: a dry run may not even create the fee file.
  EXPECT_FALSE(std::filesystem::exists(install.data() + "k7fee.dta"));
}

TEST(FeeImport, TheSameFileImportedTwiceAtOnceEntersEveryRowOncePerRun) {
  EntryInstall install;
  // ADAMS's rows and CLARK's, which give their amount (CLARK has no rate).
  constexpr int kRows = 20;
  std::string rows = "client,timekeeper,date,hours,description,amount\n";
  // Odd rows go to ADAMS with the amount left blank, even rows to CLARK with 50. The row number in
  // the description makes each text unique, so it can serve as the key when the entries are
  // counted.
  for (int k = 1; k <= kRows; ++k)
    rows += fmt::format("{},JS,12/01/2026,1,ROW {},{}\n", k % 2 ? "100.001" : "300.001", k, k % 2 ? "" : "50");
  const std::string csv = write_file(install, "time.csv", rows);
  // The runs below are started directly and not through data_tool, which would have saved the
  // settings, so the file has to be written here before the first fork.
  install.settings.save(install.file("settings.toml"));

  std::vector<pid_t> runs;
  {
    // Both runs wait for the lock this process holds, then go in one after the other.
    ScopedLock held(1, 1, install.data());
    for (int n = 0; n < 2; ++n) {
      // The child must never return into the test, so each of its ways out is execv or _exit;
      // _exit skips the exit handlers and destructors that belong to the parent. Status 102 means
      // that its output could not be redirected, 101 that the tool could not be started.
      const pid_t pid = ::fork();
      if (pid == 0) {
        if (!std::freopen(install.file(fmt::format("import{}.txt", n)).c_str(), "w", stdout)) ::_exit(102);
        // These strings need names because argv only points into them, and they have to live until
        // execv.
        const std::string tool = BW_BIN_DIR "/bwdata", data = install.data(), settings = install.file("settings.toml");
        const char* argv[] = {tool.c_str(), "import-fees", data.c_str(), csv.c_str(), "--settings", settings.c_str(), nullptr};
        ::execv(tool.c_str(), const_cast<char* const*>(argv));
        ::_exit(101);
      }
      runs.push_back(pid);
    }
    // Both runs must be waiting before the lock is let go at the end of this block; otherwise one
    // could finish before the other began and nothing would be tested side by side.
    ASSERT_EQ(await_waiting(install.data() + "BWLOCK.DTA", 2), 2);
  }
  // The runs are waited for only after the block has released the lock, since neither can go on
  // while this process holds it.
  for (pid_t pid : runs) EXPECT_EQ(finish_station(pid), 0);

  std::map<std::string, int> entered;
  // Counting along the chains of ADAMS (record 1) and CLARK (record 3) also catches a fee that was
  // written but lost its link: its text would be counted once instead of twice.
  for (long long client : {1, 3})
    for (const FeeTransaction& f : install.fees(client)) ++entered[trimmed(install.fee_description(f).front())];
  ASSERT_EQ(entered.size(), static_cast<std::size_t>(kRows));
  for (const auto& [row, times] : entered) EXPECT_EQ(times, 2) << row;
  std::string report;
  EXPECT_TRUE(install.data_clean(report)) << report;
}

}  // namespace
}  // namespace bw::test
