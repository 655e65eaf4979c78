// The installation's statement texts bwheader.dta and default timekeeper bwtkpr.dta, both
// in the current directory.
#pragma once

#include <string>
#include <vector>

#include "data/layout.h"

namespace bw {

// One 62-byte record: a text and its length as two decimal digits.
struct StatementText {
  static constexpr int kLength = 62;
  static constexpr int kDraftLabelRecord = 18;  // the one record whose value is one character longer
  Record raw{kLength};
  std::string text;    // 60
  std::string length;  // N, 2
  static const Layout<StatementText>& layout();
};

// The first `length` characters of the text (`length` + 1 for record 18), never more than
// the 60 the record holds; a blank or non-numeric length gives 0.
std::string statement_text_value(const StatementText& record, long long record_number);

// The values of every record of the file at `path`: element 0 is record 1. A missing file
// throws IoError(ENOENT) and is not created.
std::vector<std::string> read_statement_texts(const std::string& path);

// The default timekeeper of the file at `path` (the whole file is one number as text): the
// value rounded to a whole number when it lies from 1 to `timekeepers`, else 0. A missing
// or empty file gives 0 and is not created.
int default_timekeeper(const std::string& path, int timekeepers);

}  // namespace bw
