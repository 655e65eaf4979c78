// One client's statement from the aging of its account to its envelope.
#include "statement/client_statement.h"

#include <algorithm>

#include "aging/client_aging.h"
#include "data/description_file.h"
#include "data/expense_file.h"
#include "data/fee_file.h"
#include "data/ledger_file.h"
#include "data/record_file.h"
#include "data/text.h"
#include "shared/dates.h"
#include "shared/network_lock.h"
#include "statement/aging_summary.h"
#include "statement/cost_section.h"
#include "statement/envelope.h"
#include "statement/fee_section.h"
#include "statement/group_statements.h"
#include "statement/page_layout.h"
#include "statement/payments_section.h"
#include "statement/section_lines.h"
#include "statement/statement_figures.h"
#include "statement/statement_identity.h"
#include "statement/statement_write_back.h"
#include "statement/summary_statement.h"
#include "statement/trust_section.h"

namespace bw {

// The members are filled by position, so this list has to follow their order in SavedFormats, and
// put_back has to restore the same eight fields.
SavedFormats SavedFormats::of(const Client& c) {
  return {c.fmt_fee, c.fmt_fee_subtotal, c.opt_fee_dates, c.fmt_fee_recap, c.fmt_paragraph, c.fmt_expense,
          c.fmt_advance, c.opt_invoice};
}

void SavedFormats::put_back(Client& c) const {
  c.fmt_fee = fmt_fee;
  c.fmt_fee_subtotal = fmt_fee_subtotal;
  c.opt_fee_dates = opt_fee_dates;
  c.fmt_fee_recap = fmt_fee_recap;
  c.fmt_paragraph = fmt_paragraph;
  c.fmt_expense = fmt_expense;
  c.fmt_advance = fmt_advance;
  c.opt_invoice = opt_invoice;
}

// The page is first filled with blank lines to its full length, so the closing lines land at its
// foot. A display has no foot to reach and gets none.
void print_closing_lines(SectionContext& context) {
  StatementPrinter& printer = context.printer;
  if (printer.destination() == Destination::Display) return;
  while (printer.lines_on_page() < printer.page_length()) printer.end_line();
  if (!abort_poll(printer)) return;
  for (int n = header::kFirstClosingLine; n <= header::kLastClosingLine; ++n) {
    const std::string& line = context.config.texts.text(n);
    // A text that begins with an asterisk is switched off; it takes up no line.
    if (line.starts_with('*')) continue;
    printer.print_text(kDescriptionColumn, line);
    printer.end_line();
  }
}

namespace {

constexpr int kBalanceColumn = 60;
constexpr int kFinanceColumn = 65;
constexpr int kDoubleRuleEnd = 74;

// Whether the bill selection of a batch final run passes the client over.
bool passed_over(const StatementRun& run, const Client& client, Money previous_balance) {
  // Read after the run's overrides were applied, so the formats the run prints with decide, not
  // necessarily those stored for the client.
  const bool prints_nothing = client.fmt_fee == "N" && client.fmt_expense == "N" && client.fmt_advance == "N";
  switch (run.bill_selection) {
    // A credit balance is passed over here as well as a zero one: 0.01 prints, 0.00 and -5.00 do
    // not.
    case BillSelection::PreviousBalanceOnly: return previous_balance < Money::of_cents(1);
    case BillSelection::ActiveOnly: return prints_nothing;
    // Only an exact zero passes the client over, so with nothing to print a credit of -5.00 still
    // gets a statement.
    case BillSelection::Both: return prints_nothing && previous_balance == Money();
  }
  return false;
}

// The expense or advance format of the client as the cost section takes it: "S" prints as
// "X" with subtotals by transaction code.
char cost_format(const std::string& code) { return code == "S" ? 'X' : code.empty() ? 'N' : code[0]; }

// Carries one client through one printing. Each section is told whether the statement has begun
// and reports back whether it has now, so the first one with something to print opens it. The sums
// gather in `figures_`, from which the balance, the run totals and the write-back are taken.
// `client_` refers to the run's own client record, so changes made to it here are seen by the
// sections and by the caller.
class ClientPrint {
 public:
  explicit ClientPrint(StatementContext& context)
      : c_(context), run_(context.run), client_(context.run.client), texts_(context.config.texts),
        page_(context.printer, context.config, context.settings.printer, context.run),
        section_{context.printer, page_, context.config, context.settings, context.run, context.files} {}

