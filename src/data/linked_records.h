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

// Calls `visit(record, value)` for the records from `first` along the link field `next` of
// R, each decoded into one R kept from one record to the next; 0 ends the chain. A loop or
// a link past the end of the file stops with IoError(kErrBrokenChain) naming `where`. The
// visit may write the record it is given: the link is read from the value as decoded.
template <class R, class Visit>
void for_each_linked(const RecordFile& file, double first, double R::*next, const std::string& where, Visit visit) {
  R value;
  double link = 0;
  walk_chain(file, first, 0, false, where + " in " + file.path(), [&](const Record&) { return link; },
             [&](long long rec, const Record& raw) {
               decode_into(value, raw);
               link = value.*next;
               visit(rec, value);
             });
}

// The same records, all read before any is handed on.
template <class R>
std::vector<Linked<R>> walk_linked(const RecordFile& file, double first, double R::*next, const std::string& where) {
  std::vector<Linked<R>> records;
  for_each_linked(file, first, next, where, [&](long long rec, const R& value) { records.push_back({rec, value}); });
  return records;
}

}  // namespace bw
