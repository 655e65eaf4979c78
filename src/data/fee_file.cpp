// Fee transaction layout and the walk along a client's fee chain.
#include "data/fee_file.h"

namespace bw {

#define T(m, off, w) BW_TEXT(FeeTransaction, m, off, w, Enc::T)
#define N(m, off, w) BW_TEXT(FeeTransaction, m, off, w, Enc::N)
#define D(m, off) BW_NUMBER(FeeTransaction, m, off, 8, Enc::D)

const Layout<FeeTransaction>& FeeTransaction::layout() {
  static const Layout<FeeTransaction> layout{
      kLength,
      {
          D(client_no, 0), N(tk_no, 8, 3), BW_TEXT(FeeTransaction, tr_date, 11, 6, Enc::Y),
          T(bill_flag, 17, 1), T(fee_mark18, 18, 1), N(tcode, 19, 3), N(entry_kind, 22, 1),
          D(units, 23), D(amount, 31), T(fee_status, 39, 1), N(tax_code, 40, 1), D(rate, 41),
          N(category, 49, 3), D(next_fee, 52), D(desc_first, 60),
          // bytes 68-71 are not used here and are kept as stored
          T(fee_deleted, 72, 1), T(fee_mark73, 73, 1),
      }};
  return layout;
}

#undef T
#undef N
#undef D

FeeTransaction read_fee(const RecordFile& file, long long record) { return decode<FeeTransaction>(file.read(record)); }

void read_fee(const RecordFile& file, long long record, FeeTransaction& out) {
  file.read(record, out.raw);
  decode_into(out, out.raw);
}

void write_fee(RecordFile& file, long long record, const FeeTransaction& fee) { file.write(record, encode(fee)); }

std::vector<Linked<FeeTransaction>> walk_fee_chain(const RecordFile& file, const Client& client) {
  return walk_linked(file, client.fee_first, &FeeTransaction::next_fee, "fee chain");
}

}  // namespace bw
