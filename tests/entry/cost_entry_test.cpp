// bwexp driven by key scripts: an expense with its cost, a receipt and a credit meant for a
// statement, compared field by field with values worked out by hand.
#include <gtest/gtest.h>

#include "entry_install.h"

namespace bw::test {
namespace {

TEST(CostEntry, EntersAnExpenseAReceiptAndACreditForAStatement) {
  EntryInstall install;
  install.settings.run_mode = 102;
  const std::string keys =
      "100.001{Enter}"
      // An expense of 125.00 that cost 100.00; the client's expense tax code 1 offered.
      "{Enter}" "{Enter}3{Enter}{Enter}{Enter}125{Enter}100{Enter}{Enter}{Enter}" "COURT FILING{Enter}{Enter}Y{Enter}"
      // A receipt of 500.00 on 12/10/26 meant for statement 12: no kind, cost, bill flag or
      // tax; without a code it needs a description of its own.
      "{Enter}" "121026{Enter}0{Enter}1{Enter}500{Enter}12{Enter}" "{Enter}CHECK 1234{Enter}{Enter}Y{Enter}"
      // An advance credit of 40.00 for statement 12.
      "{Enter}" "{Enter}{Enter}3{Enter}A{Enter}40{Enter}12{Enter}" "COURTESY CREDIT{Enter}{Enter}Y{Enter}"
      "{Esc}{Esc}";
  ASSERT_EQ(install.run("bwexp", keys), 0) << install.errors();

  const std::vector<ExpenseTransaction> costs = install.costs(1);
  ASSERT_EQ(costs.size(), 3u);
  struct Expected {
    const char *date, *code, *type, *kind;
    double amount, cost;
    const char *tax, *statement;
    std::vector<std::string> description;
  };
  const Expected expected[] = {
      {"121526", "003", "0", "E", 12500, 10000, "1", "    ", {"COURT FILING"}},
      {"121026", "000", "1", " ", 50000, 0, "0", "0012", {"CHECK 1234"}},
      {"121026", "000", "3", "A", 4000, 0, "0", "0012", {"COURTESY CREDIT"}},
  };
  for (std::size_t k = 0; k < costs.size(); ++k) {
    SCOPED_TRACE(k);
    const ExpenseTransaction& t = costs[k];
    const Expected& e = expected[k];
    EXPECT_EQ(t.client_no, kHourly);
    EXPECT_EQ(t.tr_date, e.date);
    EXPECT_EQ(t.tcode, e.code);
    EXPECT_EQ(t.tr_type, e.type);
    EXPECT_EQ(t.credit_kind, e.kind);
    EXPECT_EQ(t.amount, e.amount);
    EXPECT_EQ(t.cost, e.cost);
    EXPECT_EQ(t.tax_code, e.tax);
    EXPECT_EQ(t.alloc_ref, e.statement);
    EXPECT_EQ(t.bill_flag, " ");
    EXPECT_EQ(t.tr_status, "P");
    EXPECT_EQ(t.tr_mark15, " ");
    EXPECT_EQ(t.tr_mark56, " ");
    EXPECT_EQ(t.tr_deleted, " ");
    std::vector<std::string> lines;
    for (const std::string& line : e.description) lines.push_back(line + std::string(50 - line.size(), ' '));
    EXPECT_EQ(install.cost_description(t), lines);
  }
  EXPECT_TRUE(install.shown(22, 1, "ENTER A DESCRIPTION OR A TRANSACTION CODE"));
  EXPECT_TRUE(install.shown(17, 1, "  3 12/10/26 000 3  A      40.00       0.00    0 0012 P COURTESY CREDIT"));
  std::string report;
  EXPECT_TRUE(install.data_clean(report)) << report;
}

}  // namespace
}  // namespace bw::test
