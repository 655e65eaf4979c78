// Netting credits of billing entries against the charges of the client's other statements.
#pragma once

#include <vector>

#include "aging/work_entries.h"

namespace bw {

// Every posted billing entry with a negative due amount gives that credit to the same
// amount of the posted billing entries before it (nearest first), then after it, until
// it is used up; what no charge absorbs stays on the entry. `entries` are in the order of
// the client's chain (the scratch copy's order, or the ledger chain itself).
void net_credits(std::vector<WorkEntry>& entries);

}  // namespace bw
