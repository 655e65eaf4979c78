// The 8- and 4-byte binary floating layouts of the record files and their exact conversion.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace bw {

// Byte 7 (byte 3) is the exponent, 0 meaning zero; bytes 0-6 (0-2) the mantissa, least
// significant first, with the sign in the top bit of the last mantissa byte.
using DoubleBytes = std::array<std::uint8_t, 8>;
using SingleBytes = std::array<std::uint8_t, 4>;

// Every finite IEEE double below 2^127 in magnitude is held exactly; smaller magnitudes
// than the layout's least value round to nearest (to zero below half of it).
// Throws IoError(kErrValueOutOfRange) for a magnitude of 2^127 or more, or NaN.
DoubleBytes encode_double(double value);
// The 56-bit mantissa is rounded to the nearest IEEE double (ties to even); below, inline.

// Rounds to the nearest 24-bit mantissa (ties to even); same range rule as encode_double.
SingleBytes encode_single(double value);

// The value a single field would hold: what decode_single(encode_single(value)) gives.
double round_to_single(double value);

// The common cases on the IEEE bits, inline: every field read and most written take them.
namespace float_layout {

// A normal double (2^52 + f) * 2^(e - 1075) and a layout value M * 2^(E - 128 - bits)
// share their exponent byte as E = e - 894, whatever the mantissa width; values whose E
// falls outside 1..255 take the general path.
inline constexpr int kExponentOffset = 894;
inline constexpr std::uint64_t kHidden = 1ULL << 52;

// Rounds `m` right by `shift` bits to nearest, ties to even.
inline std::uint64_t round_shift(std::uint64_t m, int shift) {
  std::uint64_t half = 1ULL << (shift - 1);
  std::uint64_t rest = m & ((1ULL << shift) - 1);
  std::uint64_t q = m >> shift;
  if (rest > half || (rest == half && (q & 1))) ++q;
  return q;
}

// The bytes of a layout as one number, least significant byte first, and back: in one move
// on a little-endian machine.
template <std::size_t N>
std::uint64_t load_bytes(const std::array<std::uint8_t, N>& in) {
  if constexpr (std::endian::native == std::endian::little) {
    using Word = std::conditional_t<N == 8, std::uint64_t, std::uint32_t>;
    Word word;
    std::memcpy(&word, in.data(), N);
    return word;
  } else {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < N; ++i) word |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return word;
  }
}
template <std::size_t N>
void store_bytes(std::array<std::uint8_t, N>& out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    using Word = std::conditional_t<N == 8, std::uint64_t, std::uint32_t>;
    const Word narrowed = static_cast<Word>(word);
    std::memcpy(out.data(), &narrowed, N);
  } else {
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<std::uint8_t>(word >> (8 * i));
  }
}

template <std::size_t N>
bool pack_fast(double value, std::array<std::uint8_t, N>& out) {
  constexpr int bits = static_cast<int>(N - 1) * 8;
  std::uint64_t b = std::bit_cast<std::uint64_t>(value);
  int e = static_cast<int>((b >> 52) & 0x7FF);
  int exponent = e - kExponentOffset;
  if (e == 0 || exponent < 1 || exponent > 254) return false;
  std::uint64_t m = (b & (kHidden - 1)) | kHidden;  // 53 bits
  std::uint64_t mantissa = bits > 53 ? m << (bits - 53) : round_shift(m, 53 - bits);
  if (mantissa == (1ULL << bits)) {
    mantissa >>= 1;
    ++exponent;
  }
  // The sign takes the top mantissa bit's place, the exponent the last byte.
  const std::uint64_t top = std::uint64_t{1} << (bits - 1);
  store_bytes(out, (mantissa & (top - 1)) | ((b >> 63) ? top : 0) | (static_cast<std::uint64_t>(exponent) << bits));
  return true;
}

template <std::size_t N>
double unpack(const std::array<std::uint8_t, N>& in) {
  if (in[N - 1] == 0) return 0.0;
  constexpr int bits = static_cast<int>(N - 1) * 8;
  std::uint64_t mantissa = load_bytes(in) & ((std::uint64_t{1} << bits) - 1);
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

}  // namespace float_layout

inline double decode_double(const DoubleBytes& bytes) { return float_layout::unpack(bytes); }
inline double decode_single(const SingleBytes& bytes) { return float_layout::unpack(bytes); }
// The same straight from a field's bytes in a record.
inline double decode_double_at(const std::uint8_t* field) {
  DoubleBytes bytes;
  std::memcpy(bytes.data(), field, bytes.size());
  return decode_double(bytes);
}
inline double decode_single_at(const std::uint8_t* field) {
  SingleBytes bytes;
  std::memcpy(bytes.data(), field, bytes.size());
  return decode_single(bytes);
}

}  // namespace bw
