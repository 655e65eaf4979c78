// Numbers in fixed-width screen fields of size w.d.
#pragma once

#include <string>

#include "data/picture.h"

namespace bw {

// A whole number of units of the last decimal (the stored form) as the field shows it:
// "." before the last d digits, "-" in front, right-aligned in the width (a longer text
// keeps its last w characters). Typed values are read back with typed_units
// (data/picture.h); client numbers are shown by ClientNumber::shown (data/client_number.h).
std::string format_units(long long units, FieldSize size);

}  // namespace bw
