// bwfee driven by key scripts: the fee file, its description lines and the client's chain
// compared field by field with values worked out by hand.
#include <gtest/gtest.h>

#include "entry_install.h"

namespace bw::test {
namespace {

constexpr const char* kLeave = "{Esc}{Esc}";  // Esc at the entry number, then at the client prompt
const std::string kFlagsAndKind = "{Enter}{Enter}{Enter}";  // bill flag, tax code, entry kind as offered

std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

TEST(FeeEntry, EntersFeesByEachRateRuleWithTheirDescriptionsOnTheClientsChains) {
  EntryInstall install;
  const std::string keys =
      // ADAMS: JS (level 1, no level rate) at the hourly rate, with three description lines.
      "100.001{Enter}" "{Enter}" "{Enter}{Enter}1{Enter}{Enter}1.5{Enter}{Enter}{Enter}" + kFlagsAndKind +
      "FIRST LINE{Enter}SECOND LINE{Enter}THIRD LINE{Enter}{Enter}" "Y{Enter}"
      // AJ (level 2) at the level rate of 200.00, dated 12/01/26.
      "{Enter}" "2{Enter}120126{Enter}{Enter}{Enter}.75{Enter}{Enter}{Enter}" + kFlagsAndKind + "{Enter}Y{Enter}"
      // JS again with the amount typed over, no charge.
      "{Enter}" "1{Enter}{Enter}{Enter}{Enter}1{Enter}{Enter}99.99{Enter}1{Enter}{Enter}{Enter}" "{Enter}Y{Enter}"
      "{Esc}"
      // BAKER bills its flat amount whatever the hours; it has no rate.
      "200.001{Enter}" "{Enter}" "{Enter}{Enter}{Enter}{Enter}2{Enter}{Enter}{Enter}" + kFlagsAndKind +
      "FLAT FEE MATTER{Enter}{Enter}Y{Enter}" "{Esc}"
      // CLARK has no rate: the operator types it; 0.10 hours at 152.25 are 15.225, so 15.23.
      "300.001{Enter}" "{Enter}" "{Enter}{Enter}{Enter}{Enter}.1{Enter}152.25{Enter}{Enter}" + kFlagsAndKind +
      "{Enter}Y{Enter}" + kLeave;
  ASSERT_EQ(install.run("bwfee", keys), 0) << install.errors();
  EXPECT_TRUE(install.shown(22, 1, "NO RATE ON FILE FOR THIS ATTORNEY - TYPE THE RATE"));

  struct Expected {
    const char *tk, *date, *code, *category;
    double units, rate, amount;
    const char* bill;
  };
  auto check = [&](const FeeTransaction& f, const Expected& e, double client_no) {
    SCOPED_TRACE(e.tk + std::string(" ") + e.date);
    EXPECT_EQ(f.client_no, client_no);
    EXPECT_EQ(f.tk_no, e.tk);
    EXPECT_EQ(f.tr_date, e.date);
    EXPECT_EQ(f.tcode, e.code);
    EXPECT_EQ(f.category, e.category);
    EXPECT_EQ(f.units, e.units);
    EXPECT_EQ(f.rate, e.rate);
    EXPECT_EQ(f.amount, e.amount);
    EXPECT_EQ(f.bill_flag, e.bill);
    EXPECT_EQ(f.fee_status, "P");
    EXPECT_EQ(f.tax_code, "0");
    EXPECT_EQ(f.entry_kind, "0");
    // What other programs own stays blank.
    EXPECT_EQ(f.fee_mark18, " ");
    EXPECT_EQ(f.fee_mark73, " ");
    EXPECT_EQ(f.fee_deleted, " ");
    EXPECT_EQ(f.raw.get_text(68, 4), "    ");
  };
  const std::vector<FeeTransaction> adams = install.fees(1);
  ASSERT_EQ(adams.size(), 3u);
  check(adams[0], {"001", "121526", "001", "001", 150, 15000, 22500, " "}, kHourly);
  check(adams[1], {"002", "120126", "001", "001", 75, 20000, 15000, " "}, kHourly);
  check(adams[2], {"001", "120126", "001", "001", 100, 15000, 9999, "1"}, kHourly);
  EXPECT_EQ(install.fee_description(adams[0]),
            (std::vector<std::string>{padded("FIRST LINE", 50), padded("SECOND LINE", 50), padded("THIRD LINE", 50)}));
  EXPECT_EQ(adams[1].desc_first, 0);  // the code's own description is printed

  const std::vector<FeeTransaction> baker = install.fees(2), clark = install.fees(3);
  ASSERT_EQ(baker.size(), 1u);
  check(baker[0], {"001", "120126", "001", "001", 200, 0, 250000, " "}, kFlat);
  EXPECT_EQ(install.fee_description(baker[0]), (std::vector<std::string>{padded("FLAT FEE MATTER", 50)}));
  ASSERT_EQ(clark.size(), 1u);
  check(clark[0], {"001", "120126", "001", "002", 10, 15225, 1523, " "}, kNoRate);

  // Records 1-3 are ADAMS's in the order entered, then BAKER's and CLARK's.
  EXPECT_EQ(install.client(1).fee_first, 1);
  EXPECT_EQ(install.client(1).fee_last, 3);
  EXPECT_EQ(install.client(2).fee_first, 4);
  EXPECT_EQ(install.client(3).fee_last, 5);
  std::string report;
  EXPECT_TRUE(install.data_clean(report)) << report;
}

FeeTransaction open_fee(double units, double amount, const char* status) {
  FeeTransaction f = blank_record<FeeTransaction>();
  f.client_no = kHourly;
  f.tk_no = "001";
  f.tr_date = "121026";
  f.tcode = "002";
  f.category = "001";
  f.entry_kind = "0";
  f.tax_code = "0";
  f.units = units;
  f.rate = 15000;
  f.amount = amount;
  f.fee_status = status;
  return f;
}

TEST(FeeEntry, ChangesAndDeletesOpenEntriesAndRefusesOneOnAFinalStatement) {
  EntryInstall install;
  install.add_fees(1, {open_fee(100, 15000, "P"), open_fee(200, 30000, "U"), open_fee(50, 7500, "P")});
  const Record billed = RecordFile(install.data() + "k7fee.dta", FeeTransaction::kLength).read(2);
  const std::string keys =
      "100.001{Enter}"
      "2{Enter}"  // on a final statement: refused
      // Entry 1: 2.50 hours; its amount was worked out, so it is worked out again.
      "1{Enter}" "{Enter}{Enter}{Enter}{Enter}2.5{Enter}{Enter}{Enter}" + kFlagsAndKind + "CHANGED{Enter}{Enter}Y{Enter}"
      // Entry 3 deleted.
      "3{Enter}" "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + kFlagsAndKind + "{Enter}D{Enter}Y{Enter}" + kLeave;
  ASSERT_EQ(install.run("bwfee", keys), 0) << install.errors();
  EXPECT_TRUE(install.shown(22, 1, "ENTRY 2 HAS STATUS U AND CANNOT BE CHANGED"));
  EXPECT_TRUE(install.shown(16, 1, "  2 JS  12/10/26 002 001    2.00  150.00     300.00   0 0 U RESEARCH"));

  const std::vector<FeeTransaction> fees = install.fees(1);
  ASSERT_EQ(fees.size(), 3u);
  EXPECT_EQ(fees[0].units, 250);
  EXPECT_EQ(fees[0].amount, 37500);
  EXPECT_EQ(fees[0].fee_status, "P");
  EXPECT_EQ(install.fee_description(fees[0]), (std::vector<std::string>{padded("CHANGED", 50)}));
  EXPECT_EQ(RecordFile(install.data() + "k7fee.dta", FeeTransaction::kLength).read(2), billed);
  EXPECT_EQ(fees[2].fee_status, "D");
  EXPECT_EQ(fees[2].units, 50);
  // The deleted entry is no longer listed.
  const std::vector<std::string> last = install.last_screen();
  ASSERT_GE(last.size(), 17u);
  EXPECT_EQ(last[16].substr(0, 3), "   ");
  std::string report;
  EXPECT_TRUE(install.data_clean(report)) << report;
}

TEST(FeeEntry, HandsANumberNotOnFileToTheClientProgramAndTakesTheClientBack) {
  EntryInstall install;
  ASSERT_EQ(install.run("bwfee", "400.001{Enter}{F5}"), 0) << install.errors();
  EXPECT_TRUE(install.shown(3, 36, "NOT ON FILE"));
  const MenuCommon handed = MenuCommon::load_block(install.file("block.toml"));
  EXPECT_EQ(handed.run_mode, 101);
  EXPECT_EQ(handed.client_number_slot, 400001);

  // The client program hands back the client it ended on: its entries come up at once.
  install.settings.client_number_slot = kHourly;
  ASSERT_EQ(install.run("bwfee", kLeave), 0) << install.errors();
  EXPECT_TRUE(install.shown(3, 36, "ADAMS, ANN"));
  EXPECT_TRUE(install.shown(4, 1, "HOURLY RATE: 150.00   LEVEL RATES   FEE TAX CODE: 0"));
}

}  // namespace
}  // namespace bw::test
