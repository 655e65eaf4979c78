// CALCAR on small ledgers built through the data layer, each worked out by hand.
#include "aging/calcar.h"

#include <gtest/gtest.h>

#include "aging_fixture.h"
#include "data/io_error.h"

namespace bw {
namespace {

using test::AgingFixture;
using test::billing_entry;
using test::Charges;
using test::payment_entry;
using test::Transaction;

// The due amounts of a billing entry in the scratch copy, in the order of Charges.
Charges dues(const BillingEntry& e) {
  return {e.fees_due, e.fee_tax_due, e.expenses_due, e.expense_tax_due, e.advances_due, e.advance_tax_due,
          e.finance_due};
}

void expect_charges(const Charges& got, const Charges& want, const std::string& what) {
  EXPECT_EQ(got.fees, want.fees) << what;
  EXPECT_EQ(got.fee_tax, want.fee_tax) << what;
  EXPECT_EQ(got.expenses, want.expenses) << what;
  EXPECT_EQ(got.expense_tax, want.expense_tax) << what;
  EXPECT_EQ(got.advances, want.advances) << what;
  EXPECT_EQ(got.advance_tax, want.advance_tax) << what;
  EXPECT_EQ(got.finance, want.finance) << what;
}

TEST(Calcar, ClientWithoutLedgerOrPayments) {
  AgingFixture f;
  f.work.write(1, billing_entry("010126", 9, {.fees = 777}));  // left over from another client
  for (auto& row : f.grid) row.fill(55);
  f.run();
  EXPECT_EQ(f.block.work_count, 0);
  EXPECT_EQ(f.block.last_billing_date, "MMDDYY");
  EXPECT_EQ(f.block.last_payment_date, "MMDDYY");
  EXPECT_EQ(f.block.last_payment_amount, 0);
  EXPECT_EQ(f.block.fees_due_total + f.block.finance_due_total + f.block.unapplied_receipts, 0);
  EXPECT_EQ(f.billed_wip, 0);
  EXPECT_EQ(f.billed_wip_tax, 0);
  for (int b = 1; b <= 6; ++b)
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(f.grid[b][c], 0) << b << "," << c;
  EXPECT_EQ(f.grid[0][0], 55);  // row 0 and column 0 are never written
  EXPECT_EQ(f.work.read(1).get_double(57), 777);
}

TEST(Calcar, AllZeroEntryIsNotCopiedButItsProgressAndDateCount) {
  AgingFixture f;
  f.post(billing_entry("010526", 3, {.fees = 1000, .fee_tax = 60}));
  auto progress = decode<BillingEntry>(billing_entry("031526", 4, {}));
  progress.progress_flag = "P";
  progress.fees_billed = 5000;
  progress.fee_tax_billed = 300;
  f.post(encode(progress));
  f.post(billing_entry("020126", 5, {.expenses = 250}));
  f.run();
  EXPECT_EQ(f.billed_wip, 5000);
  EXPECT_EQ(f.billed_wip_tax, 300);
  EXPECT_EQ(f.block.last_billing_date, "031526");
  EXPECT_EQ(f.block.work_count, 2);
  EXPECT_EQ(f.block.fees_due_total, 1000);
  EXPECT_EQ(f.block.fee_tax_due_total, 60);
  EXPECT_EQ(f.block.expenses_due_total, 250);
  // Scratch records in chain order, each `next_entry` holding its chain position.
  EXPECT_EQ(f.billing(0).stmt_no, "0003");
  EXPECT_EQ(f.billing(0).next_entry, 1);
  EXPECT_EQ(f.billing(1).stmt_no, "0005");
  EXPECT_EQ(f.billing(1).next_entry, 3);
  EXPECT_EQ(f.billing(1).prev_entry, 3);  // the ledger's own link, copied as it was
}

TEST(Calcar, LatestPaymentOnEqualDatesIsTheFirstInTheChain) {
  AgingFixture f;
  f.post(payment_entry("R", "020126", 700));
  f.post(payment_entry("C", "020126", 900, "0000", "E"));
  f.post(payment_entry("F", "011526", 400));
  f.post(payment_entry("W", "030126", 50));  // write-offs are not aged and not dates
  f.run();
  EXPECT_EQ(f.block.last_payment_date, "020126");
  EXPECT_EQ(f.block.last_payment_amount, 700);
  EXPECT_EQ(f.block.unapplied_receipts, 700);
  EXPECT_EQ(f.block.unapplied_expense_credits, 900);
  EXPECT_EQ(f.block.unapplied_fee_payments, 400);
  EXPECT_EQ(f.block.work_count, 3);
}

TEST(Calcar, DeletedAndLaterEntriesAreSkipped) {
  AgingFixture f;
  auto deleted = decode<BillingEntry>(billing_entry("010126", 1, {.fees = 100}));
  deleted.entry_status = "D";
  f.post(encode(deleted));
  f.post(billing_entry("010126", 2, {.fees = 200}));
  f.post(billing_entry("070126", 3, {.fees = 400}));
  f.block.ledger_cutoff = "260630";
  f.run();
  EXPECT_EQ(f.block.work_count, 1);
  EXPECT_EQ(f.block.fees_due_total, 200);
  EXPECT_EQ(f.billing(0).next_entry, 2);
}

TEST(Calcar, FeePaymentLargerThanFeesAndFinanceLeavesACredit) {
  AgingFixture f;
  f.post(billing_entry("030526", 1, {.fees = 1000, .finance = 200}));  // 28 days old: bucket 1
  f.pending({.tr_type = "2", .tr_date = "032026", .amount = 1500});
  f.run();
  ASSERT_EQ(f.block.work_count, 2);
  BillingEntry charge = f.billing(0);
  EXPECT_EQ(charge.fees_due, 0);
  EXPECT_EQ(charge.finance_due, 0);
  EXPECT_EQ(charge.paid_date, "032026");
  EXPECT_EQ(charge.paid_amount, 1200);  // 200 finance, then 1000 fees on the same date
  PaymentEntry pay = f.payment(1);
  EXPECT_EQ(pay.entry_status, "W");
  EXPECT_EQ(pay.entry_type, "F");
  EXPECT_EQ(pay.payment_amount, 1500);
  EXPECT_EQ(pay.unapplied, 300);
  EXPECT_EQ(f.grid[1][1], -300);
  EXPECT_EQ(f.grid[1][4], 0);
  EXPECT_EQ(f.block.unapplied_fee_payments, 0);  // pending payments are not in the totals
}

TEST(Calcar, PartPaymentSplitsOffTheTaxAtTheFeeRate) {
  struct Case {
    double paid;
    double fees_left, tax_left, unapplied;
  };
  for (const Case& c : {Case{1060, 0, 0, 0}, Case{530, 500, 30, 0}, Case{1100, 0, 0, 40}, Case{100, 906, 54, 0}}) {
    AgingFixture f;
    f.post(billing_entry("030126", 1, {.fees = 1000, .fee_tax = 60}));
    f.post(payment_entry("R", "031526", c.paid));
    f.run();
    EXPECT_EQ(f.billing(0).fees_due, c.fees_left) << c.paid;
    EXPECT_EQ(f.billing(0).fee_tax_due, c.tax_left) << c.paid;
    EXPECT_EQ(f.payment(1).unapplied, c.unapplied) << c.paid;
    EXPECT_EQ(f.billing(0).paid_amount, c.paid - c.unapplied) << c.paid;
  }
}

// A part payment whose untaxed share is exactly half a cent rounds that share up, at the
// rate as written: 14 ÷ 1.12 = 12.5 gives 13 fees and 1 tax, however 1.12 is held in binary.
TEST(Calcar, TaxSplitRoundsAnExactHalfCentUp) {
  struct Case {
    double rate, fees, tax, paid;
    double tax_paid;
  };
  const Case cases[] = {
      {0.12, 1000, 120, 14, 1},    // 12.5 -> 13
      {0.072, 1000, 72, 67, 4},    // 62.5 -> 63
      {0.088, 1000, 88, 68, 5},    // 62.5 -> 63
      {0.04, 1000, 40, 13, 0},     // 12.5 -> 13
      {0.2, 1000, 200, 3, 0},      // 2.5 -> 3
      {0.36, 1000, 360, 34, 9},    // 25 exactly
      {0.0825, 10000, 825, 4330, 330},  // 4000 exactly
  };
  for (const Case& c : cases) {
    AgingFixture f;
    f.settings.tax_rates[3] = c.rate;
    f.client.opt_fee_tax = "3";
    f.post(billing_entry("030126", 1, {.fees = c.fees, .fee_tax = c.tax}));
    f.post(payment_entry("R", "031526", c.paid));
    f.run();
    EXPECT_EQ(f.billing(0).fee_tax_due, c.tax - c.tax_paid) << c.rate << " on " << c.paid;
    EXPECT_EQ(f.billing(0).fees_due, c.fees - (c.paid - c.tax_paid)) << c.rate << " on " << c.paid;
    EXPECT_EQ(f.payment(1).unapplied, 0) << c.rate << " on " << c.paid;
  }
}

TEST(Calcar, ReferencedReceiptPaysItsStatementFirst) {
  for (bool referenced : {false, true}) {
    AgingFixture f;
    f.client.opt_alloc = "2";
    f.post(billing_entry("010126", 11, {.fees = 1000, .expenses = 500}));
    f.post(billing_entry("020126", 12, {.fees = 1000, .expenses = 500}));
    f.post(payment_entry("R", "031526", 1700));
    f.pending({.tr_type = "1", .amount = 300});  // no reference: applied after the referenced one
    if (referenced) {
      auto p = decode<PaymentEntry>(f.ledger.read(4));
      p.alloc_ref = "0012";
      f.ledger.write(4, encode(p));
    }
    f.run();
    if (referenced) {
      // Statement 12 takes 500 expenses and 1000 fees; the rest (200) goes by pass order to
      // statement 11's expenses; the pending receipt then pays 300 more of them.
      expect_charges(dues(f.billing(0)), {.fees = 1000, .expenses = 0}, "statement 11");
      expect_charges(dues(f.billing(1)), {}, "statement 12");
    } else {
      // Pass 1 expenses of both (1000), pass 2 fees of 11 (700); then the pending 300.
      expect_charges(dues(f.billing(0)), {.fees = 0}, "statement 11");
      expect_charges(dues(f.billing(1)), {.fees = 1000}, "statement 12");
    }
    EXPECT_EQ(f.payment(2).unapplied, 0);
    EXPECT_EQ(f.payment(3).unapplied, 0);
  }
}

TEST(Calcar, ReferenceToAMissingStatementAppliesByPasses) {
  AgingFixture f;
  f.post(billing_entry("010126", 11, {.fees = 1000}));
  f.post(payment_entry("R", "031526", 400, "0099"));
  f.run();
  // The tax part (400 - 377 = 23) is capped at the 0 tax due, so all 400 go to the fees.
  EXPECT_EQ(f.billing(0).fees_due, 600);
  EXPECT_EQ(f.payment(1).unapplied, 0);
}

TEST(Calcar, AgesAtTheLimitsStayInTheirBucket) {
  AgingFixture f;  // limits 30, 60, 90; aged on 04/02/26, day 20545
  f.post(billing_entry("010226", 1, {.fees = 1}));           // 90 days: bucket 3
  f.post(billing_entry("010126", 2, {.expenses = 2}));       // 91 days: bucket 4
  f.post(billing_entry("030326", 3, {.advances = 4}));       // 30 days: bucket 1
  f.post(billing_entry("030226", 4, {.finance = 8}));        // 31 days: bucket 2
  f.post(billing_entry("050126", 5, {.fees = 16, .fee_tax = 1}));  // after the aging date: bucket 1
  f.run();
  AgingGrid want{};
  want[3][1] = 1;
  want[4][2] = 2;
  want[1][3] = 4;
  want[2][4] = 8;
  want[1][1] = 17;
  EXPECT_EQ(f.grid, want);
}

TEST(Calcar, CreditsMoveToOlderBucketsAndWhatSurvivesReturnsToBucket1) {
  AgingFixture f;
  f.block.net_and_age = "A";  // neither "Y" nor "N": aged without netting
  f.post(billing_entry("032326", 1, {.fees = -300}));  // bucket 1
  f.post(billing_entry("021526", 2, {.fees = 100}));   // 46 days: bucket 2
  f.post(billing_entry("011526", 3, {.fees = 50}));    // 77 days: bucket 3
  f.post(billing_entry("120125", 4, {.fees = 100, .expenses = 70}));  // bucket 4
  f.run();
  // -300 + 100 + 50 + 100: the last -50 reaches bucket 4 and returns to bucket 1.
  AgingGrid want{};
  want[1][1] = -50;
  want[4][2] = 70;
  EXPECT_EQ(f.grid, want);
  EXPECT_EQ(f.billing(0).fees_due, -300);
}

TEST(Calcar, CreditsNetAgainstOlderThenNewerStatements) {
  AgingFixture f;
  f.post(billing_entry("010126", 1, {.fees = 500, .fee_tax = 30}));
  f.post(billing_entry("020126", 2, {.fees = -800, .fee_tax = -10, .expenses = 200, .advances = -50}));
  f.post(billing_entry("030126", 3, {.fees = 400}));
  f.run();
  EXPECT_EQ(f.block.fees_due_total, 100);  // before netting
  EXPECT_EQ(f.block.advances_due_total, -50);
  expect_charges(dues(f.billing(0)), {.fee_tax = 20}, "older");
  expect_charges(dues(f.billing(1)), {.expenses = 200, .advances = -50}, "credit");
  expect_charges(dues(f.billing(2)), {.fees = 100}, "newer");
  // The advance credit found no charge: it stays, and ages into bucket 1.
  EXPECT_EQ(f.grid[1][3], -50);
  EXPECT_EQ(f.grid[4][1], 20);
  EXPECT_EQ(f.grid[2][2], 200);  // 60 days old
  EXPECT_EQ(f.grid[2][1], 100);
}

// Statement 1 (bucket 4) and statement 2 (bucket 2) of one mixed ledger, fee tax 6 %.
void post_mixed_ledger(AgingFixture& f) {
  f.post(billing_entry("010126", 1, {.fees = 1000, .fee_tax = 60, .expenses = 300, .advances = 200, .finance = 40}));
  f.post(billing_entry("030126", 2, {.fees = 2000, .fee_tax = 120, .expenses = 400, .advances = 100, .finance = 50}));
}

TEST(Calcar, EachAllocationMethodOnTheSameLedger) {
  struct Case {
    std::string method;
    double receipt;
    Charges first, second;
  };
  const Charges second_untouched{2000, 120, 400, 0, 100, 0, 50};
  const Case cases[] = {
      {"1", 280, {1000, 60, 260, 0, 0, 0, 0}, second_untouched},
      {"2", 280, {1000, 60, 260, 0, 0, 0, 0}, second_untouched},
      {"3", 280, {1000, 60, 300, 0, 0, 0, 0}, {2000, 120, 400, 0, 100, 0, 10}},
      {"4", 280, {1000, 60, 300, 0, 0, 0, 0}, {2000, 120, 400, 0, 60, 0, 50}},
      {"5", 280, {1000, 60, 300, 0, 0, 0, 40}, {2000, 120, 400, 0, 20, 0, 50}},
      {"1", 600, {943, 57, 0, 0, 0, 0, 0}, second_untouched},  // 60 left for fees: 3 tax, 57 fees
      {"2", 600, {1000, 60, 0, 0, 0, 0, 0}, {2000, 120, 400, 0, 90, 0, 0}},
      {"3", 600, {1000, 60, 90, 0, 0, 0, 0}, {2000, 120, 400, 0, 0, 0, 0}},
      {"4", 600, {1000, 60, 90, 0, 0, 0, 0}, {2000, 120, 400, 0, 0, 0, 0}},
      {"5", 600, {1000, 60, 0, 0, 0, 0, 40}, {2000, 120, 400, 0, 0, 0, 50}},
      {"7", 600, {943, 57, 0, 0, 0, 0, 0}, second_untouched},  // out of range: taken as "1"
      {" ", 600, {943, 57, 0, 0, 0, 0, 0}, second_untouched},
  };
  for (const Case& c : cases) {
    AgingFixture f;
    f.client.opt_alloc = c.method;
    post_mixed_ledger(f);
    f.post(payment_entry("R", "031526", c.receipt));
    f.run();
    std::string what = "method \"" + c.method + "\" receipt " + std::to_string(c.receipt);
    expect_charges(dues(f.billing(0)), c.first, what + ", statement 1");
    expect_charges(dues(f.billing(1)), c.second, what + ", statement 2");
    EXPECT_EQ(f.payment(2).unapplied, 0) << what;
    EXPECT_EQ(f.billing(0).paid_date, "031526") << what;
  }
}

TEST(Calcar, CreditsOfEachKind) {
  struct Case {
    std::string method, credit_kind;
    Charges first;
    double unapplied;
    int leftover_column;
  };
  const Case cases[] = {
      {"1", "E", {1000, 60, 90, 0, 200, 0, 0}, 0, 0},     // finance, then expenses
      {"5", "E", {1000, 60, 50, 0, 200, 0, 40}, 0, 0},    // expenses, then finance
      {"1", "A", {1000, 60, 300, 0, 0, 0, 0}, 10, 3},     // finance, then advances
      {"4", "A", {1000, 60, 300, 0, 0, 0, 0}, 10, 4},     // advances, then finance
      {"1", " ", {1000, 60, 300, 0, 0, 0, 0}, 10, 3},     // anything but "E" is an advance credit
  };
  for (const Case& c : cases) {
    AgingFixture f;
    f.client.opt_alloc = c.method;
    f.post(billing_entry("010126", 1, {.fees = 1000, .fee_tax = 60, .expenses = 300, .advances = 200, .finance = 40}));
    f.post(payment_entry("C", "031526", 250, "0000", c.credit_kind));
    f.run();
    std::string what = "method " + c.method + " kind '" + c.credit_kind + "'";
    expect_charges(dues(f.billing(0)), c.first, what);
    EXPECT_EQ(f.payment(1).unapplied, c.unapplied) << what;
    EXPECT_EQ(c.credit_kind == "E" ? f.block.unapplied_expense_credits : f.block.unapplied_advance_credits, 250)
        << what;
    EXPECT_EQ(f.grid[4][1], 1060) << what;
    if (c.leftover_column != 0) {
      EXPECT_EQ(f.grid[1][c.leftover_column], -10) << what;
    }
  }
}

TEST(Calcar, PendingPaymentsThatMakeWorkingEntries) {
  AgingFixture f;
  f.block.payment_cutoff = "260310";
  f.post(billing_entry("010126", 12, {.fees = 5000}));
  f.pending({.tr_type = "1", .tr_date = "031026", .amount = 100, .alloc_ref = "0012"});  // on the cut-off: in
  f.pending({.tr_type = "1", .tr_date = "031126", .amount = 200});                       // after it: out
  f.pending({.tr_type = "3", .tr_date = "020126", .amount = 300, .tr_status = "U", .credit_kind = "E"});
  f.pending({.tr_type = "2", .tr_date = "020126", .amount = 400, .tr_status = "D"});  // deleted
  f.pending({.tr_type = "2", .tr_date = "020126", .amount = 0});
  f.pending({.tr_type = "4", .tr_date = "020126", .amount = 500});  // not a payment
  f.pending({.tr_type = "2", .tr_date = "020126", .amount = 600, .alloc_ref = "0000"});
  f.run();
  ASSERT_EQ(f.block.work_count, 4);
  std::vector<Record> s = f.scratch();
  Record want = blank_ledger_entry();
  want.put_text(226, 8, "");
  want.put_double(0, 1);
  want.put_text(8, 7, "W031026");
  want.put_text(33, 1, "R");
  want.put_text(41, 4, "0012");
  want.put_double(89, 100);
  want.put_double(97, 0);  // applied in full to statement 12
  EXPECT_EQ(s[1], want);
  EXPECT_EQ(s[2].get_text(33, 2), "CE");
  EXPECT_EQ(s[2].get_text(8, 7), "W020126");
  EXPECT_EQ(s[3].get_text(33, 1), "F");
  EXPECT_EQ(s[3].data()[34], 0);
  EXPECT_EQ(s[3].get_text(41, 4), "    ");
  EXPECT_EQ(f.billing(0).fees_due, 5000 - 100 - 600);  // the credit finds no expenses
  EXPECT_EQ(f.payment(2).unapplied, 300);
  EXPECT_EQ(f.block.last_payment_date, "MMDDYY");

  f.block.use_pending_payments = "N";
  f.run();
  EXPECT_EQ(f.block.work_count, 1);
}

TEST(Calcar, ALongChainIsCopiedWhole) {
  AgingFixture f;
  const int n = 5000;
  for (int i = 1; i <= n; ++i) f.post(billing_entry("010126", i % 10000, {.fees = static_cast<double>(i)}));
  f.run();
  ASSERT_EQ(f.block.work_count, n);
  EXPECT_EQ(f.block.fees_due_total, n * (n + 1) / 2.0);
  std::vector<Record> s = f.scratch();
  for (int i = 1; i <= n; ++i) {
    ASSERT_EQ(s[i - 1].get_double(57), i);
    ASSERT_EQ(s[i - 1].get_double(210), i);
  }
  EXPECT_EQ(f.grid[4][1], n * (n + 1) / 2.0);
}

TEST(Calcar, DatesBeforeThePivotYearCountAsLatestDates) {
  AgingFixture f;
  f.post(billing_entry("061595", 1, {.fees = 100}));
  f.post(payment_entry("R", "070195", 40));
  f.run();
  EXPECT_EQ(f.block.last_billing_date, "061595");  // "MMDDYY" means none yet, earlier than any date
  EXPECT_EQ(f.block.last_payment_date, "070195");
  EXPECT_EQ(f.block.last_payment_amount, 40);
}
TEST(Calcar, AReferencedReceiptWithMoneyLeftIsTakenAgainAfterTheRestart) {
  AgingFixture f;  // method "1", fee tax 6 %
  f.post(billing_entry("030126", 1, {.fees = 1000, .fee_tax = 60}));  // 32 days old: bucket 2
  f.post(billing_entry("031026", 2, {.fees = -1000}));                 // a fee credit without tax
  f.post(payment_entry("R", "031526", 30, "0001"));
  f.run();
  // Netting leaves statement 1 with 60 tax and no fees. First application, on statement 1
  // by its reference and then in pass 1: 30 - floor(30 / 1.06 + 0.5) = 2 tax, then
  // 28 - floor(28 / 1.06 + 0.5) = 2 tax; 26 left. The restarted scan takes the receipt
  // again: 26 - floor(26 / 1.06 + 0.5) = 1 tax, then 25 - floor(25 / 1.06 + 0.5) = 1 tax.
  expect_charges(dues(f.billing(0)), {.fee_tax = 54}, "statement 1");
  EXPECT_EQ(f.billing(0).paid_date, "031526");
  EXPECT_EQ(f.billing(0).paid_amount, 6);
  EXPECT_EQ(f.payment(2).unapplied, 24);
  // The 24 left then takes the oldest fee cell first: 54 - 24 in bucket 2.
  AgingGrid want{};
  want[2][1] = 30;
  EXPECT_EQ(f.grid, want);
}


TEST(Calcar, AReferencedPaymentWithNothingUnappliedDoesNotHoldUpTheOthers) {
  AgingFixture f;
  f.post(billing_entry("010126", 1, {.fees = 1000}));
  Record odd = payment_entry("R", "020126", 500, "0001");
  put_due(odd, kUnapplied, 0);
  put_due(odd, kFeesDue, 7);  // copied, since not all its due amounts are 0
  f.post(odd);
  f.post(payment_entry("R", "030126", 300));
  f.run();
  EXPECT_EQ(f.billing(0).fees_due, 700);
  EXPECT_EQ(f.payment(2).unapplied, 0);
}

TEST(Calcar, ATaxCodeThatIsNoDigitIsNotTaxed) {
  AgingFixture f;
  f.client.opt_fee_tax = "N";
  f.post(billing_entry("030126", 1, {.fees = 1000, .fee_tax = 60}));
  f.post(payment_entry("R", "031526", 530));
  f.run();
  // At rate 0 the whole part payment goes to the fees.
  EXPECT_EQ(f.billing(0).fees_due, 470);
  EXPECT_EQ(f.billing(0).fee_tax_due, 60);
}

TEST(Calcar, ALoopInTheLedgerChainStopsWithAClearError) {
  AgingFixture f;
  f.post(billing_entry("010126", 1, {.fees = 100}));
  f.post(billing_entry("020126", 2, {.fees = 100}));
  Record second = f.ledger.read(3);
  second.put_double(210, 2);
  f.ledger.write(3, second);
  try {
    f.run();
    ADD_FAILURE() << "the loop was not noticed";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrBrokenChain);
    EXPECT_NE(std::string(e.what()).find("ledger chain"), std::string::npos) << e.what();
  }
  EXPECT_EQ(f.work.length(), 0);
}

}  // namespace
}  // namespace bw
