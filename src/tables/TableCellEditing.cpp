// Editing a table's cells in place: opening and closing the cell editor, moving between
// cells by the keyboard, and the mouse over the table in an editor.
#include <algorithm>

#include "editing/PagoraEdit.h"
#include "tables/TableGeometry.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {
// Null when the table shows in no editor data, or when that data's control is not a
// TCustomPagoraEdit.
TCustomPagoraEdit* HostEditorOf(const TPGTableItemInfo& table) {
  TPGEditPGData* data = table.HostEditorData();
  return data ? dynamic_cast<TCustomPagoraEdit*>(&data->Control()) : nullptr;
}
}  // namespace

TPGEditPGData* TPGTableItemInfo::HostEditorData() const {
  // A detached or hostless table has no editor; a host that is editor data is used directly.
  if (!Attached || !HostData) return nullptr;
  if (auto* data = dynamic_cast<TPGEditPGData*>(HostData)) return data;
  // A table in a cell being edited is shown by that cell's editor.
  if (const auto* cell = dynamic_cast<const TPGTableCellData*>(HostData))
    if (const TPGTableItemInfo* outer = cell->Table(); outer && outer->CellEditor && &outer->CellEditor->Cell() == cell)
      return &outer->CellEditor->EditData();
  return nullptr;
}

// pathIndex counts slots row by row: with 4 columns, index 9 opens row 2, column 1. Forced opening
// skips the OnCellEditing veto; the result is the cell editor, or null on a negative index, no
// columns or a failed opening.
TCustomPagora* TPGTableItemInfo::EditSubDocument(TCustomPagora& /*control*/, int pathIndex) {
  const int cols = ColCount();
  if (pathIndex < 0 || cols <= 0) return nullptr;
  TPGEditCellOptions options;
  options.Forced = true;
  if (!EditCell(pathIndex / cols, pathIndex % cols, options)) return nullptr;
  return CellEditor.get();
}

// Needs a host editor, recording data and the table placed in its host. The slot resolves to the
// cell covering it, and ChosenRow/ChosenCol take that cell's own slot. An editor already open on
// that cell is kept, and only the caret options below apply.
bool TPGTableItemInfo::EditCell(int row, int col, TPGEditCellOptions options) {
  TCustomPagoraEdit* host = HostEditorOf(*this);
  TPGEditPGData* recording = RecordingData();
  if (!host || !recording || ItemNoInHost() < 0) return false;
  const TPGCellRef ref = FindCoveringCell(row, col);
  if (!ref.Cell) return false;
  if (!CellEditor || &CellEditor->Cell() != ref.Cell) {
    if (!options.Forced && OnCellEditing) {
      bool allow = true;
      // The handler can refuse by setting allow to false, and nothing changes then.
      OnCellEditing(*this, ref.Row, ref.Col, false, allow);
      if (!allow) return false;
    }
    // One cell editor per window: this table's or another's closes first.
    host->CloseInplaceEditor();
    // A cell selection and an open cell editor are not kept together.
    if (CellsSelected) ClearCellSelection();
    CellEditor = std::make_unique<TPGTableInplaceEdit>(*this, *ref.Cell, *host, recording->Editor());
    ChosenRow = ref.Row;
    ChosenCol = ref.Col;
    host->SetInplaceEditor(CellEditor.get());
    // The layout measures the cell's content by the editor from now on; the cell's own
    // layout would only follow each edit unseen, and is made anew when the editor closes.
    ref.Cell->ClearFormatting();
    // Reporting the change after clearing the formatting makes the table lay the cell out again,
    // now measured through the editor, and TellViews refreshes the views.
    CellChanged(*ref.Cell);
    recording->Editor().TellViews({});
  }
  TPGEditPGData& d = CellEditor->EditData();
  // The caret options are checked in order: end first, then start, then an explicit item; with
  // none set, the caret stays where the editor put it.
  if (options.CaretAtEnd) d.SetCaret(d.CountItems() - 1, d.EndOffset(d.CountItems() - 1));
  else if (options.CaretAtStart) d.SetCaret(0, d.FirstOffset(0));
  else if (options.CaretItem >= 0) d.SetCaret(options.CaretItem, options.CaretOffset);  // clamped there
  d.UpdateCaret(false, false);
  return true;
}

