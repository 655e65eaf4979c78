// What every program does first on the data files: an interrupted run is put back.
#pragma once

#include <string>

#include "data/rollback_journal.h"

namespace bw {

// Puts back the files of an interrupted run in the data directory `data_prefix`. A run
// still going on under the update lock (an index rebuild) ends soon: this waits for the
// lock and looks again. A run that holds no lock (the update) may go on for long: that
// throws JournalBusy.
Recovery recover_before_start(const std::string& data_prefix);

}  // namespace bw
