// age_client: the client's own options and chain heads, and every output by name.
#include "aging/client_aging.h"

#include <gtest/gtest.h>

#include "aging_fixture.h"

namespace bw {
namespace {

using test::AgingFixture;
using test::billing_entry;

// The billing of 01/01/26 is 91 days old on 04/02/26, so all its amounts land in bucket 4, which
// is row 3 because the rows count from 0. The columns are fees with their tax, expenses, advances
// and finance: 1000 + 60 = 1060, and 40 less the pending 30 leaves 10.
TEST(ClientAging, OutputsByNameAndTheGridAsSixRowsOfFour) {
  AgingFixture f;
  f.client.opt_alloc = "5";
  f.post(billing_entry("010126", 1, {.fees = 1000, .fee_tax = 60, .finance = 40}));
  f.pending({.tr_type = "1", .tr_date = "031526", .amount = 30});  // method 5: finance comes third
  ClientAging a = age_client(f.client, f.settings, "040226", f.ledger, f.work, f.exp);
  EXPECT_EQ(a.aging_grid[3], (std::array<double, 4>{1060, 0, 0, 10}));  // bucket 4
  for (int b : {0, 1, 2, 4, 5}) EXPECT_EQ(a.aging_grid[b], (std::array<double, 4>{})) << b;

  auto named = named_outputs(a);
  std::vector<std::string> names;
  for (const auto& [name, value] : named) names.push_back(name);
  // The order is checked as well as the names, since the lookups below go by position.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "billed_wip", "billed_wip_tax", "fees_due_total", "expenses_due_total", "advances_due_total",
                       "finance_due_total", "fee_tax_due_total", "expense_tax_due_total", "advance_tax_due_total",
                       "unapplied_receipts", "unapplied_fee_payments", "unapplied_expense_credits",
                       "unapplied_advance_credits", "work_count", "last_billing_date", "last_payment_date",
                       "last_payment_amount"}));
  // The tax of 60 has an output of its own, so the fees stay at 1000 here.
  EXPECT_EQ(std::get<double>(named[2].second), 1000);
  EXPECT_EQ(std::get<double>(named[13].second), 2);
  EXPECT_EQ(std::get<std::string>(named[14].second), "010126");
  // The pending payment of 03/15/26 does not count as the last payment; the date keeps its
  // placeholder.
  EXPECT_EQ(std::get<std::string>(named[15].second), "MMDDYY");
}

TEST(ClientAging, AnAgingDateThatIsNotMmddyyIsRefused) {
  AgingFixture f;
  EXPECT_THROW(age_client(f.client, f.settings, "4/2/26", f.ledger, f.work, f.exp), std::invalid_argument);
}

}  // namespace
}  // namespace bw
