// BWSTTRST: the trust balances of a client's statement, read from the trust files under
// the trust lock that the driver holds.
#pragma once

#include "statement/section_context.h"

namespace bw {

// The client's trust accounts are not printed yet: the call prints nothing.
void BWSTTRST(SectionContext& context);

}  // namespace bw
