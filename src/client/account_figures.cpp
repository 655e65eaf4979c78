// The unbilled sums of a client's transaction chains, and the figures of its account.
#include "client/account_figures.h"

#include <cmath>

#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "shared/dates.h"

namespace bw {

namespace {

// Works out what a client owes and what has happened since its last statement. One pass over the
// cost chain and one over the fee chain add up the unbilled amounts, and the aging calculation
// supplies the billed side. Both results are merged into one set of figures, held as doubles in
// cents, from which the previous balance and the screen texts are derived on demand.
bool billed_elsewhere(const std::string& bill_flag) { return bill_flag == "1" || bill_flag == "2"; }

bool is_payment_type(const std::string& tr_type) { return tr_type == "1" || tr_type == "2" || tr_type == "3"; }

// Keeps the later of `latest` (empty: none yet) and `date`, compared with their century digits.
void keep_latest(std::string& latest, const std::string& date) {
  // As plain text 123123 would beat 010224 although it is a day earlier in the calendar than the
  // new year, hence the comparison form. An equal date changes nothing.
  if (latest.empty() || comparison_form(date) > comparison_form(latest)) latest = date;
}

std::string units_text(double cents) { return std::to_string(std::llround(cents)); }

}  // namespace

UnbilledActivity unbilled_activity(const RecordFile& fee, const RecordFile& exp, const Client& client) {
  UnbilledActivity out;
  for (const auto& [rec, t] : walk_tr_chain(exp, client)) {
    // This comes before the skip below, so a deleted or flagged record with status "U" still sets
    // the marker; the fee loop keeps the same order.
    if (t.tr_status == "U") out.pending = true;
    if (t.tr_status == "D" || billed_elsewhere(t.bill_flag)) continue;
    if (is_payment_type(t.tr_type)) {
      out.payments += t.amount;
      keep_latest(out.last_payment_date, t.tr_date);
    } else {
      out.costs += t.amount;
      keep_latest(out.last_activity_date, t.tr_date);
    }
  }
  for (const auto& [rec, f] : walk_fee_chain(fee, client)) {
    if (f.fee_status == "U") out.pending = true;
    if (f.fee_status == "D" || f.entry_kind == "6" || billed_elsewhere(f.bill_flag)) continue;
    out.fees += f.amount;
    // The date is shared with the cost loop, so it ends as the latest over both chains.
    keep_latest(out.last_activity_date, f.tr_date);
  }
  return out;
}

double AccountFigures::previous_balance() const {
  // The billed work in progress figures are left out. Fees of 10000, fee tax of 800 and an excess
  // of 3000 give 7800; a large excess makes the result negative.
  return fees_due + expenses_due + advances_due + finance_due + fee_tax_due + expense_tax_due + advance_tax_due -
         excess_payments;
}

std::array<std::string, kBalanceFields> AccountFigures::slots() const {
  // The order is the contract: element 0 is field 13 and element 12 is field 25, so a figure moved
  // here shows up in the wrong field.
  return {units_text(fees_due),       units_text(expenses_due),    units_text(advances_due),
          units_text(finance_due),    units_text(fee_tax_due),     units_text(expense_tax_due),
          units_text(advance_tax_due), units_text(billed_wip),     units_text(billed_wip_tax),
          last_statement_date,        units_text(excess_payments), last_payment_date,
          units_text(last_payment_amount)};
}

AccountFigures account_figures(const ClientAging& aging, const UnbilledActivity& unbilled) {
  const AgingBlock& b = aging.block;
  AccountFigures f;
  f.fees_due = b.fees_due_total - b.unapplied_fee_payments;
  f.expenses_due = b.expenses_due_total - b.unapplied_expense_credits;
  f.advances_due = b.advances_due_total - b.unapplied_advance_credits;
  f.finance_due = b.finance_due_total;
  f.fee_tax_due = b.fee_tax_due_total;
  f.expense_tax_due = b.expense_tax_due_total;
  f.advance_tax_due = b.advance_tax_due_total;
  f.billed_wip = aging.billed_wip;
  f.billed_wip_tax = aging.billed_wip_tax;
  // This replaces the MMDDYY default, and show_activity prints "(NO STMT)" only when the text is
  // exactly that.
  f.last_statement_date = b.last_billing_date;
  f.excess_payments = b.unapplied_receipts;
  f.last_payment_date = b.last_payment_date;
  f.last_payment_amount = b.last_payment_amount;
  f.aging_grid = aging.aging_grid;
  f.unbilled = unbilled;
  return f;
}

AccountFigures fetch_account_figures(const Client& client, const MenuCommon& settings, const FileNames& names,
                                     const RecordFile& ledger) {
  const RecordFile fee(names.fee, FeeTransaction::kLength);
  const RecordFile exp(names.exp, ExpenseTransaction::kLength);
  ScratchCopy work;  // the display only reads: its scratch copy stays in memory
  const AgingSettings aging{settings.aging_limits, settings.tax_rates};
  return account_figures(age_client(client, aging, settings.today, ledger, work, exp),
                         unbilled_activity(fee, exp, client));
}

}  // namespace bw
