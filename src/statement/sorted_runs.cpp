// Sorting a section's entries in runs of a hundred through the sort file and merging them.
#include "statement/sorted_runs.h"

#include "data/work_files.h"
#include "shared/key_sort.h"

#include <algorithm>

namespace bw {

void SortedRuns::clear() {
  buffered_ = 0;
  written_ = 0;
  heads_.clear();
  merging_ = false;
  held_ = taken_ = 0;
}

void SortedRuns::add(double key, long long record) {
  if (buffered_ == kRunLength) write_run();
  keys_[static_cast<std::size_t>(buffered_ + 1)] = key;
  records_[static_cast<std::size_t>(buffered_)] = record;
  ++buffered_;
}

void SortedRuns::sort_buffer() {
  // The key sort moves a single-precision companion with each key: the entry's place in
  // the buffer, so record numbers of any size keep every digit.
  for (int i = 0; i < buffered_; ++i) places_[static_cast<std::size_t>(i + 1)] = static_cast<float>(i);
  BWSTSORT(buffered_, keys_, places_, stack_);
}

SortedRuns::Entry SortedRuns::sorted(int i) const {
  const int place = static_cast<int>(places_[static_cast<std::size_t>(i + 1)]);
  return {keys_[static_cast<std::size_t>(i + 1)], records_[static_cast<std::size_t>(place)], place};
}

void SortedRuns::write_run() {
  if (buffered_ == 0) return;
  sort_buffer();
  // The run goes to the file in one write.
  run_.resize(buffered_ * SortEntry::kLength);
  for (int i = 0; i < buffered_; ++i) {
    const int at = i * SortEntry::kLength;
    const Entry entry = sorted(i);
    run_.put_double(at + SortEntry::kKeyOffset, entry.key);
    run_.put_double(at + SortEntry::kRecordOffset, static_cast<double>(entry.record));
  }
  file_.write_run(written_ + 1, run_);
  heads_.push_back({written_ + 1, buffered_, 0, {}, 0});
  written_ += buffered_;
  buffered_ = 0;
}

int SortedRuns::finish() {
  merging_ = true;
  if (heads_.empty()) {
    // A hundred entries or fewer are one run: it is merged from memory, as it would be
    // read back from the sort file.
    sort_buffer();
    held_ = written_ = buffered_;
    buffered_ = 0;
    return written_;
  }
  write_run();
  for (Head& head : heads_) refill(head);
  return written_;
}

void SortedRuns::refill(Head& head) const {
  const long long share = std::max<long long>(1, kRunLength / static_cast<long long>(heads_.size()));
  const long long count = std::min(share, head.length - head.position);
  file_.read_run(head.first + head.position, count, run_);
  head.read.clear();
  head.read_from = head.position;
  for (long long i = 0; i < count; ++i) {
    const int at = static_cast<int>(i) * SortEntry::kLength;
    head.read.push_back({run_.get_double(at + SortEntry::kKeyOffset),
                         static_cast<long long>(run_.get_double(at + SortEntry::kRecordOffset))});
  }
}

std::optional<SortedRuns::Entry> SortedRuns::next() {
  if (!merging_) return std::nullopt;
  if (held_ > 0) {
    if (taken_ == held_) return std::nullopt;
    return sorted(taken_++);
  }
  Head* smallest = nullptr;
  for (Head& head : heads_)
    if (head.position < head.length && (smallest == nullptr || head.entry().key < smallest->entry().key))
      smallest = &head;
  if (smallest == nullptr) return std::nullopt;
  const Entry taken = smallest->entry();
  if (++smallest->position < smallest->length &&
      smallest->position - smallest->read_from >= static_cast<long long>(smallest->read.size()))
    refill(*smallest);
  return taken;
}

}  // namespace bw
