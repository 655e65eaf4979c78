// Description line layout and the walk along a transaction's description chain.
#include "data/description_file.h"

#include "data/read_ahead.h"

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
  description_lines(file, first, lines);
  return lines;
}

void description_lines(const RecordFile& file, double first, std::vector<std::string>& lines) {
  std::size_t count = 0;
  DescriptionLine line;  // each record decoded into the same one
  walk_chain(file, first, 0, false, "description chain in " + file.path(), [&](const Record&) { return line.next_desc; },
             [&](long long, const Record& raw) {
               decode_into(line, raw);
               if (count == lines.size()) lines.emplace_back();
               lines[count++] = line.text;
             });
  lines.resize(count);
}

}  // namespace bw
