// A set of positions that only ever close, with the nearest open one found in either direction.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace bw {

// Positions 0 to n-1. A set of up to 64 positions (a client's scratch copy, mostly) is one
// word of flags, searched in one step. A larger one skips runs of closed positions in
// near-constant time (each direction is a disjoint-set forest with path halving), so a walk
// that only wants the open positions costs what it visits.
class OpenIndices {
 public:
  // Every position open.
  explicit OpenIndices(std::size_t n = 0) { reset(n); }
  // Positions 0 to n-1, every one open, in the room the set already has where it is enough.
  void reset(std::size_t n) {
    n_ = n;
    if (in_word()) {
      word_ = n == kWordBits ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
      return;
    }
    parent_.resize(2 * (n + 1));
    for (std::size_t i = 0; i <= n_; ++i) parent_[i] = parent_[n_ + 1 + i] = static_cast<std::uint32_t>(i);
  }

  // The first open position at or after `i`, or n when there is none.
  std::size_t next(std::size_t i) {
    if (!in_word()) return find(parent_.data(), i);
    const std::uint64_t after = i < n_ ? word_ >> i : 0;
    return after != 0 ? i + static_cast<std::size_t>(std::countr_zero(after)) : n_;
  }
  // The last open position at or before `i`, or -1 when there is none.
  long long previous(long long i) {
    if (!in_word()) return static_cast<long long>(find(before(), static_cast<std::size_t>(i + 1))) - 1;
    if (i < 0) return -1;
    const std::uint64_t up_to = word_ & ((std::uint64_t{2} << std::min<long long>(i, kWordBits - 1)) - 1);
    return up_to != 0 ? kWordBits - 1 - std::countl_zero(up_to) : -1;
  }
  void close(std::size_t i) {
    if (in_word()) {
      word_ &= ~(std::uint64_t{1} << i);
      return;
    }
    parent_[i] = static_cast<std::uint32_t>(i + 1);
    before()[i + 1] = static_cast<std::uint32_t>(i);
  }

 private:
  static constexpr int kWordBits = 64;
  bool in_word() const { return n_ <= kWordBits; }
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
  std::uint64_t word_ = 0;  // bit i: position i open
  std::vector<std::uint32_t> parent_;
};

}  // namespace bw
