// Reading timekeepers, categories and code descriptions once per run.
#include "statement/reference_cache.h"

#include "data/layout.h"
#include "data/text.h"

namespace bw {

// Keeps decoded reference records by number, so that a repeated lookup costs no file read. Each
// public lookup passes get() a function that reads the file, and get() calls it only when the
// number is in neither the direct array nor the map. The map owns the values and the array only
// points into it, so returned references last until clear(). The key is the number alone, so
// clear() must come before the same cache is used with other files.
template <class Value>
template <class Read>
const Value& ReferenceCache::Numbered<Value>::get(long long number, Read read_value) {
  const bool direct_place = number >= 0 && number < kDirect;
  if (direct_place && direct[static_cast<std::size_t>(number)] != nullptr) return *direct[static_cast<std::size_t>(number)];
  auto found = read.find(number);
  if (found == read.end()) found = read.emplace(number, read_value()).first;
  // The map keeps each value where it is, so the place found stays valid.
  if (direct_place) direct[static_cast<std::size_t>(number)] = &found->second;
  return found->second;
}

template <class Value>
void ReferenceCache::Numbered<Value>::clear() {
  // The two must be emptied together: a pointer left in the array would refer to a destroyed map
  // value.
  read.clear();
  direct.fill(nullptr);
}

namespace {
template <class R>
R read_or_blank(const RecordFile& file, long long number) {
  return file.holds(number) ? decode<R>(file.read(number)) : decode<R>(Record(R::kLength));
}
}  // namespace

const Timekeeper& ReferenceCache::timekeeper(const RecordFile& empl, long long number) {
  return timekeepers_.get(number, [&] { return read_or_blank<Timekeeper>(empl, number); });
}

const Category& ReferenceCache::category(const RecordFile& cat, long long number) {
  return categories_.get(number, [&] { return read_or_blank<Category>(cat, number); });
}

void printable_lines(std::vector<std::string>& lines) {
  // Only a "*" in the first position drops a line: "*NOTE" goes, " *NOTE" stays.
  std::erase_if(lines, [](const std::string& line) { return !printable(line); });
  for (std::string& line : lines) line.resize(without_trailing_blanks(line).size());  // all of a blank line
}

const std::vector<std::string>& ReferenceCache::code_description(const RecordFile& tcode, const RecordFile& tcdesc,
                                                                 long long code) {
  return descriptions_.get(code, [&] {
    std::vector<std::string> lines = tcode.holds(code) ? read_code_description(tcode, tcdesc, code)
                                                       : std::vector<std::string>{};
    printable_lines(lines);
    return lines;
  });
}

void ReferenceCache::clear() {
  timekeepers_.clear();
  categories_.clear();
  descriptions_.clear();
}

}  // namespace bw
