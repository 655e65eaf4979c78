// The questions both run parameter screens share: the output and dates block, the frame.
#pragma once

#include <string>
#include <string_view>

#include "shared/menu_common.h"
#include "shared/prompts.h"
#include "shared/screen.h"
#include "statement/statement_run.h"
#include "statement/statement_setup.h"

namespace bw {

// What every screen of the statement program works with.
struct StatementScreenContext {
  Screen& screen;
  const MenuCommon& settings;
  const StatementConfig& config;
  StatementRun& run;
};

// The cleared screen with the banner frame of the run mode.
void draw_run_frame(StatementScreenContext& context);

// Steps 1-13 of the parameter screens: output, correspondence mode, statement date,
// payment cut-off, beginning date and its scope, transaction cut-off. `row_offset` is 0
// on the batch screen and 1 on the single screen; `from_cutoff` enters at the transaction
// cut-off date (the way back from the question after it). Escape at the first question
// gives Escape.
Answer ask_output_and_dates(StatementScreenContext& context, int row_offset, bool from_cutoff = false);

}  // namespace bw
