// BWSTBSCN: the parameter screen of a batch run.
#pragma once

#include "statement/run_questions.h"

namespace bw {

// Abort status of a parameter screen: 0 go on, 1 leave the program, 2 end the run with
// the run totals (single screen only).
enum class ScreenStatus { Go = 0, Leave = 1, EndRun = 2 };

// Asks every question of the batch screen into `context.run`.
ScreenStatus BWSTBSCN(StatementScreenContext& context);

}  // namespace bw
