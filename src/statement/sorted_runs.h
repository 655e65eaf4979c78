// The external merge of the statement sections: entries gathered a hundred at a time, each
// hundred sorted and written to the sort file as one run, and the runs merged in key order
// while the section prints. A section of a hundred entries or fewer is one run, which the
// merge takes from memory without the file.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "data/record_file.h"

namespace bw {

class SortedRuns {
 public:
  static constexpr int kRunLength = 100;

  struct Entry {
    double key = 0;
    long long record = 0;  // the entry's record in its transaction file
    // Its place among the entries gathered (0 for the first) when the merge takes it from
    // memory, a single run; -1 when it comes from the sort file.
    int place = -1;
  };

  // Runs go to `sort_file` from record 1 on (k7sortNN.dta, one per station).
  explicit SortedRuns(RecordFile& sort_file) : file_(sort_file) {}

  // Gathers an entry; a full hundred is first sorted and written as a run.
  void add(double key, long long record);
  // Writes the last run (a single run stays in memory); returns the number of entries.
  int finish();
  // The entries written, in ascending key order: each call takes the smallest head among
  // the runs not yet exhausted (the first such run on a tie) and moves that run's head to
  // its next record. Nothing once every run is exhausted. At most one hundred entries
  // are held in memory: each run's head reads its run a share of a hundred at a time.
  std::optional<Entry> next();
  // Gathering starts again from record 1 of the sort file.
  void clear();

 private:
  struct Head {
    long long first = 0;     // the run's first record in the sort file
    long long length = 0;    // entries in the run
    long long position = 0;  // of the head within the run, 0-based
    std::vector<Entry> read;  // the run's entries from `read_from` on, as far as read
    long long read_from = 0;
    const Entry& entry() const { return read[static_cast<std::size_t>(position - read_from)]; }
  };
  // Sorts the buffered entries in place, as a run is sorted.
  void sort_buffer();
  // The sorted buffer's entry i (0 for the smallest key).
  Entry sorted(int i) const;
  void write_run();
  // Reads the head's next share of its run, from its position on.
  void refill(Head& head) const;

  RecordFile& file_;
  // The entries gathered and not yet written, as the key sort takes them: key i + 1 and
  // record i of entry i (place 0 of the sort's arrays is unused). Only the first
  // `buffered_` are set.
  std::array<double, kRunLength + 1> keys_;
  std::array<float, kRunLength + 1> places_, stack_;
  std::array<long long, kRunLength> records_;
  int buffered_ = 0;
  int written_ = 0;
  std::vector<Head> heads_;
  bool merging_ = false;
  mutable Record run_;  // a run's bytes as written or read
  int held_ = 0;        // the entries of a single run, merged from the buffer
  int taken_ = 0;
};

}  // namespace bw
