// Fee format codes, their classes and the hours text.
#include "statement/fee_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "data/money.h"

namespace bw {

namespace {
char code(const std::string& field) { return field.empty() ? ' ' : field[0]; }
bool one_of(char c, std::string_view codes) { return codes.find(c) != std::string_view::npos; }

// The hours text written into `out` (room for kHoursRoom characters); its length.
constexpr std::size_t kHoursRoom = 24;  // "-", the 19 digits of any long long, ".", two digits
std::size_t hours_into(double hundredths, char* out) {
  const double rounded = round_half_up(hundredths);
  const long long units = static_cast<long long>(std::fabs(rounded));
  // "-", the whole hours (none below one hour), "." and two digits.
  const long long whole = units / 100;
  const int part = static_cast<int>(units - whole * 100);
  char* at = out;
  if (rounded < 0) *at++ = '-';
  // Most entries are under a hundred hours: their digits are written at once.
  if (whole >= 100) {
    at = std::to_chars(at, out + kHoursRoom - 3, whole).ptr;
  } else if (whole > 0) {
    if (whole >= 10) *at++ = static_cast<char>('0' + whole / 10);
    *at++ = static_cast<char>('0' + whole % 10);
  }
  *at++ = '.';
  *at++ = static_cast<char>('0' + part / 10);
  *at++ = static_cast<char>('0' + part % 10);
  return static_cast<std::size_t>(at - out);
}
}  // namespace

FeeFormat FeeFormat::of(const Client& client) {
  FeeFormat f;
  f.fee = code(client.fmt_fee);
  f.subtotal = code(client.fmt_fee_subtotal);
  f.paragraph = code(client.fmt_paragraph);
  f.recap = code(client.fmt_fee_recap);
  f.progress = client.opt_progress.starts_with('Y');
  f.initials = code(client.opt_initials);
  f.fee_dates = code(client.opt_fee_dates);
  f.line_hours = one_of(f.fee, "BTCZ");
  f.line_amount = one_of(f.fee, "ABXZ");
  f.section_open = one_of(f.fee, "EBTCZ");
  f.amount_subtotals = one_of(f.fee, "DEABXZ");
  return f;
}

std::string hours_text(double hundredths) {
  char text[kHoursRoom];
  return std::string(text, hours_into(hundredths, text));
}

void print_hours(StatementPrinter& printer, double hundredths) {
  char buffer[kHoursRoom];
  const std::string_view text(buffer, hours_into(hundredths, buffer));
  if (text.size() > 5) printer.end_line();
  printer.print_right(64, text);
}

std::size_t slashed_date_into(std::string_view mmddyy, char* out) {
  if (mmddyy.size() < 6) return mmddyy.copy(out, mmddyy.size());
  const char slashed[] = {mmddyy[0], mmddyy[1], '/', mmddyy[2], mmddyy[3], '/', mmddyy[4], mmddyy[5]};
  std::memcpy(out, slashed, sizeof slashed);
  return sizeof slashed;
}

std::string slashed_date(std::string_view mmddyy) {
  char text[8];
  return std::string(text, slashed_date_into(mmddyy, text));
}

}  // namespace bw
