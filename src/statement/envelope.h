// The envelope after a final statement: the envelope codes, the operator's envelope on
// single pages, and the address.
#pragma once

#include "statement/section_context.h"

namespace bw {

// H: in a final run, for a statement that was started, when the settings give envelope
// codes: the codes, the pause for a new envelope (single pages), the envelope's top lines
// on paper and the address of the statement (`run.statement` and the address lines of
// `run.client`, the bill-to party's when it applies) from the envelope margin. The page's
// line count starts again. False when the operator pressed escape at the pause.
bool print_envelope(SectionContext& context, bool statement_begun);

}  // namespace bw
