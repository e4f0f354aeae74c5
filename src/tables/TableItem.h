// The table item: a grid of rows whose slots hold cells (documents) or are covered by a
// spanning cell, the table's properties, its computed geometry and its state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/PGItem.h"
#include "platform/Colors.h"
#include "platform/Geometry.h"
#include "tables/TableCell.h"
#include "tables/TableGeometry.h"
#include "tables/TableTypes.h"
#include "tables/TableUndo.h"

namespace pagora {

class TPGTableItemInfo;
class TPGTableInplaceEdit;
class TCustomPagoraEdit;
class TPGEditPGData;
struct TPGGridAxis;
class TPGTableGeometry;
class TPGUndoModifyItemIntProperty;
class TGraphic;
class ICanvas;

// One row: slots holding a cell, or nothing where a spanning cell covers the slot.
class TPGTableRow {
public:
  std::vector<std::unique_ptr<TPGTableCellData>> Slots;
  TPGCellVAlign VAlign = pgcTop;  // what cells of the row with pgcVDefault use
};

// A rectangle of slots: top row, left column and its size.
struct TPGCellRect {
  int Row = 0, Col = 0, Rows = 0, Cols = 0;
  friend bool operator==(const TPGCellRect&, const TPGCellRect&) = default;
};

// How a cell editor opens.
struct TPGEditCellOptions {
  bool Forced = false;      // no asking OnCellEditing
  bool CaretAtEnd = false;  // else at the start when CaretAtStart, else where it was
  bool CaretAtStart = false;
  int CaretItem = -1, CaretOffset = 0;  // else a caret to put back, when CaretItem >= 0
};

// A cell found by FindCoveringCell, with its own slot.
struct TPGCellRef {
  TPGTableCellData* Cell = nullptr;
  int Row = -1;
  int Col = -1;
};

class TPGTableItemInfo : public TPGFullLineItemInfo {
public:
  explicit TPGTableItemInfo(TCustomPGData* container = nullptr);
  TPGTableItemInfo(int rows, int cols, TCustomPGData* container);
  ~TPGTableItemInfo() override;

  // ---- published, in their stored order
  TPGTableOptions Options = kDefaultTableOptions;
  TPGTablePrintOptions PrintOptions = kDefaultTablePrintOptions;
  int BestWidth = 0;
  TColor Color = clWindow;
  TPGItemBackgroundStyle BackgroundStyle = pgbsColor;
  int HeadingRowCount = 0;
  std::string TextRowSeparator = "\r\n";
  std::string TextColSeparator = "\r\n";
  int BorderWidth = 0;
  TColor BorderColor = clWindowText;
  TColor BorderLightColor = clBtnHighlight;
  TPGTableBorderStyle BorderStyle = pgtbRaised;
  int BorderVSpacing = 2;
  int BorderHSpacing = 2;
  int CellBorderWidth = 0;
  TColor CellBorderColor = clWindowText;
  TColor CellBorderLightColor = clBtnHighlight;
  int CellPadding = 1;
  TPGTableBorderStyle CellBorderStyle = pgtbLowered;
  int VRuleWidth = 0;
  TColor VRuleColor = clWindowText;
  int HRuleWidth = 0;
  TColor HRuleColor = clWindowText;
  int CellVSpacing = 2;
  int CellHSpacing = 2;
  bool VOutermostRule = false;
  bool HOutermostRule = false;

  std::string BackgroundImageFileName;  // string property 3 ("filename")
  // The picture behind the table, placed by BackgroundStyle (none: the colour alone).
  std::unique_ptr<TGraphic> BackgroundImage;

  // Before a border is drawn (the table's own: row and column -1, no visible sides given);
  // doDefault false leaves the drawing to the handler.
  struct TBorderDrawing {
    ICanvas& Canvas;
    int Left, Top, Right, Bottom;
    int Width;
    TColor LightColor, Color, BackgroundColor;
    TPGTableBorderStyle Style;
    bool Printing;
    const TPGBooleanRect* VisibleBorders;
    int Row, Col;
  };
  std::function<void(TPGTableItemInfo& sender, const TBorderDrawing& border, bool& doDefault)> OnDrawBorder;

  // ---- grid
  std::vector<std::unique_ptr<TPGTableRow>> Rows;

