/*
 * Checks TRect as a half-open rectangle, where Left and Top lie inside and Right and Bottom lie
 * outside, so Width is Right minus Left. Table-driven cases cover Contains, IsEmpty, Intersect,
 * Union, Bounds, Offset and Inflate. Intersect and Union are checked in both operand orders.
 * PrintTo lets gtest show a rectangle as {L, T, R, B} in failure messages and in SCOPED_TRACE
 * labels.
 */
#include <gtest/gtest.h>

#include "platform/Geometry.h"

namespace pagora {

// Readable failures.
void PrintTo(const TRect& r, std::ostream* os) {
  *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

namespace {

// r covers x 10..29 and y 20..39. (30,20) fails because x equals Right, (10,40) fails because y
// equals Bottom, and (29,40) shows that one coordinate outside is enough.
TEST(TRect, RightAndBottomEdgesLieOutside) {
  const TRect r{10, 20, 30, 40};
  const struct {
    TPoint p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{29, 39}, true}, {{20, 30}, true},  {{30, 20}, false}, {{10, 40}, false},
      {{30, 40}, false}, {{9, 20}, false}, {{10, 19}, false}, {{29, 40}, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.p.X << "," << t.p.Y);
    EXPECT_EQ(r.Contains(t.p), t.inside);
  }
  // Width is 30-10 = 20 and Height is 40-20 = 20; the edge pixels at 30 and 40 are not counted.
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
}

TEST(TRect, EmptyRectanglesContainNothing) {
  // The cases are zero width, zero height, inverted (Right 5 below Left 10) and a
  // default-constructed rectangle.
  const TRect cases[] = {{5, 5, 5, 10}, {5, 5, 10, 5}, {10, 10, 5, 20}, {}};
  for (const TRect& r : cases) {
    SCOPED_TRACE(testing::PrintToString(r));
    EXPECT_TRUE(r.IsEmpty());
    // Even the top-left corner, which Contains accepts for any non-empty rectangle, must be
    // rejected here.
    EXPECT_FALSE(r.Contains({r.Left, r.Top}));
  }
  EXPECT_FALSE((TRect{0, 0, 1, 1}.IsEmpty()));
}

TEST(TRect, Intersect) {
  const struct {
    TRect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},  // nested
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {}},         // touching edges share no pixel
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {}},  // apart
      {{0, 0, 10, 10}, {5, 5, 5, 8}, {}},      // empty operand inside
      {{-10, -10, 0, 0}, {-5, -20, 5, -5}, {-5, -10, 0, -5}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::PrintToString(t.a) + " & " + testing::PrintToString(t.b));
    // Every non-overlap must come back equal to a default TRect rather than an inverted rectangle.
    // For example, {0,0,10,10} & {10,0,20,10} meet at Left = Right = 10. In the last case the
    // result takes the larger Left and Top (-5, -10) and the smaller Right and Bottom (0, -5).
    EXPECT_EQ(t.a.Intersect(t.b), t.expected);
    EXPECT_EQ(t.b.Intersect(t.a), t.expected);
  }
}

// Apart from empty operands, the expected result is the bounding box of both. An empty operand is
// dropped even when it is far away, so {100,100,100,200} adds nothing.
TEST(TRect, UnionIgnoresEmptyOperands) {
  const struct {
    TRect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {20, 30, 25, 35}, {0, 0, 25, 35}},
      // An empty rectangle far away must not stretch the result.
      {{0, 0, 10, 10}, {100, 100, 100, 200}, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {}, {0, 0, 10, 10}},
      {{-5, -5, 0, 0}, {50, 50, 40, 60}, {-5, -5, 0, 0}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::PrintToString(t.a) + " | " + testing::PrintToString(t.b));
    EXPECT_EQ(t.a.Union(t.b), t.expected);
    EXPECT_EQ(t.b.Union(t.a), t.expected);
  }
  // When both operands are empty, the result must stay empty.
  EXPECT_TRUE((TRect{3, 3, 3, 3}.Union(TRect{7, 7, 2, 9}).IsEmpty()));
}

TEST(TRect, BoundsOffsetAndInflate) {
  // Bounds takes left, top, width and height: Right = 10+30 = 40 and Bottom = 20+40 = 60.
  TRect r = Bounds(10, 20, 30, 40);
  EXPECT_EQ(r, (TRect{10, 20, 40, 60}));
  r.Offset(-10, 5);
  EXPECT_EQ(r, (TRect{0, 25, 30, 65}));
  // Inflate moves each side outward by dx and dy, and a negative amount moves it inward: Left 0-2,
  // Right 30+2, Top 25+3 = 28, Bottom 65-3 = 62.
  r.Inflate(2, -3);
  EXPECT_EQ(r, (TRect{-2, 28, 32, 62}));
}

}  // namespace
}  // namespace pagora
