// The pieces the statement sections print alike.
#include "statement/section_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/description_file.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/dates.h"

namespace bw {

std::string entry_date_key(const std::string& mmddyy) { return comparison_form(fit_left(mmddyy, 6)); }

double dated_sort_key(const std::string& date_key, long long sequence) {
  return parse_number(date_key) * 1e4 + static_cast<double>(sequence);
}

std::string dash_run(double value) {
  const long long whole = static_cast<long long>(std::fabs(round_half_up(value)));
  return std::string(std::max<std::size_t>(std::to_string(whole).size() + 1, 4), '-');
}

Money tax_of_base(Money base, double rate) {
  const Money magnitude = TaxRate::of(rate).tax_on(base < Money() ? -base : base);
  return base < Money() ? -magnitude : magnitude;
}

namespace {
std::vector<std::string> printable(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!line.starts_with('*')) kept.push_back(trimmed_right(line));
  return kept;
}
}  // namespace

std::vector<std::string> code_description(SectionContext& context, long long code) {
  StatementFiles& files = context.files;
  return printable(files.references.code_description(files.tcode, files.tcdesc, code));
}

std::vector<std::string> entry_description(SectionContext& context, const RecordFile& descriptions,
                                           double desc_first, long long code) {
  if (desc_first > 0) return printable(description_lines(descriptions, desc_first));
  return code_description(context, code);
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
