// Table and cell properties set by name: one undo step each in an editor's document,
// undone and redone by name; simply assigned in other documents.
#include <memory>

#include <gtest/gtest.h>

#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "support/FakeHost.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

// Tests setting a table's and its cells' properties by name, with and without an editor. The
// fixture builds an editor document holding a text item at index 0 and a 2×2 table at index 1,
// attaches a host and formats once, so the table starts laid out. In the editor, each accepted
// SetProperty or SetCellProperty is one undo group, and undo and redo walk those groups newest
// first. In a document outside an editor, the value is just assigned and the layout revision
// advances. Unknown names, names of the wrong kind and names that belong to the table rather than
// a cell are refused and leave no undo step.
class TablePropertiesTest : public testing::Test {
protected:
  TablePropertiesTest() {
    RegisterTableItemType();
    editor.SetStyle(&sheet);
    TPGEditPGData& d = editor.EditData();
    d.AppendText("text", 0, 0);
    auto t = std::make_unique<TPGTableItemInfo>(2, 2, &d);
    table = t.get();
    d.AppendItem(std::string(), std::move(t));
    editor.AttachHost(&host);
    editor.Format();
  }
  std::int64_t Prop(const char* name) const {
    // The sentinel is returned when the lookup fails, next to the failed EXPECT_TRUE.
    std::int64_t v = -12345;
    EXPECT_TRUE(table->GetProperty(name, v));
    return v;
  }
  std::int64_t CellProp(int r, int c, const char* name) const {
    std::int64_t v = -12345;
    EXPECT_TRUE(table->GetCellProperty(r, c, name, v));
    return v;
  }

  TPGStyle sheet;
  test::FakeHost host;
  TCustomPagoraEdit editor;
  TPGTableItemInfo* table = nullptr;
};

TEST_F(TablePropertiesTest, EachChangeInAnEditorIsOneUndoStep) {
  const int widthBefore = table->Geometry().TotalWidth;
  ASSERT_TRUE(table->SetProperty("CellPadding", 10));
  EXPECT_EQ(table->CellPadding, 10);
  EXPECT_GT(table->Geometry().TotalHeight, 0);
  EXPECT_EQ(table->Geometry().TotalWidth, widthBefore);  // an automatic table keeps the width
  ASSERT_TRUE(table->SetCellProperty(1, 1, "Color", 0x00FF00));
  ASSERT_TRUE(table->SetProperty("Options", TPGTableOptions{pgtoHideGridLines}.Raw()));
  EXPECT_TRUE(table->Options.Contains(pgtoHideGridLines));

  // Undone newest first: Options, then Color, then CellPadding back to its default of 1, which
  // leaves nothing to undo.
  editor.UndoLastGroup();
  EXPECT_EQ(Prop("Options"), kDefaultTableOptions.Raw());
  EXPECT_EQ(CellProp(1, 1, "Color"), 0x00FF00);
  editor.UndoLastGroup();
  EXPECT_EQ(table->GetCellAt(1, 1)->Color, clNone);
  EXPECT_EQ(table->CellPadding, 10);
  editor.UndoLastGroup();
  EXPECT_EQ(table->CellPadding, 1);
  EXPECT_FALSE(editor.EditData().CanUndo());

  // Two redos bring back CellPadding and then Color, while Options stays undone.
  editor.RedoLastGroup();
  editor.RedoLastGroup();
  EXPECT_EQ(table->CellPadding, 10);
  EXPECT_EQ(table->GetCellAt(1, 1)->Color, 0x00FF00u);
  // Setting the same value again records nothing.
  ASSERT_TRUE(table->SetProperty("CellPadding", 10));
  // The repeated set added no group, so this undo takes back the redone Color change.
  editor.UndoLastGroup();
  EXPECT_EQ(table->GetCellAt(1, 1)->Color, clNone);
}

TEST_F(TablePropertiesTest, ChangesOutsideAnEditorAreJustMadeAndUnknownNamesRefused) {
  TPGStyle otherSheet;
  TPGDocumentSettings settings;
  settings.Style = &otherSheet;
  TCustomPGData doc(&settings);
  auto t = std::make_unique<TPGTableItemInfo>(1, 1, &doc);
  TPGTableItemInfo& plain = *t;
  doc.AppendItem(std::string(), std::move(t));
  // The revision is read before the change and must grow even though no editor records the change.
  const std::uint64_t laidOut = plain.LayoutRevision();
  ASSERT_TRUE(plain.SetProperty("BorderWidth", 4));
  EXPECT_EQ(plain.BorderWidth, 4);
  EXPECT_GT(plain.LayoutRevision(), laidOut);

  EXPECT_FALSE(table->SetProperty("NoSuchProperty", 1));
  EXPECT_FALSE(table->SetProperty("TextRowSeparator", 1));  // a string, not an ordinal
  EXPECT_FALSE(table->SetCellProperty(0, 0, "Rows", 1));
  // None of the three refused calls left an undo step in the editor's document.
  EXPECT_FALSE(editor.EditData().CanUndo());
}

TEST_F(TablePropertiesTest, UndoAfterTheTableWentTouchesNothing) {
  ASSERT_TRUE(table->SetCellProperty(0, 0, "BestWidth", 50));
  // The table's item is replaced by text: the record finds no table there.
  TPGEditPGData& d = editor.EditData();
  // Item 1 is the table the fixture appended after the text item.
  d.DoDeleteItems(1, 1);
  editor.UndoLastGroup();
  editor.UndoLastGroup();
  EXPECT_EQ(d.CountItems(), 2);
}

}  // namespace
}  // namespace pagora
