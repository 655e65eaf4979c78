// BWSTPYMT: the payments section of a client's statement: the payments received up to the
// payment cut-off in date order, their total, the sums by payment type for the driver, and
// in a final run the marks in k7exp.dta.
#pragma once

#include <string>
#include <string_view>

#include "data/money.h"
#include "data/record_file.h"
#include "statement/section_context.h"

namespace bw {

struct PaymentInputs {
  RecordFile& costs;               // k7exp.dta (payments share the cost chain)
  const RecordFile& descriptions;  // k7edesc1.dta
  std::string_view payments_label;  // a header text, kept for the run
  bool paid_in_full = false;  // the payments clear the previous balance (the cost section)
  bool statement_begun = false;
};

// The payments by type: receipts ("1"), fee payments ("2"), and credits ("3") of expenses
// and of any other class. All are positive amounts received.
struct PaymentTotals {
  Money paid_type1, paid_type2, paid_type3_exp, paid_type3_other;
  Money sum() const { return paid_type1 + paid_type2 + paid_type3_exp + paid_type3_other; }
};

struct PaymentResults {
  PaymentTotals totals;
  bool statement_begun = false;
  bool entries_marked = false;  // a final run marked at least one payment "U"
};

// The payments of the current client (`context.run.client`, from `exp_first`). An
// invoice-style client's payments are added up and marked but not printed; payments that
// clear the previous balance do not start a statement of their own. An operator abort
// ends it at once, without the total.
PaymentResults BWSTPYMT(SectionContext& context, PaymentInputs& inputs);

}  // namespace bw