  // ---- state
  TCustomPGData* HostData = nullptr;  // the document the table stands in
  bool Attached = false;
  bool CellsNotAnnounced = true;
  // The grid or the looks changed: every layout lays the table out whole next time.
  void MarkLayoutChanged() noexcept { ++layoutRevision_; }
  [[nodiscard]] std::uint64_t LayoutRevision() const noexcept { return layoutRevision_; }
  int ChosenRow = -1, ChosenCol = -1;

  // ---- editing a cell in place (TableCellEditing.cpp). Only in an editor's document.
  // The open cell editor, which shows the edited cell's items.
  std::unique_ptr<TPGTableInplaceEdit> CellEditor;
  enum class TCellDirection : std::uint8_t { Left, Up, Right, Down, Next, Previous };
  // Opens the editor on the cell covering the slot (closing any other editor of the host);
  // true when it is open there.
  bool EditCell(int row, int col, TPGEditCellOptions options = {});
  // Closes the cell editor; clearing: the table is going, nothing is laid out.
  void CloseCellEditor(bool clearing = false);
  // The editor moves to the neighbouring cell that way; leaving the table's edge puts the
  // host's caret before or after the table; Tab at either end keeps the caret and signals.
  void MoveFromEditedCell(TCellDirection direction);
  // The caret leaves the table for the start or end of the host document.
  void LeaveCellEditor(bool toEnd);
  // Before the editor opens on a cell (allowEdit false keeps it closed); automatic: for an
  // operation on selected cells rather than a click or a key.
  std::function<void(TPGTableItemInfo& sender, int row, int col, bool automatic, bool& allowEdit)> OnCellEditing;
  // After it closed; clearing: the table was being cleared or destroyed.
  std::function<void(TPGTableItemInfo& sender, int row, int col, bool clearing)> OnCellEndEdit;
  // The editor's document that shows the document the table stands in: the editor's, or
  // the cell editor's while the table stands in a cell being edited; none outside an editor.
  [[nodiscard]] TPGEditPGData* HostEditorData() const;
  TCustomPagora* EditSubDocument(TCustomPagora& control, int pathIndex) override;
  bool HandleMouse(TPGItemMouseEvent& event) override;
  bool HandleKey(TCustomPagora& control, int itemNo, int vk, TShiftState shift) override;
  bool ApplyStyling(TCustomPagora& control, TPGSelectionStyling kind, int userData) override;
  // A border being dragged: which, and where its guide line stands (table coordinates).
  struct TResizeDrag {
    bool Active = false;
    bool Column = true;
    int Border = 0;
    int Guide = 0;
    int Offset = 0;                      // from the mouse to the guide at the press
    bool OnlyLeft = false;               // Shift at the press: only the column left of the border changes
    int ReopenRow = -1, ReopenCol = -1;  // the cell editor closed for the drag
    int ReopenCaretItem = -1, ReopenCaretOffset = 0;
  } ResizeDrag;
  bool TakeCaret(TCustomPagora& control, int itemNo, TPGCaretArrival from, int x) override;

  [[nodiscard]] int RowCount() const noexcept { return static_cast<int>(Rows.size()); }
  [[nodiscard]] int ColCount() const noexcept { return Rows.empty() ? 0 : static_cast<int>(Rows[0]->Slots.size()); }
  [[nodiscard]] bool IsEmptyTable() const noexcept { return ColCount() == 0; }

  // Replaces the grid by rows x cols new cells (none for a zero count).
  void ResetGrid(int rows, int cols);
  // The cell whose own slot this is; nothing for a covered slot. Out of range throws.
  [[nodiscard]] TPGTableCellData* GetCellAt(int row, int col) const;
  // The cell covering the slot and its own slot; no cell when the slot is outside the grid
  // or the grid is damaged.
  [[nodiscard]] TPGCellRef FindCoveringCell(int row, int col) const;
  // Row and column of a cell of this table, or (-1, -1).
  [[nodiscard]] bool GetCellPosition(const TCustomPGData* cell, int& row, int& col) const;
  // The same in constant time where the cell was last found (after a grid change, one pass
  // finds every cell again).
  [[nodiscard]] bool SlotOf(const TPGTableCellData& cell, int& row, int& col) const {
    row = cell.Row;
    col = cell.Col;
    // Asked whenever a cell's content is formatted: where it was last found, it stays.
    if (row >= 0 && row < RowCount() && col >= 0 &&
        col < static_cast<int>(Rows[static_cast<std::size_t>(row)]->Slots.size()) &&
        Rows[static_cast<std::size_t>(row)]->Slots[static_cast<std::size_t>(col)].get() == &cell)
      return true;
    return FindSlots(cell, row, col);
  }
  // The alignment a cell uses: its own, else its row's, else middle.
  [[nodiscard]] TPGCellVAlign EffectiveVAlign(const TPGTableCellData& cell, int row) const;
  // Top of a row inside the table; TotalHeight at or beyond the end.
  [[nodiscard]] int RowTop(int row) const;
  // The table's item number in its host, or -1.
  [[nodiscard]] int ItemNoInHost() const;
  // The editor's document whose lists record changes to this table (with the path of the
  // table's document): the root of the documents the table stands in, when that is an
  // editor's; none otherwise.
  [[nodiscard]] TPGEditPGData* RecordingData() const;
  // The editor's document an operation on the table runs through: the one that shows it
  // (HostEditorData), else the recording one (a table in a closed cell).
  [[nodiscard]] TPGEditPGData* OperationData() const;
  // How many tables hold this one (0 for a table in a top document).
  [[nodiscard]] int NestingLevel() const;

