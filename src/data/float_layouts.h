// The 8- and 4-byte binary floating layouts of the record files and their exact conversion.
#pragma once

#include <array>
#include <cstdint>

namespace bw {

// Byte 7 (byte 3) is the exponent, 0 meaning zero; bytes 0-6 (0-2) the mantissa, least
// significant first, with the sign in the top bit of the last mantissa byte.
using DoubleBytes = std::array<std::uint8_t, 8>;
using SingleBytes = std::array<std::uint8_t, 4>;

// Every finite IEEE double below 2^127 in magnitude is held exactly; smaller magnitudes
// than the layout's least value round to nearest (to zero below half of it).
// Throws IoError(kErrValueOutOfRange) for a magnitude of 2^127 or more, or NaN.
DoubleBytes encode_double(double value);
// The 56-bit mantissa is rounded to the nearest IEEE double (ties to even).
double decode_double(const DoubleBytes& bytes);

// Rounds to the nearest 24-bit mantissa (ties to even); same range rule as encode_double.
SingleBytes encode_single(double value);
double decode_single(const SingleBytes& bytes);

// The value a single field would hold: what decode_single(encode_single(value)) gives.
double round_to_single(double value);

}  // namespace bw