// clearing, passed in or reported by the editor, skips reporting the cell changed and refreshing
// the host. The nested editor closes first, the position is read while the editor still exists,
// and the host drops it before it is destroyed.
void TPGTableItemInfo::CloseCellEditor(bool clearing) {
  if (!CellEditor) return;
  TPGTableInplaceEdit& editor = *CellEditor;
  editor.CloseInplaceEditor(clearing);  // a table inside the cell has its own
  clearing = clearing || editor.Clearing;
  TCustomPagoraEdit& host = editor.HostControl();
  TPGTableCellData& cell = editor.Cell();
  int row = -1, col = -1;
  (void)editor.CellPosition(row, col);
  host.SetInplaceEditor(nullptr, false);
  editor.LetGoOfContent();
  CellEditor.reset();
  ChosenRow = ChosenCol = -1;
  if (!clearing) {
    CellChanged(cell);
    host.EditData().Editor().TellViews({});
    if (host.EditData().IsFormatted()) host.EditData().UpdateCaret(false, true);
  }
  // The handler runs after the editor is destroyed and ChosenRow/ChosenCol are reset to -1.
  if (OnCellEndEdit) OnCellEndEdit(*this, row, col, clearing);
}

// Next and Previous act as Tab; the arrows pass true as GetNeighbourCell's third argument.
// Backward moves put the caret at the end of the target cell, forward ones at its start.
void TPGTableItemInfo::MoveFromEditedCell(TCellDirection direction) {
  if (!CellEditor) return;
  int row = -1, col = -1;
  if (!CellEditor->CellPosition(row, col)) return;
  const bool byTab = direction == TCellDirection::Next || direction == TCellDirection::Previous;
  const TPGCellRef next = GetNeighbourCell(row, col, !byTab, direction);
  if (next.Cell) {
    TPGEditCellOptions options;
    const bool backwards = direction == TCellDirection::Left || direction == TCellDirection::Up ||
                           direction == TCellDirection::Previous;
    options.CaretAtEnd = backwards;
    options.CaretAtStart = !backwards;
    EditCell(next.Row, next.Col, options);
    return;
  }
  if (byTab) return;  // Tab at either end keeps the caret
  // The host and the item number are read before CloseCellEditor destroys the editor they come
  // from.
  TCustomPagoraEdit& host = CellEditor->HostControl();
  const int itemNo = ItemNoInHost();
  const bool after = direction == TCellDirection::Right || direction == TCellDirection::Down;
  CloseCellEditor();
  if (itemNo < 0) return;
  // Offset 0 puts the host caret before the table item for Left and Up; offset 1 puts it after the
  // item for Right and Down.
  host.EditData().SetCaret(itemNo, after ? 1 : 0);
  host.EditData().UpdateCaret(true, false);
}

// The caret goes to the very start or end of the host document, not next to the table.
void TPGTableItemInfo::LeaveCellEditor(bool toEnd) {
  if (!CellEditor) return;
  TCustomPagoraEdit& host = CellEditor->HostControl();
  CloseCellEditor();
  TPGEditPGData& d = host.EditData();
  if (d.CountItems() == 0) return;
  if (toEnd) d.SetCaret(d.CountItems() - 1, d.EndOffset(d.CountItems() - 1));
  else d.SetCaret(0, d.FirstOffset(0));
  d.UpdateCaret(true, false);
}

// A caret arriving at an editable, non-empty table in this editor opens a cell. From before, it
// opens cell (0, 0) at its start; from after, the cell covering the last slot at its end.
bool TPGTableItemInfo::TakeCaret(TCustomPagora& control, int /*itemNo*/, TPGCaretArrival from, int x) {
  if (IsEmptyTable() || !Options.Contains(pgtoEditing) || HostEditorOf(*this) != &control) return false;
  TPGEditCellOptions options;
  switch (from) {
    case TPGCaretArrival::FromBefore: options.CaretAtStart = true; return EditCell(0, 0, options);
    case TPGCaretArrival::FromAfter: {
      options.CaretAtEnd = true;
      const TPGCellRef last = FindCoveringCell(RowCount() - 1, ColCount() - 1);
      return last.Cell && EditCell(last.Row, last.Col, options);
    }
    case TPGCaretArrival::FromAbove:
    case TPGCaretArrival::FromBelow: {
      // x becomes table-relative and picks the column whose [offset, offset + width) holds it:
      // offsets 0 and 80 with widths 80 and 60 take tx 100 to column 1, while tx 150 matches none
      // and returns false.
      const int tx = x - PositionInRoot().X;
      const auto& offsets = Geometry().ColumnOffsets;
      const auto& widths = Geometry().ColumnWidths;
      int col = -1;
      for (std::size_t c = 0; c < offsets.size() && c < widths.size(); ++c)
        if (tx >= offsets[c] && tx < offsets[c] + widths[c]) col = static_cast<int>(c);
      if (col < 0) return false;
      const bool above = from == TPGCaretArrival::FromAbove;
      options.CaretAtStart = above;
      options.CaretAtEnd = !above;
      const TPGCellRef cell = FindCoveringCell(above ? 0 : RowCount() - 1, col);
      return cell.Cell && EditCell(cell.Row, cell.Col, options);
    }
  }
  return false;
}

