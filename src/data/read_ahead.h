// Following a record chain through a file with read-ahead, a run of records per read.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "data/chain.h"
#include "data/io_error.h"
#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

// Hands out single records of a file, reading a run of them at a time. The run grows
// while the records asked for keep lying just ahead of it (a chain written in order)
// and shrinks back when a link jumps elsewhere. A file that reads from memory (in blocks,
// or under a journal) is its own read-ahead.
class ReadAhead {
 public:
  explicit ReadAhead(const RecordFile& file) : file_(file), current_(file.record_length()) {}
  // The bytes of record `n` where they lie (the file's block, the run, or a copy), valid
  // until the next call.
  const std::uint8_t* bytes(long long n);
  // The same bytes as a record, valid until the next call.
  const Record& record(long long n);

 private:
  static constexpr long long kLeastRun = 8;
  static constexpr long long kLongestRun = 512;
  const RecordFile& file_;
  Record run_;
  Record current_;
  long long run_first_ = 0;
  long long run_count_ = 0;
  long long run_size_ = kLeastRun;
};

// Walks a chain from `first` along the link that `next_link(bytes)` reads, calling
// `visit(number, bytes)` with each record's chain number (the link value's record, as
// links count it) and its bytes where they lie, valid during the call. `base` turns a
// link into a file record number; a file with a header record never links to record 1.
// Loops and links past the file stop with IoError(kErrBrokenChain). `next_link` is asked
// after `visit`, so it may read what the visit decoded; the visit writes nothing through
// `file`. `where` names the chain in an error: a text, or a ChainCursor::Named that makes
// the text only when an error needs it.
template <class Where, class NextLink, class Visit>
void walk_chain_in_place(const RecordFile& file, double first, long long base, bool has_header, Where where,
                         NextLink next_link, Visit visit) {
  ChainCursor cursor(file, std::move(where), base);
  ReadAhead reader(file);
  for (long long rec = cursor.follow(first); rec != 0;) {
    if (has_header && rec == 1) throw IoError(kErrBrokenChain, cursor.where(), "a link points at the header record");
    const std::uint8_t* bytes = reader.bytes(rec);
    visit(rec - base, bytes);
    rec = cursor.follow(next_link(bytes));
  }
}

// The same with each record as a Record, `next_link(record)` and `visit(number, record)`,
// whose visit may write through `file`: the record is a copy.
template <class Where, class NextLink, class Visit>
void walk_chain(const RecordFile& file, double first, long long base, bool has_header, Where where,
                NextLink next_link, Visit visit) {
  Record current(file.record_length());
  const Record& record = current;
  walk_chain_in_place(
      file, first, base, has_header, std::move(where), [&](const std::uint8_t*) { return next_link(record); },
      [&](long long number, const std::uint8_t* bytes) {
        std::memcpy(current.data(), bytes, static_cast<std::size_t>(current.length()));
        visit(number, record);
      });
}

// walk_chain over a file with a header record, decoding each record as R and following
// its link field `next` (each record is decoded into the one before, keeping its buffers).
template <class R, class Where, class Visit>
void walk_decoded(const RecordFile& file, double first, long long base, Where where, double R::*next, Visit visit) {
  R decoded;
  walk_chain(file, first, base, true, std::move(where), [&](const Record&) { return decoded.*next; },
             [&](long long number, const Record& raw) {
               decode_into(decoded, raw);
               visit(number, decoded);
             });
}

// walk_chain_in_place for a file that reads in blocks, each record taken where its block
// holds it, with no read-ahead run of the walk's own (any other file is walked through
// one). The bytes are valid until the visit reads or writes through `file`: a visit that
// writes there has `next_link` read the link from a copy it made.
template <class Where, class NextLink, class Visit>
void walk_chain_held(const RecordFile& file, double first, long long base, bool has_header, Where where,
                     NextLink next_link, Visit visit) {
  if (!file.reads_in_blocks()) {
    walk_chain_in_place(file, first, base, has_header, std::move(where), next_link, visit);
    return;
  }
  ChainCursor cursor(file, std::move(where), base);
  for (long long rec = cursor.follow(first); rec != 0;) {
    if (has_header && rec == 1) throw IoError(kErrBrokenChain, cursor.where(), "a link points at the header record");
    const std::uint8_t* bytes = file.read_in_place(rec);
    visit(rec - base, bytes);
    rec = cursor.follow(next_link(bytes));
  }
}

}  // namespace bw
