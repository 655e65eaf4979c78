// ChainCursor: bounds and loop checks for record chains.
#include "data/chain.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "data/io_error.h"
#include "data/record_file.h"

namespace bw {

ChainCursor::ChainCursor(long long records_in_file, std::string where, long long base, Recount recount)
    : records_(records_in_file), recount_(std::move(recount)), where_(std::move(where)), base_(base) {}

ChainCursor::ChainCursor(const RecordFile& file, std::string where, long long base)
    : ChainCursor(file.count_from_length(), std::move(where), base, [&file](long long record) {
        file.holds(record);  // learns the length again when the record is past the known end
        return file.count_from_length();
      }) {}

ChainCursor::ChainCursor(const RecordFile& file, Named what, long long base) : ChainCursor(file, std::string(), base) {
  what_ = what.what;
  joiner_ = what.joiner;
  path_ = &file.path();
}

const std::string& ChainCursor::where() const {
  if (what_) where_ = std::string(std::exchange(what_, nullptr)) + joiner_ + *path_;
  return where_;
}

long long ChainCursor::follow_checked(double link) {
  if (link == 0) return 0;
  // The link itself must be whole: a tiny fraction plus the base would round to a record.
  // (Below 9e15 a double is whole exactly when a conversion to an integer keeps it.)
  const bool whole = std::fabs(link) < 9e15 && static_cast<double>(static_cast<long long>(link)) == link;
  double record = link + static_cast<double>(base_);
  if (recount_ && whole && record > static_cast<double>(records_) && record < 9e15)
    records_ = recount_(static_cast<long long>(record));
  if (!whole || record < 1 || record > static_cast<double>(records_))
    throw IoError(kErrBrokenChain, where(), fmt::format("link {} points past the file", link));
  if (++steps_ > records_) throw IoError(kErrBrokenChain, where(), "the chain loops");
  return static_cast<long long>(record);
}

long long linked_record(const RecordFile& file, double link, std::string where, long long base) {
  return ChainCursor(file, std::move(where), base).follow(link);
}

void hang_on_chain(RecordFile& file, double& first, double& last, double added, int next_offset, long long base) {
  if (last != 0) {
    // The chain's name is made only for an error: a run hangs many records on chains.
    const long long record = ChainCursor(file, ChainCursor::Named{"chain tail"}, base).follow(last);
    Record old_last = file.read(record);
    if (old_last.get_double(next_offset) != added) {
      old_last.put_double(next_offset, added);
      file.write(record, old_last);
    }
  } else {
    first = added;
  }
  last = added;
}

}  // namespace bw
