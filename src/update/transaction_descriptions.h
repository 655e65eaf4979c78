// The description lines of a posted transaction, for its archive lines.
#pragma once

#include <string>
#include <vector>

#include "data/record_file.h"

namespace bw {

// The transaction's own description chain from `first` (in k7fdesc1.dta or k7edesc1.dta)
// when `first` is above 0; otherwise, for a code from 1 to 999 that k7tcode.dta holds,
// the code's first line and its continuation lines; otherwise none.
std::vector<std::string> transaction_description(const RecordFile& own, double first, const RecordFile& tcode,
                                                 const RecordFile& tcdesc, double code);

}  // namespace bw
