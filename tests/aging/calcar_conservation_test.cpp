// Random ledgers: whatever the method, no money is made or lost and no charge turns into a credit.
#include <random>

#include <gtest/gtest.h>

#include "aging_fixture.h"

namespace bw {
namespace {

using test::AgingFixture;
using test::billing_entry;
using test::payment_entry;

std::string random_date(std::mt19937& rng) {
  std::uniform_int_distribution<int> month(1, 12), day(1, 28), year(0, 1);
  return right_aligned(month(rng), 2, '0') + right_aligned(day(rng), 2, '0') + right_aligned(25 + year(rng), 2, '0');
}

TEST(CalcarConservation, RandomLedgersKeepEveryCent) {
  const std::string methods = "12345 9";
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    auto amount = [&](int most) { return static_cast<double>(std::uniform_int_distribution<int>(0, most)(rng)); };
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(rng) <= percent; };
    AgingFixture f;
    f.client.opt_alloc = std::string(1, methods[seed % methods.size()]);
    f.client.opt_exp_tax = "2";
    const int statements = 1 + static_cast<int>(amount(12));
    for (int s = 1; s <= statements; ++s) {
      test::Charges c;
      c.fees = chance(80) ? amount(5000) : 0;
      c.fee_tax = std::floor(c.fees * 0.06 + 0.5);
      c.expenses = chance(60) ? amount(2000) : 0;
      c.expense_tax = std::floor(c.expenses * 0.05 + 0.5);
      c.advances = chance(50) ? amount(1500) : 0;
      c.finance = chance(30) ? amount(300) : 0;
      if (chance(15)) c.fees = -c.fees;
      if (chance(10)) c.advances = -c.advances;
      f.post(billing_entry(random_date(rng), s, c));
      if (chance(50)) {
        const char* kinds[] = {"R", "F", "C"};
        std::string ref = chance(30) ? right_aligned(1 + static_cast<int>(amount(statements)), 4, '0') : "0000";
        f.post(payment_entry(kinds[static_cast<int>(amount(2))], random_date(rng), 1 + amount(4000), ref,
                             chance(50) ? "E" : "A"));
      }
    }
    double pending_total = 0;
    for (int p = static_cast<int>(amount(4)); p > 0; --p) {
      test::Transaction t{.tr_type = std::string(1, "1123"[static_cast<int>(amount(3))]),
                          .tr_date = random_date(rng),
                          .amount = 1 + amount(3000),
                          .tr_status = chance(80) ? "P" : "D",
                          .credit_kind = chance(50) ? "E" : "A"};
      if (chance(20)) t.alloc_ref = right_aligned(1 + static_cast<int>(amount(statements)), 4, '0');
      if (t.tr_status == "P") pending_total += t.amount;
      f.pending(t);
    }
    const Record ledger_before = f.ledger.read_all();
    f.run();

    const AgingBlock& b = f.block;
    double grid_total = 0;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 4; ++j) grid_total += f.grid[i][j];
    double due = b.fees_due_total + b.fee_tax_due_total + b.expenses_due_total + b.expense_tax_due_total +
                 b.advances_due_total + b.advance_tax_due_total + b.finance_due_total;
    double unapplied =
        b.unapplied_receipts + b.unapplied_fee_payments + b.unapplied_expense_credits + b.unapplied_advance_credits;
    ASSERT_EQ(grid_total, due - unapplied - pending_total) << "seed " << seed;

    for (const Record& after : f.scratch()) {
      long long position = static_cast<long long>(after.get_double(210));
      Record before = position > 0 ? f.ledger.read(position + 1) : after;
      if (is_payment_entry(after)) {
        double was = position > 0 ? before.get_double(97) : after.get_double(89);
        EXPECT_GE(after.get_double(97), 0) << "seed " << seed;
        EXPECT_LE(after.get_double(97), was) << "seed " << seed;
        continue;
      }
      for (int k = 0; k < kDueCount; ++k) {
        double now = get_due(after, k), then = get_due(before, k);
        EXPECT_TRUE(now >= 0 || (then < 0 && now >= then)) << "seed " << seed << " due " << k << ": " << then
                                                            << " -> " << now;
      }
    }
    ASSERT_EQ(f.ledger.read_all(), ledger_before) << "the ledger is only read";
  }
}

}  // namespace
}  // namespace bw
