// The binary floating layouts: the documented byte examples, exact round trips, rounding.
#include "data/float_layouts.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "data/io_error.h"

namespace bw {
namespace {

// Checks the conversion of doubles to and from an 8-byte and a 4-byte layout whose last byte is an
// exponent E and whose other bytes are a mantissa, lowest byte first. A nonzero value is a
// fraction from 0.5 up to 1, times 2^(E-128); the fraction's top bit is implied and the sign bit
// sits in its place. The tests compare fixed bytes, send values through encode and decode, and
// probe the edges where a value is rounded or refused.
struct DoubleExample { double value; DoubleBytes bytes; };

TEST(DoubleLayout, DocumentedExamples) {
  // 183 is 0xB7, or 183/256 times 2^8, so E is 128 + 8 = 0x88, and dropping the implied top bit of
  // 0xB7 leaves 0x37. For -1.0 that same bit is set as the sign, which gives 0x80.
  const DoubleExample examples[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {2.0, {0, 0, 0, 0, 0, 0, 0x00, 0x82}},
      {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},
      {183.0, {0, 0, 0, 0, 0, 0, 0x37, 0x88}},
      {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& e : examples) {
    EXPECT_EQ(encode_double(e.value), e.bytes) << e.value;
    EXPECT_EQ(decode_double(e.bytes), e.value) << e.value;
  }
}

TEST(DoubleLayout, ZeroExponentReadsZeroWhateverTheMantissa) {
  EXPECT_EQ(decode_double({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}), 0.0);
  EXPECT_EQ(decode_single({0x12, 0x34, 0x56, 0x00}), 0.0);
}

TEST(DoubleLayout, WholeNumbersUpTo2Pow53RoundTripExactly) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    double v = static_cast<double>(rng() >> 11);  // below 2^53
    if (i % 2) v = -v;
    ASSERT_EQ(decode_double(encode_double(v)), v);
  }
  for (double v : {9007199254740992.0, 9007199254740991.0, -9007199254740991.0, 123456789012.0, -1234.0})
    EXPECT_EQ(decode_double(encode_double(v)), v);
}

TEST(DoubleLayout, LongMantissaRoundsToNearestDouble) {
  // With E = 184 the value is the 56-bit mantissa itself; near 2^55 a double's step is 8.
  DoubleBytes just_above = {0x03, 0, 0, 0, 0, 0, 0x00, 184};  // 2^55 + 3: nearest is 2^55
  EXPECT_EQ(decode_double(just_above), std::ldexp(1.0, 55));
  DoubleBytes five = {0x05, 0, 0, 0, 0, 0, 0x00, 184};  // 2^55 + 5: nearest is 2^55 + 8
  EXPECT_EQ(decode_double(five), std::ldexp(1.0, 55) + 8);
  DoubleBytes tie = {0x04, 0, 0, 0, 0, 0, 0x00, 184};  // a tie goes to the even 2^55
  EXPECT_EQ(decode_double(tie), std::ldexp(1.0, 55));
}

TEST(DoubleLayout, ValuesTheLayoutCannotHoldAreRefused) {
  // 2^127 is 0.5 times 2^128, so E would be 256 and overflow its byte. The double just below it
  // has E = 255 and is still accepted.
  EXPECT_THROW(encode_double(std::ldexp(1.0, 127)), IoError);
  EXPECT_THROW(encode_double(-std::ldexp(1.0, 130)), IoError);
  EXPECT_THROW(encode_double(NAN), IoError);
  EXPECT_THROW(encode_single(INFINITY), IoError);
  EXPECT_NO_THROW(encode_double(std::nextafter(std::ldexp(1.0, 127), 0.0)));
  try {
    encode_double(1e300);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kErrValueOutOfRange);
  }
}

TEST(DoubleLayout, TinyValuesRoundToTheLeastValueOrZero) {
  // 2^-128 has E = 1, the least a nonzero value can have. 2^-130 is a quarter of it and rounds to
  // zero; 1.5 * 2^-129 is three quarters of it and rounds up.
  EXPECT_EQ(decode_double(encode_double(std::ldexp(1.0, -128))), std::ldexp(1.0, -128));
  EXPECT_EQ(decode_double(encode_double(std::ldexp(1.0, -130))), 0.0);
  EXPECT_EQ(decode_double(encode_double(std::ldexp(1.5, -129))), std::ldexp(1.0, -128));
}

TEST(SingleLayout, DocumentedExamples) {
  EXPECT_EQ(encode_single(1.0), (SingleBytes{0, 0, 0, 0x81}));
  EXPECT_EQ(encode_single(16.0), (SingleBytes{0, 0, 0, 0x85}));
  EXPECT_EQ(encode_single(0.0625), (SingleBytes{0, 0, 0, 0x7D}));
  EXPECT_EQ(encode_single(-16.0), (SingleBytes{0, 0, 0x80, 0x85}));
  EXPECT_EQ(encode_single(0.0), (SingleBytes{0, 0, 0, 0}));
  EXPECT_EQ(decode_single({0, 0, 0, 0x85}), 16.0);
}

TEST(SingleLayout, RoundsToNearestWithTiesToEven) {
  // Whole numbers up to 2^24 are exact; above, the step is 2.
  EXPECT_EQ(round_to_single(16777215.0), 16777215.0);
  EXPECT_EQ(round_to_single(16777217.0), 16777216.0);  // tie: to even
  EXPECT_EQ(round_to_single(16777219.0), 16777220.0);  // tie: to even
  EXPECT_EQ(round_to_single(-16777219.0), -16777220.0);
  EXPECT_EQ(round_to_single(0.1), static_cast<double>(0.1f));
  // Rounding that carries into a new binary place: just below 2 rounds to 2.
  EXPECT_EQ(round_to_single(std::nextafter(2.0, 0.0)), 2.0);
  // The carry must reach the exponent byte too: the mantissa wraps to zero and E goes from 0x81 to
  // 0x82.
  EXPECT_EQ(encode_single(std::nextafter(2.0, 0.0)), (SingleBytes{0, 0, 0, 0x82}));
}

TEST(FloatLayouts, AgreeWithIeeeAcrossTheExponentRange) {
  // Doubles are held exactly; singles round as IEEE float does (24 bits, ties to even).
  std::mt19937_64 rng(3);
  // The factor lies between 0.5 and 1.5, so values run from 2^-126, the least normal IEEE float,
  // to 1.5 * 2^126, under the layout's limit of 2^127. With a wider range the float cast would
  // lose bits to subnormals or the encoder would throw.
  std::uniform_int_distribution<int> exponent(-125, 126);
  for (int i = 0; i < 50000; ++i) {
    double v = std::ldexp(static_cast<double>(rng() >> 11) / 9007199254740992.0 + 0.5, exponent(rng));
    if (i % 3 == 0) v = -v;
    ASSERT_EQ(decode_double(encode_double(v)), v);
    ASSERT_EQ(round_to_single(v), static_cast<double>(static_cast<float>(v))) << v;
  }
}

TEST(SingleLayout, AmountsInCentsSurviveAsSinglesUpTo2Pow24) {
  for (double cents : {1.0, 99.0, 1234.0, -530.0, 8388607.0, 16777216.0})
    EXPECT_EQ(decode_single(encode_single(cents)), cents);
}

}  // namespace
}  // namespace bw