  ClientOutcome print();

 private:
  bool aborted() const { return c_.printer.aborted(); }
  bool final_run() const { return !c_.config.run_mode.draft; }
  // Further copies and passes print the same statement again, so this guards the steps that must
  // happen once: the run totals and the write-back.
  bool first_printing() const { return run_.copy_number < 1 && run_.copy_pass < 1; }
  bool invoice_style() const { return client_.opt_invoice == "I"; }
  // Not the opposite of invoice_style: a client with any other option is neither.
  bool statement_style() const { return client_.opt_invoice == "S"; }
  bool start_statement();

  void prepare();
  void print_sections();
  void fee_section();
  void cost_section(RecordFile& costs, const RecordFile& descriptions, CostPass pass);
  void previous_balance_line();
  void current_charges_line();
  void labelled_amount(int label, Money amount);
  void close();
  void finance_charge();
  void balance_line();
  void aging_summary();
  void trust_balances();
  void add_to_run_totals();
  void write_back();
  void summary_entry();

  StatementContext& c_;
  StatementRun& run_;
  Client& client_;
  const HeaderTexts& texts_;
  PageLayout page_;
  SectionContext section_;

  ClientAging aging_;
  SavedFormats formats_;
  double group_ = 0;
  long last_billing_day_ = 0;
  // Whether the statement has been opened. While it is false, a client with nothing to show
  // produces no page.
  bool begun_ = false;
  // Gathered with |= over the fee, cost and payment sections, so one section that marked entries
  // is enough and a later one cannot clear it.
  bool entries_marked_ = false;
  // Shared by the expense and the advance pass; its credits, payments and paid-in-full flag are
  // read only after both.
  CostTotals costs_;
  StatementFigures figures_;
  Money finance_charge_;
  // Takes in the finance charge for a statement-style client, so it is final only after
  // finance_charge has run.
  Money balance_due_;
};

// The account is aged before anything is decided, since the bill selection needs the previous
// balance. An earlier group is finished before this client prints, because its combined or summary
// statement belongs ahead of the next client's.
ClientOutcome ClientPrint::print() {
  prepare();
  if (c_.config.run_mode.batch && final_run() && passed_over(run_, client_, figures_.previous_balance))
    return ClientOutcome::Passed;
  if (c_.config.run_mode.batch && group_statement_ends(run_, group_)) {
    // True means the walk goes back to print the group again, so this client is left unprinted for
    // now.
    if (finish_group_statements(c_)) return ClientOutcome::Restarted;
    if (aborted()) return ClientOutcome::Alone;
  }
  if (bills_to_party(client_, run_.copy_number)) address_to_bill_to(c_.config.files.billto, run_.statement, client_);

  print_sections();
  if (!aborted()) close();
  if (aborted()) return ClientOutcome::Alone;
  // Tested after close, which has by then counted this client into a combined statement if it
  // belongs to one; such a client gets no envelope of its own here.
  if (run_.copy_pass < 1 && run_.combined_matter_count == 0) print_envelope(section_, begun_);
  return run_.combined_matter_count > 0 || run_.summary_count > 0 ? ClientOutcome::InGroup : ClientOutcome::Alone;
}

// The order matters. The identity is built first because the previous balance is stored into it,
// and the formats are saved after the overrides so that put_back restores those this run prints
// with. The ledger copy given to the aging is the one finance_charge works on later.
void ClientPrint::prepare() {
  run_.statement = statement_identity(client_, c_.config.number_format);
  const AgingSettings settings{c_.settings.aging_limits, c_.settings.tax_rates};
  aging_ = age_client(client_, settings, run_.dates.statement_mmddyy, c_.files.ledger, c_.files.ledger_copy,
                      c_.files.costs, run_.dates.payment_cutoff_yymmdd);
  apply_run_overrides(run_, client_);
  formats_ = SavedFormats::of(client_);
  group_ = client_group(run_.statement.client_no_text);
  figures_.previous_balance = run_.statement.previous_balance = previous_balance_of(aging_.block);
  last_billing_day_ = day_number(aging_.block.last_billing_date);
}

// `begun_` is set before the page is started, so it is true even when this returns false.
bool ClientPrint::start_statement() {
  begun_ = true;
  return page_.start_statement();
}

// The order is fixed by what each step needs: the previous-balance line looks at the cost payments
// and paid-in-full flag, and the current charges need the fee, expense and advance sums. An abort
// ends the method at once, leaving the later figures at their starting values.
void ClientPrint::print_sections() {
  figures_.invoice_style = invoice_style();
  // Credits count for every client that is not invoice-style; an invoice-style client needs the
  // invoice-totals switch as well.
  figures_.credits_counted = texts_.switch_on(header::kInvoiceTotals) || !invoice_style();
  fee_section();
  if (aborted()) return;
  RecordFile& costs = c_.files.costs;
  const RecordFile& descriptions = c_.files.cost_descriptions;
  cost_section(costs, descriptions, CostPass::Expenses);
  if (aborted()) return;
  cost_section(costs, descriptions, CostPass::Advances);
  if (aborted()) return;
  // Read only now because both cost passes work on the same totals.
  figures_.other_credits = costs_.type9_credits;
  previous_balance_line();
  if (aborted()) return;
  current_charges_line();
  if (aborted()) return;
  PaymentInputs inputs{costs, descriptions, texts_.text(header::kPaymentsLabel), costs_.paid_in_full, begun_};
  const PaymentResults payments = BWSTPYMT(section_, inputs);
  begun_ = payments.statement_begun;
  entries_marked_ |= payments.entries_marked;
  figures_.payments = payments.totals;
}

void ClientPrint::fee_section() {
  FeeInputs inputs{c_.files.fees,
                   c_.files.fee_descriptions,
                   FeeTexts::of(texts_),
                   Money::from_stored(aging_.billed_wip),
                   Money::from_stored(aging_.billed_wip_tax),
                   begun_};
  const FeeResults fees_printed = BWSTFEE(section_, inputs);
  begun_ = fees_printed.statement_begun;
  entries_marked_ |= fees_printed.entries_marked;
  figures_.fees = {fees_printed.fee_total, fees_printed.fee_credits, fees_printed.fee_tax};
}

// Runs once for expenses and once for advances, choosing labels, tax setting and format by pass.
// Both calls add to `costs_`, while the section's own sums go to separate figures.
void ClientPrint::cost_section(RecordFile& costs, const RecordFile& descriptions, CostPass pass) {
  const bool expenses = pass == CostPass::Expenses;
  const std::string& code = expenses ? client_.fmt_expense : client_.fmt_advance;
  CostInputs inputs{costs, descriptions, pass};
  inputs.format = cost_format(code);
  inputs.subtotals = code == "S";
  inputs.total_label = texts_.text(expenses ? header::kExpenseTotalLabel : header::kAdvanceTotalLabel);
  // The cut-off date joins the label only for format X, which includes code "S" since cost_format
  // turns it into X. A label "Total costs" with a join "through" becomes "Total costs through" and
  // then the date.
  if (const std::string& join = texts_.text(header::kCostSummaryJoin); !is_blank(join) && inputs.format == 'X')
    inputs.total_label += " " + join + " " + run_.dates.cutoff_display;
  inputs.credit_label = texts_.text(expenses ? header::kExpenseCreditLabel : header::kAdvanceCreditLabel);
  inputs.tax_label = texts_.text(expenses ? header::kExpenseTaxLabel : header::kAdvanceTaxLabel);
  inputs.no_charge_label = texts_.text(header::kNoChargeLabel);
  // Only an explicit "N" turns the tax off; a blank setting leaves it on.
  inputs.taxed = (expenses ? c_.settings.expense_tax : c_.settings.advance_tax) != "N";
  inputs.invoice_totals = texts_.switch_on(header::kInvoiceTotals);
  inputs.statement_begun = begun_;
  const CostResults results = BWSTCOST(section_, inputs, costs_);
  begun_ = results.statement_begun;
  entries_marked_ |= results.entries_marked;
  (expenses ? figures_.expenses : figures_.advances) = {results.cost_total, results.cost_credits, results.cost_tax};
}

// The amount can be the first thing on the statement, so it opens one if needed and prints nothing
// when that or the room on the page fails.
void ClientPrint::labelled_amount(int label, Money amount) {
  if (!begun_ && !start_statement()) return;
  if (!page_.room_for(1)) return;
  c_.printer.print_text(kDescriptionColumn, texts_.text(label));
  c_.printer.print_amount(kBalanceColumn, 14.2, amount.stored());
  c_.printer.end_line();
  // The second line end leaves a blank line below the amount.
  c_.printer.end_line();
}

void ClientPrint::previous_balance_line() {
  const Money previous = figures_.previous_balance;
  if (!texts_.switch_on(header::kPreviousBalanceInBody) || invoice_style() || previous == Money()) return;
  // If nothing has printed yet, this line may open the statement only when the account is not paid
  // in full or the run prints zero balances.
  if (!(begun_ || !costs_.paid_in_full || run_.print_zero_balance)) return;
  // In an active-only run an old balance alone does not bring out the line: the charges and
  // payments together must come to something other than zero.
  if (figures_.current_charges() + costs_.payments_total == Money() && run_.bill_selection == BillSelection::ActiveOnly)
    return;
  labelled_amount(header::kPreviousBalanceLabel, previous);
}

void ClientPrint::current_charges_line() {
  const Money charges = figures_.current_charges();
  // The label also serves as the switch: one that begins with an asterisk suppresses the line.
  if (charges == Money() || texts_.text(header::kCurrentChargesLabel).starts_with('*')) return;
  labelled_amount(header::kCurrentChargesLabel, charges);
}

// The balance is worked out before the finance charge, which may then raise it for the lines
// below. The totals and the write-back come after the printed parts, so an abort while those print
// leaves both undone.
void ClientPrint::close() {
  balance_due_ = figures_.balance_due();
  // A client with no printed section still gets a statement when money is owed, except in an
  // active-only run. If it cannot be started, nothing further is closed or counted.
  if (run_.bill_selection != BillSelection::ActiveOnly && !begun_ && balance_due_ > Money() && !start_statement())
    return;
  finance_charge();
  if (aborted()) return;
  balance_line();
  if (aborted()) return;
  if (begun_ && client_.opt_past_due_msg != "N") aging_summary();
  if (aborted()) return;
  if (begun_) trust_balances();
  if (aborted()) return;
  // The matters of a combined statement share one ending, so no closing lines are printed after a
  // single matter. The count tested here already includes this client.
  if (begun_ && run_.combined_matter_count == 0) print_closing_lines(section_);
  if (aborted()) return;
  if (first_printing()) add_to_run_totals();
  // A draft run adds to the run totals but writes nothing back.
  if (final_run() && first_printing()) write_back();
  summary_entry();
  // Within an open group the first non-empty bill-to option is kept for the whole group. It is
  // cleared as soon as no group is open, so it cannot pass to the next one.
  const bool group_open = run_.combined_matter_count > 0 || run_.summary_count > 0;
  if (!group_open) run_.group_bill_to.clear();
  else if (run_.group_bill_to.empty()) run_.group_bill_to = client_.opt_bill_to;
}

void ClientPrint::finance_charge() {
  FinanceTerms terms;
  terms.charged = !client_.opt_finance.starts_with('N') && c_.settings.finance_charge != "N";
  terms.daily_rate = c_.config.daily_finance_rate;
  // The same option field holds both answers: a leading N means no charge, otherwise its number is
  // the days of grace, so "30" charges after 30 days.
  terms.grace_days = static_cast<int>(parse_number(client_.opt_finance));
  terms.on_finance_charges = c_.settings.finance_on_finance == "Y";
  terms.statement_day = run_.dates.statement_day;
  terms.last_billing_day = last_billing_day_;
  terms.minimum = Money::of_cents(static_cast<long long>(texts_.minimum_finance_charge()));
  terms.raise_to_minimum = texts_.switch_on(header::kRaiseToMinimum);
  // The order is fees, expenses, advances, then other credits, each with its total and credits
  // added together. Tax is left out.
  const std::array<Money, 4> credits{figures_.fees.total + figures_.fees.credits,
                                     figures_.expenses.total + figures_.expenses.credits,
                                     figures_.advances.total + figures_.advances.credits, figures_.other_credits};
  ScratchCopy& work = c_.files.ledger_copy;
  work.store();
  // The qualifier is needed: without it the name would find this member function, which takes no
  // arguments.
  finance_charge_ = bw::finance_charge(work.records, terms, credits, figures_.previous_balance);
  // Every client's charge is kept for the update; only a statement-style client's balance
  // carries it and shows it.
  if (!statement_style()) return;
  // Raised even when no statement has begun, so the amount owed is right whether or not the line
  // prints. A balance of 200.00 with a charge of 3.00 goes on as 203.00.
  balance_due_ += finance_charge_;
  if (!begun_) return;
  StatementPrinter& printer = c_.printer;
  if (!page_.room_for(2) || !abort_poll(printer)) return;
  printer.end_line();
  printer.print_text(kDescriptionColumn, texts_.text(header::kFinanceChargeLabel));
  printer.print_amount(kFinanceColumn, 9.2, finance_charge_.stored());
  printer.end_line();
}

void ClientPrint::balance_line() {
  if (!begun_) return;
  StatementPrinter& printer = c_.printer;
  if (!page_.room_for(3) || !abort_poll(printer)) return;
  printer.end_line();
  // Only a negative balance is labelled as a credit; zero takes the balance-due label.
  const int label = balance_due_ < Money() ? header::kCreditBalanceLabel : header::kBalanceDueLabel;
  printer.print_text(kDescriptionColumn, texts_.text(label));
  printer.print_amount(kBalanceColumn, 14.2, balance_due_.stored(), {.dollar_sign = true, .commas = true});
  printer.end_line();
  // Counting the matter into the combined statement happens here, so close, print and the group
  // handling see it from this point on.
  if (client_.opt_combine != "N") {
    CombinedStatement& combined = run_.combined;
    // The first matter resets the combined record and notes where the walk stood, so that the
    // group can be printed again from there.
    if (run_.combined_matter_count == 0) {
      combined = {};
      combined.group = group_;
      combined.first_record = run_.client_record;
      combined.name_line = run_.statement.name_line;
      combined.client_no_text = run_.statement.client_no_text;
      combined.restart = restart_point(run_);
    }
    // Both the sum and this matter's own balance are kept: after 150.00 and -20.00 the total is
    // 130.00 and the last balance -20.00.
    combined.total += balance_due_;
    combined.last_balance = balance_due_;
    ++run_.combined_matter_count;
  }
  // The rule ends in a fixed column and grows to the left with the length of the amount.
  printer.print_right(kDoubleRuleEnd, std::string(static_cast<std::size_t>(double_rule_length(balance_due_)), '='));
  printer.end_line();
}

void ClientPrint::aging_summary() {
  // This statement's credits, by category, go against what is owed now.
  auto credit = [](Money amount) { return static_cast<double>(std::min(amount, Money()).cents()); };
  // Tax is limited to zero separately, so a positive tax does not reduce a credit. A total of
  // 10.00 with credits of -30.00 and tax of 5.00 gives -2000 cents, not -1500; a section that
  // comes out positive gives 0.
  auto net = [&](const SectionSums& s) { return credit(s.total + s.credits) + credit(s.tax); };
  const std::array<double, 4> credits{net(figures_.fees), net(figures_.expenses), net(figures_.advances),
                                      credit(figures_.other_credits)};
  // An empty option reaches this point because close tests only for "N"; it is passed on as 'N'.
  const char option = client_.opt_past_due_msg.empty() ? 'N' : client_.opt_past_due_msg[0];
  print_aging_summary(section_, aging_periods(aging_, credits), option);
}

void ClientPrint::trust_balances() {
  if (client_.opt_trust == "N" || c_.settings.trust_installed != "Y") return;
  // Named so that it lives until the method returns and covers the whole trust section; an unnamed
  // temporary would be gone before the next statement.
  ScopedLock trust(4, c_.settings);
  BWSTTRST(section_, aging_.block.last_billing_date);
}

void ClientPrint::add_to_run_totals() {
  RunTotals& t = run_.totals;
  t.fees += figures_.fees.total;
  t.fee_credits += figures_.fees.credits;
  t.expenses += figures_.expenses.total;
  t.expense_credits += figures_.expenses.credits;
  t.advances += figures_.advances.total;
  t.advance_credits += figures_.advances.credits;
  t.fee_tax += figures_.fees.tax;
  t.expense_tax += figures_.expenses.tax;
  t.advance_tax += figures_.advances.tax;
  // Other credits share one total with the finance charges. The charge is added for each client
  // counted, including those whose balance does not carry it.
  t.finance_charges += finance_charge_ + figures_.other_credits;
}

// The order matters: the formats and the bill-to address are set again after write_back_statement
// has worked with the client, so the steps that follow find those the statement was printed with.
void ClientPrint::write_back() {
  StatementResults results;
  results.entries_marked = entries_marked_;
  results.paid_in_full = costs_.paid_in_full;
  results.statement_begun = begun_;
  results.fee_tax = figures_.fees.tax;
  results.expense_tax = figures_.expenses.tax;
  results.advance_tax = figures_.advances.tax;
  results.other_credits_and_finance = figures_.other_credits + finance_charge_;
  write_back_statement(c_.settings, run_, c_.files, results, client_);
  formats_.put_back(client_);
  if (bills_to_party(client_, run_.copy_number)) address_to_bill_to(c_.config.files.billto, run_.statement, client_);
}

void ClientPrint::summary_entry() {
  // A client whose statement never opened gets no entry, so the summary lists only matters with
  // something printed.
  if (!begun_ || client_.opt_cover == "N") return;
  GroupStatement& summary = run_.summary;
  // The first entry clears what an earlier group left and fixes the record and walk position that
  // a repeat starts from; later entries leave these alone.
  if (run_.summary_count == 0) {
    summary = {};
    summary.first_record = run_.client_record;
    summary.name_line = run_.statement.name_line;
    summary.client_no_text = run_.statement.client_no_text;
    summary.restart = restart_point(run_);
  }
  summary.group = group_;
  // Raised before the write, so the entries are numbered from 1 and the count is also the number
  // of the last one.
  ++run_.summary_count;
  write_summary_entry(c_.config.files.sub, run_.summary_count,
                      summary_entry_of(run_, texts_, figures_, figures_.other_credits + finance_charge_, balance_due_));
}

}  // namespace

ClientOutcome print_client_statement(StatementContext& context) { return ClientPrint(context).print(); }

}  // namespace bw
