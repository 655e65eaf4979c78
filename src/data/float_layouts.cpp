// Exact conversion between IEEE doubles and the files' binary floating layouts.
#include "data/float_layouts.h"

#include <bit>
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

// Fast paths on the IEEE bits. A normal double (2^52 + f) * 2^(e - 1075) and a layout
// value M * 2^(E - 128 - bits) share their exponent byte as E = e - 894, whatever the
// mantissa width; values whose E falls outside 1..255 take the general path above.
constexpr int kExponentOffset = 894;
constexpr std::uint64_t kHidden = 1ULL << 52;

std::uint64_t ieee_bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Rounds `m` right by `shift` bits to nearest, ties to even.
std::uint64_t round_shift(std::uint64_t m, int shift) {
  std::uint64_t half = 1ULL << (shift - 1);
  std::uint64_t rest = m & ((1ULL << shift) - 1);
  std::uint64_t q = m >> shift;
  if (rest > half || (rest == half && (q & 1))) ++q;
  return q;
}

template <std::size_t N>
bool pack_fast(double value, std::array<std::uint8_t, N>& out) {
  constexpr int bits = static_cast<int>(N - 1) * 8;
  std::uint64_t b = ieee_bits(value);
  int e = static_cast<int>((b >> 52) & 0x7FF);
  int exponent = e - kExponentOffset;
  if (e == 0 || exponent < 1 || exponent > 254) return false;
  std::uint64_t m = (b & (kHidden - 1)) | kHidden;  // 53 bits
  std::uint64_t mantissa = bits > 53 ? m << (bits - 53) : round_shift(m, 53 - bits);
  if (mantissa == (1ULL << bits)) {
    mantissa >>= 1;
    ++exponent;
  }
  for (std::size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  out[N - 2] = static_cast<std::uint8_t>((out[N - 2] & 0x7F) | ((b >> 63) ? 0x80 : 0));
  out[N - 1] = static_cast<std::uint8_t>(exponent);
  return true;
}

template <std::size_t N>
double unpack_fast(const std::array<std::uint8_t, N>& in) {
  constexpr int bits = static_cast<int>(N - 1) * 8;
  std::uint64_t mantissa = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) mantissa |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  std::uint64_t sign = (mantissa >> (bits - 1)) & 1;
  mantissa |= 1ULL << (bits - 1);
  std::uint64_t e = static_cast<std::uint64_t>(in[N - 1]) + kExponentOffset;
  std::uint64_t m = bits > 53 ? round_shift(mantissa, bits - 53) : mantissa << (53 - bits);
  if (m == (kHidden << 1)) {  // rounding carried into a new binary place
    m >>= 1;
    ++e;
  }
  return std::bit_cast<double>((sign << 63) | (e << 52) | (m & (kHidden - 1)));
}

}  // namespace

DoubleBytes encode_double(double value) {
  DoubleBytes out;
  return pack_fast(value, out) ? out : pack<8>(value, "double field");
}
double decode_double(const DoubleBytes& bytes) { return bytes[7] == 0 ? 0.0 : unpack_fast(bytes); }
SingleBytes encode_single(double value) {
  SingleBytes out;
  return pack_fast(value, out) ? out : pack<4>(value, "single field");
}
double decode_single(const SingleBytes& bytes) { return bytes[3] == 0 ? 0.0 : unpack_fast(bytes); }
double round_to_single(double value) { return decode_single(encode_single(value)); }

}  // namespace bw
