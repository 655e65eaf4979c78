// Upkeep of the client chains and indexes: rebuilding full indexes and checking both orders.
#pragma once

#include <string>
#include <vector>

#include "data/client_chains.h"

namespace bw {

// Rewrites both indexes as full indexes: one entry per live client, in chain order from the
// heads. The chains must be sound (throws IoError(kErrBrokenChain) naming the first fault,
// writing nothing). The caller holds the update lock.
void rebuild_client_indexes(ClientFiles& files);

// One line per problem found, none when the files are sound: both chains complete over the
// live clients, ordered, with true back links; deleted clients off the chains with links 0;
// both indexes sorted, holding head and tail, every entry on a live client with its key;
// header counts within the files.
std::vector<std::string> check_client_files(const ClientFiles& files);

}  // namespace bw
