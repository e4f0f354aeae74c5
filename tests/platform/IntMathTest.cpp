/*
 * Checks MulDiv, SaturatingMulDiv and Round against tables of expected results. MulDiv is expected
 * to compute a*b/c through a 64-bit product, round halves away from zero, and give -1 for a zero
 * divisor or a result outside int. SaturatingMulDiv is expected to round the same way but clamp
 * instead, and Round takes a double to int64 with halves going to the even neighbour.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/IntMath.h"

namespace pagora {
namespace {

// Each row is a, b, c and the expected rounded value of a*b/c.
struct MulDivCase {
  int a, b, c;
  int expected;
};

// For example, 10*96/72 = 13.33 gives 13, and -5*1/-2 = 2.5 gives 3. The product 100000*100000
// exceeds 32 bits but divides to 10000000, and INT_MAX*2/4 = 1073741823.5 rounds up.
TEST(MulDiv, RoundsHalvesAwayFromZeroWithA64BitIntermediate) {
  const MulDivCase cases[] = {
      // Halves go away from zero, whatever the signs.
      {3, 1, 2, 2},
      {-3, 1, 2, -2},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {5, 1, -2, -3},
      {-5, 1, -2, 3},
      {5, -1, -2, 3},
      {-5, -1, -2, -3},
      // Below and above the half.
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {-2, 1, 3, -1},
      {2, -1, 3, -1},
      {2, 1, -3, -1},
      // Exact quotients and zero.
      {0, 5, 7, 0},
      {12, 3, 4, 9},
      {-12, 3, 4, -9},
      // Typical unit conversions: points to pixels, twips to pixels.
      {10, 96, 72, 13},
      {9, 96, 72, 12},
      {15, 96, 1440, 1},
      {720, 96, 1440, 48},
      // Products that overflow 32 bits while the result fits.
      {100000, 100000, 1000, 10000000},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
      {INT_MAX, 2, 4, 1073741824},  // 1073741823.5 rounds up
  };
  for (const MulDivCase& t : cases) {
    SCOPED_TRACE(testing::Message() << t.a << " * " << t.b << " / " << t.c);
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected);
  }
}

// -1 is also an ordinary result, as in -1*1/2 above. Overflow comes from cases such as INT_MIN*-1
// = 2^31, and -46341*46341 = -2147488281, which falls below INT_MIN.
TEST(MulDiv, ZeroDivisorAndOverflowGiveMinusOne) {
  EXPECT_EQ(MulDiv(7, 3, 0), -1);
  EXPECT_EQ(MulDiv(0, 0, 0), -1);
  EXPECT_EQ(MulDiv(INT_MIN, INT_MIN, 0), -1);
  // Results outside 32 bits.
  EXPECT_EQ(MulDiv(INT_MIN, -1, 1), -1);
  EXPECT_EQ(MulDiv(INT_MIN, 1, -1), -1);
  EXPECT_EQ(MulDiv(INT_MAX, INT_MAX, 1), -1);
  EXPECT_EQ(MulDiv(-46341, 46341, 1), -1);
}

// Out-of-range results clamp toward the sign of the true result, so INT_MIN*INT_MIN/1 gives
// INT_MAX. A zero divisor gives 0.
TEST(SaturatingMulDiv, RoundsAsMulDivAndSaturatesWhereItGivesMinusOne) {
  const MulDivCase cases[] = {
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {10, 96, 72, 13},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, 1, INT_MAX},
      {INT_MIN, 1, -1, INT_MAX},
      {INT_MAX, INT_MAX, 1, INT_MAX},
      {-46341, 46341, 1, INT_MIN},
      {INT_MIN, INT_MIN, 1, INT_MAX},
      {7, 3, 0, 0},  // no scale at all rather than -1
  };
  for (const MulDivCase& t : cases) {
    SCOPED_TRACE(testing::Message() << t.a << " * " << t.b << " / " << t.c);
    EXPECT_EQ(SaturatingMulDiv(t.a, t.b, t.c), t.expected);
  }
}

// Values beyond 32 bits, such as 4294967296.5, need the 64-bit return. -3000000000.5 goes to the
// even -3000000000.
TEST(Round, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    std::int64_t expected;
  } cases[] = {
      {0.0, 0},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999, 0},
      {0.50001, 1},
      {2.6, 3},
      {-2.6, -3},
      {-2.4, -2},
      {3e9, 3000000000},
      {-3e9 - 0.5, -3000000000},
      {4294967296.5, 4294967296},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.value);
    EXPECT_EQ(Round(t.value), t.expected);
  }
}

}  // namespace
}  // namespace pagora
