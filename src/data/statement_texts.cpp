// Reading the statement texts and the default timekeeper.
#include "data/statement_texts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/money.h"
#include "data/record_file.h"

namespace bw {

// The layout is built on the first call and shared by every later one. Its two fields, 60 bytes
// and 2, cover the whole 62-byte record.
const Layout<StatementText>& StatementText::layout() {
  static const Layout<StatementText> layout{
      kLength, {BW_TEXT(StatementText, text, 0, 60, Enc::T), BW_TEXT(StatementText, length, 60, 2, Enc::N)}};
  return layout;
}

std::string statement_text_value(const StatementText& record, long long record_number) {
  double stored = std::floor(parse_number(record.length));
  long long length = stored > 0 ? static_cast<long long>(stored) : 0;
  // The step comes before the cap of 60: in record 18 a stored 12 gives 13 characters, and a
  // stored 60 becomes 61 and is cut back to 60.
  if (record_number == StatementText::kDraftLabelRecord) ++length;
  return record.text.substr(0, static_cast<std::size_t>(std::min<long long>(length, 60)));
}

std::vector<std::string> read_statement_texts(const std::string& path) {
  RecordFile file = open_existing(path, StatementText::kLength);
  std::vector<std::string> values;
  for (long long n = 1; n <= file.count_from_length(); ++n)
    values.push_back(statement_text_value(decode<StatementText>(file.read(n)), n));
  return values;
}

// bwtkpr.dta holds one number as text; a file far longer is not that file.
constexpr long long kTimekeeperFileLimit = 64 << 10;

int default_timekeeper(const std::string& path, int timekeepers) {
  std::error_code ec;
  // Tested before the file is opened, because opening would create a missing one; with `ec` a
  // failed test gives 0 instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  RecordFile file(path, 0);
  Record all = file.read_all(kTimekeeperFileLimit);
  double value = round_half_up(parse_number(all.get_text(0, all.length())));
  // The range is tested on the double, so a value too large for an int is never cast.
  return value >= 1 && value <= timekeepers ? static_cast<int>(value) : 0;
}

}  // namespace bw
