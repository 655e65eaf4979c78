// The summary statement: its entries as the matters print, and the statement of them.
#include "statement/summary_statement.h"

#include <array>
#include <cstdlib>

#include "data/picture.h"
#include "data/text.h"
#include "statement/section_lines.h"

namespace bw {

// Turns each matter's figures into a numbered record and later prints those records as one cover
// statement. summary_entry_of builds the record and write_summary_entry stores it.
// print_summary_statement then reads records 1 to `count` back, so they must all be written before
// it runs. SummaryStatement prints each entry as it is read and adds its columns to running sums,
// from which the totals are printed last. A false result, from a page change or the key poll, ends
// the printing at once, before the totals.
SummaryEntry summary_entry_of(const StatementRun& run, const HeaderTexts& texts, const StatementFigures& figures,
                              Money other_credits_and_finance, Money balance_due) {
  const Client& client = run.client;
  SummaryEntry entry;
  entry.description = texts.switch_on(header::kSummaryShowsNumber)
                          ? run.statement.client_no_text + " " + client.work_desc
                          : client.work_desc;
  entry.misc1 = client.misc1;
  entry.misc2 = client.misc2;
  entry.misc3 = client.misc3;
  entry.previous_balance = figures.previous_balance.stored();
  entry.fees = figures.summary_amount(figures.fees).stored();
  entry.expenses = figures.summary_amount(figures.expenses).stored();
  entry.advances = figures.summary_amount(figures.advances).stored();
  entry.other_credits = other_credits_and_finance.stored();
  entry.balance_due = balance_due.stored();
  return entry;
}

// The file is opened for this one write and let go on return, so no handle stays open between
// matters. Numbering starts at 1, as the loop in print expects.
void write_summary_entry(const std::string& path, int n, const SummaryEntry& entry) {
  RecordFile file(path, SummaryEntry::kLength);
  file.write(n, encode(entry));
}

namespace {

// The figures of the summary's columns, of one entry or of all.
struct SummaryColumns {
  // Payments are not stored but worked out: previous 100, fees 50, expenses 10, nothing else and a
  // balance of 120 leave payments() at -40.
  Money previous, fees, expenses, advances, other, balance;
  // What the other columns leave of the balance: the payments, negative.
  Money payments() const { return balance - previous - fees - expenses - advances - other; }
  // Payments need no sum of their own, because payments() on the summed columns equals the sum of
  // the entries' payments.
  void add(const SummaryColumns& entry) {
    previous += entry.previous, fees += entry.fees, expenses += entry.expenses;
    advances += entry.advances, other += entry.other, balance += entry.balance;
  }
};

SummaryColumns columns_of(const SummaryEntry& e) {
  // The values fill the members by position, so their order must match the declaration in
  // SummaryColumns.
  return {Money::from_stored(e.previous_balance), Money::from_stored(e.fees), Money::from_stored(e.expenses),
          Money::from_stored(e.advances),         Money::from_stored(e.other_credits),
          Money::from_stored(e.balance_due)};
}

// Where a column starts and its picture.
struct Column {
  int start;
  FieldSize size;
  int end() const { return start + size.width - 1; }
};
// The columns adjoin without a gap: previous ends at 3 + 14 - 1 = 16 and fees start at 17, and so
// on up to the balance, which ends at 74. Changing one width means moving every column after it.
constexpr Column kPrevious{3, {14, 2}}, kFees{17, {12, 2}}, kExpenses{29, {11, 2}}, kAdvances{40, {11, 2}};
constexpr Column kPayments{51, {12, 2}}, kBalance{63, {12, 2}};
constexpr int kDescription = 7, kIndent = 13, kOtherCreditsEnd = 57, kRuleEnd = 75;

class SummaryStatement {
 public:
  explicit SummaryStatement(SectionContext& context)
      : c_(context), printer_(context.printer), texts_(context.config.texts), client_(context.run.client),
        statement_style_(client_.opt_invoice == "S"), figures_(client_.opt_cover != "S"),
        credits_counted_(texts_.switch_on(header::kInvoiceTotals)) {}

  bool print(const std::string& path, int count);

 private:
  bool new_page_if_needed(int lines);
  void headings();
  bool entry(const SummaryEntry& e);
  void figure_line(const SummaryColumns& figures, bool commas);
  void other_credits_line(Money other);
  void totals(const SummaryColumns& totals);

