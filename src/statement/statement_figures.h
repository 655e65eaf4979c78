// The figures that close a statement: the previous balance, the current charges, the
// balance due, the finance charge, and the widths of the rules under totals.
#pragma once

#include <array>

#include "aging/calcar.h"
#include "data/money.h"
#include "data/record_file.h"
#include "statement/payments_section.h"

namespace bw {

// The results of the fee, expense or advance section that the closing uses.
struct SectionSums {
  Money total;    // charges
  Money credits;  // credits (of the fees: with the billed work in progress)
  Money tax;
};

struct StatementFigures {
  SectionSums fees, expenses, advances;
  Money other_credits;  // credits of finance-charge items
  PaymentTotals payments;
  Money previous_balance;
  bool invoice_style = false;    // `opt_invoice` "I"
  bool credits_counted = false;  // header switch 78 is "Y" or the client is not invoice-style

  // Fees, expenses and advances with their taxes, and their credits and the other credits
  // where the statement counts them.
  Money current_charges() const;
  // The current charges; for a client that is not invoice-style, plus the previous balance
  // and less the payments received (payments are positive amounts). The credits are in
  // the current charges already and are not counted again.
  Money balance_due() const;
  // A section's line of the summary statement: charges and tax, with the credits where
  // the statement counts them.
  Money summary_amount(const SectionSums& section) const;
};

// What the client owed before this statement: the seven outstanding totals of the aging
// calculation less its four unapplied-receipt totals.
Money previous_balance_of(const AgingBlock& block);

// The characters of a whole number of cents written with its sign position (a blank or
// "-" in front): 12345 gives 6.
int signed_width(Money amount);
// The "=" of the double rule under a total: 4 up to four characters, then one per
// character to six, one more from seven and two more from ten.
int double_rule_length(Money total);

struct FinanceTerms {
  bool charged = false;        // the client and the settings both charge finance charges
  double daily_rate = 0;       // the annual rate of the settings as a daily fraction
  int grace_days = 0;          // the client's days before a charge is due
  bool on_finance_charges = false;  // unpaid finance charges are charged on too
  long statement_day = 0, last_billing_day = 0;  // day numbers
  Money minimum;               // a smaller charge is raised to it, or dropped
  bool raise_to_minimum = false;
};

// The finance charge on what the client still owes past its grace days, from the billing
// entries of the ledger work copy (records 1 to `work_count`, as the aging calculation left
// them), walked from the last. `statement_credits` are this statement's net fees, expenses
// and advances and its other credits; a negative one reduces the amounts of its category
// as the walk meets them until it is used up. Each amount is charged for the days past the
// grace days, at most the days since the last billing; the sum is rounded to cents, then
// raised to the minimum or dropped, and a charge below a cent is none.
Money finance_charge(const RecordFile& work, long long work_count, const FinanceTerms& terms,
                     std::array<Money, 4> statement_credits, Money previous_balance);
// The same from the work copy's records as stored, one after the other in `entries`.
Money finance_charge(const Record& entries, const FinanceTerms& terms, std::array<Money, 4> statement_credits,
                     Money previous_balance);

}  // namespace bw
