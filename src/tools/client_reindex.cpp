// Full client indexes, rebuilt while the update lock keeps the client program out.
#include "tools/client_reindex.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "data/client_index_maintenance.h"
#include "data/io_error.h"
#include "data/rollback_journal.h"
#include "shared/network_lock.h"
#include "tools/families.h"

namespace bw {

void reindex_clients(const std::string& data_dir) {
  std::string prefix = directory_prefix(data_dir);
  if (!std::filesystem::is_regular_file(prefix + "k7client.dta"))
    throw IoError(ENOENT, "open " + prefix + "k7client.dta", "no client master");
  // The count of client records in use is kept only in the number index's header.
  if (!std::filesystem::is_regular_file(prefix + "k7client.key"))
    throw IoError(ENOENT, "open " + prefix + "k7client.key", "no number index: the client count is kept there");
  // Lock 1 is taken as on a network, whatever the installation's kind: another station
  // may be saving a client.
  ScopedLock update_lock(kUpdateLock, 1, prefix);
  // All or nothing: killed half way, the next start puts both indexes back as they were.
  std::optional<RollbackJournal> journal(std::in_place, prefix, kIndexRebuildRun);
  try {
    ClientFiles files{RecordFile(prefix + "k7client.dta", Client::kLength, Access::ReadOnly),
                      journal->open(prefix + "k7client.key", kIndexRecordLength),
                      journal->open(prefix + "k7name.key", kIndexRecordLength)};
    rebuild_client_indexes(files, [&] { journal->flush(); });
    journal->commit();
  } catch (...) {
    // Refused or failed here: the indexes are put back at once, and no journal is left
    // for the next start to report as an interruption.
    journal.reset();
    recover_interrupted_run(prefix);
    throw;
  }
}

}  // namespace bw
