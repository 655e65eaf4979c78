// Ledger entry layouts, the kind test, the chain walk and appending an entry.
#include "data/ledger_file.h"

#include "data/header_append.h"
#include "data/read_ahead.h"

namespace bw {

#define T(R, m, off, w) BW_TEXT(R, m, off, w, Enc::T)
#define D(R, m, off) BW_NUMBER(R, m, off, 8, Enc::D)
#define S(R, m, off) BW_NUMBER(R, m, off, 4, Enc::S)

namespace f = ledger_field;

bool is_payment_entry(const Record& entry) {
  switch (entry.data()[ledger_field::entry_type]) {
    case 'R': case 'F': case 'C': case 'W': return true;
    default: return false;
  }
}

double get_due(const Record& entry, int due) {
  return kDueIsSingle[due] ? entry.get_single(kDueOffsets[due]) : entry.get_double(kDueOffsets[due]);
}

void put_due(Record& entry, int due, double value) {
  if (kDueIsSingle[due])
    entry.put_single(kDueOffsets[due], value);
  else
    entry.put_double(kDueOffsets[due], value);
}

const Layout<LedgerEntryCommon>& LedgerEntryCommon::layout() {
  using R = LedgerEntryCommon;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, 0), T(R, entry_status, f::entry_status, 1), BW_TEXT(R, entry_date, f::entry_date, 6, Enc::Y),
          BW_TEXT(R, stmt_no, f::stmt_no, 4, Enc::N), D(R, fees_billed, f::fees_billed),
          D(R, next_entry, f::next_entry), D(R, prev_entry, 218),
      }};
  return layout;
}

const Layout<BillingEntry>& BillingEntry::layout() {
  using R = BillingEntry;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, 0), T(R, entry_status, f::entry_status, 1), BW_TEXT(R, entry_date, f::entry_date, 6, Enc::Y),
          BW_TEXT(R, stmt_no, f::stmt_no, 4, Enc::N), BW_TEXT(R, paid_date, f::paid_date, 6, Enc::Y), D(R, paid_amount, f::paid_amount),
          D(R, fee_units, f::entry_type), D(R, nocharge_units, 41),
          D(R, fees_billed, f::fees_billed), D(R, fees_due, kDueOffsets[kFeesDue]), D(R, nocharge_fees, 65), D(R, fee_writeup, 73),
          D(R, fee_writedown, 81),
          D(R, expenses_billed, 89), D(R, expenses_due, kDueOffsets[kExpensesDue]), D(R, nocharge_expenses, 105),
          D(R, expense_writeup, 113), D(R, expense_writedown, 121),
          D(R, advances_billed, 129), D(R, advances_due, kDueOffsets[kAdvancesDue]), D(R, nocharge_advances, 145),
          D(R, advance_writeup, 153), D(R, advance_writedown, 161),
          S(R, fee_tax_billed, f::fee_tax_billed), S(R, fee_tax_due, kDueOffsets[kFeeTaxDue]), S(R, expense_tax_billed, 177),
          S(R, expense_tax_due, kDueOffsets[kExpenseTaxDue]), S(R, advance_tax_billed, 185), S(R, advance_tax_due, kDueOffsets[kAdvanceTaxDue]),
          D(R, finance_billed, 193), D(R, finance_due, kDueOffsets[kFinanceDue]), T(R, progress_flag, f::progress_flag, 1),
          D(R, next_entry, f::next_entry), D(R, prev_entry, 218),
      }};
  return layout;
}

const Layout<PaymentEntry>& PaymentEntry::layout() {
  using R = PaymentEntry;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, 0), T(R, entry_status, f::entry_status, 1), BW_TEXT(R, entry_date, f::entry_date, 6, Enc::Y),
          BW_TEXT(R, stmt_no, f::stmt_no, 4, Enc::N), T(R, entry_type, f::entry_type, 1), T(R, credit_kind, f::credit_kind, 1),
          BW_TEXT(R, alloc_ref, f::alloc_ref, 4, Enc::N), D(R, fees_billed, f::fees_billed), D(R, payment_amount, f::payment_amount),
          D(R, unapplied, kDueOffsets[kUnapplied]), D(R, next_entry, f::next_entry), D(R, prev_entry, 218),
          D(R, alloc_record, 226),
      }};
  return layout;
}

#undef T
#undef D
#undef S

Record blank_ledger_entry() {
  Record r(kLedgerEntryLength, 0);
  r.put_text(f::entry_status, 1, "P");
  r.put_text(f::entry_date, 6, "MMDDYY");
  r.put_text(f::stmt_no, 4, "0000");
  r.put_text(f::paid_date, 6, "MMDDYY");
  r.put_text(f::progress_flag, 1, " ");
  return r;
}

void walk_ledger(const RecordFile& ledger, double first, const std::function<void(long long, const Record&)>& visit) {
  walk_chain(ledger, first, 0, true, "ledger chain of " + ledger.path(),
             [](const Record& r) { return r.get_double(ledger_field::next_entry); }, visit);
}

long long append_ledger_entry(RecordFile& ledger, Client& client, const Record& entry) {
  long long n = append_position(ledger);
  auto added = decode<LedgerEntryCommon>(entry);
  added.prev_entry = client.ledger_last;
  added.next_entry = 0;
  ledger.write(n, encode(added));
  if (client.ledger_last != 0) {
    auto last = decode<LedgerEntryCommon>(ledger.read(static_cast<long long>(client.ledger_last)));
    last.next_entry = static_cast<double>(n);
    ledger.write(static_cast<long long>(client.ledger_last), encode(last));
  } else {
    client.ledger_first = static_cast<double>(n);
  }
  client.ledger_last = static_cast<double>(n);
  finish_append(ledger, n);
  return n;
}

std::vector<Record> read_scratch_copy(const RecordFile& work, long long work_count) {
  std::vector<Record> entries;
  entries.reserve(static_cast<std::size_t>(work_count));
  for (long long n = 1; n <= work_count; ++n) entries.push_back(work.read(n));
  return entries;
}

}  // namespace bw
