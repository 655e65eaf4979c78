// The open positions of the payment application and credit netting, against a plain list of flags.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "aging/open_indices.h"

namespace bw {
namespace {

// The nearest open flag at or after `i` (n when none) and at or before `i` (-1 when none).
std::size_t next_flag(const std::vector<bool>& open, std::size_t i) {
  while (i < open.size() && !open[i]) ++i;
  return std::min(i, open.size());
}
long long previous_flag(const std::vector<bool>& open, long long i) {
  if (i >= static_cast<long long>(open.size())) i = static_cast<long long>(open.size()) - 1;
  while (i >= 0 && !open[static_cast<std::size_t>(i)]) --i;
  return i;
}

TEST(OpenIndices, FindsWhatAListOfFlagsFindsAsPositionsClose) {
  std::mt19937 rng(7);
  OpenIndices set;
  // One word, its edges, two and three levels of words; the same set made again smaller.
  for (std::size_t n : {0u, 1u, 63u, 64u, 65u, 4096u, 4097u, 300000u, 10u}) {
    set.reset(n);
    std::vector<bool> open(n, true);
    std::uniform_int_distribution<std::size_t> position(0, n);  // next(n) is the end; previous(-1) none
    for (int step = 0; step < 20000; ++step) {
      const std::size_t at = position(rng);
      ASSERT_EQ(set.next(at), next_flag(open, at)) << "n " << n << " step " << step;
      ASSERT_EQ(set.previous(static_cast<long long>(at) - 1), previous_flag(open, static_cast<long long>(at) - 1))
          << "n " << n << " step " << step;
      // Close in runs as well as one by one, so that whole words and levels empty.
      if (at < n && step % 3 != 0)
        for (std::size_t i = at; i < std::min(n, at + (step % 5 == 0 ? 200 : 1)); ++i) {
          set.close(i);
          open[i] = false;
        }
    }
  }
}

}  // namespace
}  // namespace bw
