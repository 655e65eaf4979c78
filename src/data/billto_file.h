// Bill-to addresses k7billto.dta: a header record, then one 183-byte record per client that
// has one, addressed by the client's `billto_rec`.
#pragma once

#include <array>
#include <string>

#include "data/client_file.h"
#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

struct BillTo {
  static constexpr int kLength = 183;
  static constexpr int kLines = 5;
  Record raw{kLength};
  double client_no = 0;
  // Line 1 is the name line; it reads "DELETE" once the client has been deleted.
  std::array<std::string, kLines> billto_line;
  static const Layout<BillTo>& layout();
};

// The record of `client`'s bill-to address, 0 when it has none. A `billto_rec` that names no
// data record of `file` (the header, a fraction, a record past the end) raises
// IoError(kErrBrokenChain).
long long billto_record(const RecordFile& file, const Client& client);
BillTo read_billto(const RecordFile& file, long long record);
void write_billto(RecordFile& file, long long record, const BillTo& billto);

// Appends `billto` after the last data record: re-reads the header count c, writes the
// record at c + 2 and the count c + 1, and sets the client's `billto_rec` to c + 2 (the
// caller writes the client). A new, empty file gets its header record first. The caller
// holds the update lock. Returns the record written.
long long append_billto(RecordFile& file, const BillTo& billto, Client& client);

}  // namespace bw
