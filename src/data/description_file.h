// The description files k7fdesc1.dta and k7edesc1.dta: chains of 50-character lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/float_layouts.h"
#include "data/layout.h"
#include "data/read_ahead.h"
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

// A description mostly runs on for no more than this many lines past its first.
inline constexpr long long kLinesAfterFirst = 3;

// The texts along a description chain starting at `first` (0 gives none).
std::vector<std::string> description_lines(const RecordFile& file, double first);
// The same into `lines`, whose strings keep their room.
void description_lines(const RecordFile& file, double first, std::vector<std::string>& lines);

// Hands each text along the chain to `visit(text)`, a view of the stored text with its
// padding that is valid during the call; the visit reads and writes nothing through `file`.
template <class Visit>
void for_each_description_text(const RecordFile& file, double first, Visit visit) {
  walk_chain_held(
      file, first, 0, false, ChainCursor::Named{"description chain"},
      [](const std::uint8_t* line) { return decode_double_at(line + DescriptionLine::kNextOffset); },
      [&](long long, const std::uint8_t* line) {
        visit(std::string_view(reinterpret_cast<const char*>(line), DescriptionLine::kTextWidth));
      });
}

}  // namespace bw
