// Description line layout and the walk along a transaction's description chain.
#include "data/description_file.h"

#include "data/linked_records.h"

namespace bw {

const Layout<DescriptionLine>& DescriptionLine::layout() {
  static const Layout<DescriptionLine> layout{
      kLength,
      {
          BW_TEXT(DescriptionLine, text, 0, 50, Enc::T),
          BW_NUMBER(DescriptionLine, next_desc, 50, 8, Enc::D),
      }};
  return layout;
}

std::vector<std::string> description_lines(const RecordFile& file, double first) {
  std::vector<std::string> lines;
  for (auto& line : walk_linked(file, first, &DescriptionLine::next_desc, "description chain"))
    lines.push_back(std::move(line.value.text));
  return lines;
}

}  // namespace bw
