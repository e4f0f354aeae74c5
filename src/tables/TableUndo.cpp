// The undo records of the table's grid structure: each finds its table by its document's
// path and item number and performs its primitive, which records the opposite record.
#include "tables/TableUndo.h"

#include "editing/DocumentEditor.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

// What a held cell keeps, roughly: its object and its items' headers.
constexpr std::size_t kItemBytes = 64;

// Estimates a cell's memory for the history's accounting: the cell object plus a flat 64 bytes per
// item, so a cell with 3 items counts sizeof(TPGTableCellData) + 192.
std::size_t CellBytes(const TPGTableCellData& cell) {
  return sizeof(TPGTableCellData) + static_cast<std::size_t>(cell.CountItems()) * kItemBytes;
}

// Counts every slot's pointer by the vector's capacity, not its size, then adds each cell actually
// present; null slots cost only their pointer.
std::size_t CellsBytes(const TPGCellSlots& cells) {
  std::size_t n = cells.capacity() * sizeof(cells[0]);
  for (const auto& cell : cells)
    if (cell) n += CellBytes(*cell);
  return n;
}

}  // namespace

// Resolves the record's document path from the editor's root and gives null when the path no
// longer resolves, ItemNo lies outside the document's items, or the item there is not a table;
// each Undo below then returns without doing anything.
TPGTableItemInfo* TableNamedBy(TPGDocumentEditor& editor, const TPGUndoItemNoInfo& record) {
  TCustomPGData* doc = record.Document.Resolve(editor.Root());
  if (!doc || record.ItemNo < 0 || record.ItemNo >= doc->CountItems()) return nullptr;
  return dynamic_cast<TPGTableItemInfo*>(&doc->MutableItemAt(record.ItemNo));
}

TPGUndoTableRowsBase::TPGUndoTableRowsBase() = default;
TPGUndoTableRowsBase::~TPGUndoTableRowsBase() = default;

// Remove picks the direction, and IsDeletion tells the primitive whether this is an insertion or a
// deletion record; Held is handed over by move when the rows go back.
void TPGUndoTableRowsBase::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Remove) table->TakeRows(Row, Count, IsDeletion());
  else table->PutRows(Row, std::move(Held), IsDeletion());
}

// Each held row counts its row object plus its slots, so deleting many wide rows weighs in
// proportion.
std::size_t TPGUndoTableRowsBase::HeldBytes() const {
  std::size_t n = sizeof(*this);
  for (const auto& row : Held) n += sizeof(TPGTableRow) + CellsBytes(row->Slots);
  return n;
}

TPGUndoTableSlotsBase::TPGUndoTableSlotsBase() = default;
TPGUndoTableSlotsBase::~TPGUndoTableSlotsBase() = default;

// SlotsKind tells the primitive which of the three records this is: one inserted cell, empty
// covered slots or deleted columns.
void TPGUndoTableSlotsBase::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Remove) table->TakeSlots(Row, Col, RowCount, ColCount, SlotsKind());
  else table->PutSlots(Row, Col, std::move(Held), SlotsKind());
}

std::size_t TPGUndoTableSlotsBase::HeldBytes() const {
  std::size_t n = sizeof(*this);
  for (const auto& row : Held) n += CellsBytes(row);
  return n;
}

// Sets the row or column span, as IsRowSpan says, back to PrevSpan; the record has no direction
// flag and always restores the saved span.
void TPGUndoSpan::Undo(TPGDocumentEditor& editor) {
  if (TPGTableItemInfo* table = TableNamedBy(editor, *this)) table->SetSpan(Row, Col, IsRowSpan, PrevSpan);
}

TPGUndoFreeEmptyCell::TPGUndoFreeEmptyCell() = default;
TPGUndoFreeEmptyCell::~TPGUndoFreeEmptyCell() = default;

// Free frees the rectangle's cells and leaves their slots covered; otherwise Held goes back row by
// row into the RowCount by ColCount block.
void TPGUndoFreeEmptyCell::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Free) table->FreeCells(Row, Col, RowCount, ColCount);
  else table->PutCells(Row, Col, RowCount, ColCount, std::move(Held));
}

std::size_t TPGUndoFreeEmptyCell::HeldBytes() const { return sizeof(*this) + CellsBytes(Held); }

TPGUndoSpreadOverEmptyCells::TPGUndoSpreadOverEmptyCells() = default;
TPGUndoSpreadOverEmptyCells::~TPGUndoSpreadOverEmptyCells() = default;

void TPGUndoSpreadOverEmptyCells::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Spread) table->SpreadCell(Row, Col, ColSpan);
  else table->UnspreadCell(Row, Col, ColSpan, std::move(Held));
}

std::size_t TPGUndoSpreadOverEmptyCells::HeldBytes() const { return sizeof(*this) + CellsBytes(Held); }

// Across chooses a column span (TPGUndoCellSpitVert) over a row span; joining also restores
// PrevBestSize, and Decrease is passed in both directions.
void TPGUndoCellSplitBase::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Split) table->CutSpan(Row, Col, Target, Across(), Decrease);
  else table->JoinCut(Row, Col, Target, Across(), PrevBestSize, Decrease);
}

TPGUndoMerge::TPGUndoMerge() = default;
TPGUndoMerge::~TPGUndoMerge() = default;

// Separating takes the whole record because it reads Items, the previous spans and best width, and
// TargetEmptyItems; merging needs only the rectangle.
void TPGUndoMerge::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Separate) table->SeparateMerged(*this);
  else table->MergeRect(Row, Col, RowCount, ColCount);
}

std::size_t TPGUndoMerge::HeldBytes() const {
  std::size_t n = sizeof(*this) + Items.capacity() * sizeof(TPGUndoMergeItem);
  for (const auto& item : Items)
    if (item.Cell) n += CellBytes(*item.Cell);
  return n;
}

// Remerging also takes the whole record, for its previous spans and best sizes; unmerging needs
// only which directions to undo.
void TPGUndoUnmerge::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Remerge) table->RemergeCell(*this);
  else table->UnmergeCell(Row, Col, UnmergedRows, UnmergedCols);
}

TCustomPGUndoWithCells::TCustomPGUndoWithCells() = default;
TCustomPGUndoWithCells::~TCustomPGUndoWithCells() = default;

std::size_t TCustomPGUndoWithCells::HeldBytes() const { return sizeof(*this) + CellsBytes(Cells); }

// Clearing passes an empty list, so the primitive creates fresh empty cells; otherwise Cells go
// back in list order.
void TPGUndoCellsClear::Undo(TPGDocumentEditor& editor) {
  TPGTableItemInfo* table = TableNamedBy(editor, *this);
  if (!table) return;
  if (Clear) table->ReplaceCells(RowList, ColList, {});
  else table->ReplaceCells(RowList, ColList, std::move(Cells));
}

// This computes the total itself rather than through the base, adding both lists' capacities in
// ints to the held cells.
std::size_t TPGUndoCellsClear::HeldBytes() const {
  return sizeof(*this) + CellsBytes(Cells) + (RowList.capacity() + ColList.capacity()) * sizeof(int);
}

}  // namespace pagora
