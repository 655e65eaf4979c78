// Aging the scratch copy: charges into age buckets, credits carried, remaining payments spread.
#pragma once

#include "aging/aging_settings.h"
#include "aging/work_entries.h"

namespace bw {

struct AgingInputs {
  const AgingLimits& aging_limits;
  const MonthStartDays& month_start_days;
  double aging_day;  // day number of the aging date
  char method;       // effective allocation method
  bool book_leftover_receipts;
};

// Sets cells [1..6][1..4] of `grid` from the scratch copy.
void age_scratch(const ScratchCopy& scratch, const AgingInputs& in, AgingGrid& grid);

}  // namespace bw
