// ReadAhead: runs of records read in one transfer for chain walks.
#include "data/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace bw {

// Serves a record from memory, from the run already read, or from a new run starting at it.
// Returned pointers lead into buffers that later calls reuse.
const std::uint8_t* ReadAhead::bytes(long long n) {
  if (file_.reads_from_memory()) {
    if (const std::uint8_t* held = file_.read_in_place(n)) return held;
    file_.read(n, current_);
    return current_.data();
  }
  if (n < run_first_ || n >= run_first_ + run_count_) {
    // After records 1 to 8, asking for 9 to 16 doubles the run to 16, while 17 or any earlier
    // record drops it back to 8.
    bool just_ahead = run_count_ > 0 && n >= run_first_ + run_count_ && n < run_first_ + run_count_ + run_size_;
    run_size_ = just_ahead ? std::min(run_size_ * 2, kLongestRun) : kLeastRun;
    file_.read_run(n, run_size_, run_);
    run_first_ = n;
    run_count_ = run_.length() / file_.record_length();
    if (run_count_ == 0) {
      file_.read(n, current_);  // raises the past-the-end error
      return current_.data();
    }
  }
  return run_.data() + (n - run_first_) * file_.record_length();
}

const Record& ReadAhead::record(long long n) {
  const std::uint8_t* held = bytes(n);
  if (held != current_.data()) std::memcpy(current_.data(), held, static_cast<std::size_t>(file_.record_length()));
  return current_;
}

}  // namespace bw
