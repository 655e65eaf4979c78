// The key sort: ascending keys with their companions, small and large counts, duplicates.
#include "shared/key_sort.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

// Sorts keys with their companion values and proves that the result is a reordering of the input.
// Entries count from 1 and place 0 stays unused, so n entries need n + 1 places. Each companion
// starts as its entry's original index, which lets expect_sorted trace every sorted key back to
// the untouched copy. That copy must be made before the sort runs.
struct Arrays {
  std::vector<double> keys;
  std::vector<float> companions;
  std::vector<float> work;
  explicit Arrays(const std::vector<double>& k, std::size_t places = 101)
      : keys(places, -1), companions(places, -1), work(places, 0) {
    for (std::size_t i = 0; i < k.size(); ++i) {
      keys[i + 1] = k[i];
      companions[i + 1] = static_cast<float>(i + 1);  // where the entry started
    }
  }
  void sort(int n) { BWSTSORT(n, keys, companions, work); }
};

// Every entry is still there with its own companion, and the keys ascend.
void expect_sorted(const Arrays& before, const Arrays& after, int n) {
  // Equal keys may end up in any order among themselves; only a descent is an error.
  for (int i = 1; i < n; ++i) EXPECT_LE(after.keys[i], after.keys[i + 1]) << i;
  std::vector<int> seen;
  for (int i = 1; i <= n; ++i) {
    const int origin = static_cast<int>(after.companions[i]);
    EXPECT_EQ(after.keys[i], before.keys[origin]) << i;
    seen.push_back(origin);
  }
  // Sorted origins must read exactly 1 to n, so an entry that was lost or copied twice shows up
  // even among equal keys.
  std::sort(seen.begin(), seen.end());
  for (int i = 1; i <= n; ++i) EXPECT_EQ(seen[i - 1], i);
  EXPECT_EQ(after.keys[0], -1);  // entry 0 is not touched
  for (std::size_t i = static_cast<std::size_t>(n) + 1; i < after.keys.size(); ++i) EXPECT_EQ(after.keys[i], before.keys[i]);
}

TEST(KeySort, NoneOrOneEntryStaysAsItIs) {
  // The two keys are out of order on purpose: a count of 1 must leave the second alone.
  Arrays a({5, 3});
  a.sort(0);
  a.sort(1);
  EXPECT_EQ(a.keys[1], 5);
  EXPECT_EQ(a.keys[2], 3);
  EXPECT_EQ(a.companions[1], 1);
}

TEST(KeySort, TwoEntriesInDescendingOrderSwapKeysAndCompanions) {
  Arrays a({9, 4});
  a.sort(2);
  EXPECT_EQ(a.keys[1], 4);
  EXPECT_EQ(a.keys[2], 9);
  EXPECT_EQ(a.companions[1], 2);
  EXPECT_EQ(a.companions[2], 1);
}

TEST(KeySort, OrderedReversedDuplicatesAndAHundredEntries) {
  std::vector<std::vector<double>> inputs = {
      {1, 2, 3, 4, 5, 6, 7},
      {7, 6, 5, 4, 3, 2, 1},
      {3, 1, 3, 3, 1, 2, 3, 1},
      {5, 5, 5, 5},
      {1.5e9, -2, 0, 950315, 1050315, -2, 7},
  };
  std::vector<double> hundred, organ_pipe;
  // 101 is prime, so the 100 values are all different and well scattered: 0, 37, 74, 10 and so on.
  for (int i = 0; i < 100; ++i) hundred.push_back((i * 37) % 101);
  // Rises from 0 to 49, then falls from 50 to 1, so 1 to 49 each occur twice.
  for (int i = 0; i < 100; ++i) organ_pipe.push_back(i < 50 ? i : 100 - i);
  inputs.push_back(hundred);
  inputs.push_back(organ_pipe);
  for (const auto& input : inputs) {
    const int n = static_cast<int>(input.size());
    Arrays before(input), after(input);
    after.sort(n);
    expect_sorted(before, after, n);
  }
}

TEST(KeySort, ACountBeyondTheArraysIsRefused) {
  std::vector<double> keys;
  for (int i = 101; i > 0; --i) keys.push_back(i);
  // A hundred entries fill places 1 to 100 of the default 101, so a count of 101 would reach one
  // place past the end.
  Arrays a(std::vector<double>(keys.begin(), keys.begin() + 100));
  EXPECT_THROW(BWSTSORT(101, a.keys, a.companions, a.work), std::out_of_range);
  // The largest key is still first, so the refusal came before this entry was moved.
  EXPECT_EQ(a.keys[1], 101);

  Arrays before(keys, 102), after(keys, 102);  // 101 entries fit in 102 places
  after.sort(101);
  expect_sorted(before, after, 101);
}

}  // namespace
}  // namespace bw
