// Appending to a file with a header record: re-read the count, write, rewrite the count.
#pragma once

#include "data/record_file.h"

namespace bw {

// The file record a new data record goes to: the header count re-read now, + 2. An empty
// file is given its header record (count 0, the rest spaces) first.
long long append_position(RecordFile& file);

// Rewrites the header count after a record was written at `record` (its count is record - 1).
void finish_append(RecordFile& file, long long record);

}  // namespace bw
