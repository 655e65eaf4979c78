// A transaction's own description or its code's.
#include "update/transaction_descriptions.h"

#include <cmath>

#include "data/code_files.h"
#include "data/description_file.h"

namespace bw {

// Picks the description lines by precedence: a transaction's own chain first, its code's text only
// when there is none.
std::vector<std::string> transaction_description(const RecordFile& own, double first, const RecordFile& tcode,
                                                 const RecordFile& tcdesc, double code) {
  if (first > 0) return description_lines(own, first);
  // A code such as 12.5 is refused, since the cast below would read code 12 instead.
  if (code < 1 || code > 999 || code != std::floor(code) || static_cast<long long>(code) > tcode.count_from_length())
    return {};
  return read_code_description(tcode, tcdesc, static_cast<long long>(code));
}

}  // namespace bw
