// The month table both day counts of the system are built on.
#pragma once

#include <array>

namespace bw {

// Days before month m of a non-leap year, for m = 1 to 12 (element 0 is not used): the
// table the date rules, the statement program and the aging calculation all share.
using MonthTable = std::array<int, 13>;
inline constexpr MonthTable kMonthTable{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace bw
