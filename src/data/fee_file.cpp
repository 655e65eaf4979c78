// Fee transaction layout and the walk along a client's fee chain.
#include "data/fee_file.h"

namespace bw {

#define T(m, off, w) BW_TEXT(FeeTransaction, m, off, w, Enc::T)
#define N(m, off, w) BW_TEXT(FeeTransaction, m, off, w, Enc::N)
#define D(m, off) BW_NUMBER(FeeTransaction, m, off, 8, Enc::D)

namespace ff = fee_field;

const Layout<FeeTransaction>& FeeTransaction::layout() {
  static const Layout<FeeTransaction> layout{
      kLength,
      {
          D(client_no, 0), N(tk_no, ff::tk_no, 3), BW_TEXT(FeeTransaction, tr_date, ff::tr_date, 6, Enc::Y),
          T(bill_flag, ff::bill_flag, 1), T(fee_mark18, 18, 1), N(tcode, ff::tcode, 3),
          N(entry_kind, ff::entry_kind, 1), D(units, ff::units), D(amount, ff::amount), T(fee_status, ff::fee_status, 1),
          N(tax_code, ff::tax_code, 1), D(rate, 41), N(category, ff::category, 3), D(next_fee, kNextOffset),
          D(desc_first, ff::desc_first),
          // bytes 68-71 are not used here and are kept as stored
          T(fee_deleted, 72, 1), T(fee_mark73, 73, 1),
      }};
  return layout;
}

#undef T
#undef N
#undef D

FeeTransaction read_fee(const RecordFile& file, long long record) { return decode<FeeTransaction>(file.read(record)); }

void write_fee(RecordFile& file, long long record, const FeeTransaction& fee) { file.write(record, encode(fee)); }

void write_fee_status(RecordFile& file, long long record, const Record& stored, std::string_view status) {
  // One record's room kept for every rewrite: a run changes the status of each fee it posts.
  thread_local Record changed;
  changed = stored;
  put_fee_status(file, record, changed, status);
}

void put_fee_status(RecordFile& file, long long record, Record& stored, std::string_view status) {
  stored.put_text(fee_field::fee_status, 1, status);
  file.write(record, stored);
}

std::vector<Linked<FeeTransaction>> walk_fee_chain(const RecordFile& file, const Client& client) {
  std::vector<Linked<FeeTransaction>> fees;
  for_each_fee(file, client, [&](long long record, const FeeTransaction& fee) { fees.push_back({record, fee}); });
  return fees;
}

}  // namespace bw
