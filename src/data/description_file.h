// The description files k7fdesc1.dta and k7edesc1.dta: chains of 50-character lines.
#pragma once

#include <string>
#include <vector>

#include "data/layout.h"
#include "data/record_file.h"

namespace bw {

struct DescriptionLine {
  static constexpr int kLength = 58;
  static constexpr int kTextWidth = 50, kNextOffset = 50;
  Record raw{kLength};
  std::string text;        // kTextWidth characters, T
  double next_desc = 0;    // next line of the same transaction, 0 = last
  static const Layout<DescriptionLine>& layout();
};

// The texts along a description chain starting at `first` (0 gives none).
std::vector<std::string> description_lines(const RecordFile& file, double first);
// The same into `lines`, whose strings keep their room.
void description_lines(const RecordFile& file, double first, std::vector<std::string>& lines);

}  // namespace bw
