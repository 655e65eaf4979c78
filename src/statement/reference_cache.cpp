// Reading timekeepers, categories and code descriptions once per run.
#include "statement/reference_cache.h"

#include "data/layout.h"
#include "data/text.h"

namespace bw {

namespace {

template <class R>
const R& cached(std::unordered_map<long long, R>& cache, const RecordFile& file, long long number) {
  auto found = cache.find(number);
  if (found == cache.end())
    found = cache.emplace(number, file.holds(number) ? decode<R>(file.read(number)) : decode<R>(Record(R::kLength)))
                .first;
  return found->second;
}
}  // namespace

const Timekeeper& ReferenceCache::timekeeper(const RecordFile& empl, long long number) {
  return cached(timekeepers_, empl, number);
}

const Category& ReferenceCache::category(const RecordFile& cat, long long number) {
  return cached(categories_, cat, number);
}

void printable_lines(std::vector<std::string>& lines) {
  std::erase_if(lines, [](const std::string& line) { return !printable(line); });
  for (std::string& line : lines) line.resize(without_trailing_blanks(line).size());  // all of a blank line
}

const std::vector<std::string>& ReferenceCache::code_description(const RecordFile& tcode, const RecordFile& tcdesc,
                                                                 long long code) {
  auto found = descriptions_.find(code);
  if (found == descriptions_.end()) {
    std::vector<std::string> lines = tcode.holds(code) ? read_code_description(tcode, tcdesc, code)
                                                       : std::vector<std::string>{};
    printable_lines(lines);
    found = descriptions_.emplace(code, std::move(lines)).first;
  }
  return found->second;
}

void ReferenceCache::clear() {
  timekeepers_.clear();
  categories_.clear();
  descriptions_.clear();
}

}  // namespace bw
