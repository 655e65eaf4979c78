// Bill-to layout, whole-record transfer and appending a client's bill-to record.
#include "data/billto_file.h"

#include "data/chain.h"
#include "data/header_append.h"
#include "data/io_error.h"

namespace bw {

const Layout<BillTo>& BillTo::layout() {
  // The five 35-byte lines start after the 8-byte number and fill the record exactly: 8 + 5 * 35 =
  // 183.
  static const Layout<BillTo> layout{
      kLength,
      {BW_NUMBER(BillTo, client_no, 0, 8, Enc::D), BW_TEXT_ARRAY(BillTo, billto_line, 8, 35, Enc::T, kLines)}};
  return layout;
}

long long billto_record(const RecordFile& file, const Client& client) {
  const std::string where = "bill-to link in " + file.path();
  const long long record = linked_record(file, client.billto_rec, where);
  // Links count the header as record 1, so a link of 1 lies inside the file and passes
  // linked_record; this test refuses it.
  if (record == 1) throw IoError(kErrBrokenChain, where, "the link names the header record");
  return record;
}

// A 0 from billto_record means no address and must not be passed here.
BillTo read_billto(const RecordFile& file, long long record) { return decode<BillTo>(file.read(record)); }

void write_billto(RecordFile& file, long long record, const BillTo& billto) { file.write(record, encode(billto)); }

long long append_billto(RecordFile& file, const BillTo& billto, Client& client) {
  long long record = HeaderAppender(file, HeaderAppender::Mode::Shared).append(encode(billto));
  // Set after the append returns, so a throw leaves the client's old link.
  client.billto_rec = static_cast<double>(record);
  return record;
}

}  // namespace bw