// Acts only while cells are selected in this editor; modifier keys alone leave the selection as it
// is.
bool TPGTableItemInfo::HandleKey(TCustomPagora& control, int /*itemNo*/, int vk, TShiftState /*shift*/) {
  TCustomPagoraEdit* host = HostEditorOf(*this);
  if (!CellsSelected || host != &control) return false;
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
  if (vk == VK_DELETE || vk == VK_BACK) {
    ClearSelectedCells();
    return true;
  }
  TPGCellRect bounds;
  // The bounds are read before the selection is cleared, since the editor opens at their first
  // cell.
  const bool found = GetSelectionBounds(bounds, false);
  ClearCellSelection();
  if (host->Host()) host->Host()->InvalidateAll();
  // Escape is reported handled. Other keys open that cell but return false, so they are reported
  // as not handled.
  if (vk == VK_ESCAPE || !found) return vk == VK_ESCAPE;
  // Any other key edits the first selected cell.
  TPGEditCellOptions options;
  options.CaretAtStart = true;
  EditCell(bounds.Row, bounds.Col, options);
  return false;
}

// The editor closes first, then cells are selected from its slot to the target: from (1, 2) to (3,
// 1) gives SelectCells(1, 2, -1, 2). The mouse is captured, and mouseSelecting_ lets later moves
// extend the selection until release.
bool TPGTableItemInfo::SelectFromEditedCell(TCustomPagoraEdit& host, const TPGCellRef& to, TPGItemMouseEvent& event) {
  int row = -1, col = -1;
  if (!CellEditor || !CellEditor->CellPosition(row, col)) return false;
  CloseCellEditor();
  SelectCells(row, col, to.Col - col, to.Row - row);
  CaretToTable(host);
  mouseSelecting_ = true;
  event.Capture = true;
  if (host.Host()) host.Host()->InvalidateAll();
  return true;
}

bool TPGTableItemInfo::ApplyStyling(TCustomPagora& control, TPGSelectionStyling kind, int userData) {
  if (!CellsSelected || HostEditorOf(*this) != &control) return false;
  // Any kind other than TextStyleConversion is applied as a paragraph style conversion.
  ApplyToSelectedCells(kind == TPGSelectionStyling::TextStyleConversion ? TCellsApplyKind::StyleConversion
                                                                        : TCellsApplyKind::ParaStyleConversion,
                       userData);
  return true;
}

void TPGTableItemInfo::CaretToTable(TCustomPagoraEdit& host) {
  // The host's keys reach the table while its cells are selected.
  const int itemNo = ItemNoInHost();
  if (itemNo < 0) return;
  // Offset 0 of the table item is where the caret sits while cells are selected.
  host.EditData().SetCaret(itemNo, 0);
  host.EditData().UpdateCaret(false, false);
}

