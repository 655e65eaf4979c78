// ChainCursor: bounds and loop checks for record chains.
#include "data/chain.h"

#include <cmath>

#include <fmt/format.h>

#include "data/io_error.h"
#include "data/record_file.h"

namespace bw {

ChainCursor::ChainCursor(long long records_in_file, std::string where, long long base)
    : records_(records_in_file), where_(std::move(where)), base_(base) {}

ChainCursor::ChainCursor(const RecordFile& file, std::string where, long long base)
    : records_(file.count_from_length()), file_(&file), where_(std::move(where)), base_(base) {}

long long ChainCursor::follow(double link) {
  if (link == 0) return 0;
  // The link itself must be whole: a tiny fraction plus the base would round to a record.
  // (Below 9e15 a double is whole exactly when a conversion to an integer keeps it.)
  const bool whole = std::fabs(link) < 9e15 && static_cast<double>(static_cast<long long>(link)) == link;
  double record = link + static_cast<double>(base_);
  if (file_ && whole && record > static_cast<double>(records_) && record < 9e15 &&
      file_->holds(static_cast<long long>(record)))
    records_ = file_->count_from_length();
  if (!whole || record < 1 || record > static_cast<double>(records_))
    throw IoError(kErrBrokenChain, where_, fmt::format("link {} points past the file", link));
  if (++steps_ > records_) throw IoError(kErrBrokenChain, where_, "the chain loops");
  return static_cast<long long>(record);
}

void hang_on_chain(RecordFile& file, double& first, double& last, double added, int next_offset, long long base) {
  if (last != 0) {
    const long long record = static_cast<long long>(last) + base;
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