  // ---- layout (TableLayout.cpp). Each formatted document that lays the table out keeps
  // its own geometry; the one that formats the cells themselves is the table's shown one.
  // The geometry of the layout that formats the cells themselves (the window's, or the
  // cell editor's around a nested table); empty before any layout.
  [[nodiscard]] const TPGTableGeometry& Geometry() const { return shown_ ? *shown_ : TPGTableGeometry::None(); }
  // The geometry a formatted document keeps for the table, or none.
  [[nodiscard]] const TPGTableGeometry* GeometryIn(const TCustomPGData* container) const;
  // Whether a document laying the table out formats the cells themselves: the document
  // the table stands in, or an editor's live view of it.
  [[nodiscard]] bool LaysOutOwnCells(const TCustomPGData* container) const;
  // A geometry is going (its document's layout was dropped).
  void GeometryGone(const TPGTableGeometry& geometry) const;
  [[nodiscard]] int GetMinWidth(const TPGDeviceScale* scale, ICanvas* canvas, TCustomPGData* container) const override;
  [[nodiscard]] TPGFitResult FitToWidth(int availableWidth, const TPGDeviceScale* scale, const TCustomPGData* container,
                                        ICanvas* canvas, bool fullReformat) const override;
  // A cell's content changed: the shown layout formats it again, and the host hears that
  // the table changed so that every layout lays the table out again.
  void CellChanged(const TPGTableCellData& cell);
  // Links in the cells as last laid out.
  [[nodiscard]] int HeldLinkCount() const override;
  // CellPadding in device pixels of the shown layout.
  [[nodiscard]] int ScaledPadding() const;
  // The device scale of the shown layout.
  [[nodiscard]] const TPGDeviceScale& LayoutScale() const;
  // The table's top-left corner in the coordinates of the outermost document, as laid out.
  [[nodiscard]] TPoint PositionInRoot() const;
  // The cell whose padding box holds a point given relative to the table, or none.
  [[nodiscard]] TPGCellRef CellAtPoint(int x, int y) const;
  [[nodiscard]] TCustomPGData* SubDocumentAt(int x, int y) const override;

  // ---- properties by their published names (TableProperties.cpp). In an editor's document
  // a change is one undo step (or part of the operation under way); elsewhere it is simply
  // made. Either way the table is laid out again. False for a name that is no ordinal
  // property, or a covered slot.
  bool SetProperty(std::string_view name, std::int64_t value);
  [[nodiscard]] bool GetProperty(std::string_view name, std::int64_t& value) const;
  bool SetCellProperty(int row, int col, std::string_view name, std::int64_t value);
  [[nodiscard]] bool GetCellProperty(int row, int col, std::string_view name, std::int64_t& value) const;

  // ---- painting (TablePainting.cpp)
  void PaintAcross(int left, int right, int top, const TPGItemPaint& paint) const override;

