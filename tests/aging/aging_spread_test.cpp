// The aging step alone: the remaining payments spread over a grid in their method orders.
#include "aging/aging_spread.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Each category owes 100 and each tax 0, so a changed cell shows directly how much was taken from
// it.
WorkEntry charge(const std::string& date) {
  WorkEntry e;
  e.status = 'P';
  e.entry_date = DateText::of(date);
  e.due = {100, 0, 100, 0, 100, 0, 100};
  return e;
}

// No date is set: the amount is spread over the grid by payment kind and method.
WorkEntry remaining(char type, char credit_kind, double unapplied) {
  WorkEntry e;
  e.payment = true;
  e.status = 'P';
  e.entry_type = type;
  e.credit_kind = credit_kind;
  e.due[kUnapplied] = unapplied;
  return e;
}

// Two charges lie in buckets 4 and 1 with 100 in each column, 800 in all. Each case names the
// money still unapplied and the cells that must remain.
TEST(AgingSpread, RemainingPaymentsTakeTheGridInTheirMethodOrder) {
  using Row = std::array<double, 4>;  // fees, expenses, advances, finance
  struct Case {
    char method;
    double receipts, fee_payments, expense_credits, advance_credits;
    bool book_leftover;
    Row bucket4, bucket1;
  };
  const Row full{100, 100, 100, 100};
  // With 350, method 1 clears 300 of bucket 4 and takes 50 of its fees before it touches bucket 1.
  // Method 5 instead takes 200 expenses and 150 advances across both buckets. A receipt of 1000
  // exceeds the 800 due by 200, which is booked or dropped as book_leftover says.
  const Case cases[] = {
      {'1', 350, 0, 0, 0, true, {50, 0, 0, 0}, full},
      {'2', 350, 0, 0, 0, true, {100, 0, 0, 0}, {100, 100, 100, 50}},
      {'3', 350, 0, 0, 0, true, {100, 100, 0, 0}, {100, 100, 50, 0}},
      {'4', 350, 0, 0, 0, true, {100, 100, 0, 0}, {100, 100, 0, 50}},
      {'5', 350, 0, 0, 0, true, {100, 0, 0, 100}, {100, 0, 50, 100}},
      {'1', 1000, 0, 0, 0, true, {0, 0, 0, 0}, {-200, 0, 0, 0}},  // leftover: a fee credit in bucket 1
      {'1', 1000, 0, 0, 0, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {'1', -30, 0, 0, 0, true, {100, 100, 100, 130}, full},     // a negative sum grows the first cell
      {'1', 0, 150, 0, 0, true, {100, 100, 100, 0}, {100, 100, 100, 50}},
      {'1', 100, 150, 0, 0, true, {100, 100, 0, 0}, {100, 100, 100, 50}},  // fee payments go first
      {'1', 0, 350, 0, 0, true, {0, 100, 100, 0}, {50, 100, 100, 0}},
      {'5', 0, 0, 150, 0, true, {100, 0, 100, 100}, {100, 50, 100, 100}},
      {'1', 0, 0, 150, 0, true, {100, 100, 100, 0}, {100, 100, 100, 50}},
      {'1', 0, 0, 500, 0, true, {100, 0, 100, 0}, {100, -100, 100, 0}},
      {'5', 0, 0, 500, 0, true, {100, 0, 100, 0}, {100, 0, 100, -100}},
      {'4', 0, 0, 0, 150, true, {100, 100, 0, 100}, {100, 100, 50, 100}},
      {'3', 0, 0, 0, 150, true, {100, 100, 100, 0}, {100, 100, 100, 50}},
      {'4', 0, 0, 0, 500, true, {100, 100, 0, 0}, {100, 100, 0, -100}},
  };
  // On day 20545 the charge of 010126 is 91 days old, one past the last limit, and falls in bucket
  // 4. The one of 032326 is 10 days old and falls in bucket 1.
  AgingLimits limits{0, 30, 60, 90, 0, 0};
  for (const Case& c : cases) {
    ScratchCopy s;
    // All four payments are present in each case, with 0 for those not under test. The receipt
    // stands before the fee payment although fee payments go first, so the order must come from
    // the kind and not from the position.
    s.entries = {charge("010126"), charge("032326"), remaining('R', ' ', c.receipts),
                 remaining('F', ' ', c.fee_payments), remaining('C', 'E', c.expense_credits),
                 remaining('C', 'A', c.advance_credits)};
    AgingGrid grid{};
    age_scratch(s, {limits, kMonthTable, 20545, c.method, c.book_leftover}, grid);
    // Grid columns count from 1, the expected rows from 0.
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(grid[4][j + 1], c.bucket4[j]) << "method " << c.method << " receipts " << c.receipts << " column "
                                              << j + 1;
      EXPECT_EQ(grid[1][j + 1], c.bucket1[j]) << "method " << c.method << " receipts " << c.receipts << " column "
                                              << j + 1;
    }
  }
}

// With no cell to grow, the amount is booked as a leftover with its sign turned: less a payment of
// -30 is +30 in the fee column.
TEST(AgingSpread, ANegativeReceiptThatMeetsNoChargeIsBookedInBucket1) {
  ScratchCopy s;
  s.entries = {remaining('R', ' ', -30)};
  AgingGrid grid{};
  age_scratch(s, {AgingLimits{0, 30, 60, 90, 0, 0}, kMonthTable, 20545, '1', true}, grid);
  AgingGrid want{};
  want[1][1] = 30;  // the grid still adds up to what is due less what was paid
  // Comparing the whole grid also shows that no other cell was written.
  EXPECT_EQ(grid, want);
}

}  // namespace
}  // namespace bw
