// The key sort of the statement sections: keys with companions in ascending order, in place.
#pragma once

#include <span>

namespace bw {

// Sorts keys[1..count] ascending; companions[i] moves with keys[i]. work_stack is scratch
// space for the bounds of the segments still to sort. Entry 0 of every array is unused;
// callers provide 101 places for up to 100 entries. A count the arrays cannot hold
// throws std::out_of_range and leaves them untouched.
void BWSTSORT(int count, std::span<double> keys, std::span<float> companions, std::span<float> work_stack);

}  // namespace bw
