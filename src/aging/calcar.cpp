// CALCAR: the copy of the ledger chain and the pending payments, then netting, application and aging.
#include "aging/calcar.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "aging/aging_dates.h"
#include "aging/aging_spread.h"
#include "aging/credit_netting.h"
#include "aging/payment_application.h"
#include "aging/work_entries.h"
#include "data/record.h"

namespace bw {

namespace {

namespace f = ledger_field;

struct Copied {
  ScratchCopy& scratch;
  bool credit_bearing = false;  // some entry copied has a negative due amount
};

constexpr const char* kNoDate = "MMDDYY";

void reset(AgingBlock& b, double& billed_wip, double& billed_wip_tax) {
  b.fees_due_total = b.expenses_due_total = b.advances_due_total = b.finance_due_total = 0;
  b.fee_tax_due_total = b.expense_tax_due_total = b.advance_tax_due_total = 0;
  b.unapplied_receipts = b.unapplied_fee_payments = b.unapplied_expense_credits = b.unapplied_advance_credits = 0;
  b.work_count = 0;
  b.last_billing_date = b.last_payment_date = kNoDate;
  b.last_payment_amount = 0;
  billed_wip = billed_wip_tax = 0;
}

double& unapplied_total(AgingBlock& b, const WorkEntry& payment) {
  switch (payment.entry_type) {
    case 'R': return b.unapplied_receipts;
    case 'F': return b.unapplied_fee_payments;
    default: return payment.credit_kind == 'E' ? b.unapplied_expense_credits : b.unapplied_advance_credits;
  }
}

void add_due_totals(AgingBlock& b, const WorkEntry& billing) {
  const auto& d = billing.due;
  b.fees_due_total += d[kFeesDue];
  b.fee_tax_due_total += d[kFeeTaxDue];
  b.expenses_due_total += d[kExpensesDue];
  b.expense_tax_due_total += d[kExpenseTaxDue];
  b.advances_due_total += d[kAdvancesDue];
  b.advance_tax_due_total += d[kAdvanceTaxDue];
  b.finance_due_total += d[kFinanceDue];
}

// The entries of the chain that are neither deleted, nor later than the cut-off,
// nor write-offs, and that still have an amount due; each keeps its chain position in
// `next_entry`.
void copy_ledger(const RecordFile& ledger, double first, AgingBlock& b, double& billed_wip, double& billed_wip_tax,
                 Copied& out) {
  const double cutoff = date_number_yymmdd(b.ledger_cutoff);
  double latest_billing = -1, latest_payment = -1;  // below every date: none yet
  DateText latest_billing_date, latest_payment_date;
  long long position = 0;
  WorkEntry w;
  // The entries are decoded where the ledger's block holds them.
  walk_ledger_in_place(ledger, first, [&](long long, const std::uint8_t* bytes) {
    ++position;
    if (bytes[f::entry_status] == 'D') return;
    read_work_entry(bytes, w);
    double when = date_number_mmddyy(w.entry_date.view());
    if (when > cutoff || (w.payment && w.entry_type == 'W')) return;

    if (bytes[f::progress_flag] == 'P') {
      billed_wip += decode_double_at(bytes + f::fees_billed);
      billed_wip_tax += decode_single_at(bytes + f::fee_tax_billed);
    }
    if (w.payment && when > latest_payment) {
      latest_payment = when;
      latest_payment_date = w.entry_date;
      b.last_payment_amount = decode_double_at(bytes + f::payment_amount);
    } else if (!w.payment && when > latest_billing) {
      latest_billing = when;
      latest_billing_date = w.entry_date;
    }

    if (std::all_of(w.due.begin(), w.due.end(), [](double d) { return d == 0; })) return;
    if (std::any_of(w.due.begin(), w.due.end(), [](double d) { return d < 0; })) out.credit_bearing = true;
    if (w.payment)
      unapplied_total(b, w) += w.due[kUnapplied];
    else
      add_due_totals(b, w);

    out.scratch.add(bytes, w, static_cast<double>(position));
  });
  if (latest_payment >= 0) b.last_payment_date.assign(latest_payment_date.view());
  if (latest_billing >= 0) b.last_billing_date.assign(latest_billing_date.view());
}

char payment_kind(char tr_type) {
  switch (tr_type) {
    case '1': return 'R';
    case '2': return 'F';
    case '3': return 'C';
    default: return 0;
  }
}

// Working entries for the payments not yet posted.
void add_pending_payments(const ExpFileChain& transactions, double first, const AgingBlock& b, Copied& out) {
  if (first == 0) return;  // no chain: most clients, asked for nothing
  const double cutoff = date_number_yymmdd(b.payment_cutoff);
  static const Record blank = [] {
    Record made = blank_ledger_entry();
    made.put_text(f::alloc_record, 8, "");  // a working entry has spaces there
    return made;
  }();
  // Each working entry is made in the same buffers, from the blank entry, kept from client
  // to client.
  thread_local Record w;
  w = blank;
  WorkEntry entry;
  transactions.walk(first, [&](const PaymentTransaction& t) {
    const char kind = payment_kind(t.tr_type());
    const char status = t.tr_status();
    if (kind == 0 || (status != 'P' && status != 'U')) return;  // the costs themselves: most records
    const double amount = t.amount();
    if (amount == 0 || date_number_mmddyy(t.tr_date()) > cutoff) return;
    // The text fields are the transaction's own, each as wide as the entry's.
    std::uint8_t* bytes = w.data();
    std::memcpy(bytes, blank.data(), static_cast<std::size_t>(blank.length()));
    w.put_double(f::client_no, t.client_no());
    bytes[f::entry_status] = 'W';
    std::memcpy(bytes + f::entry_date, t.tr_date().data(), 6);
    bytes[f::entry_type] = static_cast<std::uint8_t>(kind);
    if (kind == 'C') bytes[f::credit_kind] = static_cast<std::uint8_t>(t.credit_kind()[0]);
    w.put_double(f::payment_amount, amount);
    put_due(w, kUnapplied, amount);
    if (const std::string_view reference = t.alloc_ref(); parse_number(reference) > 0)
      std::memcpy(bytes + f::alloc_ref, reference.data(), 4);
    else
      std::memset(bytes + f::alloc_ref, ' ', 4);
    read_work_entry(w, entry);
    out.scratch.add(w, entry, 0);
  });
}

}  // namespace

void CALCAR(const AgingLimits& aging_limits, const TaxRates& tax_rates, const MonthStartDays& month_start_days,
            AgingGrid& aging_grid, double& billed_wip, double& billed_wip_tax, const double& first_ledger_entry,
            const std::string& alloc_method, const double& first_pending_payment, const std::string& fee_tax_code,
            const std::string& expense_tax_code, const std::string& advance_tax_code, AgingBlock& block) {
  bool pending = block.use_pending_payments != "N";
  if (!block.ledger_file || !(block.work_file || block.work_copy) || (pending && !block.transaction_file))
    throw std::invalid_argument("CALCAR needs the ledger, the scratch copy and the transaction file open");
  reset(block, billed_wip, billed_wip_tax);

  // A caller that only reads keeps its copy from client to client, and with it the room.
  ScratchCopy for_the_file;
  ScratchCopy& scratch = block.work_file ? for_the_file : *block.work_copy;
  scratch.clear();
  Copied copied{scratch};
  copy_ledger(*block.ledger_file, first_ledger_entry, block, billed_wip, billed_wip_tax, copied);
  if (pending) add_pending_payments(*block.transaction_file, first_pending_payment, block, copied);

  char method = effective_method(alloc_method.empty() ? ' ' : alloc_method[0]);
  if (block.net_and_age == "Y" && copied.credit_bearing) net_credits(scratch.entries);
  apply_payments(scratch.entries, method,
                 {tax_rate_of(tax_rates, fee_tax_code), tax_rate_of(tax_rates, expense_tax_code),
                  tax_rate_of(tax_rates, advance_tax_code)},
                 aging_rules());
  if (block.work_file) {
    scratch.store();
    scratch.write(*block.work_file);
  }
  block.work_count = static_cast<double>(scratch.size());

  if (block.net_and_age != "N") {
    AgingInputs in{aging_limits, month_start_days, aging_day_number_yymmdd(block.aging_date, month_start_days), method,
                   block.book_leftover_receipts != "N"};
    age_scratch(scratch, in, aging_grid);
  }
}

}  // namespace bw
