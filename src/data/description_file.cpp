// Description line layout and the walk along a transaction's description chain.
#include "data/description_file.h"

#include "data/float_layouts.h"
#include "data/read_ahead.h"

namespace bw {

const Layout<DescriptionLine>& DescriptionLine::layout() {
  static const Layout<DescriptionLine> layout{
      kLength,
      {
          BW_TEXT(DescriptionLine, text, 0, kTextWidth, Enc::T),
          BW_NUMBER(DescriptionLine, next_desc, kNextOffset, 8, Enc::D),
      }};
  return layout;
}

std::vector<std::string> description_lines(const RecordFile& file, double first) {
  std::vector<std::string> lines;
  description_lines(file, first, lines);
  return lines;
}

void description_lines(const RecordFile& file, double first, std::vector<std::string>& lines) {
  // The texts are taken from the records where they lie, into strings that keep their room.
  std::size_t count = 0;
  walk_chain_in_place(
      file, first, 0, false, ChainCursor::Named{"description chain"},
      [](const std::uint8_t* line) { return decode_double_at(line + DescriptionLine::kNextOffset); },
      [&](long long, const std::uint8_t* line) {
        if (count == lines.size()) lines.emplace_back();
        lines[count++].assign(reinterpret_cast<const char*>(line), DescriptionLine::kTextWidth);
      });
  lines.resize(count);
}

}  // namespace bw
