// Tables in the viewer: a press in a cell selects in the cell's document, the selection
// stays in the cell while the mouse moves out, copies from it, paints there, and goes back
// to the main document with the next press outside.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "layout/Pagora.h"
#include "model/PGStyle.h"
#include "support/FakeCanvas.h"
#include "support/FakeHost.h"
#include "support/MemoryClipboard.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

class TableViewerTest : public testing::Test {
protected:
  TableViewerTest() {
    RegisterTableItemType();
    viewer.SetStyle(&sheet);
    viewer.SetClipboard(&clipboard);
    TPagoraPGData& d = viewer.PGData();
    d.AppendText("before the table", 0, 0);
    auto t = std::make_unique<TPGTableItemInfo>(2, 2, &d);
    table = t.get();
    const char* texts[] = {"alpha", "beta", "gamma delta", "epsilon"};
    for (int k = 0; k < 4; ++k) {
      TPGTableCellData& cell = *table->GetCellAt(k / 2, k % 2);
      cell.Clear();
      cell.AppendText(texts[k], 0, 0);
    }
    d.AppendItem(std::string(), std::move(t));
    d.AppendText("after the table", 0, 0);
    viewer.AttachHost(&host);
    viewer.Format();
  }

  // A window point inside cell (r, c)'s content, dx pixels from its left, on its first line.
  TPoint InCell(int r, int c, int dx = 2) {
    const TPoint o = table->GetCellAt(r, c)->Origin();
    return viewer.DocumentToClient({o.X + dx, o.Y + 8});
  }
  void Drag(TPoint from, TPoint to) {
    viewer.MouseDown(mbLeft, {}, from.X, from.Y);
    viewer.MouseMove({ssLeft}, to.X, to.Y);
    viewer.MouseUp(mbLeft, {}, to.X, to.Y);
  }

  TPGStyle sheet;
  test::FakeHost host;
  test::MemoryClipboard clipboard;
  TPagora viewer;
  TPGTableItemInfo* table = nullptr;
};

TEST_F(TableViewerTest, DraggingInACellSelectsInItsDocumentOnly) {
  ASSERT_GT(table->Geometry().TotalHeight, 0);
  const TPoint start = InCell(1, 0, 0);
  // Out of the cell to the right and below: the selection ends at the cell's end.
  Drag(start, {start.X + 1000, start.Y + 1000});
  EXPECT_TRUE(viewer.SubDocumentChosen());
  EXPECT_EQ(&viewer.SelectionData(), table->GetCellAt(1, 0));
  EXPECT_TRUE(viewer.HasSelection());
  EXPECT_EQ(viewer.GetSelectionText(), "gamma delta");
  EXPECT_FALSE(viewer.PGData().SelectionExists());
  ASSERT_TRUE(viewer.CopySelection());
  // The cell's text and its own document as the native format.
  EXPECT_NE(clipboard.GetData(TClipFormat::Text).find("gamma delta"), std::string::npos);
  EXPECT_FALSE(clipboard.GetData(TClipFormat::PGF).empty());

  // A press in the main text takes the selection back there.
  const TPoint text = viewer.DocumentToClient({10, 10});
  Drag(text, {text.X + 20, text.Y});
  EXPECT_FALSE(viewer.SubDocumentChosen());
  EXPECT_FALSE(table->GetCellAt(1, 0)->SelectionExists());
  EXPECT_TRUE(viewer.PGData().SelectionExists());
}

TEST_F(TableViewerTest, DoubleClickSelectsTheWordInTheCell) {
  const TPoint p = InCell(1, 0, 3);
  viewer.DoubleClick({}, p.X, p.Y);
  viewer.MouseUp(mbLeft, {}, p.X, p.Y);
  EXPECT_EQ(viewer.GetSelectionText(), "gamma");
  const TPGClickedWord word = viewer.WordAtClientPoint(InCell(0, 1, 3).X, InCell(0, 1, 3).Y);
  EXPECT_EQ(word.Word, u"beta");
  EXPECT_EQ(word.Data, table->GetCellAt(0, 1));
}

TEST_F(TableViewerTest, TheCellPaintsItsTextAndSelection) {
  Drag(InCell(0, 0, 0), InCell(0, 0, 1000));
  test::FakeCanvas canvas;
  viewer.Paint(canvas, {0, 0, 2000, 2000});
  bool alpha = false, selection = false;
  for (const std::string& line : canvas.Log) {
    if (line.find("alpha") != std::string::npos) alpha = true;
    if (line.find("fill") != std::string::npos) selection = true;
  }
  EXPECT_TRUE(alpha);
  EXPECT_TRUE(selection);
}

TEST_F(TableViewerTest, AChosenCellThatWentIsNeverTouched) {
  Drag(InCell(1, 1, 0), InCell(1, 1, 1000));
  ASSERT_TRUE(viewer.SubDocumentChosen());
  viewer.Clear();
  viewer.Format();
  EXPECT_FALSE(viewer.SubDocumentChosen());
  EXPECT_FALSE(viewer.HasSelection());
  EXPECT_EQ(viewer.GetSelectionText(), "");
}

TEST_F(TableViewerTest, LinksInCellsAreNumberedInReadingOrderAndHot) {
  const int link = sheet.TextStyles.Count();
  sheet.TextStyles.Add().Jump = true;
  TPagoraPGData& d = viewer.PGData();
  d.AppendText("main link", link, 0);  // after the table: numbered after the cells' links
  for (const auto& [r, c] : {std::pair{0, 1}, std::pair{1, 0}}) {
    TPGTableCellData& cell = *table->GetCellAt(r, c);
    cell.AppendText(r == 0 ? "first" : "second", link, -1);
  }
  d.InsertItemAt(0, "top link", std::make_unique<TPGTextItemInfo>());
  d.SetItemProps(0, {link, 0, {}});
  viewer.Format();
  ASSERT_EQ(d.JumpCount(), 4);
  const std::vector<TPGJumpInfo> all = d.Jumps();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].Data, &d);
  EXPECT_EQ(all[1].Data, table->GetCellAt(0, 1));
  EXPECT_EQ(all[2].Data, table->GetCellAt(1, 0));
  EXPECT_EQ(all[3].Data, &d);
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(all[static_cast<std::size_t>(j)].JumpIndex, j);
    const std::vector<TPGJumpInfo> areas = d.JumpAreas(j);
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(areas.front().Data, all[static_cast<std::size_t>(j)].Data);
    // The middle of the area finds the same link.
    const TPGJumpInfo& a = areas.front();
    const std::optional<TPGJumpInfo> hit = d.JumpAtPoint(a.Left + a.Width / 2, a.Top + a.Height / 2);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->JumpIndex, j);
  }
  // A click on the cell's link reports its number.
  int jumped = -1;
  viewer.OnJump = [&](TCustomPagora&, int id) { jumped = id; };
  const TPGJumpInfo& second = all[2];
  const TPoint p = viewer.DocumentToClient({second.Left + 2, second.Top + 2});
  viewer.MouseDown(mbLeft, {}, p.X, p.Y);
  viewer.MouseUp(mbLeft, {}, p.X, p.Y);
  EXPECT_EQ(jumped, 2 + viewer.FirstJumpNo);
}

}  // namespace
}  // namespace pagora
