// Fee format codes, their classes and the hours text.
#include "statement/fee_format.h"

#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "data/money.h"

namespace bw {

namespace {
char code(const std::string& field) { return field.empty() ? ' ' : field[0]; }
bool one_of(char c, std::string_view codes) { return codes.find(c) != std::string_view::npos; }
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
  const double rounded = round_half_up(hundredths);
  const long long units = static_cast<long long>(std::fabs(rounded));
  // "-", the whole hours (none below one hour), "." and two digits.
  std::string text = rounded < 0 ? "-" : "";
  if (units >= 100) text += fmt::format_int(units / 100).c_str();
  text += '.';
  text += static_cast<char>('0' + units % 100 / 10);
  text += static_cast<char>('0' + units % 10);
  return text;
}

void print_hours(StatementPrinter& printer, double hundredths) {
  const std::string text = hours_text(hundredths);
  if (text.size() > 5) printer.end_line();
  printer.print_right(64, text);
}

std::string slashed_date(std::string_view mmddyy) {
  if (mmddyy.size() < 6) return std::string(mmddyy);
  return {mmddyy[0], mmddyy[1], '/', mmddyy[2], mmddyy[3], '/', mmddyy[4], mmddyy[5]};
}

}  // namespace bw
