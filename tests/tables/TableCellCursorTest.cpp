// A text cursor in a table cell that no editor has open: its edits change the cell in place,
// are undo steps of the whole document, and the table is laid out again as it would be
// from scratch.
#include <string>

#include <gtest/gtest.h>

#include "TableEditorFixture.h"
#include "TableTestSupport.h"
#include "editing/TextCursor.h"
#include "model/PGFFormat.h"

namespace pagora {
namespace {

// A cell's text as UTF-8 (its characters are below U+0800 or emoji here), paragraphs on lines.
std::string TextOf(const TCustomPGData& cell) {
  std::string out;
  for (int i = 0; i < cell.CountItems(); ++i) {
    if (i > 0 && cell.StartsPara(i)) out += '\n';
    const std::u16string w = cell.TextOfW(i);
    for (std::size_t k = 0; k < w.size(); ++k) {
      char32_t c = w[k];
      if (c >= 0xD800 && c < 0xDC00 && k + 1 < w.size()) c = 0x10000 + ((c - 0xD800) << 10) + (w[++k] - 0xDC00);
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }
  return out;
}

class TableCellCursorTest : public test::TableEditorFixture {
protected:
  TableCellCursorTest() {
    unicode_ = sheet.TextStyles.Count();
    sheet.TextStyles.Add().Unicode = true;
  }
  int unicode_ = 0;
  std::string Saved() {
    std::string out;
    EXPECT_TRUE(SavePGFToStream(editor.EditData(), out));
    return out;
  }
  // The table's row edges as a fresh layout of the same document gives them.
  std::vector<int> FreshRowOffsets() {
    test::FakeHost freshHost;
    TCustomPagoraEdit fresh;
    fresh.SetStyle(&sheet);
    fresh.AttachHost(&freshHost);
    EXPECT_TRUE(fresh.LoadPGFFromStream(Saved()));
    fresh.Format();
    for (int i = 0; i < fresh.EditData().CountItems(); ++i)
      if (auto* t = dynamic_cast<const TPGTableItemInfo*>(&fresh.EditData().ItemAt(i))) return t->Geometry().RowOffsets;
    return {};
  }
};

TEST_F(TableCellCursorTest, EditsInAClosedCellAreUndoStepsOfTheDocumentAndLayTheTableOutAgain) {
  MakeTable(2, 2);
  TPGEditPGData& d = editor.EditData();
  d.SetCaret(0, 3);
  const std::string before = Saved();
  TPGTableCellData& cell = *table->GetCellAt(1, 0);

  TPGTextCursor cursor(d.Editor(), cell, d.EditorOptions);
  cursor.MoveTo({0, 2});
  cursor.SetTextStyleNo(unicode_);
  ASSERT_TRUE(cursor.TypeText(u"\u05E9"));
  ASSERT_TRUE(cursor.SplitParagraph(false));
  ASSERT_TRUE(cursor.InsertText(u"\u0915\u093F \U0001F600"));
  ASSERT_TRUE(cursor.ReplaceRange({0, 1}, {0, 2}, u"Z"));
  EXPECT_EQ(TextOf(cell), "Z\u05E9\n\u0915\u093F \U0001F600");
  // The cell grew by a line, as a layout made from scratch finds it.
  EXPECT_EQ(table->Geometry().RowOffsets, FreshRowOffsets());
  // The editor's own caret stayed where it was; one step per edit.
  EXPECT_EQ(d.Caret(), (TPGItemPosition{0, 3}));
  const std::string after = Saved();
  int steps = 0;
  while (d.CanUndo()) {
    ASSERT_TRUE(Undo());
    ++steps;
    EXPECT_EQ(table->Geometry().RowOffsets, FreshRowOffsets());
  }
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(d.Caret(), (TPGItemPosition{0, 3}));
  while (d.CanRedo()) ASSERT_TRUE(Redo());
  EXPECT_EQ(Saved(), after);
}

TEST_F(TableCellCursorTest, ARefusedEditInACellChangesNothingAndLeavesNoStep) {
  MakeTable(1, 2);
  TPGStyle& style = sheet;
  const int readOnly = style.ParaStyles.Count();
  style.ParaStyles.Add().Options.Include(pgpaoReadOnly);
  TPGEditPGData& d = editor.EditData();
  TPGTableCellData& cell = *table->GetCellAt(0, 1);
  TPGTextCursor cursor(d.Editor(), cell, d.EditorOptions);
  cursor.SelectAll();
  ASSERT_TRUE(cursor.SetSelectedParaStyle(readOnly));
  const std::string before = Saved();
  const int steps = d.UndoStack.Count();
  cursor.MoveTo({0, 1});
  EXPECT_FALSE(cursor.TypeText(u"x"));
  EXPECT_FALSE(cursor.DeleteForward(false));
  EXPECT_FALSE(cursor.SplitParagraph(false));
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(d.UndoStack.Count(), steps);
}

}  // namespace
}  // namespace pagora
