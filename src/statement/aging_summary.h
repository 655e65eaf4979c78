// The close of a statement that shows what is past due: the aging summary by period, or
// for clients who get it the past-due message of their oldest period.
#pragma once

#include <array>

#include "aging/client_aging.h"
#include "statement/section_context.h"

namespace bw {

// The amounts owed by period (index 1-6, the aging buckets; 0 unused): the aged
// receivables of the aging calculation by fees, expenses, advances and finance charges,
// with this statement's credits in those four categories added to the current period,
// and in each category a negative amount carried into the next newer period.
using AgingPeriods = std::array<double, 7>;
AgingPeriods aging_periods(const ClientAging& aging, const std::array<double, 4>& statement_credits);

// The oldest period whose amount is positive, 0 when none is.
int oldest_owing_period(const AgingPeriods& periods);

// For a client whose past-due option is "S", past-due message n (statement text 57 + n - 1)
// when the oldest owing period is period n + 1 or older; for any other option the aging
// summary: its title centred over one column per aging limit in use and one for what is
// older, each with its heading ("0-30", "31-60", ..., "121+"), dashes and the period's
// amount. Nothing when nothing is owed. False when the operator aborted.
bool print_aging_summary(SectionContext& context, const AgingPeriods& periods, char past_due_option);

}  // namespace bw
