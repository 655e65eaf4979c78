// Ledger entry layouts, the kind test, the chain walk and appending an entry.
#include "data/ledger_file.h"

#include "data/header_append.h"
#include "data/read_ahead.h"

namespace bw {

#define T(R, m, off, w) BW_TEXT(R, m, off, w, Enc::T)
#define D(R, m, off) BW_NUMBER(R, m, off, 8, Enc::D)
#define S(R, m, off) BW_NUMBER(R, m, off, 4, Enc::S)

bool is_payment_entry(const Record& entry) {
  switch (entry.data()[kEntryKindOffset]) {
    case 'R': case 'F': case 'C': case 'W': return true;
    default: return false;
  }
}

const Layout<LedgerEntryCommon>& LedgerEntryCommon::layout() {
  using R = LedgerEntryCommon;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, 0), T(R, entry_status, 8, 1), BW_TEXT(R, entry_date, 9, 6, Enc::Y),
          BW_TEXT(R, stmt_no, 15, 4, Enc::N), D(R, fees_billed, 49),
          D(R, next_entry, kNextEntryOffset), D(R, prev_entry, 218),
      }};
  return layout;
}

const Layout<BillingEntry>& BillingEntry::layout() {
  using R = BillingEntry;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, 0), T(R, entry_status, 8, 1), BW_TEXT(R, entry_date, 9, 6, Enc::Y),
          BW_TEXT(R, stmt_no, 15, 4, Enc::N), BW_TEXT(R, paid_date, 19, 6, Enc::Y), D(R, paid_amount, 25),
          D(R, fee_units, kEntryKindOffset), D(R, nocharge_units, 41),
          D(R, fees_billed, 49), D(R, fees_due, 57), D(R, nocharge_fees, 65), D(R, fee_writeup, 73),
          D(R, fee_writedown, 81),
          D(R, expenses_billed, 89), D(R, expenses_due, 97), D(R, nocharge_expenses, 105),
          D(R, expense_writeup, 113), D(R, expense_writedown, 121),
          D(R, advances_billed, 129), D(R, advances_due, 137), D(R, nocharge_advances, 145),
          D(R, advance_writeup, 153), D(R, advance_writedown, 161),
          S(R, fee_tax_billed, 169), S(R, fee_tax_due, 173), S(R, expense_tax_billed, 177),
          S(R, expense_tax_due, 181), S(R, advance_tax_billed, 185), S(R, advance_tax_due, 189),
          D(R, finance_billed, 193), D(R, finance_due, 201), T(R, progress_flag, 209, 1),
          D(R, next_entry, kNextEntryOffset), D(R, prev_entry, 218),
      }};
  return layout;
}

const Layout<PaymentEntry>& PaymentEntry::layout() {
  using R = PaymentEntry;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, 0), T(R, entry_status, 8, 1), BW_TEXT(R, entry_date, 9, 6, Enc::Y),
          BW_TEXT(R, stmt_no, 15, 4, Enc::N), T(R, entry_type, kEntryKindOffset, 1), T(R, credit_kind, 34, 1),
          BW_TEXT(R, alloc_ref, 41, 4, Enc::N), D(R, fees_billed, 49), D(R, payment_amount, 89),
          D(R, unapplied, 97), D(R, next_entry, kNextEntryOffset), D(R, prev_entry, 218),
          D(R, alloc_record, 226),
      }};
  return layout;
}

#undef T
#undef D
#undef S

Record blank_ledger_entry() {
  Record r(kLedgerEntryLength, 0);
  r.put_text(8, 1, "P");
  r.put_text(9, 6, "MMDDYY");
  r.put_text(15, 4, "0000");
  r.put_text(19, 6, "MMDDYY");
  r.put_text(209, 1, " ");
  return r;
}

void walk_ledger(const RecordFile& ledger, double first, const std::function<void(long long, const Record&)>& visit) {
  walk_chain(ledger, first, 0, true, "ledger chain of " + ledger.path(),
             [](const Record& r) { return r.get_double(kNextEntryOffset); }, visit);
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
