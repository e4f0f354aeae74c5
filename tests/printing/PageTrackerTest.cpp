// The page of a place from the last pagination: page starts between paragraphs, inside a
// wrapped paragraph and between a table's rows, followed through items inserted and taken
// out before them, and dropped when the document is emptied.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/EditingTestSupport.h"
#include "printing/PGPrint.h"
#include "printing/PageTracker.h"
#include "support/FakePrinter.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

constexpr int kLine = 16;  // a line of the fake canvas at 96 ppi

class PageTrackerTest : public testing::Test {
protected:
  PageTrackerTest() : printer(600, 10 * kLine) {
    f.editor.TopMargin = f.editor.BottomMargin = 0;
    print.LeftMarginMM = print.RightMarginMM = print.TopMarginMM = print.BottomMarginMM = 0;
  }

  void Paginate() {
    f.editor.Format();
    print.AssignSource(f.editor);
    ASSERT_TRUE(print.FormatPages());
    tracker.Take(print, f.Data());
  }

  test::TEditorFixture f;
  test::FakePrinter printer;
  TPGPrint print{&printer};
  TPGPageTracker tracker;
};

TEST_F(PageTrackerTest, PagesFollowItemsInsertedAndTakenOutBeforeThem) {
  std::vector<std::string> lines;
  for (int i = 0; i < 25; ++i) lines.push_back("0:line" + std::to_string(i));
  f.Load(lines);
  Paginate();
  ASSERT_EQ(tracker.PageCount(), 3);
  EXPECT_EQ(tracker.PageOf(0, 1), 1);
  EXPECT_EQ(tracker.PageOf(9, 3), 1);
  EXPECT_EQ(tracker.PageOf(10, 1), 2);
  EXPECT_EQ(tracker.PageOf(24, 7), 3);

  // Five paragraphs inserted on page 1: what was on page 2 still is, until paginated again.
  for (int k = 0; k < 5; ++k) f.Data().InsertItemAt(2, "new", CreateItem(0, &f.Data()));
  EXPECT_EQ(tracker.PageOf(14, 1), 1);
  EXPECT_EQ(tracker.PageOf(15, 1), 2);
  EXPECT_EQ(tracker.PageOf(25, 1), 3);

  // The items around page 2's start taken out: page 2 starts after the gap.
  f.Data().RemoveItems(13, 5);
  EXPECT_EQ(tracker.PageOf(12, 1), 1);
  EXPECT_EQ(tracker.PageOf(13, 1), 2);
  EXPECT_EQ(tracker.PageOf(20, 1), 3);

  // Emptied to be loaded anew: no pages to go by.
  f.Data().Clear();
  EXPECT_FALSE(tracker.HasPagination());
  EXPECT_EQ(tracker.PageOf(0, 1), 0);
}

TEST_F(PageTrackerTest, APageStartingInsideAParagraphSplitsItsCharacters) {
  std::string words;
  for (int i = 0; i < 400; ++i) words += "word ";
  f.Load({"0:" + words});
  Paginate();
  ASSERT_GE(tracker.PageCount(), 2);
  const TPGPageStart second = print.GetPageStart(2);
  ASSERT_EQ(second.ItemNo, 0);
  ASSERT_GT(second.Offset, 1);
  EXPECT_EQ(tracker.PageOf(0, second.Offset - 1), 1);
  EXPECT_EQ(tracker.PageOf(0, second.Offset), 2);
}

TEST_F(PageTrackerTest, APlaceInATableIsOnThePageOfItsRow) {
  f.Load({"0:before"});
  auto table = std::make_unique<TPGTableItemInfo>(30, 1, &f.Data());
  table->PrintOptions.Set(pgtoRowsSplit, true);
  for (int r = 0; r < 30; ++r) {
    TPGTableCellData* cell = table->GetCellAt(r, 0);
    cell->Clear();
    cell->AppendText8("row" + std::to_string(r), 0, 0);
  }
  f.Data().AppendItem("", std::move(table));
  f.Data().AppendText8("after", 0, 0);
  Paginate();
  ASSERT_GE(tracker.PageCount(), 3);
  EXPECT_EQ(tracker.PageOf(1, 0), 1) << "before the table";
  EXPECT_EQ(tracker.PageOf(1, 0, 0), 1) << "its first row";
  for (int p = 2; p <= tracker.PageCount(); ++p) {
    const TPGPageStart start = print.GetPageStart(p);
    if (start.ItemNo != 1) continue;
    ASSERT_GT(start.PartPosition, 0) << p;
    EXPECT_EQ(tracker.PageOf(1, 0, start.PartPosition - 1), p - 1);
    EXPECT_EQ(tracker.PageOf(1, 0, start.PartPosition), p);
  }
  EXPECT_EQ(tracker.PageOf(2, 1), tracker.PageCount()) << "after the table";
}

}  // namespace
}  // namespace pagora
