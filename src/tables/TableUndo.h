// The undo records of a table in an editor's document: its and its cells' properties, set
// back by name, and its grid structure; undoing one records the inverse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editing/UndoRecords.h"

namespace pagora {

class TPGTableItemInfo;
class TPGDocumentEditor;

// The table a record names: item ItemNo of the document at the record's path; none when
// the history no longer matches the document.
[[nodiscard]] TPGTableItemInfo* TableNamedBy(TPGDocumentEditor& editor, const TPGUndoItemNoInfo& record);

class TPGUndoModifyItemProps : public TPGUndoItemNoInfo {
public:
  bool SizeChanges = false;   // the change may alter the table's height
  bool WidthChanges = false;  // ... and its width
  [[nodiscard]] TPGUndoAction Kind() const override { return pguaModifyItem; }
};

// A published ordinal property of the table at ItemNo.
class TPGUndoModifyItemIntProperty : public TPGUndoModifyItemProps {
public:
  std::string PropName;
  std::int64_t PrevValue = 0;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + PropName.capacity(); }
};

// A published ordinal property of the cell at (Row, Col) of the table at ItemNo.
class TPGUndoModifyCellIntProperty : public TPGUndoModifyItemIntProperty {
public:
  int Row = 0, Col = 0;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + PropName.capacity(); }
};

// ---- grid structure. Each record performs one primitive of TableStructure.cpp in the
// direction its flag says; the primitive records the opposite record. Cells and rows a
// primitive takes out of the grid stay alive in the record that can put them back.

class TPGTableRow;
class TPGTableCellData;
using TPGCellSlots = std::vector<std::unique_ptr<TPGTableCellData>>;

// Whole rows: TPGUndoInsertTableRows for rows inserted, TPGUndoDeleteRows for rows deleted.
class TPGUndoTableRowsBase : public TPGUndoModifyItemProps {
public:
  int Row = 0, Count = 0;
  bool Remove = false;                             // removes the rows, else puts Held back
  std::vector<std::unique_ptr<TPGTableRow>> Held;  // empty: new rows of empty cells
  TPGUndoTableRowsBase();
  ~TPGUndoTableRowsBase() override;
  [[nodiscard]] virtual bool IsDeletion() const = 0;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};
class TPGUndoInsertTableRows : public TPGUndoTableRowsBase {
public:
  [[nodiscard]] bool IsDeletion() const override { return false; }
};
class TPGUndoDeleteRows : public TPGUndoTableRowsBase {
public:
  [[nodiscard]] bool IsDeletion() const override { return true; }
};

// Slots of a block of rows: one new cell (TPGUndoInsertTableCell), empty covered slots
// (TPGUndoInsertEmptyCell) or whole columns deleted (TPGUndoDeleteCols).
enum class TPGSlotsRecordKind : std::uint8_t { InsertCell, InsertEmpty, DeleteCols };
class TPGUndoTableSlotsBase : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0, RowCount = 0, ColCount = 0;
  bool Remove = false;
  std::vector<TPGCellSlots> Held;  // per row, the slots to put back
  TPGUndoTableSlotsBase();
  ~TPGUndoTableSlotsBase() override;
  [[nodiscard]] virtual TPGSlotsRecordKind SlotsKind() const = 0;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};
class TPGUndoInsertTableCell : public TPGUndoTableSlotsBase {
public:
  [[nodiscard]] TPGSlotsRecordKind SlotsKind() const override { return TPGSlotsRecordKind::InsertCell; }
};
class TPGUndoInsertEmptyCell : public TPGUndoTableSlotsBase {
public:
  [[nodiscard]] TPGSlotsRecordKind SlotsKind() const override { return TPGSlotsRecordKind::InsertEmpty; }
};
class TPGUndoDeleteCols : public TPGUndoTableSlotsBase {
public:
  [[nodiscard]] TPGSlotsRecordKind SlotsKind() const override { return TPGSlotsRecordKind::DeleteCols; }
};

// A cell's row or column span set back.
class TPGUndoSpan : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0;
  bool IsRowSpan = false;
  int PrevSpan = 1;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

// The cells of a rectangle freed (their slots left covered) or put back.
class TPGUndoFreeEmptyCell : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0, RowCount = 0, ColCount = 0;
  bool Free = false;  // frees the cells, else puts Held (row by row) back
  TPGCellSlots Held;
  TPGUndoFreeEmptyCell();
  ~TPGUndoFreeEmptyCell() override;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};

// A cell widened over the cells to its right in its row, or narrowed with them put back.
class TPGUndoSpreadOverEmptyCells : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0, ColSpan = 1;
  bool Spread = false;  // widens to ColSpan, else narrows to ColSpan putting Held back
  TPGCellSlots Held;
  TPGUndoSpreadOverEmptyCells();
  ~TPGUndoSpreadOverEmptyCells() override;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};

// A spanning cell cut at TargetRow (TargetCol): the part from there on becomes a new
// empty cell, or the cut is joined again with the previous best size.
class TPGUndoCellSplitBase : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0, Target = 0;
  int PrevBestSize = 0;
  bool Decrease = false;                          // the cut adjusts the best sizes
  bool Split = false;                             // cuts, else joins
  [[nodiscard]] virtual bool Across() const = 0;  // cuts a column span
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};
class TPGUndoCellSpitHorz : public TPGUndoCellSplitBase {
public:
  [[nodiscard]] bool Across() const override { return false; }
};
class TPGUndoCellSpitVert : public TPGUndoCellSplitBase {
public:
  [[nodiscard]] bool Across() const override { return true; }
};

// A merged-away cell, and how many of the top-left cell's last items it gave.
struct TPGUndoMergeItem {
  std::unique_ptr<TPGTableCellData> Cell;
  int Row = 0, Col = 0;
  int GivenItems = 0;
};

// A merge, or its separation again.
class TPGUndoMerge : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0, RowCount = 1, ColCount = 1;
  int PrevColSpan = 1, PrevRowSpan = 1, PrevBestWidth = 0;
  bool Separate = false;  // separates the cells kept here, else merges the rectangle
  std::vector<TPGUndoMergeItem> Items;
  // The top-left cell's own empty text, taken out when the first content arrived.
  std::vector<TPGItemEntry> TargetEmptyItems;
  TPGUndoMerge();
  ~TPGUndoMerge() override;
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};

// An unmerged cell, or its merging again (the cells the unmerge created are freed).
class TPGUndoUnmerge : public TPGUndoModifyItemProps {
public:
  int Row = 0, Col = 0;
  int PrevColSpan = 1, PrevRowSpan = 1, PrevBestWidth = 0, PrevBestHeight = 0;
  bool UnmergedRows = false, UnmergedCols = false;
  bool Remerge = false;  // merges back, else unmerges
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this); }
};

// ---- the content of selected cells

// A record that owns cells taken out of the grid; they are freed with it.
class TCustomPGUndoWithCells : public TPGUndoModifyItemProps {
public:
  TPGCellSlots Cells;
  TCustomPGUndoWithCells();
  ~TCustomPGUndoWithCells() override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};

// Cells cleared: the cells at the listed slots replaced by new empty cells that look the
// same, or the replaced cells (Cells, in list order) put back.
class TPGUndoCellsClear : public TCustomPGUndoWithCells {
public:
  std::vector<int> RowList, ColList;
  bool Clear = false;  // replaces the listed cells by empty ones, else puts Cells back
  void Undo(TPGDocumentEditor& editor) override;
  [[nodiscard]] std::size_t HeldBytes() const override;
};

}  // namespace pagora
