// Netting credits of billing entries against the charges of the client's other statements.
#pragma once

#include "aging/work_entries.h"

namespace bw {

// Every posted billing entry with a negative due amount gives that credit to the same
// amount of the posted billing entries before it (nearest first), then after it, until
// it is used up; what no charge absorbs stays on the entry.
void net_credits(ScratchCopy& scratch);

}  // namespace bw
