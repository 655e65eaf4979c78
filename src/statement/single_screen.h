// BWSTSSCN: the parameter screen of a single statement.
#pragma once

#include "data/chain.h"
#include "data/client_chains.h"
#include "statement/batch_screen.h"
#include "statement/run_questions.h"

namespace bw {

// Asks the output and dates, lets the user find one client by number or name (or step to
// it with F3 and F4), and the statement's own print options, which change only the
// record buffer `context.run.client`.
ScreenStatus BWSTSSCN(StatementScreenContext& context, const ClientFiles& clients);

}  // namespace bw
