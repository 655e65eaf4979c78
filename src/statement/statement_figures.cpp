// Previous balance, current charges, balance due, the finance charge and the rule widths.
#include "statement/statement_figures.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/ledger_file.h"
#include "data/text.h"
#include "shared/dates.h"

namespace bw {

// Turns section sums, payments and aging totals into the closing amounts of a statement, and sizes
// the rules printed under them. The balance due builds on the current charges, and both these and
// the summary amounts depend on the same credits switch. The finance charge goes ahead only on a
// previous balance of at least a cent; it then walks the ledger work entries from last to first,
// using up the statement's credits on the way. No state is kept between calls.
Money StatementFigures::current_charges() const {
  Money charges = fees.total + expenses.total + advances.total + fees.tax + expenses.tax + advances.tax;
  if (credits_counted) charges += fees.credits + expenses.credits + advances.credits + other_credits;
  return charges;
}

Money StatementFigures::balance_due() const {
  Money balance = current_charges();
  if (!invoice_style) balance += previous_balance - payments.sum();
  return balance;
}

// The three sections' amounts, plus other_credits where credits count, add up to
// current_charges(), so both must test the same switch.
Money StatementFigures::summary_amount(const SectionSums& section) const {
  return section.total + section.tax + (credits_counted ? section.credits : Money());
}

Money previous_balance_of(const AgingBlock& b) {
  const double owed = b.fees_due_total + b.fee_tax_due_total + b.expenses_due_total + b.expense_tax_due_total +
                      b.advances_due_total + b.advance_tax_due_total + b.finance_due_total;
  const double unapplied =
      b.unapplied_receipts + b.unapplied_fee_payments + b.unapplied_expense_credits + b.unapplied_advance_credits;
  return Money::from_stored(owed - unapplied);
}

int signed_width(Money amount) { return static_cast<int>(std::to_string(std::llabs(amount.cents())).size()) + 1; }

int double_rule_length(Money total) {
  const int width = signed_width(total);
  if (width <= 4) return 4;
  if (width <= 6) return width;
  // 123456 cents has width 7 and gets 8 characters; 123456789 has width 10 and gets 12.
  return width <= 9 ? width + 1 : width + 2;
}

namespace {
// The open amounts of a billing entry: fees, expenses and advances with their taxes, and
// the finance charges.
std::array<double, 4> open_amounts(const Record& entries, int base) {
  // The order must match statement_credits, because finance_charge pairs the two arrays by index.
  return {get_due(entries, kFeesDue, base) + get_due(entries, kFeeTaxDue, base),
          get_due(entries, kExpensesDue, base) + get_due(entries, kExpenseTaxDue, base),
          get_due(entries, kAdvancesDue, base) + get_due(entries, kAdvanceTaxDue, base),
          get_due(entries, kFinanceDue, base)};
}
}  // namespace

Money finance_charge(const RecordFile& work, long long work_count, const FinanceTerms& terms,
                     std::array<Money, 4> statement_credits, Money previous_balance) {
  return finance_charge(work_count > 0 ? work.read_run(1, work_count) : Record(), terms, statement_credits,
                        previous_balance);
}

Money finance_charge(const Record& entries, const FinanceTerms& terms, std::array<Money, 4> statement_credits,
                     Money previous_balance) {
  const long since_billing = terms.statement_day - terms.last_billing_day;
  // Past this test since_billing is at least 1, so no entry is charged for zero or negative days.
  if (!terms.charged || terms.last_billing_day <= 0 || since_billing <= 0 || previous_balance < Money::of_cents(1))
    return Money();
  std::array<double, 4> credits{};
  for (std::size_t k = 0; k < credits.size(); ++k) credits[k] = static_cast<double>(statement_credits[k].cents());

  const int length = kLedgerEntryLength;
  double charge = 0;
  for (long long n = entries.length() / length; n >= 1; --n) {
    const int base = static_cast<int>((n - 1) * length);
    const char status = static_cast<char>(entries.data()[base + 8]);
    const char kind = static_cast<char>(entries.data()[base + 33]);
    if (status == 'D' || kind == 'R' || kind == 'F' || kind == 'C') continue;
    const long age = terms.statement_day - day_number(entries.get_text(base + 9, 6));
    if (age <= terms.grace_days) continue;
    std::array<double, 4> amounts = open_amounts(entries, base);
    for (std::size_t k = 0; k < amounts.size(); ++k) {
      // Only a negative credit reduces anything. An amount of 100 against -30 leaves 70 in both
      // places, and the positive 70 ends the reductions for that category.
      if (credits[k] >= 0) continue;
      // A credit larger than the amount goes on to the next entry with what is left.
      amounts[k] += credits[k];
      credits[k] = amounts[k];
    }
    // With 30 grace days and 31 days since billing, an age of 45 is charged for 15 days and an age
    // of 90 for 31, not 60.
    const long days = std::min(age - terms.grace_days, since_billing);
    double charged = amounts[0] + amounts[1] + amounts[2];
    if (terms.on_finance_charges) charged += amounts[3];
    if (charged > 0) charge += charged * terms.daily_rate * static_cast<double>(days);
  }
  // Rounding the sum once, not each entry, keeps fractions of a cent from adding up to a
  // difference.
  Money result = Money::of_cents(static_cast<long long>(round_half_up(charge)));
  // With a minimum of 500 cents, a charge of 120 becomes 500 or nothing; a zero charge is never
  // raised.
  if (result > Money() && result < terms.minimum) result = terms.raise_to_minimum ? terms.minimum : Money();
  return result < Money::of_cents(1) ? Money() : result;
}

}  // namespace bw
