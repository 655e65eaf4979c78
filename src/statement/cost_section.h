// BWSTCOST: the expense and advance sections of a client's statement: selecting the entries
// of the pass that the run bills, ordering them through the sort file, printing them in the
// client's expense or advance format with subtotals by transaction code, the total, credit
// and sales-tax lines, and in a final run the marks in k7exp.dta. The expense pass also adds
// up the client's billable costs and its payments for the driver.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/money.h"
#include "data/record_file.h"
#include "statement/section_context.h"

namespace bw {

enum class CostPass { Expenses, Advances };

// What the driver hands the section for one pass.
struct CostInputs {
  RecordFile& costs;               // k7exp.dta (the status marks of a final run are written here)
  const RecordFile& descriptions;  // k7edesc1.dta
  CostPass pass = CostPass::Expenses;
  // The client's format for the pass, as the driver translates it: "S" is handed over as
  // 'X' with subtotals by transaction code; 'X', 'Y' and 'N' stay.
  char format = 'N';
  bool subtotals = false;
  std::string total_label;  // with the cut-off date joined for format X
  std::string_view credit_label, tax_label, no_charge_label;  // header texts, kept for the run
  bool taxed = false;           // the settings' tax-rate text of the pass is not "N"
  bool invoice_totals = false;  // credits are totalled for invoice-style clients too
  bool statement_begun = false;
};

// What the driver keeps across both passes and reads afterwards; it clears these before
// the fee section.
struct CostTotals {
  Money payments_total;  // payments within the payment cut-off (the expense pass)
  Money cost_billable;   // billable expenses and advances, credits included (the expense pass)
  Money type9_credits;   // credits of finance-charge items, both passes
  bool paid_in_full = false;
};

struct CostResults {
  Money cost_total;    // charges printed or totalled
  Money cost_credits;  // credits other than those of finance-charge items
  Money cost_no_charge;
  Money cost_tax;
  bool statement_begun = false;
  bool entries_marked = false;  // a final run marked at least one entry "U"
};

// One pass over the current client's chain (`context.run.client`, from `exp_first`). It
// starts the statement before its first line (or early, for a previous balance), sets
// `run.progress` for the continuation pages, and adds to the run's expense or advance tax
// table on the first printing of a statement. An operator abort ends it at once: the entry
// in hand is neither totalled nor marked and the closing lines are left out.
CostResults BWSTCOST(SectionContext& context, CostInputs& inputs, CostTotals& totals);

}  // namespace bw
