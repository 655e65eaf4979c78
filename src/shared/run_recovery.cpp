// Recovery at the start of a program, waiting out a short run that holds the update lock.
#include "shared/run_recovery.h"

#include <filesystem>

#include "shared/network_lock.h"

namespace bw {

Recovery recover_before_start(const std::string& data_prefix) {
  try {
    return recover_interrupted_run(data_prefix);
  } catch (const JournalBusy&) {
    // Without its lock file no process holds the lock, and none is made for the wait.
    if (!std::filesystem::exists(data_prefix + lock_file_name(kUpdateLock))) throw;
    // Taken as on a network whatever the installation's kind, as the rebuild takes it.
    { ScopedLock wait(kUpdateLock, 1, data_prefix); }
    return recover_interrupted_run(data_prefix);
  }
}

}  // namespace bw
