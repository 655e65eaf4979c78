// Money in whole cents, the one rounding rule, sales-tax rates kept as written, and the tax
// split of a part payment.
#pragma once

#include <compare>
#include <cstdint>

namespace bw {

// The rounding rule of every amount and quantity (cents, hundredths of an hour, a count
// read from text): add 0.5 and round down, so halves go up and a negative half goes
// toward zero (2.5 gives 3, -2.5 gives -2). Inline and without the library's floor: a
// posting run rounds every figure it adds up, a few million times.
inline double round_half_up(double value) {
  const double shifted = value + 0.5;
  // From 2^52 on every double is whole; NaN and the infinities stay as they are.
  if (!(shifted < 0x1p52 && shifted > -0x1p52)) return shifted;
  const double truncated = static_cast<double>(static_cast<long long>(shifted));  // toward zero
  return truncated > shifted ? truncated - 1 : truncated;
}

// An amount of money in whole cents. The files hold amounts as binary floating values of
// whole cents; from_stored takes such a value (rounding one that is not whole), and
// stored() gives it back for the file. Sums and differences are exact.
class Money {
 public:
  constexpr Money() = default;
  static constexpr Money of_cents(long long cents) { return Money(cents); }
  // A value of whole cents as a file or a calculation holds it, rounded by the rule. A
  // value beyond ±2^62 cents (far past any field) is held at that limit.
  static Money from_stored(double stored) {
    constexpr double kLimit = 0x1p62;
    const double rounded = round_half_up(stored);
    if (!(rounded > -kLimit)) return of_cents(static_cast<long long>(-kLimit));  // NaN too
    if (rounded > kLimit) return of_cents(static_cast<long long>(kLimit));
    return of_cents(static_cast<long long>(rounded));
  }

  constexpr long long cents() const { return cents_; }
  double stored() const { return static_cast<double>(cents_); }

  constexpr Money operator-() const { return Money(-cents_); }
  constexpr Money operator+(Money other) const { return Money(cents_ + other.cents_); }
  constexpr Money operator-(Money other) const { return Money(cents_ - other.cents_); }
  constexpr Money& operator+=(Money other) { cents_ += other.cents_; return *this; }
  constexpr Money& operator-=(Money other) { cents_ -= other.cents_; return *this; }
  constexpr auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(long long cents) : cents_(cents) {}
  long long cents_ = 0;
};

// A sales-tax rate as a fraction (0.06 for 6 %), kept as the decimal it was written as:
// the settings give 0.06, which as a binary fraction is 0.0599999..., so that an amount
// whose tax is exactly half a cent rounds up as it does on paper. A rate of more than 18
// decimals (none that a person writes) is used as the binary fraction.
class TaxRate {
 public:
  constexpr TaxRate() = default;
  // The shortest decimal that reads back as `rate`.
  static TaxRate of(double rate);

  double value() const { return value_; }
  // The tax on `amount`: amount × rate, rounded by the rule.
  Money tax_on(Money amount) const;
  // The part of an amount that includes its tax which is not tax: amount ÷ (1 + rate),
  // rounded by the rule (14 cents at 12 % give 12.5, so 13).
  Money untaxed_share(Money amount) const;

 private:
  double value_ = 0;
  bool exact_ = true;         // value_ = digits_ / 10^decimals_ exactly
  std::uint64_t digits_ = 0;  // the rate's decimal digits, point left out
  std::uint64_t scale_ = 1;   // 10^decimals
};

// What a part payment of `amount` pays of a charge and the tax on it: the tax its share of
// the amount (the amount less its untaxed share), at most the tax due; the charge the
// rest, at most the charge due. Whatever neither takes stays with the payment.
struct TaxSplit {
  Money charge;
  Money tax;
};
TaxSplit split_part_payment(Money amount, Money charge_due, Money tax_due, TaxRate rate);

}  // namespace bw
