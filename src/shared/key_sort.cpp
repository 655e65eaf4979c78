// The key sort of the statement sections: keys with companions in ascending order, in place.
#include "shared/key_sort.h"

#include <stdexcept>
#include <utility>

namespace bw {
namespace {

struct Entries {
  std::span<double> keys;
  std::span<float> companions;
  void exchange(int a, int b) {
    std::swap(keys[a], keys[b]);
    std::swap(companions[a], companions[b]);
  }
};

// Splits lower..upper around the key of its middle entry: on return the entries up to
// the result hold no key above it and those after hold none below; both parts are
// non-empty, so every split makes progress.
int split(Entries& e, int lower, int upper) {
  const double middle = e.keys[(lower + upper) / 2];
  int i = lower - 1, j = upper + 1;
  while (true) {
    do ++i;
    while (e.keys[i] < middle);
    do --j;
    while (e.keys[j] > middle);
    if (i >= j) return j;
    e.exchange(i, j);
  }
}

}  // namespace

void BWSTSORT(int count, std::span<double> keys, std::span<float> companions, std::span<float> work_stack) {
  if (count < 2) return;
  const auto needed = static_cast<std::size_t>(count) + 1;
  if (keys.size() < needed || companions.size() < needed || work_stack.size() < needed)
    throw std::out_of_range("key sort: more entries than the arrays hold");
  Entries e{keys, companions};
  // The stacked upper bounds only grow downwards, so there are never more than count of them.
  int top = 0;
  int lower = 1, upper = count;
  while (true) {
    while (upper - lower + 1 > 2) {
      const int j = split(e, lower, upper);
      work_stack[static_cast<std::size_t>(++top)] = static_cast<float>(upper);
      upper = j;
    }
    if (upper - lower == 1 && keys[lower] > keys[upper]) e.exchange(lower, upper);
    if (top == 0) return;
    lower = upper + 1;
    upper = static_cast<int>(work_stack[static_cast<std::size_t>(top--)]);
  }
}

}  // namespace bw