  // ---- the generic item operations
  [[nodiscard]] bool QueryTrait(TPGItemTrait trait) const override;
  [[nodiscard]] bool QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const override;
  [[nodiscard]] int BoxWidth() const override;
  [[nodiscard]] int BoxHeight() const override;
  void BeforeInsert(TCustomPGData* container, std::string& text, bool safe) override;
  // A table taken out of the document closes its cell editor: typing there would edit a
  // cell the document no longer holds.
  void TakenOut() override { CloseCellEditor(true); }
  void CopyPropertiesFrom(const TCustomPGItemInfo& source) override;
  [[nodiscard]] bool HoldsControl(const IEmbeddedControl* control) const override;
  [[nodiscard]] std::string AsText(int lineWidth, TCustomPGData* container, const std::string& text,
                                   const std::string& path, bool textOnly, bool unicode) const override;
  void MarkUsedStyles(TPGStyleUsage& usage) const override;
  void RenumberStyles(const TPGStyleRenumbering& renumbering) override;
  bool SetStrProp(TPGItemStrProp prop, const std::string& value) override;
  bool GetStrProp(TPGItemStrProp prop, std::string& value) const override;
  void PrepareForRead(TPGLoadFormat format) override;
  void FinishRead(TPGLoadFormat format) override;
  [[nodiscard]] int SubDocumentCount() const override;
  [[nodiscard]] TCustomPGData* SubDocument(int index) const override;
  void AppendSubDocuments(std::vector<TCustomPGData*>& out) const override;
  void AppendSelectedSubDocuments(std::vector<TCustomPGData*>& out) const override;
  [[nodiscard]] int SubDocumentIndexOf(const TCustomPGData* cell) const;
  // In document paths a cell is named by its own slot, row * ColCount() + column: found in
  // constant time where the last layout left the cell, so that editing many cells stays
  // linear.
  [[nodiscard]] int PathIndexOf(const TPGTableCellData& cell) const;
  [[nodiscard]] TCustomPGData* SubDocumentAtPathIndex(int index) const override;
  // The document that holds a cell's items: the cell itself.
  [[nodiscard]] TCustomPGFormattedData& ContentOf(const TPGTableCellData& cell) const;
  // The editor's document that shows the cell while it is edited in place (its selection
  // and caret), else none.
  [[nodiscard]] TCustomPGFormattedData* EditedContentOf(const TPGTableCellData& cell) const;
  [[nodiscard]] std::unique_ptr<TCustomPGItemInfo> CreateEmpty(TCustomPGData* container) const override;

  // ---- printing (TablePrint.cpp)
  // For the table as a printable document laid it out: the record that cuts it between
  // rows across pages. None where it was not laid out.
  [[nodiscard]] std::unique_ptr<TPGMultiDrawItemInfo> CreatePrintDrawItem(const TCustomPGData& container,
                                                                          const TPGDeviceScale& scale, int width,
                                                                          int height) const override;
  // A page break before row position falls at that row's top.
  [[nodiscard]] int PageBreakOffset(int position) const override { return RowTop(position); }

  // ---- the native format (TablePGF.cpp)
  void PGFPropertyLines(std::vector<std::string>& lines) const override;
  void WritePGFRecord(TPGFWriter& writer, int itemNo, int paraNo, const std::string& name) const override;
  bool ParsePGFRecordLine(std::string_view line, int lineNo, int lineCount, TPGFReadContext& context,
                          std::string& name) override;

  // ---- cell selection (TableSelection.cpp). The selection runs from the start slot to the
  // start plus the deltas (which may be negative); every cell it touches is Selected.
  int SelStartRow = -1, SelStartCol = -1, SelRowDelta = 0, SelColDelta = 0;
  bool CellsSelected = false;
  void SelectCells(int startRow, int startCol, int colDelta, int rowDelta);
  void SelectRows(int firstRow, int count);
  void SelectCols(int firstCol, int count);
  void ClearCellSelection();
  // The cell covering the slot touches the selection bounds.
  [[nodiscard]] bool IsCellSelected(int row, int col) const;
  // The rectangle covering the start and end cells with their spans; without a selection,
  // the chosen (edited) cell with its spans when asked. A selection whose start left the
  // grid is dropped.
  bool GetSelectionBounds(TPGCellRect& bounds, bool orEditedCell = true);
  // Sets each cell's Selected flag from the selection.
  void UpdateSelectedFlags();

  // ---- moving between cells (TableNavigation.cpp)
  // The cell beside the cell whose own slot is (row, col): the covering cell of the slot
  // that way; leaving a row sideways goes on in reading order. None at the table's edge,
  // with the refusal signal unless quiet.
  [[nodiscard]] TPGCellRef GetNeighbourCell(int row, int col, bool quiet, TCellDirection direction);

