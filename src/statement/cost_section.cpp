// BWSTCOST: selection, the merge, entries in formats X and Y, subtotals by code, totals and tax.
#include "statement/cost_section.h"

#include <cmath>
#include <optional>

#include "data/expense_file.h"
#include "data/read_ahead.h"
#include "data/record.h"
#include "data/text.h"
#include "statement/fee_format.h"
#include "statement/section_lines.h"
#include "statement/sorted_runs.h"

namespace bw {

namespace {

int number_of(std::string_view text) { return static_cast<int>(parse_number(text)); }

// Both flags keep an entry out of the billable sum and the tax bases. They differ in print: a "1"
// is never printed, a "2" that is shown carries the no-charge label in place of its amount.
bool no_charge(const CostView& tr) { return tr.bill_flag() == "1" || tr.bill_flag() == "2"; }
// Whether a record as stored is an advance and no payment: the advance pass looks at no other.
bool advance_entry(const CostView& tr) { return tr.credit_kind() == "A" && !is_payment_type(tr.tr_type()); }
// The one character of a one-character field, a blank for an empty one.
char first_of(std::string_view field) { return field.empty() ? ' ' : field.front(); }

// A cost entry as the printing loop holds it: what it reads of the record as read.
struct Entry {
  long long record = 0;
  long long sequence = 0;
  // The view points into read_, so it holds only until the next entry is read into that buffer.
  std::string_view date;  // in the record as read
  double desc_first = 0;
  char tr_type = ' ', bill_flag = ' ';
  bool continuation = false;
  Money amount;
  bool credit = false;
  int code = 0;
  bool type(char t) const { return tr_type == t; }
  bool flag(char f) const { return bill_flag == f; }
};

// The subtotal group an entry opened: its transaction code and type.
struct Group {
  bool set = false;
  int code = 0;
  char type = ' ';
};

// One object serves one pass. select() walks the client's chain once, adds up the totals and tax
// bases, and gives the sort a key and a record number for each entry to bill; the printing loop
// then reads those records again in sorted order.
class CostSection {
 public:
  CostSection(SectionContext& context, CostInputs& inputs, CostTotals& totals)
      : c_(context), in_(inputs), totals_(totals), run_(context.run), printer_(context.printer),
        page_(context.page), sorted_(context.files.sort) {}

  CostResults run();

 private:
  bool final_run() const { return !c_.config.run_mode.draft; }
  bool first_printing() const { return run_.copy_number < 1 && run_.copy_pass < 1; }
  bool invoice_style() const { return run_.client.opt_invoice == "I"; }
  bool summary() const { return in_.format == 'X'; }
  char pass_kind() const { return in_.pass == CostPass::Expenses ? 'E' : 'A'; }
  TaxTable& tax_table() {
    return in_.pass == CostPass::Expenses ? run_.tax_tables.expenses : run_.tax_tables.advances;
  }

  bool start_statement();
  void select();
  void select_entry(long long record, long long sequence, const Record& raw);
  void tax_the_bases();
  bool print_entry(const SortedRuns::Entry& sorted);
  bool hidden(const Entry& e) const;
  bool total_line(Money amount, bool credits_only);
  bool print_lines(const Entry& e, bool first_credit);
  void accumulate(const Entry& e);
  void mark_billed(const Entry& e);
  bool test_group(const Entry& e);
  bool close_group();
  bool section_end();
  void tax_line();

  SectionContext& c_;
  CostInputs& in_;
  CostTotals& totals_;
  StatementRun& run_;
  StatementPrinter& printer_;
  PageLayout& page_;
  SortedRuns sorted_;
  std::vector<std::string> own_lines_;  // the description lines of the entry printed
  Entry entry_;  // the one being printed
  Record read_{ExpenseTransaction::kLength};  // its record as read
  CostResults r_;

