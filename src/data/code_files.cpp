// Layouts of the reference files and the reads of names, levels and code descriptions.
#include "data/code_files.h"

#include "data/linked_records.h"

namespace bw {

// Maps the fixed-length records of the numbered reference files to structs and looks them up by
// record number. Each layout() builds its field table once, in a function-local static, and decode
// turns the record read from a RecordFile into a struct. The plain getters decode the whole record
// to hand back one field and leave range and unused marks to the caller. The lookups ending in
// _in_use test both and return nothing when either test fails.
const Layout<TransactionCode>& TransactionCode::layout() {
  static const Layout<TransactionCode> layout{
      kLength,
      {BW_TEXT(TransactionCode, description, 4, 50, Enc::T),
       BW_NUMBER(TransactionCode, first_continuation, 121, 8, Enc::D)}};
  return layout;
}

const Layout<CodeContinuation>& CodeContinuation::layout() {
  static const Layout<CodeContinuation> layout{
      kLength,
      {BW_TEXT(CodeContinuation, text, 0, 50, Enc::T), BW_NUMBER(CodeContinuation, next_continuation, 52, 8, Enc::D)}};
  return layout;
}

const Layout<Timekeeper>& Timekeeper::layout() {
  static const Layout<Timekeeper> layout{
      kLength,
      {BW_TEXT(Timekeeper, name, 0, 20, Enc::T), BW_TEXT(Timekeeper, initials, 20, 3, Enc::T),
       BW_TEXT(Timekeeper, level, 59, 1, Enc::N)}};
  return layout;
}

const Layout<Category>& Category::layout() {
  static const Layout<Category> layout{kLength, {BW_TEXT(Category, name, 0, 30, Enc::T)}};
  return layout;
}

const Layout<LevelName>& LevelName::layout() {
  static const Layout<LevelName> layout{kLength, {BW_TEXT(LevelName, name, 0, 20, Enc::T)}};
  return layout;
}

// The result has at least one element, because the first line is added even when it is blank. If
// the code's record links to continuation 7 and that one to 9, the result is the description
// followed by the texts of 7 and 9.
std::vector<std::string> read_code_description(const RecordFile& tcode, const RecordFile& tcdesc, long long code) {
  auto first = decode<TransactionCode>(tcode.read(code));
  std::vector<std::string> lines{first.description};
  for (const auto& line : walk_linked(tcdesc, first.first_continuation, &CodeContinuation::next_continuation,
                                      "description of transaction code " + std::to_string(code)))
    lines.push_back(line.value.text);
  return lines;
}

std::string timekeeper_name(const RecordFile& empl, long long number) {
  return decode<Timekeeper>(empl.read(number)).name;
}

std::string timekeeper_initials(const RecordFile& empl, long long number) {
  return decode<Timekeeper>(empl.read(number)).initials;
}

// The level is stored as one character, so "3" is parsed and cut to the int 3, which serves as the
// record number for level_name.
int timekeeper_level(const RecordFile& empl, long long number) {
  return static_cast<int>(parse_number(decode<Timekeeper>(empl.read(number)).level));
}

std::string category_name(const RecordFile& cat, long long number) { return decode<Category>(cat.read(number)).name; }

std::string level_name(const RecordFile& level, long long number) {
  return decode<LevelName>(level.read(number)).name;
}

// Only the first character counts: "*Smith" is marked, " *Smith" is not.
bool marks_unused(const std::string& name) { return !name.empty() && name[0] == '*'; }

namespace {
// R must have a string member `name`, since the unused mark is looked for there.
template <class R>
std::optional<R> in_use(const RecordFile& file, long long number, long long highest) {
  // The range is tested before the read, so a number outside it never reaches the file. `highest`
  // may exceed what the file holds: with `highest` 40 and 25 records, number 30 passes the second
  // test and fails the third.
  if (number < 1 || number > highest || number > file.count_from_length()) return std::nullopt;
  R r = decode<R>(file.read(number));
  if (marks_unused(r.name)) return std::nullopt;
  return r;
}
}  // namespace

std::optional<Timekeeper> timekeeper_in_use(const RecordFile& empl, long long number, long long highest) {
  return in_use<Timekeeper>(empl, number, highest);
}

std::optional<Category> category_in_use(const RecordFile& cat, long long number, long long highest) {
  return in_use<Category>(cat, number, highest);
}

}  // namespace bw