  // ---- borders under the mouse and resizing columns and rows by dragging them
  // (TableResizing.cpp). Points and guide lines are device pixels relative to the table's
  // top-left corner, as last laid out.
  struct TPGTableBorderZone {
    int VerticalBorder = -1;    // 0 the left edge, 1 ... ColCount - 1 inner, ColCount the right edge; -1 none
    int GuideX = 0;             // where that border's guide line stands
    int HorizontalBorder = -1;  // 0 the top edge ... RowCount the bottom edge; -1 none
    int GuideY = 0;
  };
  enum class TPGTableCursor : std::uint8_t {
    None,
    RowSelect,        // the left edge
    ColSelect,        // the top edge
    HorizontalSplit,  // an inner or the right vertical border
    VerticalSplit,    // an inner or the bottom horizontal border
  };
  // The borders the point lies on (a corner lies on both); none outside the table.
  [[nodiscard]] TPGTableBorderZone BorderZoneAt(int x, int y) const;
  // The cursor a zone asks for under the table's options; sizing only in an editor.
  [[nodiscard]] TPGTableCursor BorderCursor(const TPGTableBorderZone& zone, bool selectionAllowed) const;
  // A column (row) border released at a new guide position: the best sizes of the cells
  // beside it change so that the column (row) before it lays out that wide (high); unless
  // onlyLeftColumn, a pixel column after it gives up what that one gains. One undo step in
  // an editor's document; the table is laid out again. False for a border that cannot be
  // dragged (the left or top edge, out of range) or a table not laid out.
  bool ResizeColumnBorder(int border, int newGuideX, bool onlyLeftColumn);
  bool ResizeRowBorder(int border, int newGuideY);

  // ---- structure (TableStructure.cpp). In an editor's document each operation is one undo
  // step; elsewhere the grid simply changes. Bad indexes throw "Invalid row or column index";
  // a refused operation signals the refusal and returns false.
  bool InsertRows(int index, int count, bool select = false, int sourceRow = -1);
  bool InsertCols(int index, int count, bool select = false, int sourceCol = -1);
  bool InsertRowsAbove(int count);
  bool InsertRowsBelow(int count);
  bool InsertColsLeft(int count);
  bool InsertColsRight(int count);
  // Deleting every row or every column deletes the table itself from an editor's document,
  // as one undo step (the table is gone when these return true; a table outside an editor
  // is left empty).
  bool DeleteRows(int first, int count, bool adjustBestHeights);
  bool DeleteCols(int first, int count, bool adjustBestWidths);
  bool DeleteSelectedRows();
  bool DeleteSelectedCols();
  // Deletes every row (column) that holds no cell of its own.
  bool DeleteEmptyRows();
  bool DeleteEmptyCols();
  // Merges the rows x cols rectangle at (row, col), clamped to the grid, into its top-left
  // cell, the others' content appended in reading order. A start outside the grid or a
  // non-positive size throws "Parameters for cell merging are not correct". Refused when
  // the rectangle cuts a spanning cell or, without allowEmptyLines, when a row or column
  // would be left without a cell of its own.
  [[nodiscard]] bool CanMergeCells(int row, int col, int rows, int cols, bool allowEmptyLines) const;
  bool MergeCells(int row, int col, int rows, int cols, bool allowEmptyLines = true);
  [[nodiscard]] bool CanMergeSelectedCells(bool allowEmptyLines);
  bool MergeSelectedCells(bool allowEmptyLines);
  // Undoes the row and/or column spans of the cells whose own slots lie in the rectangle;
  // the content stays in the unmerged cell, the new cells are empty.
  bool UnmergeCells(int row, int col, int rows, int cols, bool unmergeRows, bool unmergeCols);
  // Splits each selected cell into count parts side by side (vertically) or stacked.
  // Whether splitting the selected cells into rows x cols parts keeps the table within its
  // limits (a split that would not throws "The table would be too large").
  [[nodiscard]] bool SplitFits(int rows, int cols);
  bool SplitCellsVertically(int count);
  bool SplitCellsHorizontally(int count);

