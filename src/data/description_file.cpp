// Description line layout and the walk along a transaction's description chain.
#include "data/description_file.h"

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
  // The texts are taken from the records as read, into strings that keep their room.
  std::size_t count = 0;
  ChainCursor cursor(file, ChainCursor::Named{"description chain"});
  ReadAhead reader(file);
  for (long long rec = cursor.follow(first); rec != 0;) {
    const Record& raw = reader.record(rec);
    if (count == lines.size()) lines.emplace_back();
    lines[count++].assign(raw.text_view(0, DescriptionLine::kTextWidth));
    rec = cursor.follow(raw.get_double(DescriptionLine::kNextOffset));
  }
  lines.resize(count);
}

}  // namespace bw
