// The strict reader of comma-separated values.
#include "tools/csv_reader.h"

#include <iterator>

#include <fmt/format.h>

namespace bw {

std::vector<CsvRow> read_csv(std::istream& in) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<CsvRow> rows;
  // The byte-order mark is three bytes long; left in, it would become part of the first field.
  std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  long long row_number = 1;
  CsvRow row{row_number, {}};
  std::string field;
  bool quoted = false, closed = false, started = false;  // the field began with a quote; it was closed
  auto fail = [&](const std::string& why) { throw CsvError(fmt::format("row {}: {}", row.number, why)); };
  auto end_field = [&] {
    row.fields.push_back(std::move(field));
    field.clear();
    quoted = closed = started = false;
  };
  auto end_row = [&] {
    end_field();
    // A blank line ends as one empty field and is dropped, while "," gives two empty fields and is
    // kept. The row number moves on either way, so later errors still name the right row.
    if (row.fields.size() > 1 || !row.fields.front().empty()) rows.push_back(std::move(row));
    row = CsvRow{++row_number, {}};
  };
  for (; pos < text.size(); ++pos) {
    const char ch = text[pos];
    if (quoted && !closed) {
      if (ch != '"') {
        field += ch;
      } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
        field += '"';
        ++pos;
      } else {
        closed = true;
      }
      continue;
    }
    if (ch == ',') {
      end_field();
    } else if (ch == '\n' || (ch == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) {
      // Only CR followed by LF ends a row; a lone CR outside quotes is kept as text of the field.
      if (ch == '\r') ++pos;
      end_row();
    } else if (closed) {
      fail(fmt::format("field {} has text after its closing quote", row.fields.size() + 1));
    } else if (ch == '"') {
      if (started) fail(fmt::format("field {} has a quote inside it but does not begin with one", row.fields.size() + 1));
      quoted = started = true;
    } else {
      field += ch;
      started = true;
    }
  }
  if (quoted && !closed) fail(fmt::format("field {} is not closed by a quote", row.fields.size() + 1));
  // Ends a last row that has no line end. After a final line end nothing is started, so no extra
  // row appears.
  if (started || !row.fields.empty()) end_row();
  return rows;
}

}  // namespace bw
