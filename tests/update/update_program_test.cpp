// The update program's screens: the warning, the questions, the progress and the end of a run.
#include <gtest/gtest.h>

#include "data/log_file.h"
#include "posting_fixture.h"

namespace bw::test {
namespace {

// The text at row and column (counted from 1) of a screen's rows without the frame.
std::string at(const std::vector<std::string>& screen, int row, int column, std::size_t length) {
  return screen.at(static_cast<std::size_t>(row - 1)).substr(static_cast<std::size_t>(column - 1), length);
}

// The last screen logged while `text` stood at row and column (the very last one is the
// screen the program leaves behind).
std::vector<std::string> last_showing(const std::vector<std::vector<std::string>>& screens, int row, int column,
                                      const std::string& text) {
  for (auto it = screens.rbegin(); it != screens.rend(); ++it)
    if (at(*it, row, column, text.size()) == text) return *it;
  ADD_FAILURE() << "no screen shows " << text;
  return std::vector<std::string>(25, std::string(80, ' '));
}

constexpr const char* kAllDefaults = "{Enter}{Enter}{Enter}{Enter}{Enter}";  // P/S, codes, client numbers

TEST(UpdateProgram, AskingTheReportingMonthWhenTheLogHasNoneAndRunningTheWholeRange) {
  PostingFixture fx;
  fx.set_log("MM/YY", 7);
  long long c = fx.add_client(101001);
  fx.add_fee(c, fx.fee(100, 10000));
  auto run = fx.run_bwupd(std::string("11{Wait}26{Enter}") + kAllDefaults + "Y{Enter}{Wait}OK{Enter}");
  EXPECT_EQ(run.status, 0) << run.text;  // the whole range: back to the menu

  const auto screens = fx.screens();
  const auto first = screens.front();
  EXPECT_NE(first.at(0).find(" < UPDATE STATEMENTS > "), std::string::npos);
  EXPECT_EQ(at(first, 4, 1, 77), "WARNING - It is important to back up your data prior to running this program.");
  EXPECT_EQ(at(first, 5, 11, 63), "If the update process is interrupted for any reason, it will be");
  EXPECT_EQ(at(first, 6, 11, 60), "necessary to restore your data files and rerun this program.");
  EXPECT_EQ(at(first, 8, 1, 39), "CURRENT REPORTING MONTH AND YEAR: 12/26");  // today's month offered

  const auto done = last_showing(screens, 18, 1, "TASK COMPLETE");
  EXPECT_EQ(at(done, 8, 35, 5), "11/26");
  EXPECT_EQ(at(done, 10, 1, 29), "BEGINNING PRIMARY ATTORNEY:  ");
  EXPECT_EQ(at(done, 12, 1, 26), "BEGINNING CLIENT:   0.000 ");
  EXPECT_EQ(at(done, 12, 41, 23), "ENDING CLIENT: 999.999 ");
  EXPECT_EQ(at(done, 16, 1, 18), "TOTAL CLIENTS: 1  ");
  EXPECT_EQ(at(done, 16, 41, 30), "UPDATING CLIENT #:     101.001");
  EXPECT_EQ(at(done, 18, 1, 41), "TASK COMPLETE - ENTER 'OK' TO CONTINUE...");

  // The month entered is the log's from now on, beside the run's count and its end.
  Record log = fx.open("k7log.dta", LogRunRecord::kLength).read(1);
  EXPECT_EQ(log.get_text(0, 5), "11/26");
  EXPECT_EQ(log.get_text(8, 8), std::string(8, ' '));
  EXPECT_EQ(log.get_text(16, 8), "       8");
  EXPECT_EQ(log.get_text(56, 2), "UU");
  EXPECT_EQ(fx.client(c).update_status, "UPDATE");
}

TEST(UpdateProgram, AnEndingCodeBelowTheBeginningOrAboveTheTimekeepersIsAskedAgain) {
  for (const char* ending : {"1", "4"}) {
    PostingFixture fx;
    fx.add_client(101001);
    auto run = fx.run_bwupd(std::string("{Enter}2{Enter}") + ending + "{Enter}");
    EXPECT_EQ(run.status, 3);  // still at the ending code when the keys ran out
    const auto last = fx.screens().back();
    EXPECT_EQ(at(last, 10, 41, 24), "ENDING PRIMARY ATTORNEY:");
    EXPECT_EQ(at(last, 12, 1, 20), std::string(20, ' ')) << ending;
  }
}

TEST(UpdateProgram, NoAtTheConfirmationShowsTheWarningAgainWithTheAnswersKept) {
  PostingFixture fx;
  fx.add_client(101001);
  fx.add_client(102001);
  // S, codes 1 to 2, clients 102.001 (the ending number follows), then N.
  auto run = fx.run_bwupd("S{Enter}{Enter}2{Enter}102.001{Enter}{Enter}N{Enter}{Wait}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(run.status, 3);
  const auto last = fx.screens().back();
  EXPECT_EQ(at(last, 4, 1, 7), "WARNING");
  EXPECT_EQ(at(last, 10, 1, 31), "BEGINNING SECONDARY ATTORNEY:  ");
  EXPECT_EQ(at(last, 10, 41, 31), "ENDING SECONDARY ATTORNEY:   2 ");
  EXPECT_EQ(at(last, 12, 1, 26), "BEGINNING CLIENT: 102.001 ");
  EXPECT_EQ(at(last, 16, 1, 10), "OK? (Y/N):");
  EXPECT_EQ(fx.client(2).update_status, "113026");  // nothing posted
}

TEST(UpdateProgram, APartialRangeOffersAnotherRunAndEscapeThenReturnsToTheMenu) {
  PostingFixture fx;
  fx.add_client(101001);
  fx.add_client(102001);
  auto run = fx.run_bwupd("{Enter}{Enter}{Enter}102.001{Enter}{Enter}Y{Enter}{Wait}OK{Enter}{Wait}{Esc}");
  EXPECT_EQ(run.status, 0) << run.text;
  const auto screens = fx.screens();
  // The screens again for another range, after the run's end.
  EXPECT_EQ(at(last_showing(screens, 4, 1, "WARNING"), 18, 1, 13), std::string(13, ' '));
  EXPECT_EQ(at(screens.back(), 15, 30, 20), "...RELOADING MENU...");
  EXPECT_EQ(fx.client(1).update_status, "113026");
  EXPECT_EQ(fx.client(2).update_status, "UPDATE");
}

TEST(UpdateProgram, AClientNumberWithTwoMatterDigitsShowsWithItsPointInTheProgress) {
  PostingFixture fx;
  fx.settings.client_number_format = {7, 2};
  fx.add_client(123401);
  auto run = fx.run_bwupd(std::string(kAllDefaults) + "Y{Enter}{Wait}OK{Enter}");
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_EQ(at(last_showing(fx.screens(), 18, 1, "TASK COMPLETE"), 16, 59, 12), "     1234.01");
  EXPECT_EQ(fx.archive("k7farch.dta").size(), 0u);
}

}  // namespace
}  // namespace bw::test
