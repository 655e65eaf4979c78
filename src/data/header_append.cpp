// The header-count rule of appended records.
#include "data/header_append.h"

namespace bw {

long long append_position(RecordFile& file) {
  if (file.length() < file.record_length()) write_header_count(file, 0);
  return header_count(file) + 2;
}

void finish_append(RecordFile& file, long long record) { write_header_count(file, record - 1); }

}  // namespace bw
