// Aging one client from its master record, as the data tool and the account displays want it.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "aging/calcar.h"
#include "data/client_file.h"

namespace bw {

struct ClientAging {
  // Buckets 1-6 by fees, expenses, advances, finance charges.
  std::array<std::array<double, 4>, 6> aging_grid{};
  double billed_wip = 0, billed_wip_tax = 0;
  AgingBlock block;  // the totals, counts and dates it returned
};

// What the calculation takes from a client record: its chain heads, its allocation method
// and its tax codes.
struct AgingAccount {
  double ledger_first = 0, exp_first = 0;
  std::string alloc, fee_tax, exp_tax, adv_tax;
  static AgingAccount of(const Client& client);
  static AgingAccount of(const ClientView& client);
};

// The aging date YYMMDD of a date typed MMDDYY; std::invalid_argument when it is not six digits.
std::string aging_date_of(const std::string& mmddyy);

// Runs CALCAR for `client` with the client's own allocation method, tax codes and chain
// heads, aged as of `aging_date` (MMDDYY), the ledger cut-off "691231", pending payments up
// to `payment_cutoff` (YYMMDD) and every switch "Y".
ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, RecordFile& work, const RecordFile& exp,
                       const std::string& payment_cutoff = "691231");
// The same for a caller that only reads: the scratch copy is left in `work`.
ClientAging age_client(const Client& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, ScratchCopy& work, const RecordFile& exp,
                       const std::string& payment_cutoff = "691231");
ClientAging age_client(const AgingAccount& client, const AgingSettings& settings, const std::string& aging_date,
                       const RecordFile& ledger, ScratchCopy& work, const RecordFile& exp,
                       const std::string& payment_cutoff = "691231");

// Every output under its own name, in a fixed order; the grid is not among them.
// `visit(name, value)` is called with a double or a std::string for each.
template <class Visit>
void visit_outputs(const ClientAging& a, Visit visit) {
  const AgingBlock& b = a.block;
  visit("billed_wip", a.billed_wip);
  visit("billed_wip_tax", a.billed_wip_tax);
  visit("fees_due_total", b.fees_due_total);
  visit("expenses_due_total", b.expenses_due_total);
  visit("advances_due_total", b.advances_due_total);
  visit("finance_due_total", b.finance_due_total);
  visit("fee_tax_due_total", b.fee_tax_due_total);
  visit("expense_tax_due_total", b.expense_tax_due_total);
  visit("advance_tax_due_total", b.advance_tax_due_total);
  visit("unapplied_receipts", b.unapplied_receipts);
  visit("unapplied_fee_payments", b.unapplied_fee_payments);
  visit("unapplied_expense_credits", b.unapplied_expense_credits);
  visit("unapplied_advance_credits", b.unapplied_advance_credits);
  visit("work_count", b.work_count);
  visit("last_billing_date", b.last_billing_date);
  visit("last_payment_date", b.last_payment_date);
  visit("last_payment_amount", b.last_payment_amount);
}

// The same as a list.
using AgingValue = std::variant<double, std::string>;
std::vector<std::pair<std::string, AgingValue>> named_outputs(const ClientAging& aging);

}  // namespace bw
