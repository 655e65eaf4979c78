// BWSTFEE: selection, the merge, one entry in every fee format, subtotals, totals and tax.
#include "statement/fee_section.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "data/description_file.h"
#include "data/fee_file.h"
#include "data/read_ahead.h"
#include "data/record.h"
#include "data/text.h"
#include "shared/dates.h"
#include "statement/fee_format.h"
#include "statement/fee_paragraph.h"
#include "statement/section_lines.h"
#include "statement/sorted_runs.h"

namespace bw {

// Prints one client's fee section in two passes. The first walks the fee chain, picks the entries
// to bill, gives each a sort key and sums the billable total and the tax bases; the second takes
// the entries back in key order and prints, totals and marks them one at a time. Charges sort
// ahead of credits, so the first credit closes the charges with their total and recap, and the
// section end closes whatever is still open. Entries that print nothing are still totalled. The
// recap slots are freed after the run, however it ended.
FeeTexts FeeTexts::of(const HeaderTexts& texts) {
  FeeTexts t;
  t.total_label = texts.text(header::kFeeTotalLabel);
  t.credit_label = texts.text(header::kFeeCreditLabel);
  t.tax_label = texts.text(header::kFeeTaxLabel);
  t.no_charge_label = texts.text(header::kNoChargeLabel);
  t.billed_wip_label = texts.text(header::kBilledWipLabel);
  t.fee_heading = texts.text(header::kFeeHeading);
  t.recap = {texts.text(header::kRecapTitle), texts.text(header::kRecapNameHeading),
             texts.text(header::kRecapHoursHeading), texts.text(header::kRecapRateHeading),
             texts.text(header::kRecapAmountHeading)};
  t.space_same_day = texts.switch_on(header::kSpaceSameDay);
  t.invoice_totals = texts.switch_on(header::kInvoiceTotals);
  t.show_no_charge_hours = texts.switch_on(header::kShowNoChargeHours);
  return t;
}

// Orders by credit, then group, then date. With a date part below 1e11, group 12 gives 1.2e12 plus
// the date, and group 999 still stays below the 1e14 that puts credits behind every charge.
double fee_sort_key(bool credit, int group, bool grouped, std::string_view date_key, long long sequence) {
  const double date = dated_sort_key(date_key, sequence);
  if (!grouped) return (credit ? 1e11 : 0) + date;
  return (credit ? 1e14 : 0) + group * 1e11 + date;
}

namespace {

constexpr int kHoursEnd = 64;

// Codes are a few digits: read at once, anything else as parse_number reads it.
inline int number_of(std::string_view text) {
  // The subtraction is unsigned, so a character below '0' wraps to a large number and the single
  // test <= 9 rejects it too.
  const auto digit = [&](std::size_t i) { return static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0'); };
  // "042" gives 0 + 40 + 2 = 42; two characters or a blank among them fall through to
  // parse_number.
  if (text.size() == 3 && digit(0) <= 9 && digit(1) <= 9 && digit(2) <= 9)
    return static_cast<int>(digit(0) * 100 + digit(1) * 10 + digit(2));
  if (text.size() == 1 && digit(0) <= 9) return static_cast<int>(digit(0));
  return static_cast<int>(parse_number(text));
}

// Tells `file` that the reads to come lie between records `a` and `b`, as a client's
// record numbers are stored; numbers that name no record tell it nothing.
void expect_reads_between(const RecordFile& file, double a, double b) {
  constexpr double kLargest = 1e15;
  // Written as a negated conjunction so that a NaN, which fails every comparison, is turned away
  // as well; the upper bound keeps the casts to long long in range.
  if (!(a >= 1 && b >= 1 && a < kLargest && b < kLargest)) return;
  file.expect_reads(static_cast<long long>(std::min(a, b)), static_cast<long long>(std::max(a, b)));
}

// The one-character fields of a fee that the selection and the printing test, read once.
struct FeeMarks {
  char status = ' ', kind = ' ', flag = ' ';  // as a blank record holds them
  FeeMarks() = default;
  explicit FeeMarks(const FeeView& fee)
      : status(fee.fee_status()[0]), kind(fee.entry_kind()[0]), flag(fee.bill_flag()[0]) {}
  // Both flags keep the amount out of the totals, but '1' prints nothing while '2' prints the
  // entry with the no-charge label.
  bool no_charge() const { return flag == '1' || flag == '2'; }
};

// A fee entry as the printing loop holds it: its record as stored (blank for the end of
// the section) and the fields read from it.
struct Entry {
  Entry() = default;
  Entry(const Entry&) = delete;  // `fee` views this entry's own record
  long long record = 0;
  long long sequence = 0;
  Record raw{FeeTransaction::kLength};
  // Must stay declared after raw, which it views. Overwriting the bytes of raw is enough to make
  // it show another record.
  FeeView fee{raw};
  double hours = 0;
  Money amount;
  // Set from the amount after the format has had its chance to zero it, so it can differ from the
  // sign the sort key was built with.
  bool credit = false;
  int timekeeper = 0, code = 0, category = 0;
  FeeMarks marks;
  bool kind(char k) const { return marks.kind == k; }
  bool flag(char f) const { return marks.flag == f; }
  bool continuation() const { return marks.status == 'S'; }
};

// The date (MMDDYY) of the entry printed last, while there is one.
class PreviousDate {
 public:
  // A date that is not 6 characters long matches nothing, and set() with such a date leaves none
  // held.
  bool same(std::string_view date) const {
    return held_ && date.size() == text_.size() && std::memcmp(date.data(), text_.data(), text_.size()) == 0;
  }
  void set(std::string_view date) {
    held_ = date.size() == text_.size();
    if (held_) std::memcpy(text_.data(), date.data(), text_.size());
  }
  void clear() { held_ = false; }

 private:
  std::array<char, 6> text_{};
  bool held_ = false;
};

// Room for an entry's own description lines, kept from one client to the next.
std::vector<std::string>& reused_lines() {
  // One vector serves every section on a thread, so two sections must not be printing on the same
  // thread at once.
  static thread_local std::vector<std::string> lines;
  return lines;
}

// The subtotal group an entry opened: its category, code, timekeeper and kind.
struct Group {
  bool set = false;
  int category = 0, code = 0, timekeeper = 0;
  // The kind of the opening entry is kept because test_group() uses it to decide whether the group
  // gets a subtotal line.
  char kind = ' ';
};

class FeeSection {
 public:
  // The format is worked out once from the client; paragraph_ and recap_ keep references to
  // format_, so all three work from the same codes and the section has to stay where it was built.
  FeeSection(SectionContext& context, FeeInputs& inputs)
      : c_(context), in_(inputs), run_(context.run), printer_(context.printer), page_(context.page),
        format_(FeeFormat::of(context.run.client)), texts_(inputs.texts),
        paragraph_(context.files.para, printer_, page_, format_),
        recap_({context.files.esub, context.files.empl, context.files.references, context.config.level_names},
               printer_, page_, format_, texts_.recap),
        sorted_(context.files.sort) {}

  FeeResults run();
  // Frees the recap slots an aborted section left in use.
  void finish() { recap_.clear(); }

 private:
  bool final_run() const { return !c_.config.run_mode.draft; }
  // Tax goes into the run's tables only under this test; otherwise each further copy or pass would
  // add the same tax again.
  bool first_printing() const { return run_.copy_number < 1 && run_.copy_pass < 1; }
  bool invoice_style() const { return run_.client.opt_invoice == "I"; }
  // False for an invoice-style client without the invoice totals switch: its credits are then
  // counted but not printed.
  bool totals_credits() const { return texts_.invoice_totals || !invoice_style(); }
  bool abort_poll() { return bw::abort_poll(printer_); }

  bool start_statement();
  void select();
  bool selects(FeeMarks marks, std::string_view key) const;
  bool taxes_base(FeeMarks marks, int tax_code) const;
  void tax_the_bases();
  bool print_entry(const SortedRuns::Entry& sorted);
  bool hidden(const Entry& e) const;
  bool print_lines(const Entry& e, bool paragraph_mode, bool first_credit);
  bool print_description(const Entry& e, bool paragraph_mode);
  void print_figures(const Entry& e);
  void accumulate(const Entry& e, bool paragraph_mode);
  void mark_billed(Entry& e);
  bool test_group(const Entry& e, bool paragraph_mode);
  bool close_group(bool paragraph_mode);
  bool print_group_title();
  bool total_block(double hours, Money amount, bool closes_credits, bool at_first_credit);
  bool section_end();
  void billed_wip_line();
  void tax_line();
  int group_of(const Entry& e) const;

  SectionContext& c_;
  FeeInputs& in_;
  StatementRun& run_;
  StatementPrinter& printer_;
  PageLayout& page_;
  FeeFormat format_;
  const FeeTexts& texts_;
  FeeParagraph paragraph_;
  FeeRecap recap_;
  SortedRuns sorted_;
  // select() borrows this entry's record as its reading room, so the entry holds nothing useful
  // until print_entry() fills it.
  Entry entry_;  // the one being printed
  // The records selected, as the file holds them, while they are one run: the printing
  // takes each from here instead of reading it again.
  using FeeBytes = std::array<std::uint8_t, FeeTransaction::kLength>;
  std::array<FeeBytes, SortedRuns::kRunLength> selected_;
  int selected_count_ = 0;
  std::vector<std::string>& own_lines_ = reused_lines();  // the description lines of the entry printed
  FeeResults r_;
  // These read run_, which is declared further up and therefore already bound when they are
  // initialised.
  const std::string cutoff_key_ = run_.dates.cutoff_key(), begin_key_ = run_.dates.begin_key();

  // Sums the amounts as the file holds them, credits included and no-charge entries left out,
  // before formats C and P zero any of them.
  Money billable_total_;
  // Indexed by tax code 1 to 9; element 0 stays unused.
  std::array<Money, 10> tax_bases_{};
  // The sums since the last subtotal. They restart with each new group and after the total printed
  // at the first credit, which is how the closing block comes to total the credits.
  Money sub_amount_;
  double sub_hours_ = 0;
  Group group_;
  PreviousDate previous_date_;
  bool previous_credit_ = false;
  bool first_entry_ = true;
  // The timekeeper of the entry printed last when it had neither hours nor amount, otherwise 0. It
  // suppresses the blank line after such a note and the repeated initials of the same timekeeper.
  int last_note_tk_ = 0;
};

// An abort returns the results gathered so far, so the caller still learns whether the statement
// was begun and whether entries were marked.
FeeResults FeeSection::run() {
  SectionProgress& progress = run_.progress;
  progress = {.section = SectionProgress::Fees, .index = -1, .count = 0, .fee_section_open = format_.section_open};
  r_.statement_begun = in_.statement_begun;
  paragraph_.clear();
  recap_.clear();

  // The early start: a previous balance to show starts the statement before any fee.
  if (early_start_due(run_, r_.statement_begun) && !start_statement())
    return r_;

  select();
  const Money minimum = Money::of_cents(static_cast<long long>(parse_number(run_.min_fee_amount)));
  // Below the minimum no entry is printed, totalled, taxed or marked: a minimum of 5000 cents with
  // 4000 billable leaves the count at 0. Billed WIP and its tax still follow.
  if (minimum != Money() && minimum > billable_total_) progress.count = 0;

  if (format_.fee != 'C' && in_.billed_wip_tax != Money() && !format_.progress) {
    r_.fee_tax = in_.billed_wip_tax;
    const int code = number_of(run_.client.opt_fee_tax.substr(0, 1));
    // The code indexes the tax table, so anything but 0 to 9 must be kept out; the tax itself is
    // already in the results.
    if (first_printing() && code >= 0 && code <= 9) {
      run_.tax_tables.fees[static_cast<std::size_t>(code)].base += in_.billed_wip;
      run_.tax_tables.fees[static_cast<std::size_t>(code)].tax += in_.billed_wip_tax;
    }
  }

  if (progress.count > 0) {
    tax_the_bases();
    for (progress.index = 1; progress.index <= progress.count; ++progress.index) {
      const std::optional<SortedRuns::Entry> next = sorted_.next();
      // A false from print_entry() leaves the loop with the index at the entry that stopped it.
      if (!next || !print_entry(*next)) break;
    }
    if (printer_.aborted() || !section_end()) return r_;
  }
  billed_wip_line();
  if (printer_.aborted()) return r_;
  tax_line();
  return r_;
}

bool FeeSection::start_statement() {
  // Set before the page is started, so the results report a begun statement even when the start
  // itself is aborted.
  r_.statement_begun = true;
  return page_.start_statement();
}

bool FeeSection::selects(FeeMarks marks, std::string_view key) const {
  // Date keys compare as text, and an entry dated exactly on the cutoff or the begin date is kept.
  if (key > cutoff_key_) return false;
  if (run_.begin_requested && run_.begin_scope != BeginScope::Costs && key < begin_key_) return false;
  if (run_.bill_selection == BillSelection::PreviousBalanceOnly || format_.fee == 'N') return false;
  const bool progress_amount = marks.kind == '6';
  if (progress_amount && !format_.progress) return false;
  // A progress client in another format takes kind '6' alone; in formats C and P the ordinary
  // entries come along too, and print_entry() zeroes their amounts.
  if (format_.progress && !format_.contingency_or_progress() && !progress_amount) return false;
  return true;
}

bool FeeSection::taxes_base(FeeMarks marks, int tax_code) const {
  if (tax_code < 1 || tax_code > 9 || marks.no_charge() || c_.settings.fee_tax == "N") return false;
  const bool progress_amount = marks.kind == '6';
  // Ordinary entries feed the bases of ordinary clients and kind '6' those of progress clients.
  // Formats C and P without progress therefore tax nothing here.
  return (!format_.contingency_or_progress() && !progress_amount && !format_.progress) ||
         (progress_amount && format_.progress);
}

void FeeSection::select() {
  const bool grouped = format_.subtotal != 'N';
  long long sequence = 0;
  // Each record is copied into the entry's room and tested there, and its link is read from
  // the copy: a final run may write the record back.
  Record& raw = entry_.raw;
  const FeeView fee(raw);
  // A client's entries mostly lie together, from its first record to its last, and the
  // description lines of the selected ones too.
  expect_reads_between(in_.fees, run_.client.fee_first, run_.client.fee_last);
  double first_line = 0, last_line = 0;
  walk_chain_held(
      in_.fees, run_.client.fee_first, 0, false, ChainCursor::Named{"fee chain"},
      [&](const std::uint8_t*) { return fee.next_fee(); },
      [&](long long record, const std::uint8_t* bytes) {
        // Has to come before any return below: the link to the next record is read from this copy,
        // so a skipped record that was not copied would leave the previous link in place.
        std::memcpy(raw.data(), bytes, sizeof(FeeBytes));
        // The number travels inside the sort key; print_entry() takes it back out, and a draft can
        // print it as the reference number.
        ++sequence;  // every record read counts, selected or not
        const FeeMarks marks(fee);
        if (marks.status == 'D' || marks.status == 'H') return;
        // A final run first turns earlier final marks back into open entries.
        if (final_run() && marks.status == 'U' &&
            (run_.bill_selection != BillSelection::PreviousBalanceOnly || format_.contingency_or_progress())) {
          // Done before the date tests, so a marked entry outside the selected dates is opened
          // again too; only entries that reach mark_billed() get their mark back.
          put_fee_status(in_.fees, record, raw, "P");  // `raw` then holds the bytes as written
        }
        const DateKey key = entry_date_bytes(fee.tr_date());
        if (!selects(marks, key_text(key))) return;
        const Money amount = Money::from_stored(fee.amount());
        // Must be the same field that group_of() compares later, or the sorted order would split
        // one group into several subtotals.
        const int group = !grouped                   ? 0
                          : format_.subtotal == 'E'  ? number_of(fee.tk_no())
                          : format_.subtotal == 'T'  ? number_of(fee.tcode())
                                                     : number_of(fee.category());
        sorted_.add(fee_sort_key(amount < Money(), group, grouped, key_text(key), sequence), record);
        // Only the first kRunLength records are kept; print_entry() reads an entry without a place
        // here from the file again.
        if (selected_count_ < SortedRuns::kRunLength)
          std::memcpy(selected_[static_cast<std::size_t>(selected_count_)].data(), raw.data(), sizeof(FeeBytes));
        ++selected_count_;
        if (const double line = fee.desc_first(); line > 0) {
          // A first_line of 0 means no description has been seen yet, so it must not take part in
          // the minimum.
          first_line = first_line == 0 ? line : std::min(first_line, line);
          last_line = std::max(last_line, line);
        }
        if (!marks.no_charge()) billable_total_ += amount;
        const int tax_code = number_of(fee.tax_code());
        if (taxes_base(marks, tax_code)) tax_bases_[static_cast<std::size_t>(tax_code)] += amount;
      });
  run_.progress.count = sorted_.finish();
  // The printing reads the lines in printed order: the span of them at once, with the
  // few a description goes on past its first line.
  expect_reads_between(in_.descriptions, first_line, last_line + kLinesAfterFirst);
}

void FeeSection::tax_the_bases() {
  for (int code = 1; code <= 9; ++code) {
    const Money base = tax_bases_[static_cast<std::size_t>(code)];
    if (base == Money()) continue;
    // The tax is worked out once on the sum for a code, not entry by entry.
    const Money tax = tax_of_base(base, c_.settings.tax_rates[static_cast<std::size_t>(code)]);
    if (first_printing()) {
      run_.tax_tables.fees[static_cast<std::size_t>(code)].base += base;
      run_.tax_tables.fees[static_cast<std::size_t>(code)].tax += tax;
    }
    // Added on every copy, unlike the tables, because each copy prints its own tax line.
    r_.fee_tax += tax;
  }
}

int FeeSection::group_of(const Entry& e) const {
  if (format_.subtotal == 'T') return e.code;
  if (format_.subtotal == 'C') return e.category;
  return e.timekeeper;
}

bool FeeSection::hidden(const Entry& e) const {
  // Credits pass both summary tests, so X and Z still print them; of the charges, kind '4' prints,
  // and kind '5' only under subtotals by transaction code.
  if (!e.credit && format_.summary() && !e.kind('4') && !e.kind('5')) return true;
  if (!e.credit && format_.summary() && e.kind('5') && format_.subtotal != 'T') return true;
  return e.flag('3') || (e.kind('6') && format_.contingency_or_progress());
}

bool FeeSection::print_entry(const SortedRuns::Entry& sorted) {
  Entry& e = entry_;  // every field set anew, the record's room kept
  e.record = sorted.record;
  e.sequence = sequence_of(sorted.key);
  if (sorted.place >= 0)
    std::memcpy(e.raw.data(), selected_[static_cast<std::size_t>(sorted.place)].data(), sizeof(FeeBytes));
  else
    in_.fees.read(e.record, e.raw);
  e.marks = FeeMarks(e.fee);
  e.hours = e.fee.units();
  e.amount = Money::from_stored(e.fee.amount());
  if (!e.kind('6')) {
    if (format_.fee == 'C') e.amount = Money();
    // Zeroing comes before the credit test below, so a negative ordinary entry under C or P is
    // handled as a charge of zero.
    if (format_.fee == 'P') e.hours = 0, e.amount = Money();
  }
  e.credit = e.amount < Money();
  e.timekeeper = number_of(e.fee.tk_no());
  e.code = number_of(e.fee.tcode());
  e.category = format_.subtotal != 'N' ? number_of(e.fee.category()) : 0;  // only subtotals read it
  // Credits are printed line by line even when the charges are gathered into paragraphs.
  const bool paragraph_mode = !e.credit && format_.paragraph != 'N';

  // An entry flagged '1' neither starts the statement nor closes a paragraph or group, but is
  // still accumulated and marked below.
  if (!e.flag('1')) {
    if (!r_.statement_begun && !start_statement()) return false;
    SectionProgress& progress = run_.progress;
    if (progress.fee_section_open && !progress.fee_heading_done) {
      printer_.print_right(kHoursEnd, texts_.fee_heading);
      printer_.end_line();
      progress.fee_heading_done = true;
    }
    // A waiting paragraph ends at a credit or a change of date; a running one (T) is not ended
    // here by a new date.
    if (paragraph_.pending() && format_.paragraph != 'N' &&
        (e.credit || (format_.paragraph != 'T' && !previous_date_.same(e.fee.tr_date()))) && !paragraph_.print())
      return false;
    // Tested until a credit has gone by, so the first credit closes the last group of charges and
    // later credits get no subtotals.
    if (!previous_credit_ && format_.subtotal != 'N' && !test_group(e, paragraph_mode)) return false;
    if (!hidden(e)) {
      const bool first_credit = !first_entry_ && !previous_credit_ && e.credit;
      // With charges of 10000 and 5000 before a credit of -2000, the block shows 15000 here; the
      // sums then restart and section_end() totals -2000.
      if (first_credit && (r_.total_hours != 0 || r_.fee_total != Money())) {
        if (!page_.room_for(2) || !abort_poll()) return false;
        if (!total_block(r_.total_hours, r_.fee_total, false, true)) return false;
        // Forgetting the date makes the first credit print its own, even when it matches the last
        // charge.
        previous_date_.clear();
        sub_amount_ = Money();
        sub_hours_ = 0;
      }
      if (!abort_poll()) return false;
      const bool credit_left_out = e.credit && !texts_.invoice_totals && invoice_style();
      if (!credit_left_out && !print_lines(e, paragraph_mode, first_credit)) return false;
    }
  }
  // Comes after the group and total steps, so an entry that opens a new group or the credits
  // counts towards what it opens, not what it closed.
  accumulate(e, paragraph_mode);
  mark_billed(e);
  previous_credit_ = e.credit;
  first_entry_ = false;
  return true;
}

bool FeeSection::print_lines(const Entry& e, bool paragraph_mode, bool first_credit) {
  const bool same_date = previous_date_.same(e.fee.tr_date());
  // Spaces out entries of one day in the line formats only; the entry right after a note without
  // figures stays close to it.
  if (!format_.summary() && !paragraph_mode && (e.continuation() || e.kind('4') || same_date) &&
      texts_.space_same_day && last_note_tk_ == 0)
    printer_.end_line();

  // Kind '4' skips date and initials unless paragraphs go by date.
  if (!(e.kind('4') && format_.paragraph != 'D')) {
    bool initials = true;
    const bool new_date = !((format_.summary() && e.kind('5')) || e.continuation() || same_date);
    if (new_date) {
      if (!first_entry_ && (format_.paragraph != 'T' || first_credit)) printer_.end_line();
      if (!page_.room_for(1)) return false;
      // Stored even when nothing prints here, because a paragraph prints its date only once its
      // queue is flushed.
      paragraph_.set_date(e.fee.tr_date());
      if (paragraph_mode && format_.initials == 'N') initials = false;
      else if (!paragraph_mode && format_.fee_dates != 'N') printer_.print_text(0, paragraph_.date());
    }
    if (initials && !e.kind('4') && !(same_date && e.timekeeper == last_note_tk_) && format_.initials == 'Y') {
      // The cache keeps each timekeeper where it is, so the text stays valid.
      const std::string_view text =
          without_trailing_blanks(c_.files.references.timekeeper(c_.files.empl, e.timekeeper).initials);
      if (paragraph_mode) {
        // In a running paragraph the initials are left out when the same timekeeper's note came
        // just before.
        if (format_.paragraph != 'T' || e.timekeeper != last_note_tk_) paragraph_.queue(text);
      } else {
        if (new_date && format_.fee_dates == 'Y') printer_.end_line();  // the initials go under the date
        // The initials start at column 6, inside the eight characters of a date printed from
        // column 0, hence the line end before them.
        if (!page_.room_for(0)) return false;
        printer_.print_text(6, text);
      }
    }
  }
  if (!print_description(e, paragraph_mode)) return false;
  if (!paragraph_mode) print_figures(e);
  // Updated for printed entries only, so a hidden entry does not make the next one look like a
  // repeated date.
  previous_date_.set(e.fee.tr_date());
  last_note_tk_ = e.hours == 0 && e.amount == Money() ? e.timekeeper : 0;
  return true;
}

bool FeeSection::print_description(const Entry& e, bool paragraph_mode) {
  // In paragraph mode the lines are only queued; an abort shows up when the paragraph is printed.
  const std::vector<std::string>& lines = entry_description(c_, in_.descriptions, e.fee.desc_first(), e.code, own_lines_);
  if (!paragraph_mode) return bw::print_description(c_, lines);
  for (const std::string& line : lines) paragraph_.queue(line);
  return true;
}

void FeeSection::print_figures(const Entry& e) {
  if (e.flag('2')) {
    if (texts_.show_no_charge_hours && e.hours != 0 && format_.line_hours) print_hours(printer_, e.hours);
    printer_.print_right(kAmountEnd, texts_.no_charge_label);
  } else {
    // Credits show their amount in every format, and format E shows their hours although its
    // charge lines carry none.
    if (e.hours != 0 && (format_.line_hours || (format_.fee == 'E' && e.credit))) print_hours(printer_, e.hours);
    if (e.amount != Money() && (format_.line_amount || e.credit))
      printer_.print_amount(kAmountColumn, 9.2, e.amount);
  }
  if (c_.config.run_mode.draft && run_.print_ref_no) printer_.print_right(78, std::to_string(e.sequence));
  printer_.end_line();
}

void FeeSection::accumulate(const Entry& e, bool paragraph_mode) {
  if (e.flag('1') || e.flag('2')) {
    // No-charge figures leave here, so they reach neither the totals, the subtotals, the paragraph
    // nor the recap.
    r_.no_charge_amount += e.amount;
    r_.no_charge_hours += e.hours;
    return;
  }
  if (paragraph_mode) paragraph_.add_figures(e.hours, e.amount);
  sub_amount_ += e.amount;
  sub_hours_ += e.hours;
  r_.total_hours += e.hours;
  // The recap covers charges alone, so that its average rates are not bent by credits or progress
  // amounts.
  if (!e.credit && !e.kind('6')) recap_.add(e.timekeeper, e.hours, e.amount);
  if (e.credit) r_.fee_credits += e.amount;
  else r_.fee_total += e.amount;
}

void FeeSection::mark_billed(Entry& e) {
  // Drafts mark nothing, a continuation keeps its status 'S', and under C and P the ordinary
  // entries stay open while kind '6' is marked.
  if (!final_run() || e.continuation() || (format_.contingency_or_progress() && !e.kind('6'))) return;
  put_fee_status(in_.fees, e.record, e.raw, "U");
  r_.entries_marked = true;
}

// The first entry only opens a group. A later one with another number, or a credit with any
// number, closes the open group and starts the next with zero sums.
bool FeeSection::test_group(const Entry& e, bool paragraph_mode) {
  if (!group_.set) {
    group_ = {true, e.category, e.code, e.timekeeper, e.marks.kind};
    return true;
  }
  const int remembered = format_.subtotal == 'T' ? group_.code : format_.subtotal == 'C' ? group_.category
                                                                                           : group_.timekeeper;
  if (!e.credit && group_of(e) == remembered) return true;
  // A transaction-code group opened by a note entry, or by a summary line of X or Z,
  // closes without a subtotal line.
  const bool titled = !(format_.subtotal == 'T' &&
                        (group_.kind == '4' || (group_.kind == '5' && format_.summary())));
  if (titled && !close_group(paragraph_mode)) return false;
  // close_group() flushes the paragraph itself; a group without a subtotal line has to do it here,
  // before its successor's pieces are queued.
  if (!titled && !paragraph_.print()) return false;
  group_ = {true, e.category, e.code, e.timekeeper, e.marks.kind};
  sub_amount_ = Money();
  sub_hours_ = 0;
  // The new group starts with its date printed, even if the day has not changed.
  previous_date_.clear();
  return true;
}

bool FeeSection::close_group(bool paragraph_mode) {
  // The queued text belongs to the group being closed, so it must be printed above the subtotal.
  if (!paragraph_.print()) return false;
  const bool show_hours = sub_hours_ != 0 && format_.section_open;
  const bool show_amount = sub_amount_ != Money() && format_.amount_subtotals;
  if (!format_.summary()) {
    if (show_hours) printer_.print_right(kHoursEnd, dash_run(sub_hours_));
    if (show_amount) printer_.print_right(kAmountEnd, dash_run(sub_amount_.stored()));
    if (show_hours || show_amount) printer_.end_line();
  }
  if (!print_group_title()) return false;
  if (show_hours) print_hours(printer_, sub_hours_);
  if (show_amount) printer_.print_amount(kAmountColumn, 9.2, sub_amount_);
  printer_.end_line();
  // Adds a blank line when the entry that follows is gathered into a paragraph.
  if (paragraph_mode) printer_.end_line();
  return true;
}

bool FeeSection::print_group_title() {
  if (format_.subtotal == 'T') return bw::print_description(c_, code_description(c_, group_.code));
  const std::string title = format_.subtotal == 'C'
                                ? c_.files.references.category(c_.files.cat, group_.category).name
                                : c_.files.references.timekeeper(c_.files.empl, group_.timekeeper).name;
  return bw::print_description(c_, {trimmed_right(title)});
}

bool FeeSection::total_block(double hours, Money amount, bool closes_credits, bool at_first_credit) {
  const bool show_hours = hours != 0 && format_.section_open;
  if (show_hours && (format_.subtotal != 'N' || format_.fee != 'E' || closes_credits))
    printer_.print_right(kHoursEnd, dash_run(hours));
  const bool plain_total = std::string_view("DEPC").find(format_.fee) != std::string_view::npos ||
                           (format_.summary() && format_.paragraph != 'D');
  // The formats in plain_total without subtotals go straight to the total with no dashes above it;
  // the credit block keeps its dashes.
  const bool no_amount_dashes = !closes_credits && format_.subtotal == 'N' && plain_total;
  printer_.print_right(kAmountEnd, no_amount_dashes ? " " : dash_run(amount.stored()));
  printer_.end_line();
  // A credit block that comes to zero or more takes the ordinary total label.
  printer_.print_text(kDescriptionColumn,
                      closes_credits && amount < Money() ? texts_.credit_label : texts_.total_label);
  // Eight wide from column 57, so the hours end at column 64 like those on the entry lines.
  if (show_hours) printer_.print_amount(57, 8.2, hours);
  // A contingency statement shows no fee total.
  if (closes_credits || format_.progress || format_.fee != 'C') printer_.print_amount(kAmountColumn, 9.2, amount);
  // Here the recap comes between the total and a blank line that sets off the credits.
  if (at_first_credit) {
    if (!recap_.print()) return false;
    printer_.end_line();
    return true;
  }
  printer_.end_line();
  // No recap after the credits: it holds charges only and was due with their total.
  return closes_credits || recap_.print();
}

bool FeeSection::section_end() {
  if (!paragraph_.print()) return false;
  // Nothing to total, as when only notes without figures were printed: one line end closes a begun
  // statement.
  if (r_.fee_total == Money() && r_.total_hours == 0 && !previous_credit_) {
    if (r_.statement_begun) printer_.end_line();
    return true;
  }
  if ((totals_credits() || !previous_credit_) && r_.statement_begun) {
    if (format_.subtotal != 'N' && !previous_credit_) {
      // The group numbers are 0 for this test: a last group numbered 0 gets no subtotal line.
      Entry end;
      // The blank entry stands for the end of the list: its group number 0 differs from the open
      // one, which forces the last subtotal out.
      if (!test_group(end, format_.paragraph != 'N')) return false;
    }
    if (!page_.room_for(3)) return false;
    // Once credits have been printed, the charges already have their total, so only the sums since
    // then are shown.
    if (previous_credit_) return total_block(sub_hours_, sub_amount_, true, false);
    return total_block(r_.total_hours, r_.fee_total, false, false);
  }
  return true;
}

void FeeSection::billed_wip_line() {
  if (in_.billed_wip == Money() || format_.progress) return;
  // Counted before the printing tests, so the results include billed WIP even when its line is
  // left out.
  r_.fee_credits += in_.billed_wip;
  if (!totals_credits()) return;
  // With no fee entry printed, this line may be the one that starts the statement.
  if (!r_.statement_begun && !start_statement()) return;
  printer_.print_text(kDescriptionColumn, texts_.billed_wip_label);
  printer_.print_amount(kAmountColumn, 9.2, in_.billed_wip);
  printer_.end_line();
}

void FeeSection::tax_line() {
  if (!r_.statement_begun) return;
  // Without tax to show, only a line end is printed.
  if (std::llabs(r_.fee_tax.cents()) < 1 || c_.settings.fee_tax == "N") {
    printer_.end_line();
    return;
  }
  if (!page_.room_for(2)) return;
  // Sets the tax line apart from a recap printed just before it; after credits the recap lies
  // further up.
  if (!previous_credit_ && format_.recap != 'N') printer_.end_line();
  printer_.print_text(kDescriptionColumn, texts_.tax_label);
  printer_.print_amount(kAmountColumn, 9.2, r_.fee_tax);
  printer_.end_line();
  printer_.end_line();
}

}  // namespace

FeeResults BWSTFEE(SectionContext& context, FeeInputs& inputs) {
  FeeSection section(context, inputs);
  const FeeResults results = section.run();
  // Needed after every outcome of run(): slots left with figures would be added into the next
  // statement's recap.
  section.finish();
  return results;
}

}  // namespace bw
