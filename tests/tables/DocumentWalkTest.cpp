// The walk over a document and the documents its items hold: reading order, paths, skipping
// and ending, a cell being edited in place, and depth.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "model/DocumentWalk.h"
#include "model/PGStyle.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

std::string PathText(const TPGDocumentPath& path) {
  std::string s;
  for (const TPGPathStep& step : path.Steps())
    s += "/" + std::to_string(step.ItemNo) + "." + std::to_string(step.SubDocument);
  return s.empty() ? "/" : s;
}

// Writes the walk as "<path" on entering, the text of each item (a table as "T"), ">" on
// leaving; skips documents whose path is skip and stops at the text stop.
class TRecorder : public IPGDocumentVisitor {
public:
  std::string Out, Skip = "-", Stop = "-";
  bool EnterDocument(const TCustomPGData&, const TPGDocumentPath& path) override {
    Out += "<" + PathText(path) + " ";
    return PathText(path) != Skip;
  }
  bool VisitItem(const TCustomPGData& doc, const TPGDocumentPath&, int itemNo) override {
    const std::string text = doc.ItemAt(itemNo).IsText() ? doc.TextOf(itemNo) : "T";
    Out += text + " ";
    return text != Stop;
  }
  void LeaveDocument(const TCustomPGData&, const TPGDocumentPath&) override { Out += "> "; }
};

class DocumentWalkTest : public test::TableEditorFixture {
protected:
  // "text", then a 2 x 2 table: a, b / c, d with a 1 x 2 table (x, y) after d; "end".
  TPGTableItemInfo& Build() {
    TPGTableItemInfo& t = MakeTable(2, 2);
    TPGTableCellData& d = *t.GetCellAt(1, 1);
    d.AppendItem("", std::make_unique<TPGTableItemInfo>(1, 2, &d));
    auto& inner = dynamic_cast<TPGTableItemInfo&>(d.MutableItemAt(1));
    test::SetCellText(*inner.GetCellAt(0, 0), "x");
    test::SetCellText(*inner.GetCellAt(0, 1), "y");
    editor.EditData().AppendText("end", 0, 0);
    editor.Format();
    return t;
  }
};

TEST_F(DocumentWalkTest, ReadingOrderWithPathsSkippingAndStopping) {
  Build();
  struct Case {
    const char* Skip;
    const char* Stop;
    const char* Expected;
    bool Completes;
  } const cases[] = {
      {"-", "-", "</ text T </1.0 a > </1.1 b > </1.2 c > </1.3 d T </1.3/1.0 x > </1.3/1.1 y > > end > ", true},
      // A skipped document's items and what they hold are passed over, and it is not left.
      {"/1.3", "-", "</ text T </1.0 a > </1.1 b > </1.2 c > </1.3 end > ", true},
      // Ending the walk leaves every document entered, innermost first.
      {"-", "x", "</ text T </1.0 a > </1.1 b > </1.2 c > </1.3 d T </1.3/1.0 x > > > ", false},
      {"/", "-", "</ ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    TRecorder r;
    r.Skip = c.Skip;
    r.Stop = c.Stop;
    EXPECT_EQ(WalkDocument(editor.EditData(), r), c.Completes);
    EXPECT_EQ(r.Out, c.Expected);
  }
}

TEST_F(DocumentWalkTest, TheCellBeingEditedIsWalkedWhereItsItemsAreAndItsStylesSurvivePurging) {
  TPGTableItemInfo& t = Build();
  TFontInfo& red = sheet.TextStyles.Add();
  red.Assign(sheet.TextStyles[0]);
  red.Color = clRed;
  const int redNo = sheet.TextStyles.Count() - 1;
  ASSERT_TRUE(t.EditCell(0, 1));
  TPGEditPGData& cell = t.CellEditor->EditData();
  cell.SelectAllItems();
  ASSERT_TRUE(cell.ConvertSelectedTextStyle([&](int, bool) { return redNo; }));
  // The walk meets the content in the editor, under the cell's own path.
  class TFindRed : public IPGDocumentVisitor {
  public:
    int Red = 0;
    TPGDocumentPath Found;
    bool VisitItem(const TCustomPGData& doc, const TPGDocumentPath& path, int n) override {
      if (doc.ItemAt(n).IsText() && doc.ItemAt(n).StyleNo == Red) Found = path;
      return true;
    }
  } find;
  find.Red = redNo;
  WalkDocument(editor.EditData(), find);
  EXPECT_EQ(PathText(find.Found), "/1.1");
  // Purging keeps the style used only there.
  editor.EditData().PurgeStyles(true, false, false);
  EXPECT_EQ(sheet.TextStyles.Count(), redNo + 1);
}

TEST_F(DocumentWalkTest, DeepNestingIsWalkedWithoutRecursion) {
  TPGTableItemInfo& t = MakeTable(1, 1);
  TCustomPGData* host = t.GetCellAt(0, 0);
  constexpr int kDepth = 2000;
  for (int k = 0; k < kDepth; ++k) {
    host->AppendItem("", std::make_unique<TPGTableItemInfo>(1, 1, host));
    host = dynamic_cast<TPGTableItemInfo&>(host->MutableItemAt(host->CountItems() - 1)).GetCellAt(0, 0);
  }
  class TDeepest : public IPGDocumentVisitor {
  public:
    int Depth = 0;
    bool EnterDocument(const TCustomPGData&, const TPGDocumentPath& path) override {
      Depth = std::max(Depth, path.Depth());
      return true;
    }
  } deepest;
  EXPECT_TRUE(WalkDocument(editor.EditData(), deepest));
  EXPECT_EQ(deepest.Depth, kDepth + 1);
}

}  // namespace
}  // namespace pagora
