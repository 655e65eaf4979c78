// Ledger entry layouts, the kind test, the chain walk and appending an entry.
#include "data/ledger_file.h"

#include "data/chain.h"

namespace bw {

// Maps ledger entries to fields and adds new entries to a client's chain. Three tables describe
// records of one length: a common view, billing entries and payment entries, which read some of
// the same bytes differently. Appending stores the entry through HeaderAppender first and then
// links it to the client's earlier entries. The short macros fix each kind's width and are
// undefined after the tables.
#define T(R, m, off, w) BW_TEXT(R, m, off, w, Enc::T)
#define D(R, m, off) BW_NUMBER(R, m, off, 8, Enc::D)
#define S(R, m, off) BW_NUMBER(R, m, off, 4, Enc::S)
#define N(R, m, off, w) BW_TEXT(R, m, off, w, Enc::N)
#define Y(R, m, off) BW_TEXT(R, m, off, 6, Enc::Y)
#define DUE(k) kDueOffsets[k]

namespace f = ledger_field;

// Holds only fields that both other tables place at the same offsets, so it can decode an entry
// before its kind is known.
const Layout<LedgerEntryCommon>& LedgerEntryCommon::layout() {
  using R = LedgerEntryCommon;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, f::client_no), T(R, entry_status, f::entry_status, 1), Y(R, entry_date, f::entry_date),
          N(R, stmt_no, f::stmt_no, 4), D(R, fees_billed, f::fees_billed),
          D(R, next_entry, f::next_entry), D(R, prev_entry, f::prev_entry),
      }};
  return layout;
}

// fee_units is an 8-byte double at the offset where a payment keeps its one-character entry_type,
// so the kind must be settled before decoding. Bare offsets follow the widths: nocharge_expenses
// at 105 takes 8 bytes, so expense_writeup starts at 113.
const Layout<BillingEntry>& BillingEntry::layout() {
  using R = BillingEntry;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, f::client_no), T(R, entry_status, f::entry_status, 1), Y(R, entry_date, f::entry_date),
          N(R, stmt_no, f::stmt_no, 4), Y(R, paid_date, f::paid_date), D(R, paid_amount, f::paid_amount),
          D(R, fee_units, f::entry_type), D(R, nocharge_units, 41),
          D(R, fees_billed, f::fees_billed), D(R, fees_due, DUE(kFeesDue)), D(R, nocharge_fees, 65),
          D(R, fee_writeup, 73), D(R, fee_writedown, 81),
          D(R, expenses_billed, 89), D(R, expenses_due, DUE(kExpensesDue)), D(R, nocharge_expenses, 105),
          D(R, expense_writeup, 113), D(R, expense_writedown, 121),
          D(R, advances_billed, 129), D(R, advances_due, DUE(kAdvancesDue)), D(R, nocharge_advances, 145),
          D(R, advance_writeup, 153), D(R, advance_writedown, 161),
          S(R, fee_tax_billed, f::fee_tax_billed), S(R, fee_tax_due, DUE(kFeeTaxDue)),
          S(R, expense_tax_billed, 177), S(R, expense_tax_due, DUE(kExpenseTaxDue)),
          S(R, advance_tax_billed, 185), S(R, advance_tax_due, DUE(kAdvanceTaxDue)),
          D(R, finance_billed, 193), D(R, finance_due, DUE(kFinanceDue)), T(R, progress_flag, f::progress_flag, 1),
          D(R, next_entry, f::next_entry), D(R, prev_entry, f::prev_entry),
      }};
  return layout;
}

const Layout<PaymentEntry>& PaymentEntry::layout() {
  using R = PaymentEntry;
  static const Layout<R> layout{
      kLedgerEntryLength,
      {
          D(R, client_no, f::client_no), T(R, entry_status, f::entry_status, 1), Y(R, entry_date, f::entry_date),
          N(R, stmt_no, f::stmt_no, 4), T(R, entry_type, f::entry_type, 1), T(R, credit_kind, f::credit_kind, 1),
          N(R, alloc_ref, f::alloc_ref, 4), D(R, fees_billed, f::fees_billed),
          D(R, payment_amount, f::payment_amount), D(R, unapplied, DUE(kUnapplied)),
          D(R, next_entry, f::next_entry), D(R, prev_entry, f::prev_entry), D(R, alloc_record, f::alloc_record),
      }};
  return layout;
}

#undef T
#undef D
#undef S
#undef N
#undef Y
#undef DUE

// Zero bytes make the binary fields read 0, since a zero exponent byte means zero; the text fields
// set below need real characters instead.
Record blank_ledger_entry() {
  Record r(kLedgerEntryLength, 0);
  r.put_text(f::entry_status, 1, "P");
  r.put_text(f::entry_date, 6, "MMDDYY");
  r.put_text(f::stmt_no, 4, "0000");
  r.put_text(f::paid_date, 6, "MMDDYY");
  r.put_text(f::progress_flag, 1, " ");
  return r;
}

long long append_ledger_entry(HeaderAppender& ledger, Client& client, const Record& entry) {
  Record added = entry;
  // Taken before hang_on_chain is handed ledger_last, while it still names the old tail.
  added.put_double(f::prev_entry, client.ledger_last);
  added.put_double(f::next_entry, 0);
  const long long n = ledger.append(added);
  // Linked only after the write, so a failed append leaves no link to a missing record. The
  // client's own record is not written here.
  hang_on_chain(ledger.file(), client.ledger_first, client.ledger_last, static_cast<double>(n), f::next_entry);
  return n;
}

// Shared mode writes the count with the entry, so no finish() is needed.
long long append_ledger_entry(RecordFile& ledger, Client& client, const Record& entry) {
  HeaderAppender shared(ledger, HeaderAppender::Mode::Shared);
  return append_ledger_entry(shared, client, entry);
}

std::vector<Record> read_scratch_copy(const RecordFile& work, long long work_count) {
  std::vector<Record> entries;
  entries.reserve(static_cast<std::size_t>(work_count));
  // Entries start at record 1, with no header to skip, unlike the ledger, where they start at 2.
  for (long long n = 1; n <= work_count; ++n) entries.push_back(work.read(n));
  return entries;
}

}  // namespace bw
