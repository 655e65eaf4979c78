// BWSTTRST: the trust section of a statement.
#include "statement/trust_section.h"

namespace bw {

void BWSTTRST(SectionContext&) {}

}  // namespace bw
