// An edit made through a text cursor straight into a table cell that no editor has open, at
// any depth, as the random tests and the editing fuzzer make it: the editor of the whole
// document records it by the cell's path, and undo and redo replay it there.
#pragma once

#include <string>
#include <vector>

#include "editing/PagoraEdit.h"
#include "editing/TextCursor.h"
#include "model/DocumentWalk.h"
#include "model/PGStyle.h"

namespace pagora::test {

// The paths of every table cell of d, in reading order.
inline std::vector<TPGDocumentPath> CellPaths(const TCustomPGData& d) {
  class TCells final : public IPGDocumentVisitor {
  public:
    std::vector<TPGDocumentPath> Paths;
    bool EnterDocument(const TCustomPGData&, const TPGDocumentPath& path) override {
      if (!path.IsRoot()) Paths.push_back(path);
      return true;
    }
  } cells;
  WalkDocument(d, cells);
  return cells.Paths;
}

// Edit kind (0 to 12) in cell number cell (modulo the cells, in reading order), at places
// and with values taken from a and b; a description of the edit, or "" when the document
// has no cell.
inline std::string EditClosedCell(TCustomPagoraEdit& editor, int cell, int kind, int a, int b) {
  editor.CloseInplaceEditor();
  TPGEditPGData& root = editor.EditData();
  const std::vector<TPGDocumentPath> cells = CellPaths(root);
  if (cells.empty()) return {};
  TCustomPGData& doc = root.Editor().Resolve(cells[static_cast<std::size_t>(cell) % cells.size()]);
  TPGTextCursor cursor(root.Editor(), doc, root.EditorOptions);
  cursor.EnsureDocumentNotEmpty();
  const int count = doc.CountItems();
  if (count == 0) return {};
  const auto place = [&](int n) {
    const int item = n % count;
    return TPGItemPosition{item, (n / count) % (doc.EndOffset(item) + 1)};
  };
  cursor.Select(place(a), place(b));
  cursor.TakeStylesAtPosition();
  const TPGStyle* sheet = doc.GetStyle();
  const int textStyles = sheet ? sheet->TextStyles.Count() : 1;
  const int paraStyles = sheet ? sheet->ParaStyles.Count() : 1;
  const int lists = sheet ? sheet->ListStyles.Count() : 0;
  std::string what = "cursor in cell " + std::to_string(cell) + ": ";
  switch (kind % 13) {
    case 0: cursor.TypeText(b % 3 == 0 ? u"x" : b % 3 == 1 ? u"\u05E9" : u"\U0001F600"); return what + "type";
    case 1: cursor.InsertText(u"one\r\ntwo \u0915\u093F"); return what + "insert lines";
    case 2: cursor.DeleteSelection(); return what + "delete selection";
    case 3: cursor.DeleteBackward((b & 1) != 0); return what + "backspace";
    case 4: cursor.DeleteForward((b & 1) != 0); return what + "delete";
    case 5: cursor.SplitParagraph((b & 1) != 0); return what + "enter";
    case 6:
      cursor.ConvertSelectedTextStyle([&](int, bool) { return b % textStyles; });
      return what + "text style " + std::to_string(b % textStyles);
    case 7: cursor.SetSelectedParaStyle(b % paraStyles); return what + "paragraph style";
    case 8:
      if (lists > 0) cursor.ApplyList(b % lists, a % 3);
      return what + "list";
    case 9: cursor.RemoveLists(); return what + "no list";
    case 10: cursor.ChangeListLevels((b & 1) != 0 ? 1 : -1); return what + "list level";
    case 11: cursor.ReplaceRange(place(a), place(b), u"r\u00E9plac\u00E9"); return what + "replace";
    default: {
      TCustomPGData read(doc.Owner());
      read.AppendTextUTF16(u"read \u0627\u0644\u0639\u0631\u0628\u064A\u0629", 0, 0);
      cursor.InsertReadDocument(read);
      return what + "insert a read document";
    }
  }
}

}  // namespace pagora::test