bool TPGTableItemInfo::HandleMouse(TPGItemMouseEvent& event) {
  using TKind = TPGItemMouseEvent::TKind;
  TCustomPagoraEdit* host = HostEditorOf(*this);
  // Handled only in the table's own editor with editing on and a non-empty table. An active resize
  // drag takes every event first; then border zones take presses and moves off any cell; then
  // cells do.
  if (!host || host != event.Control || !Options.Contains(pgtoEditing) || IsEmptyTable()) return false;
  const TPGCellRef cell = CellAtPoint(event.X, event.Y);
  auto repaint = [&] {
    if (host->Host()) host->Host()->InvalidateAll();
  };
  if (ResizeDrag.Active) {
    // The guide follows the pointer but keeps the grab offset: a border at 200 grabbed at 203
    // gives offset -3, so a move to 250 sets the guide to 247.
    const int at = (ResizeDrag.Column ? event.X : event.Y) + ResizeDrag.Offset;
    const int limit = ResizeDrag.Column ? Geometry().TotalWidth : Geometry().TotalHeight;
    ResizeDrag.Guide = std::clamp(at, 0, std::max(limit, 0) + 100000);
    if (event.Kind == TKind::Up) {
      // The drag is marked over before the border is resized.
      ResizeDrag.Active = false;
      const auto drag = ResizeDrag;
      if (drag.Column) ResizeColumnBorder(drag.Border, drag.Guide, drag.OnlyLeft);
      else ResizeRowBorder(drag.Border, drag.Guide);
      // The cell editor closed for the drag opens again where it was.
      if (drag.ReopenRow >= 0) {
        TPGEditCellOptions options;
        options.Forced = true;
        options.CaretItem = drag.ReopenCaretItem;
        options.CaretOffset = drag.ReopenCaretOffset;
        EditCell(drag.ReopenRow, drag.ReopenCol, options);
      }
    }
    repaint();
    return true;
  }
  if (!cell.Cell && event.Kind != TKind::Up && !mouseSelecting_) {
    // Borders and edges: the cursor tells what a press there does.
    const TPGTableBorderZone zone = BorderZoneAt(event.X, event.Y);
    const TPGTableCursor cursor = BorderCursor(zone, host->AllowSelection());
    if (cursor == TPGTableCursor::None) return false;
    if (event.Kind == TKind::Move) {
      static constexpr TCursorId kCursors[] = {kCursorDefault, kCursorRowSelect, kCursorColSelect, kCursorHSplit,
                                               kCursorVSplit};
      // Indexing by the enum's value needs this array in TPGTableCursor's order.
      event.Cursor = kCursors[static_cast<int>(cursor)];
      return true;
    }
    if (event.Button != mbLeft) return false;
    switch (cursor) {
      case TPGTableCursor::HorizontalSplit:
      case TPGTableCursor::VerticalSplit: {
        const bool column = cursor == TPGTableCursor::HorizontalSplit;
        ResizeDrag = {};
        // The open editor's slot and caret are saved so that the release reopens it just as it
        // was.
        if (CellEditor) {
          (void)CellEditor->CellPosition(ResizeDrag.ReopenRow, ResizeDrag.ReopenCol);
          ResizeDrag.ReopenCaretItem = CellEditor->EditData().Caret().Item;
          ResizeDrag.ReopenCaretOffset = CellEditor->EditData().Caret().Offset;
        }
        CloseCellEditor();
        ResizeDrag.Active = true;
        ResizeDrag.Column = column;
        ResizeDrag.Border = column ? zone.VerticalBorder : zone.HorizontalBorder;
        ResizeDrag.Guide = column ? zone.GuideX : zone.GuideY;
        ResizeDrag.Offset = ResizeDrag.Guide - (column ? event.X : event.Y);
        // With Shift held, the drag sets OnlyLeft for the column resize.
        ResizeDrag.OnlyLeft = event.Shift.Contains(ssShift);
        event.Capture = true;
        repaint();
        return true;
      }
      case TPGTableCursor::ColSelect:
      case TPGTableCursor::RowSelect: {
        CloseCellEditor();
        const bool columns = cursor == TPGTableCursor::ColSelect;
        const auto& offsets = columns ? Geometry().ColumnOffsets : Geometry().RowOffsets;
        const int at = columns ? event.X : event.Y;
        int index = 0;
        // The index is the last row or column starting at or before the pointer: offsets 0, 80 and
        // 140 at 100 give 1.
        for (std::size_t k = 0; k < offsets.size(); ++k)
          if (offsets[k] <= at) index = static_cast<int>(k);
        if (columns) SelectCols(index, 1);
        else SelectRows(index, 1);
        CaretToTable(*host);
        repaint();
        return true;
      }
      case TPGTableCursor::None: break;
    }
    return false;
  }
  switch (event.Kind) {
    case TKind::Down:
    case TKind::DoubleClick:
      // A middle press opens the cell too, to paste the primary selection where it points.
      if (!cell.Cell || (event.Button == mbMiddle && host->ReadOnly())) return false;
      // A right press on selected cells keeps them for the context menu.
      if (event.Button == mbRight && CellsSelected && IsCellSelected(cell.Row, cell.Col)) return true;
      // Shift extends a cell selection from the edited cell.
      if (event.Shift.Contains(ssShift) && event.Button == mbLeft && SelectFromEditedCell(*host, cell, event))
        return true;
      if (CellsSelected) {
        ClearCellSelection();
        if (host->Host()) host->Host()->InvalidateAll();
      }
      // A plain press replaces any cell selection with editing the cell under the pointer.
      EditCell(cell.Row, cell.Col);
      return true;
    case TKind::Move:
      if (mouseSelecting_) {
        if (cell.Cell) {
          const int rowDelta = cell.Row - SelStartRow, colDelta = cell.Col - SelStartCol;
          // The selection is redone and repainted only when the pointed cell's offset from the
          // start changes.
          if (rowDelta != SelRowDelta || colDelta != SelColDelta) {
            SelectCells(SelStartRow, SelStartCol, colDelta, rowDelta);
            if (host->Host()) host->Host()->InvalidateAll();
          }
        }
        return true;
      }
      // A drag out of the edited cell into another selects cells from it.
      return event.DraggedOut && cell.Cell && CellEditor && &CellEditor->Cell() != cell.Cell &&
             SelectFromEditedCell(*host, cell, event);
    case TKind::Up:
      // Release ends a mouse selection and gives the mouse capture back.
      if (mouseSelecting_) {
        mouseSelecting_ = false;
        if (host->Host()) host->Host()->ReleaseMouse();
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace pagora
