// The closing figures of a statement: the balance due, the double rule, the finance charge.
#include <gtest/gtest.h>

#include "data/ledger_file.h"
#include "shared/dates.h"
#include "statement/statement_figures.h"
#include "support/temp_dir.h"

namespace bw {
namespace {

Money cents(long long value) { return Money::of_cents(value); }

TEST(StatementFigures, CreditsCountOnceAndPaymentsAreTakenOff) {
  StatementFigures f;
  f.fees = {cents(20000), cents(-5000), cents(1200)};
  f.expenses = {cents(3000), cents(-1000), {}};
  f.other_credits = cents(-500);
  f.payments.paid_type1 = cents(10000);
  f.payments.paid_type3_exp = cents(2000);
  f.previous_balance = cents(40000);
  f.credits_counted = true;
  // 200.00 + 30.00 + 12.00 tax, less 50.00, 10.00 and 5.00 of credits.
  EXPECT_EQ(f.current_charges(), cents(17700));
  // The previous balance and the current charges, less the payments of 120.00.
  EXPECT_EQ(f.balance_due(), cents(45700));
  // An invoice-style statement owes its current charges only; without header switch 78
  // its credits are not counted.
  f.invoice_style = true;
  f.credits_counted = false;
  EXPECT_EQ(f.balance_due(), cents(24200));
}

TEST(StatementFigures, DoubleRuleLengths) {
  // The total's characters with its sign position give the "=" under it: 1-4 give 4,
  // 5 5, 6 6, 7 8, 8 9, 9 10, 10 12, 11 13, 12 14.
  const std::pair<long long, int> table[] = {{0, 4},          {99, 4},          {999, 4},          {9999, 5},
                                             {99999, 6},      {999999, 8},      {9999999, 9},      {99999999, 10},
                                             {999999999, 12}, {9999999999, 13}, {99999999999, 14}, {-99999, 6}};
  for (const auto& [total, rule] : table) EXPECT_EQ(double_rule_length(cents(total)), rule) << total;
}

// A ledger work copy of billing entries: date MMDDYY and fees due.
RecordFile work_copy(const test::TempDir& dir, std::initializer_list<std::pair<const char*, double>> entries) {
  RecordFile work(dir.file("k7ledg00.dta"), kLedgerEntryLength);
  long long n = 0;
  for (const auto& [date, fees_due] : entries) {
    Record entry = blank_ledger_entry();
    entry.put_text(ledger_field::entry_date, 6, date);
    put_due(entry, kFeesDue, fees_due);
    work.write(++n, entry);
  }
  return work;
}

FinanceTerms terms_at(long statement_day) {
  FinanceTerms t;
  t.charged = true;
  t.daily_rate = 0.001;  // a tenth of a percent a day
  t.grace_days = 30;
  t.statement_day = statement_day;
  t.last_billing_day = day_number("010126");
  return t;
}

TEST(FinanceCharge, ChargesTheDaysPastGraceUpToTheLastBilling) {
  test::TempDir dir;
  const RecordFile work = work_copy(dir, {{"120125", 10000}, {"010126", 20000}});
  // 03/15/26: the 12/01/25 entry is 104 days old (74 past grace, at most the 73 days since
  // 01/01/26); the 01/01/26 entry is 73 days old, 43 past grace.
  const long day = day_number("031526");
  EXPECT_EQ(finance_charge(work, 2, terms_at(day), {}, cents(30000)), cents(730 + 860));
  // A credit of this statement goes against the newest entry first, the rest against the
  // next: 250.00 of fee credits leave 50.00 of the oldest owing.
  EXPECT_EQ(finance_charge(work, 2, terms_at(day), {cents(-25000)}, cents(30000)), cents(365));
  // Not when the previous balance is below a cent, nor when the client is not charged.
  EXPECT_EQ(finance_charge(work, 2, terms_at(day), {}, {}), Money());
  FinanceTerms off = terms_at(day);
  off.charged = false;
  EXPECT_EQ(finance_charge(work, 2, off, {}, cents(30000)), Money());
}

TEST(FinanceCharge, TheMinimumRaisesOrDropsASmallCharge) {
  test::TempDir dir;
  const RecordFile work = work_copy(dir, {{"010126", 279}});  // 0.279 × 43 = 12 cents
  FinanceTerms t = terms_at(day_number("031526"));
  EXPECT_EQ(finance_charge(work, 1, t, {}, cents(279)), cents(12));
  t.minimum = cents(500);
  EXPECT_EQ(finance_charge(work, 1, t, {}, cents(279)), Money());
  t.raise_to_minimum = true;
  EXPECT_EQ(finance_charge(work, 1, t, {}, cents(279)), cents(500));
}

}  // namespace
}  // namespace bw
