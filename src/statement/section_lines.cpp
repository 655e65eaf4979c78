// The pieces the statement sections print alike.
#include "statement/section_lines.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>

#include "data/description_file.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/dates.h"
#include "statement/reference_cache.h"

namespace bw {

std::string entry_date_key(std::string_view mmddyy) { return comparison_form(mmddyy); }  // cut or padded to six

DateKey entry_date_bytes(std::string_view mmddyy) { return comparison_bytes(mmddyy); }

namespace {

// The value of seven digits, read eight bytes at once behind a leading "0" (the first
// digit the most significant, on a little-endian machine); false when any of them is not
// a digit.
bool seven_digits(std::string_view text, long long& value) {
  std::uint64_t word = '0';
  std::memcpy(reinterpret_cast<char*>(&word) + 1, text.data(), 7);
  // A byte outside "0".."9" sets its own top bit in one of the two.
  if ((((word + 0x4646464646464646ULL) | (word - 0x3030303030303030ULL)) & 0x8080808080808080ULL) != 0) return false;
  word = (word & 0x0F0F0F0F0F0F0F0FULL) * 2561 >> 8;  // pairs of digits
  word = (word & 0x00FF00FF00FF00FFULL) * 6553601 >> 16;  // fours
  value = static_cast<long long>((word & 0x0000FFFF0000FFFFULL) * 42949672960001ULL >> 32);
  return true;
}

}  // namespace

double dated_sort_key(std::string_view date_key, long long sequence) {
  // A key of seven digits is read at once; any other as parse_number reads it.
  long long digits = 0;
  const double value = std::endian::native == std::endian::little && date_key.size() == std::tuple_size_v<DateKey> &&
                               seven_digits(date_key, digits)
                           ? static_cast<double>(digits)
                           : parse_number(date_key);
  return value * 1e4 + static_cast<double>(sequence);
}

long long sequence_of(double key) {
  // The keys are whole numbers well inside a long long; the remainder is then exact.
  return key >= 0 && key < 9e15 ? static_cast<long long>(key) % 10000 : static_cast<long long>(std::fmod(key, 1e4));
}

std::string_view dash_run(double value) {
  static constexpr std::string_view kDashes = "------------------------";  // more than any whole number needs
  const long long whole = static_cast<long long>(std::fabs(round_half_up(value)));
  char digits[24];
  const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
  return kDashes.substr(0, std::max<std::size_t>(length + 1, 4));
}

Money tax_of_base(Money base, double rate) {
  const Money magnitude = TaxRate::of(rate).tax_on(base < Money() ? -base : base);
  return base < Money() ? -magnitude : magnitude;
}

const std::vector<std::string>& code_description(SectionContext& context, long long code) {
  StatementFiles& files = context.files;
  return files.references.code_description(files.tcode, files.tcdesc, code);
}

const std::vector<std::string>& entry_description(SectionContext& context, const RecordFile& descriptions,
                                                  double desc_first, long long code,
                                                  std::vector<std::string>& own_lines) {
  if (!(desc_first > 0)) return code_description(context, code);
  // The lines are read as printable_lines keeps them, into strings that keep their room.
  std::size_t count = 0;
  for_each_description_text(descriptions, desc_first, [&](std::string_view text) {
    if (!printable(text)) return;
    if (count == own_lines.size()) own_lines.emplace_back();
    own_lines[count++].assign(without_trailing_blanks(text));
  });
  own_lines.resize(count);
  return own_lines;
}

bool early_start_due(const StatementRun& run, bool statement_begun) {
  return !statement_begun && std::llabs(run.statement.previous_balance.cents()) > 1 && run.print_zero_balance &&
         run.bill_selection != BillSelection::ActiveOnly;
}

bool abort_poll(StatementPrinter& printer) {
  printer.poll_abort();
  return !printer.aborted();
}

bool print_description(SectionContext& context, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) context.printer.end_line();
    if (!context.page.room_for(0) || !abort_poll(context.printer)) return false;
    context.printer.print_text(kDescriptionColumn, lines[i]);
  }
  return true;
}

}  // namespace bw
