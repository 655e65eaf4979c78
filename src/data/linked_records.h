// Walking a chain of records of one kind through their next-link field.
#pragma once

#include <string>
#include <vector>

#include "data/layout.h"
#include "data/read_ahead.h"
#include "data/record_file.h"

namespace bw {

// A record of a chain with the file record number it was read from (a caller that marks
// or rewrites it needs the number).
template <class R>
struct Linked {
  long long record = 0;
  R value;
};

// The records from `first` along the link field `next` of R; 0 ends the chain. A loop or
// a link past the end of the file stops with IoError(kErrBrokenChain) naming `where`.
template <class R>
std::vector<Linked<R>> walk_linked(const RecordFile& file, double first, double R::*next, const std::string& where) {
  std::vector<Linked<R>> records;
  walk_chain(file, first, 0, false, where + " in " + file.path(),
             [&](const Record&) { return records.back().value.*next; },
             [&](long long rec, const Record& raw) { records.push_back({rec, decode<R>(raw)}); });
  return records;
}

}  // namespace bw
