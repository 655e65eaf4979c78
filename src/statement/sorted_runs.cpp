// Sorting a section's entries in runs of a hundred through the sort file and merging them.
#include "statement/sorted_runs.h"

#include "data/layout.h"
#include "data/work_files.h"
#include "shared/key_sort.h"

namespace bw {

void SortedRuns::clear() {
  buffered_ = 0;
  written_ = 0;
  heads_.clear();
  merging_ = false;
}

void SortedRuns::add(double key, long long record) {
  if (buffered_ == kRunLength) write_run();
  buffer_[static_cast<std::size_t>(buffered_++)] = {key, record};
}

void SortedRuns::write_run() {
  if (buffered_ == 0) return;
  // The key sort moves a single-precision companion with each key: the entry's place in
  // the buffer, so record numbers of any size keep every digit.
  std::array<double, kRunLength + 1> keys{};
  std::array<float, kRunLength + 1> places{}, stack{};
  for (int i = 0; i < buffered_; ++i) {
    keys[static_cast<std::size_t>(i + 1)] = buffer_[static_cast<std::size_t>(i)].key;
    places[static_cast<std::size_t>(i + 1)] = static_cast<float>(i);
  }
  BWSTSORT(buffered_, keys, places, stack);
  const long long first = written_ + 1;
  for (int i = 1; i <= buffered_; ++i) {
    SortEntry entry;
    entry.sort_key = keys[static_cast<std::size_t>(i)];
    entry.entry_record = static_cast<double>(buffer_[static_cast<std::size_t>(places[static_cast<std::size_t>(i)])].record);
    file_.write(first + i - 1, encode(entry));
  }
  heads_.push_back({{}, 0, buffered_});
  written_ += buffered_;
  buffered_ = 0;
}

int SortedRuns::finish() {
  write_run();
  long long first = 1;
  for (Head& head : heads_) {
    head.entry = read_entry(first);
    first += head.length;
  }
  merging_ = true;
  return written_;
}

SortedRuns::Entry SortedRuns::read_entry(long long file_record) const {
  const SortEntry entry = decode<SortEntry>(file_.read(file_record));
  return {entry.sort_key, static_cast<long long>(entry.entry_record)};
}

std::optional<SortedRuns::Entry> SortedRuns::next() {
  if (!merging_) return std::nullopt;
  Head* smallest = nullptr;
  for (Head& head : heads_)
    if (head.position < head.length && (smallest == nullptr || head.entry.key < smallest->entry.key)) smallest = &head;
  if (smallest == nullptr) return std::nullopt;
  const Entry taken = smallest->entry;
  if (++smallest->position < smallest->length) {
    const long long run_first = (smallest - heads_.data()) * static_cast<long long>(kRunLength) + 1;
    smallest->entry = read_entry(run_first + smallest->position);
  }
  return taken;
}

}  // namespace bw
