// Every view of an editor's documents hears the end of each operation once, innermost first,
// with the root's revision and the items touched: an open cell and the document around it
// show what any cursor changed, without the cursor knowing who shows what.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "editing/DocumentView.h"
#include "editing/EditingProperty.h"
#include "editing/TextCursor.h"
#include "tables/TableInplaceEdit.h"

namespace pagora {
namespace {

// A view that writes down what it hears.
class TRecordingView final : public IPGDocumentView {
public:
  TRecordingView(std::string name, const TCustomPGData& doc, std::vector<std::string>& log)
      : name_(std::move(name)), doc_(doc), log_(log) {}
  [[nodiscard]] const TCustomPGData& ShownDocument() const override { return doc_; }
  void LayOutChanges(const TPGEditNotice& notice) override {
    log_.push_back(name_ + " lays out");
    Last = notice;
  }
  void ShowChanges(const TPGEditNotice& /*notice*/) override { log_.push_back(name_ + " shows"); }

  TPGEditNotice Last;

private:
  std::string name_;
  const TCustomPGData& doc_;
  std::vector<std::string>& log_;
};

class EditNoticeTest : public test::TableEditorFixture {};

TEST_F(EditNoticeTest, EveryViewHearsEachOperationOnceInnermostFirst) {
  MakeTable(2, 2);  // item 1, after the paragraph "text"
  TPGEditPGData& d = editor.EditData();
  TPGDocumentEditor& documents = d.Editor();
  std::vector<std::string> log;
  // The root's view comes first: the order is by depth, not by coming.
  TRecordingView root("root", d, log);
  TRecordingView cell("cell", *table->GetCellAt(1, 1), log);
  documents.AddView(root);
  documents.AddView(cell);

  // An edit in a closed cell, by a cursor nobody shows.
  TPGTextCursor cursor(documents, *table->GetCellAt(1, 1), d.EditorOptions);
  ASSERT_TRUE(cursor.InsertText(u"x"));
  EXPECT_EQ(log, (std::vector<std::string>{"cell lays out", "root lays out", "cell shows", "root shows"}));
  EXPECT_TRUE(root.Last.Changed);
  EXPECT_EQ(root.Last.Revision, d.Revision());
  EXPECT_EQ(std::make_pair(root.Last.FirstItem, root.Last.EndItem), std::make_pair(1, 2));

  // Typing in the paragraph before the table touches that paragraph alone.
  log.clear();
  d.SetCaret(0, 4);
  ASSERT_TRUE(d.InsertTextAtCaretW(u"y"));
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(std::make_pair(root.Last.FirstItem, root.Last.EndItem), std::make_pair(0, 1));
  // A new paragraph: the items from the caret on.
  ASSERT_TRUE(d.InsertTextAtCaretW(u"\r\nz"));
  EXPECT_EQ(root.Last.FirstItem, 0);
  EXPECT_EQ(root.Last.EndItem, 2);
  EXPECT_EQ(root.Last.Revision, d.Revision());

  // Opening a cell editor lays out anew and changes nothing; views that left hear nothing.
  documents.RemoveView(cell);
  log.clear();
  ASSERT_TRUE(table->EditCell(0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"root lays out", "root shows"}));
  EXPECT_FALSE(root.Last.Changed);
  documents.RemoveView(root);
  log.clear();
  ASSERT_TRUE(table->CellEditor->EditData().InsertTextAtCaretW(u"w"));
  EXPECT_TRUE(log.empty());
}

// The document's own undo and redo reach into the open cell: the cell editor and the table
// around it show the cell as it now is, as a full layout would.
TEST_F(EditNoticeTest, AnOpenCellShowsWhatTheDocumentUndoesInIt) {
  MakeTable(2, 2);
  ASSERT_TRUE(table->EditCell(0, 1));
  TPGEditPGData& cell = table->CellEditor->EditData();
  const int start = table->Geometry().TotalHeight;
  ASSERT_TRUE(cell.InsertTextAtCaretW(u"one\r\ntwo\r\nthree"));
  const int grown = table->Geometry().TotalHeight;
  ASSERT_GT(grown, start);

  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    ASSERT_TRUE(undo ? Undo() : Redo());  // the document's, not the cell editor's
    ASSERT_NE(table->CellEditor, nullptr);
    EXPECT_EQ(table->Geometry().TotalHeight, undo ? start : grown);
    const test::TLayoutSnapshot shown = test::Snapshot(table->CellEditor->EditData());
    table->CellEditor->EditData().Format();
    EXPECT_TRUE(shown == test::Snapshot(table->CellEditor->EditData()));
  }
}

}  // namespace
}  // namespace pagora
