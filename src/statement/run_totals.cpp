// The run totals report: the question, the totals that are not 0 and the tax table by code.
#include "statement/run_totals.h"

#include <string>

#include "shared/prompts.h"

namespace bw {

namespace {

// Offers a report of the run's totals and writes it to the same destination as the statements.
// print_run_totals() asks first, then opens the output, starts the printer on it and prints, and
// clears the totals only after the output is closed. The layout is held in tables whose pointers
// to members pick the amounts out of RunTotals and RunTaxTables, so a new line needs a table row
// and no new code.
constexpr int kQuestionRow = 19;
constexpr int kLabelColumn = 10;

struct TotalLine {
  const char* label;
  Money RunTotals::*total;
  double size;
  int column;
};
// Column plus the whole part of the size is 40 in each row (28 + 12, 30 + 10), so the amounts
// share a right edge. The statement count, at column 30 with size 10, lines up with them.
constexpr TotalLine kTotalLines[] = {
    {"FEES:", &RunTotals::fees, 12.2, 28},
    {"TOTAL FEE CREDITS:", &RunTotals::fee_credits, 10.2, 30},
    {"EXPENSES:", &RunTotals::expenses, 12.2, 28},
    {"TOTAL EXP CREDITS:", &RunTotals::expense_credits, 10.2, 30},
    {"ADVANCES:", &RunTotals::advances, 12.2, 28},
    {"TOTAL ADV CREDITS:", &RunTotals::advance_credits, 10.2, 30},
    {"FEE SALES TAX:", &RunTotals::fee_tax, 10.2, 30},
    {"EXP SALES TAX:", &RunTotals::expense_tax, 10.2, 30},
    {"ADV SALES TAX:", &RunTotals::advance_tax, 10.2, 30},
    {"FINANCE CHRG:", &RunTotals::finance_charges, 10.2, 30},
};

// The taxed amount and the tax of fees, expenses and advances, each under its headings.
struct TaxColumns {
  TaxTable RunTaxTables::*table;
  double base_size;
  int base_column;
  double tax_size;
  int tax_column;
};
// Each amount starts where the one before it ends: the rate fills 4 to 11, then 11 + 12 = 23, 23 +
// 10 = 33, 33 + 11 = 44, and so on up to 73. Changing one size means moving all columns to its
// right, and the heading with them.
constexpr TaxColumns kTaxColumns[] = {
    {&RunTaxTables::fees, 12.2, 11, 10.2, 23},
    {&RunTaxTables::expenses, 11.2, 33, 9.2, 44},
    {&RunTaxTables::advances, 11.2, 53, 9.2, 64},
};
constexpr const char* kTaxHeading = "RATE  TAXED FEES   FEE TAX TAXED EXPS  EXP TAX TAXED ADVS  ADV TAX";

bool report_wanted(Screen& screen) {
  screen.normal_colour();
  show_prompt(screen, kQuestionRow, 1, "PRINT RUN TOTALS? (Y/N):" + std::string(40, ' '));
  std::string answer = "Y";
  // Back has no earlier question to return to, so it asks again. Escape counts as no.
  for (;;) {
    const Answer result = ask_letter(screen, kQuestionRow, 26, answer, "YN", true);
    if (result == Answer::Escape) return false;
    if (result == Answer::Accepted) return answer == "Y";
  }
}

// A row for each tax code 1-9 that taxed anything (code 0 has its place but no row).
void tax_table(StatementPrinter& printer, const RunTaxTables& tables, const MenuCommon& settings) {
  printer.end_line();
  printer.print_text(7, kTaxHeading);
  printer.end_line();
  for (std::size_t code = 1; code <= 9; ++code) {
    Money sum;
    for (const TaxColumns& kind : kTaxColumns) sum += (tables.*kind.table)[code].base + (tables.*kind.table)[code].tax;
    // Base and tax of all three kinds are added together, so a code whose credits cancel or
    // outweigh its charges gets no row either.
    if (sum <= Money()) continue;
    printer.print_text(1, "(" + std::to_string(code) + ")");
    // The rate as a percentage with three decimals: 0.06 prints as 6.000.
    printer.print_amount(4, 7.3, settings.tax_rates[code] * 100000);
    for (const TaxColumns& kind : kTaxColumns) {
      const TaxRow& row = (tables.*kind.table)[code];
      // A kind this code never touched is left blank instead of showing zeros.
      if (row.base == Money() && row.tax == Money()) continue;
      printer.print_amount(kind.base_column, kind.base_size, row.base.stored());
      printer.print_amount(kind.tax_column, kind.tax_size, row.tax.stored());
    }
    printer.end_line();
  }
}

void print_report(StatementContext& context) {
  StatementPrinter& printer = context.printer;
  const StatementRun& run = context.run;
  if (printer.paper())
    for (int i = 0; i < context.settings.printer.top_lines_first; ++i) printer.end_line();
  printer.print_text(kLabelColumn, std::string(context.config.run_mode.draft ? "DRAFT" : "FINAL") +
                                       " STATEMENT RUN TOTALS " + run.dates.statement_display);
  printer.end_line();
  printer.end_line();
  printer.print_text(kLabelColumn, "STATEMENTS PRINTED:");
  printer.print_amount(30, 10, run.statements_printed);
  printer.end_line();
  for (const TotalLine& line : kTotalLines) {
    const Money total = run.totals.*line.total;
    // Only an exact zero is left out; a negative total still prints.
    if (total == Money()) continue;
    printer.print_text(kLabelColumn, line.label);
    printer.print_amount(line.column, line.size, total.stored());
    printer.end_line();
  }
  const RunTotals& t = run.totals;
  if (t.fee_tax > Money() || t.expense_tax > Money() || t.advance_tax > Money())
    tax_table(printer, run.tax_tables, context.settings);
  if (printer.paper()) printer.send_codes(context.config.statement_start_codes);
}

}  // namespace

void print_run_totals(StatementContext& context) {
  StatementRun& run = context.run;
  // The count is tested first, so a run that printed nothing does not even raise the question.
  if (run.statements_printed == 0 || !report_wanted(context.screen)) return;
  // The statements of the run stay in front of the report in the file, or on the paper.
  context.output.open(run.destination, run.report_file, context.settings.printer.device, true);
  context.printer.start_run(run);
  print_report(context);
  context.output.close();
  // Reached only after a report was printed; when the operator declines, the totals stay as they
  // are.
  run.totals = {};
  run.tax_tables = {};
  if (run.display_used() && run.destination != Destination::Printer) {
    wait_after_shown_output(context.screen);
    context.screen.normal_colour();
  }
}

}  // namespace bw
