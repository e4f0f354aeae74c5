// Moving between cells: by direction through spans, and on in reading order at a row's end.
#include <gtest/gtest.h>

#include "platform/PagoraError.h"
#include "tables/TableItem.h"
#include "tables/TableTestSupport.h"

namespace pagora {
namespace {

using Dir = TPGTableItemInfo::TCellDirection;

class TableNavigationTest : public test::TableFixture {};

// A 3 x 3 grid:  A B B
//                C D E
//                C F G
TEST_F(TableNavigationTest, NeighboursFollowSpansAndReadingOrder) {
  TPGTableItemInfo t(3, 3, &doc);
  ASSERT_TRUE(t.MergeCells(0, 1, 1, 2));
  ASSERT_TRUE(t.MergeCells(1, 0, 2, 1));
  struct Case {
    int Row, Col;
    Dir Direction;
    int WantRow, WantCol;  // -1: none
  } const cases[] = {
      {0, 0, Dir::Right, 0, 1},      {0, 1, Dir::Right, 1, 0},  // B ends its row: on to C
      {0, 0, Dir::Left, -1, -1},     {0, 0, Dir::Up, -1, -1},     {1, 0, Dir::Down, -1, -1},
      {1, 0, Dir::Right, 1, 1},      {1, 1, Dir::Left, 1, 0},     {2, 1, Dir::Left, 1, 0},   // F's left is C
      {0, 1, Dir::Down, 1, 1},       {1, 2, Dir::Up, 0, 1},       {1, 2, Dir::Right, 2, 1},  // past covered (2, 0)
      {1, 1, Dir::Left, 1, 0},       {1, 0, Dir::Left, 0, 1},  // from column 0: the previous cell, B
      {2, 2, Dir::Next, -1, -1},     {2, 2, Dir::Previous, 2, 1}, {1, 0, Dir::Next, 1, 1},
      {0, 0, Dir::Previous, -1, -1}, {2, 1, Dir::Previous, 1, 2}, {2, 2, Dir::Down, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Row << "," << c.Col << " way " << static_cast<int>(c.Direction));
    const TPGCellRef got = t.GetNeighbourCell(c.Row, c.Col, true, c.Direction);
    EXPECT_EQ(got.Row, c.WantRow);
    EXPECT_EQ(got.Col, c.WantCol);
    EXPECT_EQ(got.Cell, c.WantRow < 0 ? nullptr : t.GetCellAt(c.WantRow, c.WantCol));
  }
  // A covered slot or one outside the grid is the caller's fault.
  EXPECT_THROW((void)t.GetNeighbourCell(2, 0, true, Dir::Next), EPagoraError);
  EXPECT_THROW((void)t.GetNeighbourCell(3, 0, true, Dir::Next), EPagoraError);
}

}  // namespace
}  // namespace pagora
