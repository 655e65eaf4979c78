// Exact conversion between IEEE doubles and the files' binary floating layouts.
#include "data/float_layouts.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "data/io_error.h"

namespace bw {

namespace {

// Splits |value| into mantissa and exponent byte for a layout of `bits` mantissa bits:
// |value| = mantissa * 2^(exponent - 128 - bits), mantissa in [2^(bits-1), 2^bits).
// Returns false for zero (also after rounding away an underflow).
bool split(double value, int bits, std::uint64_t& mantissa, int& exponent, const char* where) {
  double magnitude = std::fabs(value);
  if (std::isnan(value) || magnitude >= std::ldexp(1.0, 127))
    throw IoError(kErrValueOutOfRange, where, "value cannot be stored");
  if (magnitude == 0.0) return false;
  int e;
  double fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e, fraction in [0.5, 1)
  exponent = e + 128;
  if (exponent < 1) {
    // Below the least value of the layout (2^-128): round to it or to zero.
    if (magnitude < std::ldexp(1.0, -129)) return false;
    mantissa = 1ULL << (bits - 1);
    exponent = 1;
    return true;
  }
  // fraction * 2^bits rounded to nearest, ties to even (nearbyint in the default mode).
  double scaled = std::nearbyint(std::ldexp(fraction, bits));
  mantissa = static_cast<std::uint64_t>(scaled);
  if (mantissa == (1ULL << bits)) {  // rounding carried into a new binary place
    mantissa >>= 1;
    ++exponent;
    if (exponent > 255) throw IoError(kErrValueOutOfRange, where, "value cannot be stored");
  }
  return true;
}

template <std::size_t N>
std::array<std::uint8_t, N> pack(double value, const char* where) {
  constexpr int bits = static_cast<int>(N - 1) * 8;
  std::array<std::uint8_t, N> out{};
  std::uint64_t mantissa;
  int exponent;
  if (!split(value, bits, mantissa, exponent, where)) return out;
  for (std::size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  out[N - 2] &= 0x7F;  // the hidden bit's place carries the sign
  if (std::signbit(value)) out[N - 2] |= 0x80;
  out[N - 1] = static_cast<std::uint8_t>(exponent);
  return out;
}

}  // namespace

DoubleBytes encode_double(double value) {
  DoubleBytes out{};
  if (value == 0) return out;  // either sign: the exponent byte 0
  return float_layout::pack_fast(value, out) ? out : pack<8>(value, "double field");
}
SingleBytes encode_single(double value) {
  SingleBytes out{};
  if (value == 0) return out;
  return float_layout::pack_fast(value, out) ? out : pack<4>(value, "single field");
}
double round_to_single(double value) { return decode_single(encode_single(value)); }

}  // namespace bw