  SectionContext& c_;
  StatementPrinter& printer_;
  const HeaderTexts& texts_;
  const Client& client_;
  // Initialised from client_, which must therefore stay declared above it, as texts_ must stay
  // above credits_counted_.
  const bool statement_style_;
  const bool figures_;
  const bool credits_counted_;
};

bool SummaryStatement::print(const std::string& path, int count) {
  for (int n : {header::kSummaryOpening1, header::kSummaryOpening2}) {
    const std::string& line = texts_.text(n);
    // A text starting with an asterisk takes no line at all, while an empty one still leaves a
    // blank line.
    if (line.starts_with('*')) continue;
    printer_.print_text(6, line);
    printer_.end_line();
  }
  headings();
  const RecordFile file(path, SummaryEntry::kLength);
  SummaryColumns sums;
  for (int n = 1; n <= count; ++n) {
    // Seven lines is the most an entry can take: the description, three matter lines, the figures,
    // the other credits with the balance, and a blank line. Checking this first keeps an entry on
    // one page.
    if (!new_page_if_needed(7) || !abort_poll(printer_)) return false;
    const SummaryEntry e = decode<SummaryEntry>(file.read(n));
    if (!entry(e)) return false;
    sums.add(columns_of(e));
  }
  if (figures_) totals(sums);
  return true;
}

bool SummaryStatement::new_page_if_needed(int lines) {
  if (!printer_.overflows(lines)) return true;
  c_.run.header_call = 2;
  c_.page.BWSTPG();
  // An abort during the page change must stop here, before headings are printed.
  if (printer_.aborted()) return false;
  headings();
  return true;
}

void SummaryStatement::headings() {
  if (!c_.run.display_used()) {
    const int gap = printer_.paper() ? c_.settings.printer.gap_lines_first : 1;
    for (int i = 0; i < gap; ++i) printer_.end_line();
  }
  // Without figures there are no column headings, but the gap above has already been printed.
  if (!figures_) return;
  if (statement_style_) printer_.print_right(kPrevious.end() + 1, texts_.text(header::kSummaryPreviousHeading));
  printer_.print_right(kFees.end() + 1, texts_.text(header::kSummaryFeesHeading));
  printer_.print_right(kExpenses.end() + 1, texts_.text(header::kSummaryExpensesHeading));
  printer_.print_right(kAdvances.end() + 1, texts_.text(header::kSummaryAdvancesHeading));
  if (statement_style_) printer_.print_right(kPayments.end() + 1, texts_.text(header::kSummaryPaymentsHeading));
  printer_.print_right(kBalance.end() + 1, texts_.text(header::kSummaryBalanceHeading));
  printer_.end_line();
  printer_.end_line();
}

bool SummaryStatement::entry(const SummaryEntry& e) {
  printer_.print_text(kDescription, trimmed_right(e.description));
  printer_.end_line();
  // The matter lines start at column 7, or at 20 when the description begins with the client
  // number.
  const int indent = kDescription + (texts_.switch_on(header::kSummaryShowsNumber) ? kIndent : 0);
  for (const std::string* line : {&e.misc1, &e.misc2, &e.misc3}) {
    if (is_blank(*line) || line->starts_with('*')) continue;
    printer_.print_text(indent, trimmed_right(*line));
    printer_.end_line();
  }
  if (figures_) {
    const SummaryColumns figures = columns_of(e);
    // This leaves the line open. The balance joins it, unless other_credits_line ends it first and
    // the balance then stands beside the other credits.
    figure_line(figures, false);
    other_credits_line(figures.other);
    printer_.print_amount(kBalance.start, kBalance.size, figures.balance.stored());
    printer_.end_line();
  }
  printer_.end_line();
  return true;
}

void SummaryStatement::figure_line(const SummaryColumns& figures, bool commas) {
  const AmountStyle style{.commas = commas};
  if (statement_style_) printer_.print_amount(kPrevious.start, kPrevious.size, figures.previous.stored(), style);
  printer_.print_amount(kFees.start, kFees.size, figures.fees.stored(), style);
  printer_.print_amount(kExpenses.start, kExpenses.size, figures.expenses.stored(), style);
  printer_.print_amount(kAdvances.start, kAdvances.size, figures.advances.stored(), style);
  if (statement_style_) printer_.print_amount(kPayments.start, kPayments.size, figures.payments().stored(), style);
}

// The other credits and finance charge, on a line of their own: credits where the
// statement counts them, charges of a statement-style client.
void SummaryStatement::other_credits_line(Money other) {
  // Zero meets neither condition, so nothing is printed and the current line stays open for the
  // balance.
  if (!((other < Money() && credits_counted_) || (other > Money() && statement_style_))) return;
  printer_.end_line();
  const Picture picture{.size = {1, 2}, .commas = true};
  // The digits are made from the absolute value because the sign is put in front separately: -1250
  // cents gives "-" and then the digits of 1250.
  const std::string amount = picture_digits(std::llabs(other.cents()), picture);
  printer_.print_right(kOtherCreditsEnd, texts_.text(header::kOtherCreditsLabel) + " " +
                                             (other < Money() ? "-" : "+") + amount);
}

// The dashes under a column total: its digits with the sign position, one more for each
// thousands separator past 99999 and 99999999 cents, at least four.
std::string total_dashes(Money total) {
  int width = signed_width(total);
  // 100000 cents, printed as 1,000.00, adds one dash; 100000000 cents, printed as 1,000,000.00,
  // passes both tests and adds two.
  if (total.cents() > 99999) ++width;
  if (total.cents() > 99999999) ++width;
  return std::string(static_cast<std::size_t>(std::max(width, 4)), '-');
}

void SummaryStatement::totals(const SummaryColumns& sums) {
  if (statement_style_) printer_.print_right(kPrevious.end(), total_dashes(sums.previous));
  printer_.print_right(kFees.end(), total_dashes(sums.fees));
  printer_.print_right(kExpenses.end(), total_dashes(sums.expenses));
  printer_.print_right(kAdvances.end(), total_dashes(sums.advances));
  if (statement_style_) printer_.print_right(kPayments.end(), total_dashes(sums.payments()));
  printer_.print_right(kBalance.end(), total_dashes(sums.balance));
  printer_.end_line();
  // The totals are printed with commas, unlike the entries, which is why total_dashes allows for
  // separators.
  figure_line(sums, true);
  other_credits_line(sums.other);
  printer_.print_amount(kBalance.start, kBalance.size, sums.balance.stored(), {.dollar_sign = true, .commas = true});
  printer_.end_line();
  int rule = double_rule_length(sums.balance);
  // The larger limit is tested first so that only one widening applies: a length of 9 becomes 11,
  // 6 becomes 7, and 5 stays.
  if (rule > 8) rule += 2;
  else if (rule > 5) rule += 1;
  printer_.print_right(kRuleEnd, std::string(static_cast<std::size_t>(rule), '='));
  printer_.end_line();
}

}  // namespace

bool print_summary_statement(SectionContext& context, const std::string& path, int count) {
  return SummaryStatement(context).print(path, count);
}

}  // namespace bw
