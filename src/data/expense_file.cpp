// Cost transaction layout and the walk along a client's cost chain.
#include "data/expense_file.h"

namespace bw {

// Reads and writes cost transactions, either as whole decoded structs or by changing the status
// character in the stored bytes. The layout takes most offsets from the same constants as
// CostView, so both ways of reading a record agree. read_tr and write_tr go through decode and
// encode, while the two status writers skip both. walk_tr_chain collects what for_each_tr visits.
#define T(m, off, w) BW_TEXT(ExpenseTransaction, m, off, w, Enc::T)
#define N(m, off, w) BW_TEXT(ExpenseTransaction, m, off, w, Enc::N)
#define D(m, off) BW_NUMBER(ExpenseTransaction, m, off, 8, Enc::D)

const Layout<ExpenseTransaction>& ExpenseTransaction::layout() {
  static const Layout<ExpenseTransaction> layout{
      kLength,
      {
          D(client_no, cost_field::client_no), BW_TEXT(ExpenseTransaction, tr_date, cost_field::tr_date, 6, Enc::Y),
          T(bill_flag, cost_field::bill_flag, 1), T(tr_mark15, 15, 1), N(tcode, cost_field::tcode, 3),
          T(tr_type, ExpenseTransaction::kTypeOffset, 1), D(amount, cost_field::amount),
          T(tr_status, ExpenseTransaction::kStatusOffset, 1), N(tax_code, cost_field::tax_code, 1),
          D(next_tr, ExpenseTransaction::kNextOffset), D(desc_first, cost_field::desc_first),
          // bytes 46-49 are not used here and are kept as stored
          T(tr_deleted, 50, 1), N(alloc_ref, cost_field::alloc_ref, 4), T(credit_kind, ExpenseTransaction::kCreditKindOffset, 1), T(tr_mark56, 56, 1), D(cost, 57),
      }};
  return layout;
}

#undef T
#undef N
#undef D

ExpenseTransaction read_tr(const RecordFile& file, long long record) {
  return decode<ExpenseTransaction>(file.read(record));
}

void write_tr(RecordFile& file, long long record, const ExpenseTransaction& tr) { file.write(record, encode(tr)); }

void write_tr_status(RecordFile& file, long long record, const Record& stored, std::string_view status) {
  // One record's room kept for every rewrite, as for the fees.
  thread_local Record changed;
  // The copy leaves the caller's `stored` unchanged. It is needed on each call, because the buffer
  // still holds the record of the thread's previous call.
  changed = stored;
  put_tr_status(file, record, changed, status);
}

void put_tr_status(RecordFile& file, long long record, Record& stored, std::string_view status) {
  // Changes byte 28 alone, so bytes 0-27 and 29-64 go back as they were read.
  stored.put_text(ExpenseTransaction::kStatusOffset, 1, status);
  file.write(record, stored);
}

std::vector<Linked<ExpenseTransaction>> walk_tr_chain(const RecordFile& file, const Client& client) {
  std::vector<Linked<ExpenseTransaction>> trs;
  // Each transaction is copied together with its record number, which write_tr needs to put it
  // back in place.
  for_each_tr(file, client, [&](long long record, const ExpenseTransaction& tr) { trs.push_back({record, tr}); });
  return trs;
}

}  // namespace bw