  // ---- the content of the selected cells (TableSelectedCells.cpp). An open cell editor
  // closes first; OnCellEditing is asked for each cell (automatic true) and may skip it.
  //
  // With pgtoEditing and a cell selection none of whose cells holds delete-protected text
  // or an unremovable item.
  [[nodiscard]] bool CanClearSelectedCells() const;
  // Replaces each selected cell by an empty one with its looks, spans and sizes. In an
  // editor's document one undo step; elsewhere the cells are emptied in place.
  bool ClearSelectedCells();
  enum class TCellsApplyKind : std::uint8_t { TextStyle, ParaStyleConversion, StyleConversion };
  // Applies a text style number, or the host editor's OnParaStyleConversion or
  // OnStyleConversion with value as user data, to the whole content of each selected cell
  // (of every cell with allCells); one undo step. True when a cell changed.
  bool ApplyToSelectedCells(TCellsApplyKind kind, int value, bool allCells = false);
  // Its recorded primitive: the cells at the listed slots replaced by new empty cells that
  // look the same, or by the given cells.
  void ReplaceCells(const std::vector<int>& rows, const std::vector<int>& cols, TPGCellSlots cells);

  // ---- the recorded grid primitives the operations and their undo records are made of;
  // each records its inverse while the host editor records. Cells and rows taken out are
  // handed to that record.
  void PutRows(int at, std::vector<std::unique_ptr<TPGTableRow>> rows, bool deletion);
  void TakeRows(int at, int count, bool deletion);
  void PutSlots(int row, int col, std::vector<TPGCellSlots> slots, TPGSlotsRecordKind kind);
  void TakeSlots(int row, int col, int rows, int cols, TPGSlotsRecordKind kind);
  void SetSpan(int row, int col, bool rowSpan, int span);
  void FreeCells(int row, int col, int rows, int cols);
  void PutCells(int row, int col, int rows, int cols, TPGCellSlots cells);
  void SpreadCell(int row, int col, int colSpan);
  void UnspreadCell(int row, int col, int colSpan, TPGCellSlots cells);
  void CutSpan(int row, int col, int target, bool across, bool adjust);
  void JoinCut(int row, int col, int target, bool across, int prevBestSize, bool adjust);
  void MergeRect(int row, int col, int rows, int cols);
  void SeparateMerged(TPGUndoMerge& merged);
  void UnmergeCell(int row, int col, bool rows, bool cols);
  void RemergeCell(const TPGUndoUnmerge& unmerged);
  // Copies what a cell looks like (colours, borders, alignment, background).
  static void AssignCellAttributes(TPGTableCellData& to, const TPGTableCellData& from);

private:
  // Runs a structural change as one operation; afterwards the table is laid out again.
  bool RunStructureChange(const std::function<bool()>& change);
  // Rows and columns alike, by the axis of their lines.
  bool DeleteLines(TPGGridAxis axis, int first, int count, bool adjustBestSizes);
  bool DeleteEmptyLines(TPGGridAxis axis);
  bool SplitCells(int count, bool across);
  void RecordStructure(std::unique_ptr<TPGUndoModifyItemProps> record);
  bool Refused();
  // Whether the table stands in an editor's document, and deleting it from there.
  [[nodiscard]] bool StandsInEditor() const;
  bool DeleteFromEditor();
  void GridChanged();

  friend class TPGTableLayout;
  friend struct TPGTableGeometryTestAccess;
  // Gives every cell its slot again; true when the cell is one of them.
  bool FindSlots(const TPGTableCellData& cell, int& row, int& col) const;  // tests that lay a table out by hand
  // The published properties (not the grid) of another table.
  void CopyTableProperties(const TPGTableItemInfo& s);
  // The geometry a formatted document keeps for the table, made when first asked.
  [[nodiscard]] TPGTableGeometry* GeometryFor(const TCustomPGData* container) const;
  bool ChangeRecorded(const std::function<std::unique_ptr<TPGUndoModifyItemIntProperty>()>& record,
                      const std::function<void()>& assign);
  mutable int cachedItemNo_ = -1;
  bool mouseSelecting_ = false;  // a drag selecting cells is under way
  void CaretToTable(TCustomPagoraEdit& host);
  // Closes the cell editor and selects from its cell to another, the mouse selecting on.
  bool SelectFromEditedCell(TCustomPagoraEdit& host, const TPGCellRef& to, TPGItemMouseEvent& event);
  std::uint64_t layoutRevision_ = 1;
  // The geometry that formats the cells themselves (there is one at a time).
  mutable TPGTableGeometry* shown_ = nullptr;
};

inline const TPGCellBox* TPGTableGeometry::BoxOf(const TPGTableCellData& cell) const {
  int row = 0, col = 0;
  if (!table_ || !table_->SlotOf(cell, row, col)) return nullptr;
  const TPGCellBox* box = BoxAt(row, col);
  return box && box->Cell == &cell ? box : nullptr;
}

}  // namespace pagora
