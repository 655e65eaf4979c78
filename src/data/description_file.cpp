// Description line layout and the walk along a transaction's description chain.
#include "data/description_file.h"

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
  for_each_description_text(file, first, [&](std::string_view text) {
    if (count == lines.size()) lines.emplace_back();
    lines[count++].assign(text);
  });
  lines.resize(count);
}

}  // namespace bw
