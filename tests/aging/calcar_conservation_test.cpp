// Random ledgers: whatever the method, no money is made or lost and no charge turns into a credit.
#include <gtest/gtest.h>

#include "aging_fixture.h"

namespace bw {
namespace {

using test::AgingFixture;
using test::billing_entry;
using test::payment_entry;

TEST(CalcarConservation, RandomLedgersKeepEveryCent) {
  // The blank and "9" are no valid methods; they get their share of seeds so that the fallback is
  // tested as well.
  const std::string methods = "12345 9";
  for (unsigned seed = 1; seed <= 300; ++seed) {
    test::Dice dice(seed);
    AgingFixture f;
    f.client.opt_alloc = std::string(1, methods[seed % methods.size()]);
    // Code "2" is the 5 % rate, the one the expense tax below is computed with.
    f.client.opt_exp_tax = "2";
    const int statements = 1 + static_cast<int>(dice.amount(12));
    for (int s = 1; s <= statements; ++s) {
      test::Charges c;
      c.fees = dice.chance(80) ? dice.amount(5000) : 0;
      // Rounding to whole cents keeps the sums exact in a double, so the totals can be compared
      // without a tolerance.
      c.fee_tax = std::floor(c.fees * 0.06 + 0.5);
      c.expenses = dice.chance(60) ? dice.amount(2000) : 0;
      c.expense_tax = std::floor(c.expenses * 0.05 + 0.5);
      c.advances = dice.chance(50) ? dice.amount(1500) : 0;
      c.finance = dice.chance(30) ? dice.amount(300) : 0;
      // The sign turns after the tax is set, so fees of -1000 can stand beside a tax of +60 in one
      // entry.
      if (dice.chance(15)) c.fees = -c.fees;
      if (dice.chance(10)) c.advances = -c.advances;
      f.post(billing_entry(dice.date(), s, c));
      if (dice.chance(50)) {
        const char* kinds[] = {"R", "F", "C"};
        std::string ref = dice.chance(30) ? dice.reference(statements) : "0000";
        f.post(payment_entry(kinds[static_cast<int>(dice.amount(2))], dice.date(), 1 + dice.amount(4000), ref,
                             dice.chance(50) ? "E" : "A"));
      }
    }
    double pending_total = 0;
    for (int p = static_cast<int>(dice.amount(4)); p > 0; --p) {
      test::Transaction t{.tr_type = std::string(1, "1123"[static_cast<int>(dice.amount(3))]),
                          .tr_date = dice.date(),
                          .amount = 1 + dice.amount(3000),
                          .tr_status = dice.chance(80) ? "P" : "D",
                          .credit_kind = dice.chance(50) ? "E" : "A"};
      if (dice.chance(20)) t.alloc_ref = dice.reference(statements);
      // Only these count: a "D" transaction is skipped by the run and must not lower the expected
      // total.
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
    // The block totals are taken before netting and payment, and pending money is not among them,
    // so it is subtracted separately. Applying a payment lowers charge and payment alike and keeps
    // the difference: 1060 due less 400 received and 100 pending must leave 560 in the grid.
    ASSERT_EQ(grid_total, due - unapplied - pending_total) << "seed " << seed;

    for (const Record& after : f.scratch()) {
      // In the scratch copy this field holds the chain position, or 0 for an entry made from a
      // pending payment. The first ledger entry is record 2, hence the + 1; this holds because the
      // test posts entries in chain order.
      long long position = static_cast<long long>(after.get_double(210));
      Record before = position > 0 ? f.ledger.read(position + 1) : after;
      if (is_payment_entry(after)) {
        // A payment's open amount may only fall, and never below 0. A ledger payment is measured
        // against its open amount before the run, a pending one against its full amount.
        double was = position > 0 ? before.get_double(97) : after.get_double(89);
        EXPECT_GE(after.get_double(97), 0) << "seed " << seed;
        EXPECT_LE(after.get_double(97), was) << "seed " << seed;
        continue;
      }
      for (int k = 0; k < kDueCount; ++k) {
        double now = get_due(after, k), then = get_due(before, k);
        // A charge may drop to 0 but no further, and an old credit may only move up: -300 to -100
        // passes, 200 to -1 fails.
        EXPECT_TRUE(now >= 0 || (then < 0 && now >= then)) << "seed " << seed << " due " << k << ": " << then
                                                            << " -> " << now;
      }
    }
    // The whole file is compared, so a changed link or header would show up too.
    ASSERT_EQ(f.ledger.read_all(), ledger_before) << "the ledger is only read";
  }
}

}  // namespace
}  // namespace bw