  // Indexed directly by tax code 1 to 9; slot 0 is not used.
  std::array<Money, 10> tax_bases_{};
  // Billable amounts since the current group opened. Once the charges are closed it gathers the
  // credits instead, for the credit total at the end.
  Money sub_amount_;
  Group group_;
  bool previous_credit_ = false;
  bool first_entry_ = true;
  // The run's date limits, made once for the section rather than for each entry.
  const std::string cutoff_key_ = run_.dates.cutoff_key(), payment_cutoff_key_ = run_.dates.payment_cutoff_key(),
                    begin_key_ = run_.dates.begin_key();
};

CostResults CostSection::run() {
  SectionProgress& progress = run_.progress;
  progress = {.section = SectionProgress::Costs, .index = -1, .count = 0};
  r_.statement_begun = in_.statement_begun;

  // A statement due early is started here even when the client has no cost chain, which is why
  // this comes before the exp_first test.
  if (early_start_due(run_, r_.statement_begun) && !start_statement()) return r_;
  if (run_.client.exp_first == 0) return r_;

  select();
  // The amount is taken as cents, so 2500 means 25.00. With billable costs of 24.99 the count
  // becomes 0 and run() leaves before any tax is worked out. The advance pass tests against the
  // sum that the expense pass left in totals_.
  const Money minimum = Money::of_cents(static_cast<long long>(parse_number(run_.min_cost_amount)));
  if (minimum != Money() && minimum > totals_.cost_billable) progress.count = 0;
  if (totals_.payments_total != Money() && totals_.payments_total == run_.statement.previous_balance &&
      !run_.print_zero_balance)
    totals_.paid_in_full = true;
  if (progress.count == 0) return r_;

  tax_the_bases();
  for (progress.index = 1; progress.index <= progress.count; ++progress.index) {
    const std::optional<SortedRuns::Entry> next = sorted_.next();
    if (!next || !print_entry(*next)) break;
  }
  // A false from section_end() also drops the tax line, for instance when the section held only
  // no-charge entries.
  if (printer_.aborted() || !section_end()) return r_;
  tax_line();
  return r_;
}

// The flag is set before the page is started, so the caller sees the statement as begun even if
// the start fails.
bool CostSection::start_statement() {
  r_.statement_begun = true;
  return page_.start_statement();
}

void CostSection::select() {
  long long sequence = 0;
  // Each record is tested in the room of the entry printed: a final run may write it back.
  walk_tr_chain_held(in_.costs, run_.client.exp_first, read_, [&](long long record, const Record& raw) {
    ++sequence;  // every record read counts, selected or not
    if (in_.pass == CostPass::Advances && !advance_entry(CostView(raw))) return;
    select_entry(record, sequence, raw);
  });
  run_.progress.count = sorted_.finish();
}

void CostSection::select_entry(long long record, long long sequence, const Record& raw) {
  const CostView tr(raw);
  // These records leave before any sum is touched, so they count neither as payments nor as
  // billable costs.
  if (tr.tr_status() == "D" || tr.tr_status() == "H") return;
  const bool payment = is_payment_type(tr.tr_type());
  const bool of_pass = tr.credit_kind().starts_with(pass_kind());
  // A final run first turns earlier final marks of the pass back into open entries.
  if (final_run() && tr.tr_status() == "U" && run_.bill_selection != BillSelection::PreviousBalanceOnly && !payment &&
      of_pass)
    write_tr_status(in_.costs, record, raw, "P");
  // The reset above comes before the date tests: a "U" entry dated past the cut-off goes back to
  // "P" and is then left out of this run.
  const DateKey date = entry_date_bytes(tr.tr_date());
  const std::string_view key = key_text(date);
  // Payments have their own cut-off and skip the begin date, the bill selection and the format
  // test. A client with format 'N' therefore still gets its payments added up, though no charge is
  // selected.
  if (payment) {
    if (key > payment_cutoff_key_) return;
  } else {
    if (key > cutoff_key_) return;
    if (run_.begin_requested && run_.begin_scope != BeginScope::Fees && key < begin_key_) return;
    if (run_.bill_selection == BillSelection::PreviousBalanceOnly || in_.format == 'N') return;
  }
  const Money amount = Money::from_stored(tr.amount());
  // This stands before the test for the kind of the pass, so the expense pass counts advances as
  // well. The advance pass adds nothing here, which keeps them from being counted twice.
  if (in_.pass == CostPass::Expenses && !no_charge(tr)) {
    if (payment) totals_.payments_total += amount;
    else totals_.cost_billable += amount;
  }
  if (payment || !of_pass) return;
  // Credits sort behind charges. With subtotals, a charge of code 25 gets 25e11 plus its dated
  // part and a credit of code 3 gets 1e14 + 3e11 plus its own. This order holds while codes stay
  // below 1000 and the dated part below 1e11.
  const double credit = amount < Money() ? 1 : 0;
  const double dated = dated_sort_key(key, sequence);
  sorted_.add(in_.subtotals ? credit * 1e14 + number_of(tr.tcode()) * 1e11 + dated : credit * 1e11 + dated, record);
  const int code = number_of(tr.tax_code());
  // Credits are negative and lower the base of their code. Codes outside 1 to 9 bear no tax.
  if (code >= 1 && code <= 9 && !no_charge(tr) && in_.taxed) tax_bases_[static_cast<std::size_t>(code)] += amount;
}

void CostSection::tax_the_bases() {
  for (std::size_t code = 1; code <= 9; ++code) {
    const Money base = tax_bases_[code];
    if (base == Money()) continue;
    const Money tax = tax_of_base(base, c_.settings.tax_rates[code]);
    // Further copies and duplicates work out the tax again for their own tax line, but must not
    // add it to the run's table a second time.
    if (first_printing()) {
      tax_table()[code].base += base;
      tax_table()[code].tax += tax;
    }
    r_.cost_tax += tax;
  }
}

// In format X charges stay unprinted except type 4, and type 5 when there are subtotals; credits
// are shown. A hidden entry still counts in the totals and is still marked in a final run.
bool CostSection::hidden(const Entry& e) const {
  if (!e.credit && summary() && !e.type('4') && !e.type('5')) return true;
  if (!e.credit && summary() && e.type('5') && !in_.subtotals) return true;
  return e.flag('3');
}

bool CostSection::print_entry(const SortedRuns::Entry& sorted) {
  Entry& e = entry_;  // every field set anew, the buffers' room kept
  e.record = sorted.record;
  // The sort key carries the entry's place in the chain, so the reference number comes back
  // without another walk.
  e.sequence = sequence_of(sorted.key);
  in_.costs.read(e.record, read_);
  const CostView tr(read_);
  e.date = tr.tr_date();
  e.desc_first = tr.desc_first();
  e.tr_type = first_of(tr.tr_type());
  e.bill_flag = first_of(tr.bill_flag());
  e.continuation = tr.tr_status().starts_with('S');
  e.amount = Money::from_stored(tr.amount());
  e.credit = e.amount < Money();
  e.code = number_of(tr.tcode());

  if (!e.flag('1')) {
    if (!r_.statement_begun && !start_statement()) return false;
    // Groups are tested before hidden(), so the unprinted charges of format X still open and close
    // groups and yield their one line per code. After a credit no group is tested any more.
    if (!previous_credit_ && in_.subtotals && !test_group(e)) return false;
    if (!hidden(e)) {
      const bool first_credit = !first_entry_ && !previous_credit_ && e.credit;
      // The charges get their total before the first credit line, and the running sum is cleared
      // so that the closing line covers credits alone. Charges of 80.00 and a credit of -30.00
      // print 80.00 here and -30.00 at the end.
      if (first_credit && r_.cost_total != Money()) {
        if (!page_.room_for(2) || !abort_poll(printer_)) return false;
        if (!total_line(r_.cost_total, false)) return false;
        sub_amount_ = Money();
      }
      if (!abort_poll(printer_)) return false;
      // An invoice-style client may have its credits left off the page, yet they still reach
      // accumulate() and mark_billed() below.
      const bool credit_left_out = e.credit && !in_.invoice_totals && invoice_style();
      if (!credit_left_out && !print_lines(e, first_credit)) return false;
    }
  }
  accumulate(e);
  mark_billed(e);
  previous_credit_ = e.credit;
  first_entry_ = false;
  return true;
}

// The dash line and a total line: the charges before the first credit, or the section's end.
bool CostSection::total_line(Money amount, bool credits_only) {
  const bool blank_dashes = !credits_only && !in_.subtotals && summary();
  printer_.print_right(kAmountEnd, blank_dashes ? " " : dash_run(amount.stored()));
  printer_.end_line();
  printer_.print_text(kDescriptionColumn, credits_only && amount < Money() ? in_.credit_label : in_.total_label);
  printer_.print_amount(kAmountColumn, 9.2, amount.stored());
  printer_.end_line();
  return true;
}

bool CostSection::print_lines(const Entry& e, bool first_credit) {
  // Notes, summary lines and continuations print without a date of their own.
  if (!(e.type('4') || (summary() && e.type('5')) || e.continuation)) {
    if (first_credit) printer_.end_line();
    if (!page_.room_for(1)) return false;
    printer_.print_text(0, slashed_date(e.date));
  }
  if (!print_description(c_, entry_description(c_, in_.descriptions, e.desc_first, e.code, own_lines_))) return false;
  if (e.flag('2')) printer_.print_right(kAmountEnd, in_.no_charge_label);
  else if (e.amount != Money()) printer_.print_amount(kAmountColumn, 9.2, e.amount.stored());
  if (c_.config.run_mode.draft && run_.print_ref_no) printer_.print_right(kReferenceEnd, std::to_string(e.sequence));
  printer_.end_line();
  return true;
}

void CostSection::accumulate(const Entry& e) {
  if (e.flag('1') || e.flag('2')) {
    r_.cost_no_charge += e.amount;
    return;
  }
  // The running sum takes type 9 credits too, while the results keep them apart: -30.00 of type 9
  // and -20.00 of another type give -50.00 here, -30.00 in type9_credits and -20.00 in
  // cost_credits.
  sub_amount_ += e.amount;
  if (e.credit && e.type('9')) totals_.type9_credits += e.amount;
  else if (e.credit) r_.cost_credits += e.amount;
  else r_.cost_total += e.amount;
}

void CostSection::mark_billed(const Entry& e) {
  // A continuation is known only by its "S" status, which the mark "U" would overwrite.
  if (!final_run() || e.continuation) return;
  put_tr_status(in_.costs, e.record, read_, "U");
  r_.entries_marked = true;
}

// False means that a group could not be closed, not that the code changed. A charge with the code
// of a titled group leaves that group open; a credit closes it whatever its code.
bool CostSection::test_group(const Entry& e) {
  if (group_.set) {
    // A group opened by a note entry, or by a summary line of format X, closes silently.
    const bool titled = !(group_.type == '4' || (group_.type == '5' && summary()));
    if (titled) {
      if (!e.credit && e.code == group_.code) return true;
      if (!close_group()) return false;
    }
  }
  // The sum is cleared only after close_group() has printed it.
  group_ = {true, e.code, e.tr_type};
  sub_amount_ = Money();
  return true;
}

// The title comes after the entries, on the line of the sum. Format X prints no dashes, and a
// group that sums to zero gets its title without an amount.
bool CostSection::close_group() {
  if (sub_amount_ != Money() && !summary()) {
    printer_.print_right(kAmountEnd, dash_run(sub_amount_.stored()));
    printer_.end_line();
  }
  if (!print_description(c_, code_description(c_, group_.code))) return false;
  if (sub_amount_ != Money()) printer_.print_amount(kAmountColumn, 9.2, sub_amount_.stored());
  printer_.end_line();
  return true;
}

bool CostSection::section_end() {
  if (r_.cost_total == Money() && !previous_credit_) return false;
  // True rather than false, so the tax line still follows although no credit total is printed.
  if (!in_.invoice_totals && invoice_style() && previous_credit_) return true;
  if (in_.subtotals && !previous_credit_) {
    // The code is 0 for this test, so the last group closes.
    Entry end;
    if (!test_group(end)) return false;
  }
  if (!page_.room_for(3)) return false;
  // After credits the running sum is what remains to be totalled; otherwise the line shows the
  // whole of the charges.
  return total_line(previous_credit_ ? sub_amount_ : r_.cost_total, previous_credit_);
}

void CostSection::tax_line() {
  if (!r_.statement_begun) return;
  // Only the size of the tax is tested, so a negative tax from net credits is printed. Without tax
  // a single blank line ends the section.
  if (std::llabs(r_.cost_tax.cents()) < 1 || !in_.taxed) {
    printer_.end_line();
    return;
  }
  if (!page_.room_for(2)) return;
  printer_.print_text(kDescriptionColumn, in_.tax_label);
  printer_.print_amount(kAmountColumn, 9.2, r_.cost_tax.stored());
  printer_.end_line();
  printer_.end_line();
}

}  // namespace

CostResults BWSTCOST(SectionContext& context, CostInputs& inputs, CostTotals& totals) {
  return CostSection(context, inputs, totals).run();
}

}  // namespace bw
