// Bill-to layout, whole-record transfer and appending a client's bill-to record.
#include "data/billto_file.h"

#include "data/header_append.h"

namespace bw {

const Layout<BillTo>& BillTo::layout() {
  static const Layout<BillTo> layout{
      kLength,
      {BW_NUMBER(BillTo, client_no, 0, 8, Enc::D), BW_TEXT_ARRAY(BillTo, billto_line, 8, 35, Enc::T, kLines)}};
  return layout;
}

BillTo read_billto(const RecordFile& file, long long record) { return decode<BillTo>(file.read(record)); }

void write_billto(RecordFile& file, long long record, const BillTo& billto) { file.write(record, encode(billto)); }

long long append_billto(RecordFile& file, const BillTo& billto, Client& client) {
  long long record = HeaderAppender(file, HeaderAppender::Mode::Shared).append(encode(billto));
  client.billto_rec = static_cast<double>(record);
  return record;
}

}  // namespace bw
