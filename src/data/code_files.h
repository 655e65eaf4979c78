// The numbered reference files: transaction codes and their continuation lines,
// timekeepers, billing categories and level names. Record n is number n.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

// k7tcode.dta; bytes 0-3, 54-120 and 129-130 belong to other programs.
struct TransactionCode {
  static constexpr int kLength = 131;
  Record raw{kLength};
  std::string description;        // the first description line
  double first_continuation = 0;  // first record in k7tcdesc.dta, 0 = none
  static const Layout<TransactionCode>& layout();
};

// k7tcdesc.dta; bytes 50-51 belong to other programs.
struct CodeContinuation {
  static constexpr int kLength = 60;
  Record raw{kLength};
  std::string text;
  double next_continuation = 0;  // 0 = last line
  static const Layout<CodeContinuation>& layout();
};

// k7empl.dta; bytes 23-58 belong to other programs. A name starting with "*" marks a
// number not in use.
struct Timekeeper {
  static constexpr int kLength = 60;
  Record raw{kLength};
  std::string name;      // 20
  std::string initials;  // 3
  std::string level;     // N, 1: record of k7level.dta
  static const Layout<Timekeeper>& layout();
};

// k7cat.dta. A name starting with "*" marks a number not in use.
struct Category {
  static constexpr int kLength = 30;
  Record raw{kLength};
  std::string name;
  static const Layout<Category>& layout();
};

// k7level.dta, levels 1 to 9.
struct LevelName {
  static constexpr int kLength = 20;
  Record raw{kLength};
  std::string name;
  static const Layout<LevelName>& layout();
};

// The description of transaction code `code`: its first line, then the continuation lines
// along the k7tcdesc.dta chain. Texts are as stored (50 characters with their padding).
std::vector<std::string> read_code_description(const RecordFile& tcode, const RecordFile& tcdesc, long long code);

// Direct reads of record n; texts as stored.
std::string timekeeper_name(const RecordFile& empl, long long number);
std::string timekeeper_initials(const RecordFile& empl, long long number);
int timekeeper_level(const RecordFile& empl, long long number);
std::string category_name(const RecordFile& cat, long long number);
std::string level_name(const RecordFile& level, long long number);

// A timekeeper or category name whose first character is "*" marks a number not in use.
bool marks_unused(const std::string& name);

// Timekeeper (category) `number` when it is one in use: from 1 to `highest` (the firm's
// count), on file, and its name not marked unused; nothing otherwise.
std::optional<Timekeeper> timekeeper_in_use(const RecordFile& empl, long long number, long long highest);
std::optional<Category> category_in_use(const RecordFile& cat, long long number, long long highest);

}  // namespace bw
