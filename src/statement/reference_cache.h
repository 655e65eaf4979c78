// The reference files as the statement sections read them: timekeepers, categories and
// transaction-code descriptions, each record read once per run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/code_files.h"
#include "data/record_file.h"

namespace bw {

// Description lines as a statement prints them: those that start with "*" left out, the
// others without their trailing blanks.
void printable_lines(std::vector<std::string>& lines);
inline bool printable(std::string_view line) { return !line.starts_with('*'); }

// A number the file does not hold (0, negative, or past its end) reads as an empty record:
// blank texts, level 0, no description lines, so that an entry with a stray code prints
// blank where its name would stand instead of stopping the run.
class ReferenceCache {
 public:
  const Timekeeper& timekeeper(const RecordFile& empl, long long number);
  const Category& category(const RecordFile& cat, long long number);
  // The first line and the continuation lines, as printable_lines() keeps them.
  const std::vector<std::string>& code_description(const RecordFile& tcode, const RecordFile& tcdesc,
                                                   long long code);
  // Forgets what was read (the files of a new run may differ).
  void clear();

 private:
  // What was read, by number; numbers of up to three digits (those of a code field) are
  // also found straight by their place.
  template <class Value>
  struct Numbered {
    static constexpr long long kDirect = 1000;
    std::unordered_map<long long, Value> read;
    std::array<const Value*, kDirect> direct{};
    // The value of `number`, made by `read_value()` the first time it is asked for.
    template <class Read>
    const Value& get(long long number, Read read_value);
    void clear();
  };
  Numbered<Timekeeper> timekeepers_;
  Numbered<Category> categories_;
  Numbered<std::vector<std::string>> descriptions_;
};

}  // namespace bw
