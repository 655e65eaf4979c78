// A set of positions that only ever close, with the nearest open one found in either direction.
#pragma once

#include <cstdint>
#include <vector>

namespace bw {

// Positions 0 to n-1. Runs of closed positions are skipped in near-constant time (each
// direction is a disjoint-set forest with path halving), so a walk that only wants the
// open positions costs what it visits.
class OpenIndices {
 public:
  // Every position open.
  explicit OpenIndices(std::size_t n = 0) { reset(n); }
  // Positions 0 to n-1, every one open, in the room the set already has where it is enough.
  void reset(std::size_t n) {
    n_ = n;
    parent_.resize(2 * (n + 1));
    open_all();
  }
  // Every position open again.
  void open_all() {
    for (std::size_t i = 0; i <= n_; ++i) parent_[i] = parent_[n_ + 1 + i] = static_cast<std::uint32_t>(i);
  }

  // The first open position at or after `i`, or n when there is none.
  std::size_t next(std::size_t i) { return find(parent_.data(), i); }
  // The last open position at or before `i`, or -1 when there is none.
  long long previous(long long i) {
    return static_cast<long long>(find(before(), static_cast<std::size_t>(i + 1))) - 1;
  }
  void close(std::size_t i) {
    parent_[i] = static_cast<std::uint32_t>(i + 1);
    before()[i + 1] = static_cast<std::uint32_t>(i);
  }

 private:
  static std::size_t find(std::uint32_t* parent, std::size_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }
  // The forest of `next` (position i) and, after it, that of `previous` (position i - 1;
  // slot 0 stands for "none"), in one buffer.
  std::uint32_t* before() { return parent_.data() + n_ + 1; }
  std::size_t n_ = 0;
  std::vector<std::uint32_t> parent_;
};

}  // namespace bw
