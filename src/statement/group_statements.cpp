// Combined and summary statements: finishing them and printing them again.
#include "statement/group_statements.h"

#include <algorithm>
#include <cmath>

#include "data/record.h"
#include "statement/client_statement.h"
#include "statement/envelope.h"
#include "statement/page_layout.h"
#include "statement/section_lines.h"
#include "statement/statement_figures.h"
#include "statement/statement_identity.h"
#include "statement/summary_statement.h"

namespace bw {

// Decides when an open combined or summary statement is over, prints its end under the name of the
// group's first matter, and works out whether the selection must go back to print the group again.
// The run's client, record and identity are shared with the page layout, so they are swapped for
// the first matter's while printing and put back afterwards. The restart point and bill-to code
// are saved before finishing, which clears the group's state.
SelectionRestart restart_point(const StatementRun& run) {
  const SelectionState& s = run.selection;
  return {run.client_record, s.next, s.ordered_count, s.ordered_position};
}

bool group_statement_ends(const StatementRun& run, double group) {
  const bool combined_ends =
      run.combined_matter_count > 0 && (run.combined.group != group || run.client.opt_combine == "N");
  const bool summary_ends = run.summary_count > 0 && (run.summary.group != group || run.client.opt_cover == "N");
  return combined_ends || summary_ends;
}

// The duplicate comes before the next copy. In a final batch run with bill_to "D" and two copies,
// the passes are original, duplicate, original, duplicate; the fourth call resets both counters
// and returns false.
bool next_repeat(StatementRun& run, const StatementConfig& config, const std::string& bill_to) {
  if (!config.run_mode.batch) return false;
  if (!config.run_mode.draft && bill_to == "D" && run.copy_number < 1) {
    run.copy_number = 1;
    return true;
  }
  run.copy_number = 0;
  // A fraction is dropped and the count is held to 1 through 9, so 0 still means one print.
  const int copies = std::clamp(static_cast<int>(std::floor(parse_number(run.copies))), 1, 9);
  if (++run.copy_pass < copies) return true;
  run.copy_pass = 0;
  return false;
}

void clear_group_statements(StatementRun& run) {
  run.combined_matter_count = 0;
  run.summary_count = 0;
  run.combined = {};
  run.summary = {};
  run.group_bill_to.clear();
}

namespace {

constexpr int kTotalColumn = 60;
constexpr int kDoubleRuleEnd = 74;

// The group's first matter in the record buffer, as its statement names and addresses it;
// the current client goes back in place when this ends.
class FirstMatter {
 public:
  FirstMatter(StatementContext& context, const GroupStatement& group)
      : run_(context.run), saved_client_(run_.client), saved_record_(run_.client_record),
        saved_statement_(run_.statement) {
    // The run is overwritten only now, after the initializers have saved it. The overrides follow
    // the read and precede statement_identity, which works from the adjusted client.
    run_.client_record = group.first_record;
    run_.client = read_client(context.files.clients.master, group.first_record);
    apply_run_overrides(run_, run_.client);
    run_.statement = statement_identity(run_.client, context.config.number_format);
    if (bills_to_party(run_.client, run_.copy_number))
      address_to_bill_to(context.config.files.billto, run_.statement, run_.client);
    // Set last, so that the group's own name and number replace those derived from the first
    // matter.
    run_.statement.name_line = group.name_line;
    run_.statement.client_no_text = group.client_no_text;
  }
  // Runs on early returns too, so an aborted finish also gives the current client back.
  ~FirstMatter() {
    run_.client = std::move(saved_client_);
    run_.client_record = saved_record_;
    run_.statement = std::move(saved_statement_);
  }
  FirstMatter(const FirstMatter&) = delete;
  FirstMatter& operator=(const FirstMatter&) = delete;

 private:
  StatementRun& run_;
  Client saved_client_;
  long long saved_record_;
  StatementIdentity saved_statement_;
};

struct GroupPrint {
  explicit GroupPrint(StatementContext& context)
      : page(context.printer, context.config, context.settings.printer, context.run),
        section{context.printer, page, context.config, context.settings, context.run, context.files} {}
  // Must stay declared before section, which is initialized with it; members are built in
  // declaration order.
  PageLayout page;
  SectionContext section;
};

void finish_combined(StatementContext& context) {
  StatementRun& run = context.run;
  // A copy, because the run's own record is cleared two lines further on while the total is still
  // needed.
  const CombinedStatement combined = run.combined;
  run.combined_matter_count = 0;
  run.combined = {};
  FirstMatter first(context, combined);
  GroupPrint print(context);
  StatementPrinter& printer = context.printer;
  if (combined.total != combined.last_balance) {
    // Three lines are needed: a blank one, the total and the double rule. Without room or after an
    // abort, the closing lines and envelope are dropped as well.
    if (!print.page.room_for(3) || !abort_poll(printer)) return;
    printer.end_line();
    const int label = combined.total < Money() ? header::kCombinedCreditLabel : header::kCombinedTotalLabel;
    printer.print_text(kDescriptionColumn, context.config.texts.text(label));
    printer.print_amount(kTotalColumn, 14.2, combined.total.stored(), {.dollar_sign = true, .commas = true});
    printer.end_line();
    printer.print_right(kDoubleRuleEnd, std::string(static_cast<std::size_t>(double_rule_length(combined.total)), '='));
    printer.end_line();
  }
  print_closing_lines(print.section);
  // Only the first copy pass gets an envelope; its bill-to duplicate is in that pass and gets one
  // too.
  if (!printer.aborted() && run.copy_pass < 1) print_envelope(print.section, true);
}

void finish_summary(StatementContext& context) {
  StatementRun& run = context.run;
  const GroupStatement summary = run.summary;
  const int count = run.summary_count;
  run.summary_count = 0;
  run.summary = {};
  FirstMatter first(context, summary);
  // Set after FirstMatter has replaced the identity, whose old value returns with its destructor.
  // The flag makes the page layout leave out the statement number and matter lines.
  run.statement.summary_statement = true;
  GroupPrint print(context);
  // 3 asks BWSTPG for a fresh first page without the check for a combined matter.
  run.header_call = 3;
  if (print.page.start_statement()) print_summary_statement(print.section, context.config.files.sub, count);
}

}  // namespace

bool finish_group_statements(StatementContext& context) {
  StatementRun& run = context.run;
  const bool combined = run.combined_matter_count > 0, summary = run.summary_count > 0;
  if (!combined && !summary) return false;
  const SelectionRestart restart = combined ? run.combined.restart : run.summary.restart;
  const std::string bill_to = run.group_bill_to;
  if (combined) finish_combined(context);
  if (summary && !context.printer.aborted()) finish_summary(context);
  clear_group_statements(run);
  // After an abort next_repeat is not called, so no further copy is started.
  if (context.printer.aborted() || !next_repeat(run, context.config, bill_to)) return false;
  context.selection.restart(restart);
  return true;
}

}  // namespace bw
