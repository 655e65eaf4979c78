// The rounding rule, exact tax arithmetic on decimal rates, and the part-payment split.
#include "data/money.h"

#include <algorithm>
#include <charconv>

namespace bw {

namespace {

using Wide = __int128;

// floor(numerator ÷ denominator) for a positive denominator.
Wide floor_divide(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

// floor(numerator ÷ denominator + 1/2), the rounding rule on an exact quotient.
long long rounded_quotient(Wide numerator, Wide denominator) {
  return static_cast<long long>(floor_divide(2 * numerator + denominator, 2 * denominator));
}

}  // namespace

TaxRate TaxRate::of(double rate) {
  TaxRate r;
  r.value_ = rate;
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, rate, std::chars_format::fixed);
  int decimals = -1;  // -1: no point met yet
  r.exact_ = error == std::errc{} && rate >= 0 && rate < 1e6;
  for (const char* c = text; r.exact_ && c != end; ++c) {
    if (*c == '.') {
      decimals = 0;
      continue;
    }
    r.digits_ = r.digits_ * 10 + static_cast<unsigned>(*c - '0');
    if (decimals >= 0) {
      r.exact_ = ++decimals <= 18;
      r.scale_ *= 10;
    }
  }
  return r;
}

Money TaxRate::tax_on(Money amount) const {
  if (!exact_) return Money::from_stored(amount.stored() * value_);
  return Money::of_cents(rounded_quotient(Wide{amount.cents()} * digits_, scale_));
}

Money TaxRate::untaxed_share(Money amount) const {
  if (!exact_) return Money::from_stored(amount.stored() / (1 + value_));
  return Money::of_cents(rounded_quotient(Wide{amount.cents()} * scale_, Wide{scale_} + digits_));
}

TaxSplit split_part_payment(Money amount, Money charge_due, Money tax_due, TaxRate rate) {
  const Money tax = std::min(amount - rate.untaxed_share(amount), tax_due);
  return {std::min(amount - tax, charge_due), tax};
}

}  // namespace bw
