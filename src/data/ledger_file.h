// The ledger k7ledger.dta and its per-station scratch copies: billing and payment entries.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "data/client_file.h"
#include "data/header_append.h"
#include "data/layout.h"
#include "data/read_ahead.h"
#include "data/record_file.h"

namespace bw {

constexpr int kLedgerEntryLength = 234;

// Offsets of the fields that are read straight from the bytes (the layouts use them too).
namespace ledger_field {
inline constexpr int client_no = 0, entry_status = 8, entry_date = 9, stmt_no = 15, paid_date = 19, paid_amount = 25;
inline constexpr int entry_type = 33;  // "R", "F", "C" or "W" on a payment entry
inline constexpr int credit_kind = 34, alloc_ref = 41, fees_billed = 49, payment_amount = 89;
inline constexpr int fee_tax_billed = 169, progress_flag = 209, next_entry = 210, prev_entry = 218, alloc_record = 226;
}  // namespace ledger_field

// The seven due amounts, always taken in this order: `fees_due`, `fee_tax_due`,
// `expenses_due` (`unapplied` on a payment entry), `expense_tax_due`, `advances_due`,
// `advance_tax_due`, `finance_due`. The tax amounts are singles.
enum Due : int { kFeesDue, kFeeTaxDue, kExpensesDue, kExpenseTaxDue, kAdvancesDue, kAdvanceTaxDue, kFinanceDue };
inline constexpr int kDueCount = 7;
inline constexpr int kUnapplied = kExpensesDue;
inline constexpr std::array<int, kDueCount> kDueOffsets{57, 173, 97, 181, 137, 189, 201};
inline constexpr std::array<bool, kDueCount> kDueIsSingle{false, true, false, true, false, true, false};
// `base` is where the entry starts when `entries` holds several in a row.
inline double get_due(const Record& entries, int due, int base = 0) {
  const int at = base + kDueOffsets[due];
  return kDueIsSingle[due] ? entries.get_single(at) : entries.get_double(at);
}
inline void put_due(Record& entries, int due, double value, int base = 0) {
  const int at = base + kDueOffsets[due];
  if (kDueIsSingle[due])
    entries.put_single(at, value);
  else
    entries.put_double(at, value);
}

// An entry is a payment entry exactly when byte 33 is "R", "F", "C" or "W"; on a billing
// entry it is the lowest byte of `fee_units`, which is 0.
inline bool is_payment_entry(const std::uint8_t* entry) {
  switch (entry[ledger_field::entry_type]) {
    case 'R': case 'F': case 'C': case 'W': return true;
    default: return false;
  }
}
inline bool is_payment_entry(const Record& entry) { return is_payment_entry(entry.data()); }

// The bytes both kinds of entry read alike.
struct LedgerEntryCommon {
  Record raw{kLedgerEntryLength};
  double client_no = 0;
  std::string entry_status;  // "P" posted, "D" deleted with its client, "W" working entry
  std::string entry_date;    // Y
  std::string stmt_no;       // N, 4 digits
  double fees_billed = 0;
  double next_entry = 0, prev_entry = 0;  // file record numbers, 0 at the ends
  static const Layout<LedgerEntryCommon>& layout();
};

// One posted statement.
struct BillingEntry {
  Record raw{kLedgerEntryLength};
  double client_no = 0;
  std::string entry_status, entry_date, stmt_no;
  std::string paid_date;  // Y; "MMDDYY" when no payment was applied
  double paid_amount = 0;
  double fee_units = 0, nocharge_units = 0;
  double fees_billed = 0, fees_due = 0, nocharge_fees = 0, fee_writeup = 0, fee_writedown = 0;
  double expenses_billed = 0, expenses_due = 0, nocharge_expenses = 0, expense_writeup = 0, expense_writedown = 0;
  double advances_billed = 0, advances_due = 0, nocharge_advances = 0, advance_writeup = 0, advance_writedown = 0;
  double fee_tax_billed = 0, fee_tax_due = 0, expense_tax_billed = 0, expense_tax_due = 0;  // S
  double advance_tax_billed = 0, advance_tax_due = 0;                                      // S
  double finance_billed = 0, finance_due = 0;
  std::string progress_flag;  // "P" on a progress-billing statement
  double next_entry = 0, prev_entry = 0;
  static const Layout<BillingEntry>& layout();
};

// A receipt, fee payment, credit or write-off.
struct PaymentEntry {
  Record raw{kLedgerEntryLength};
  double client_no = 0;
  std::string entry_status, entry_date, stmt_no;
  std::string entry_type;   // "R" receipt, "F" fee payment, "C" credit, "W" write-off
  std::string credit_kind;  // on a credit: "E" expense credit, anything else advance credit
  std::string alloc_ref;    // N, 4: statement the payment is meant for
  double fees_billed = 0;   // the part applied to progress-billed fees, not yet credited
  double payment_amount = 0, unapplied = 0;
  double next_entry = 0, prev_entry = 0;
  double alloc_record = 0;  // first allocation record in k7pymalc.dta, 0 for none
  static const Layout<PaymentEntry>& layout();
};

// The entry every new one starts from: client 0, "P", "MMDDYY", "0000", "MMDDYY", and
// zero binary values after that, with a space for `progress_flag`.
Record blank_ledger_entry();

// Calls `visit(record_number, entry)` for each entry from `first` (a client's
// `ledger_first`) along `next_entry`. The entry's bytes are valid during the call.
template <class Visit>
void walk_ledger(const RecordFile& ledger, double first, Visit visit) {
  if (first == 0) return;  // no chain
  walk_chain(ledger, first, 0, true, ChainCursor::Named{"ledger chain", " of "},
             [](const Record& r) { return r.get_double(ledger_field::next_entry); }, visit);
}
// The same for a walk that only reads: `visit(record_number, bytes)` with the entry's
// bytes where the file holds them, valid during the call.
template <class Visit>
void walk_ledger_in_place(const RecordFile& ledger, double first, Visit visit) {
  if (first == 0) return;
  walk_chain_in_place(ledger, first, 0, true, ChainCursor::Named{"ledger chain", " of "},
                      [](const std::uint8_t* e) { return decode_double_at(e + ledger_field::next_entry); }, visit);
}

// Writes `entry` after the last entry counted and links it behind the client's last entry
// (`ledger_first`/`ledger_last` of `client` change in memory; the caller writes the client
// record). Returns the entry's record number.
long long append_ledger_entry(HeaderAppender& ledger, Client& client, const Record& entry);
// The same inside the update lock, with the count re-read and raised in the header.
long long append_ledger_entry(RecordFile& ledger, Client& client, const Record& entry);

// The scratch copy (k7ledgNN.dta, k7ledgNN.tmp): entries in records 1 to `work_count`.
std::vector<Record> read_scratch_copy(const RecordFile& work, long long work_count);

}  // namespace bw
