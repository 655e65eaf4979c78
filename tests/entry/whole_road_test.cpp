// The whole road on the demo installation: a fee entered with bwfee appears on a draft
// statement, is marked by a final run, is posted by the update and shows in the client's
// balance and in bwdata aging. Each program runs as the menu starts it, with its block.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <fmt/format.h>

#include "shared/menu_common.h"
#include "support/station_process.h"
#include "support/temp_dir.h"

namespace bw::test {
namespace {

class WholeRoad : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(tool("demo " + office()), 0); }
  std::string office() const { return dir.file("office"); }

  // Runs `program` in the installation with run mode `mode` and the keys; its exit status.
  int run(const std::string& program, int mode, const std::string& keys) {
    MenuCommon block = MenuCommon::load_settings(office() + "/menu.toml");
    block.run_mode = mode;
    block.today = "121526";
    block.save(office() + "/" + program + "block.toml");
    std::ofstream(office() + "/" + program + "keys.txt") << keys;
    return finish_station(start_station(office(), program, program));
  }
  int tool(const std::string& arguments, std::string* out = nullptr) {
    const test::CommandOutput run = test::run_command(std::string(BW_BIN_DIR "/bwdata ") + arguments);
    if (out) *out = run.text;
    return run.status;
  }
  std::string errors(const std::string& program) const {
    std::ifstream in(office() + "/" + program + "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string report() const {
    std::ifstream in(office() + "/REPORT00.TXT");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A single statement of CITY OF MAPLETON, 173.002 (fee format D), to REPORT00.TXT with
  // everything as offered; `mode` 1 draft, 2 final.
  std::string statement(int mode) {
    std::remove((office() + "/REPORT00.TXT").c_str());
    // A final run asks neither for correspondence mode nor for reference numbers.
    const int before_client = mode == 1 ? 9 : 8, after_client = mode == 1 ? 9 : 8;
    const auto enters = [](int n) {
      std::string keys;
      for (int k = 0; k < n; ++k) keys += "{Enter}";
      return keys;
    };
    // The run's questions, the client, its statement options, OK, the key wait after the
    // statement, and the run's questions again to the client number, where Esc ends the run
    // and "N" declines the run totals.
    const std::string keys = "S" + enters(before_client) + "173.002" + enters(after_client) + "Y{Enter}{Enter}" +
                             enters(before_client);
    EXPECT_EQ(run("bwstmt", mode, keys + "{Esc}N{Enter}"), 0) << "run mode " << mode << "\n" << errors("bwstmt");
    return report();
  }
  // The amount in cents on the report's line that begins with `label` (after blanks).
  static long long amount_after(const std::string& text, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("\\n +" + label + " +\\$?([-0-9,]+)\\.([0-9]{2})\\r?\\n"))) return -1;
    std::string whole = m[1];
    std::erase(whole, ',');
    return std::stoll(whole) * 100 + std::stoll(m[2]);
  }

  test::TempDir dir;
};

TEST_F(WholeRoad, AFeeEnteredIsBilledPostedAndOwed) {
  const std::string before = statement(1);
  const long long fees_before = amount_after(before, "TOTAL FEES"), due_before = amount_after(before, "BALANCE DUE");
  ASSERT_GT(fees_before, 0) << before;

  // 2.00 hours of MH at the client's 325.00 an hour: 650.00.
  ASSERT_EQ(run("bwfee", 101,
                "173.002{Enter}{Enter}{Enter}{Enter}3{Enter}{Enter}2{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
                "WHOLE ROAD CONFERENCE{Enter}{Enter}Y{Enter}{Esc}{Esc}"),
            0);
  const std::string draft = statement(1);
  EXPECT_NE(draft.find("MH  WHOLE ROAD CONFERENCE"), std::string::npos) << draft;
  EXPECT_EQ(amount_after(draft, "TOTAL FEES"), fees_before + 65000);
  EXPECT_EQ(amount_after(draft, "BALANCE DUE"), due_before + 65000);

  const std::string final_statement = statement(2);
  EXPECT_EQ(amount_after(final_statement, "BALANCE DUE"), due_before + 65000);
  std::string fees;
  tool("dump fee " + office() + "/data/k7fee.dta", &fees);
  EXPECT_NE(fees.find("\"tr_date\":\"121526\",\"bill_flag\":\"\",\"fee_mark18\":\"\",\"tcode\":\"003\",\"entry_kind\":\"0\","
                      "\"units\":200,\"amount\":65000,\"fee_status\":\"U\""),
            std::string::npos)
      << "marked by the final run";

  // The update: every range as offered, OK, and the task-complete answer.
  ASSERT_EQ(run("bwupd", 0, "{Enter}{Enter}{Enter}{Enter}{Enter}Y{Enter}OK{Enter}"), 0);
  tool("dump fee " + office() + "/data/k7fee.dta", &fees);
  EXPECT_NE(fees.find("\"units\":200,\"amount\":65000,\"fee_status\":\"D\""), std::string::npos) << "posted";
  std::string archive;
  tool("dump farch " + office() + "/archive/k7farch.dta", &archive);
  EXPECT_NE(archive.find("     173.002 001 121526 121526       3 0    2.00     650.00 0  325.00   8"), std::string::npos)
      << "archived with the statement's date";

  // What the client owes now is the final statement's balance due.
  std::string aging;
  ASSERT_EQ(tool("aging " + office() + "/data/ --client 173.002 --date 121526 --settings " + office() + "/menu.toml", &aging), 0);
  const long long due = due_before + 65000;
  EXPECT_NE(aging.find(fmt::format(" {}.{:02}\n", due / 100, due % 100)), std::string::npos) << aging;
  std::string check;
  EXPECT_EQ(tool("check " + office() + "/data/", &check), 0) << check;
}

}  // namespace
}  // namespace bw::test
