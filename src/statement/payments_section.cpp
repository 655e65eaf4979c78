// BWSTPYMT: selection by the payment cut-off, the merge by date, the lines and the total.
#include "statement/payments_section.h"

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

// Selects one client's payments up to the payment cut-off, prints them in date order with a total,
// and sums them by type. Control runs from run() through select(), which walks the cost chain and
// fills sorted_, to print_payment() once per entry, which in turn calls add_up(). The chain walk
// and the printing share the buffer read_, so selection must be finished before the first payment
// is read back. Page starts and overflows go through the shared PageLayout, and a false from any
// step ends the section with the results gathered so far.
class PaymentsSection {
 public:
  PaymentsSection(SectionContext& context, PaymentInputs& inputs)
      : c_(context), in_(inputs), run_(context.run), printer_(context.printer), page_(context.page),
        sorted_(context.files.sort) {}

  PaymentResults run();

 private:
  bool final_run() const { return !c_.config.run_mode.draft; }
  bool start_statement();
  void select();
  bool print_payment(const SortedRuns::Entry& sorted);
  void add_up(const CostView& tr, Money amount);

  SectionContext& c_;
  PaymentInputs& in_;
  StatementRun& run_;
  StatementPrinter& printer_;
  PageLayout& page_;
  SortedRuns sorted_;
  std::vector<std::string> own_lines_;  // the description lines of the entry printed
  Record read_{ExpenseTransaction::kLength};  // the record of the payment printed, as read
  PaymentResults r_;
  Money total_;
  // The initialiser uses run_, so this member must stay declared after it: members are initialised
  // in order of declaration.
  const std::string cutoff_key_ = run_.dates.payment_cutoff_key();  // made once for the section
};

PaymentResults PaymentsSection::run() {
  SectionProgress& progress = run_.progress;
  progress = {.section = SectionProgress::Payments, .index = -1, .count = 0};
  r_.statement_begun = in_.statement_begun;

  if (early_start_due(run_, r_.statement_begun) && !start_statement()) return r_;
  if (run_.client.exp_first == 0) return r_;
  select();
  if (progress.count == 0) return r_;

  for (progress.index = 1; progress.index <= progress.count; ++progress.index) {
    const std::optional<SortedRuns::Entry> next = sorted_.next();
    if (!next || !print_payment(*next)) return r_;
  }
  if (run_.client.opt_invoice == "I" || in_.paid_in_full || !r_.statement_begun) return r_;
  if (progress.count == 1) {
    printer_.end_line();
    return r_;
  }
  if (!page_.room_for(3)) return r_;
  printer_.print_right(kAmountEnd, dash_run(total_.stored()));
  printer_.end_line();
  printer_.print_text(kDescriptionColumn, in_.payments_label);
  printer_.print_amount(kAmountColumn, 9.2, total_.stored());
  printer_.end_line();
  return r_;
}

bool PaymentsSection::start_statement() {
  // Set before the page is tried, so the results report the statement as begun even when the
  // operator aborts at its first page.
  r_.statement_begun = true;
  return page_.start_statement();
}

void PaymentsSection::select() {
  long long sequence = 0;
  // Each record is tested in the room of the payment printed: a final run may write it back.
  walk_tr_chain_held(in_.costs, run_.client.exp_first, read_, [&](long long record, const Record& raw) {
    // The number goes into the sort key, and a draft can print it as the reference number. If the
    // second and fifth records are payments, they carry 2 and 5.
    ++sequence;  // every record read counts, payment or not
    const CostView tr(raw);
    if (!is_payment_type(tr.tr_type())) return;
    const std::string_view status = tr.tr_status();
    // A final run first turns earlier final marks back into open payments.
    if (final_run() && status == "U" && run_.bill_selection != BillSelection::PreviousBalanceOnly) {
      // This comes before the cut-off test, so a "U" payment dated after the cut-off is left as
      // "P". One inside it is selected below and marked "U" again once it is printed.
      write_tr_status(in_.costs, record, raw, "P");
    } else if (status == "D" || status == "H") {
      return;
    }
    const DateKey date = entry_date_bytes(tr.tr_date());
    if (key_text(date) > cutoff_key_) return;
    sorted_.add(2e11 + dated_sort_key(key_text(date), sequence), record);
  });
  run_.progress.count = sorted_.finish();
}

bool PaymentsSection::print_payment(const SortedRuns::Entry& sorted) {
  // The chain walk left some other record in read_, so the payment is read again by its record
  // number.
  in_.costs.read(sorted.record, read_);
  const CostView tr(read_);
  const Money amount = Money::from_stored(tr.amount());
  if (run_.client.opt_invoice != "I") {
    // With paid_in_full set no page is started here, but the payment still prints when an earlier
    // section has begun the statement.
    if (!in_.paid_in_full && !r_.statement_begun && !start_statement()) return false;
    if (!abort_poll(printer_)) return false;
    if (r_.statement_begun) {
      if (!page_.room_for(1)) return false;
      printer_.print_text(0, slashed_date(tr.tr_date()));
      const auto code = static_cast<long long>(parse_number(tr.tcode()));
      if (!print_description(c_, entry_description(c_, in_.descriptions, tr.desc_first(), code, own_lines_)))
        return false;
      printer_.print_amount(kAmountColumn, 9.2, amount.stored());
      if (c_.config.run_mode.draft && run_.print_ref_no)
        printer_.print_right(kReferenceEnd, std::to_string(sequence_of(sorted.key)));
      printer_.end_line();
    }
  }
  // Reached for unprinted payments too. An abort returns before this point, so that payment is
  // neither added up nor marked.
  add_up(tr, amount);
  if (final_run() && tr.tr_status() != "S") {
    put_tr_status(in_.costs, sorted.record, read_, "U");
    r_.entries_marked = true;
  }
  return true;
}

void PaymentsSection::add_up(const CostView& tr, Money amount) {
  PaymentTotals& t = r_.totals;
  if (tr.tr_type() == "1") t.paid_type1 += amount;
  else if (tr.tr_type() == "2") t.paid_type2 += amount;
  else if (tr.credit_kind() == "E") t.paid_type3_exp += amount;
  else t.paid_type3_other += amount;
  // Each amount goes into exactly one type sum and into total_, so the printed total equals
  // totals.sum().
  total_ += amount;
}

}  // namespace

PaymentResults BWSTPYMT(SectionContext& context, PaymentInputs& inputs) {
  return PaymentsSection(context, inputs).run();
}

}  // namespace bw
