// The editing property with tables: random editing operations, table operations and typing
// in cells, through the editor as a person works, after every step a sound document whose
// tables lay out incrementally as a full format does, and undo and redo exact.
//
// The long run: PAGORA_EDIT_SEEDS=100 PAGORA_EDIT_STEPS=5000 build/<dir>/tests/tables_tests
//   --gtest_filter='TableEditingProperty.*'
#include "CellCursorEdit.h"
#include "NestedGridChange.h"
#include "editing/EditingProperty.h"
#include "model/DocumentWalk.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"
#include "tables/TableScript.h"

namespace pagora {
namespace {

// Every table's column and row edges as laid out, nested tables included, in reading order.
std::string TablesLayout(const TPGEditPGData& d) {
  class TTables final : public IPGDocumentVisitor {
  public:
    std::string Out;
    bool VisitItem(const TCustomPGData& doc, const TPGDocumentPath&, int n) override {
      if (const auto* t = dynamic_cast<const TPGTableItemInfo*>(&doc.ItemAt(n))) {
        for (int x : t->Geometry().ColumnOffsets) Out += std::to_string(x) + ",";
        Out += "/";
        for (int y : t->Geometry().RowOffsets) Out += std::to_string(y) + ",";
        Out += "/" + std::to_string(t->Geometry().TotalHeight) + "\n";
      }
      return true;
    }
  } tables;
  WalkDocument(d, tables);
  return tables.Out;
}

std::string TableStep(test::TRandomEditing& random, test::TEditorFixture& f) {
  const auto n = [&](int below) { return std::to_string(random.Pick(below)); };
  std::string op;
  switch (random.Pick(13)) {
    case 0: op = "table " + std::to_string(1 + random.Pick(3)) + " " + std::to_string(1 + random.Pick(3)); break;
    case 1:
    case 2:
    case 3: op = "cell " + n(3) + " " + n(3); break;
    case 4: op = "selectcells " + n(3) + " " + n(3) + " " + n(3) + " " + n(3); break;
    case 5: op = random.Pick(2) ? "merge" : "split " + std::to_string(1 + random.Pick(2)) + " 2"; break;
    case 6: op = random.Pick(2) ? "insertrow below" : "insertcol left"; break;
    case 7: op = random.Pick(2) ? "deleterows" : "deletecols"; break;
    case 8: op = random.Pick(2) ? "key Tab" : "key Shift+Tab"; break;
    case 9: {
      // Straight into a table nested in a closed cell, through the editor of the whole document.
      const int kind = random.Pick(7), a = random.Pick(8), b = random.Pick(8);
      if (test::ChangeNestedGrid(f.editor, kind, a, b))
        return "nested " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b);
      // None yet: a table is put into the first cell of the table at the caret.
      std::string message;
      (void)RunEditOperation(f.editor, "cell 0 0", message);
      (void)RunEditOperation(f.editor, "table 2 2", message);
      return "cell 0 0 / table 2 2";
    }
    case 10:
    case 11: {
      // Through a text cursor into a closed cell at any depth, recorded by the editor of the
      // whole document.
      const std::string edit =
          test::EditClosedCell(f.editor, random.Pick(64), random.Pick(13), random.Pick(4096), random.Pick(4096));
      if (!edit.empty()) return edit;
      op = "table 2 2";
      break;
    }
    default: op = "type \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"; break;  // Hebrew into whatever holds the caret
  }
  std::string message;
  // A line that finds no table, or no such cell, is refused like any edit the place refuses.
  (void)RunEditOperation(f.editor, op, message);
  return op;
}

TEST(TableEditingProperty, RandomEditsWithTablesKeepTheDocumentSoundAndUndoRestoresItExactly) {
  RegisterTableItemType();
  RegisterTableScriptOperations();
  test::TEditingPropertyOptions options;
  options.ExtraStep = TableStep;
  options.ExtraChance = 8;
  options.ThroughEditor = true;
  options.NestedLayout = TablesLayout;
  test::RunEditingProperty(options);
}

}  // namespace
}  // namespace pagora
