// BWSTFEE: the fee (time) section of a client's statement: selecting the entries the run
// bills, ordering them through the sort file, printing them in the client's fee format
// with subtotals, paragraphs and the recap, the totals, billed work in progress and the
// sales tax, and in a final run the marks in k7fee.dta.
#pragma once

#include <string>
#include <string_view>

#include "data/money.h"
#include "data/record_file.h"
#include "statement/fee_recap.h"
#include "statement/header_texts.h"
#include "statement/section_context.h"

namespace bw {

// The statement texts and switches the fee section prints with.
// Views of the run's header texts, which outlive every statement of the run.
struct FeeTexts {
  std::string_view total_label, credit_label, tax_label;
  std::string_view no_charge_label, billed_wip_label, fee_heading;
  RecapTexts recap;
  bool space_same_day = false;        // a blank line between entries of one date
  bool invoice_totals = false;        // credits are totalled for invoice-style clients too
  bool show_no_charge_hours = false;  // no-charge entries show their hours

  // The fee section's records of bwheader.dta.
  static FeeTexts of(const HeaderTexts& texts);
};

struct FeeInputs {
  RecordFile& fees;                // k7fee.dta (the status marks of a final run are written here)
  const RecordFile& descriptions;  // k7fdesc1.dta
  FeeTexts texts;
  // Work in progress billed before, and its tax, from the aging calculation.
  Money billed_wip, billed_wip_tax;
  bool statement_begun = false;  // the statement's first page is printed
};

struct FeeResults {
  Money fee_total;         // charges printed or totalled
  Money fee_credits;       // credits, and the billed work in progress
  Money no_charge_amount;  // entries billed as no charge (bill flags 1 and 2)
  double no_charge_hours = 0;
  double total_hours = 0;
  Money fee_tax;
  bool statement_begun = false;
  bool entries_marked = false;  // a final run marked at least one entry "U"
};

// The section of the current client (`context.run.client`, fees from `fee_first`). It
// starts the statement before its first line (or early, for a previous balance), sets
// `run.progress` for the continuation pages, and adds to the run's fee tax table on the
// first printing of a statement. An operator abort (the printer's aborted()) ends it at
// once: the entry in hand is neither totalled nor marked and the closing lines are left out.
FeeResults BWSTFEE(SectionContext& context, FeeInputs& inputs);

// The sort key of a selected entry: credits after charges, then the subtotal group (when
// the client subtotals), the date key (century digit and YYMMDD) and the place in the chain.
double fee_sort_key(bool credit, int group, bool grouped, std::string_view date_key, long long sequence);

}  // namespace bw
