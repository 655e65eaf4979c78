// Upkeep of the client chains and indexes: rebuilding full indexes and checking both orders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/client_chains.h"

namespace bw {

// Rewrites both indexes as full indexes: one entry per live client, in chain order from the
// heads. The chains must be sound (throws IoError(kErrBrokenChain) naming the first fault,
// writing nothing), and so must the number index's header, which keeps the count of
// client records in use. The caller holds the update lock. `entries_written` runs after
// the entries and before the counts that cover them (a run under the rollback journal
// flushes there, so that a station reading meanwhile meets old counts over sorted
// entries, never a count over entries not written yet).
void rebuild_client_indexes(ClientFiles& files, const std::function<void()>& entries_written = {});

// One line per problem found, none when the files are sound: both chains complete over the
// live clients, ordered, with true back links; deleted clients off the chains with links 0;
// both indexes sorted, holding head and tail, every entry on a live client with its key;
// header counts within the files.
std::vector<std::string> check_client_files(const ClientFiles& files);

}  // namespace bw
