// Description line layout and the walk along a transaction's description chain.
#include "data/description_file.h"

#include "data/chain.h"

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
  ChainCursor cursor(file.count_from_length(), "description chain of " + file.path());
  for (long long rec = cursor.follow(first); rec != 0;) {
    auto line = decode<DescriptionLine>(file.read(rec));
    lines.push_back(line.text);
    rec = cursor.follow(line.next_desc);
  }
  return lines;
}

}  // namespace bw
