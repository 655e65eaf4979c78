// Whole cents, the rounding rule, decimal tax rates and the part-payment tax split.
#include "data/money.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

Money cents(long long c) { return Money::of_cents(c); }

TEST(Money, OneRoundingRuleHalvesGoUp) {
  const std::pair<double, double> cases[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-2.5001, -3}, {7, 7}, {-0.5, 0}};
  for (auto [value, rounded] : cases) EXPECT_EQ(round_half_up(value), rounded) << value;
  EXPECT_EQ(Money::from_stored(1234.5).cents(), 1235);
  EXPECT_EQ(Money::from_stored(-1234.5).cents(), -1234);
  EXPECT_EQ((cents(1999) + cents(1) - cents(500)).stored(), 1500);
}

TEST(TaxRate, KeepsTheDecimalItWasWrittenAs) {
  // 0.06 and 1.12 are not binary fractions: tax or shares of exactly half a cent round up.
  EXPECT_EQ(TaxRate::of(0.06).tax_on(cents(25)).cents(), 2);        // 1.5
  EXPECT_EQ(TaxRate::of(0.06).tax_on(cents(125)).cents(), 8);       // 7.5
  EXPECT_EQ(TaxRate::of(0.06).tax_on(cents(10000)).cents(), 600);
  EXPECT_EQ(TaxRate::of(0.12).untaxed_share(cents(14)).cents(), 13);  // 12.5
  EXPECT_EQ(TaxRate::of(0.06).untaxed_share(cents(30)).cents(), 28);  // 28.30
  EXPECT_EQ(TaxRate::of(0.0725).tax_on(cents(200)).cents(), 15);     // 14.5
  EXPECT_EQ(TaxRate{}.tax_on(cents(999)).cents(), 0);
  EXPECT_DOUBLE_EQ(TaxRate::of(0.07).value(), 0.07);
}

TEST(TaxRate, SplitsAPartPaymentIntoTaxShareAndCharge) {
  struct Case {
    long long amount, charge_due, tax_due;
    double rate;
    long long charge, tax;
  } cases[] = {
      {30, 100, 6, 0.06, 28, 2},   // 30 - round(30 / 1.06) = 2 of tax
      {14, 100, 12, 0.12, 13, 1},  // the untaxed share 12.5 rounds up
      {50, 100, 1, 0.06, 49, 1},   // the tax share is capped at the tax due
      {50, 20, 6, 0.06, 20, 3},    // the charge at the charge due; 27 stay with the payment
      {50, 100, 0, 0.06, 50, 0},
  };
  for (const Case& c : cases) {
    const TaxSplit split = split_part_payment(cents(c.amount), cents(c.charge_due), cents(c.tax_due), TaxRate::of(c.rate));
    EXPECT_EQ(split.charge.cents(), c.charge) << c.amount << " at " << c.rate;
    EXPECT_EQ(split.tax.cents(), c.tax) << c.amount << " at " << c.rate;
  }
}

}  // namespace
}  // namespace bw
