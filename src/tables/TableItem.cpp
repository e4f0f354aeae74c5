// The table item: its grid, spans and covering cells, and its answers to the generic
// item operations.
#include "tables/TableItem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/Graphic.h"
#include "model/PlainText.h"
#include "platform/CodePages.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "tables/TableGeometry.h"
#include "tables/TableInplaceEdit.h"

namespace pagora {

namespace {
// The message thrown when GetCellAt gets a slot outside the grid.
constexpr const char* kInvalidRowOrCol = "Invalid row or column index";
}  // namespace

// A table made without a size is one row by one column.
TPGTableItemInfo::TPGTableItemInfo(TCustomPGData* container) : TPGTableItemInfo(1, 1, container) {}

TPGTableItemInfo::TPGTableItemInfo(int rows, int cols, TCustomPGData* container)
    : TPGFullLineItemInfo(container), HostData(container) {
  StyleNo = pgsTable;
  // Style number first, then the grid.
  ResetGrid(rows, cols);
}

TPGTableItemInfo::~TPGTableItemInfo() {
  // The cell editor is closed as when clearing. The shown geometry then drops its pointer to the
  // table, because it may outlive the table and would otherwise call back into it when it is
  // destroyed.
  CloseCellEditor(true);
  if (shown_) shown_->TableGone();
}

// Every slot gets a new cell. Zero or negative sizes leave no rows at all; the layout is marked
// changed either way.
void TPGTableItemInfo::ResetGrid(int rows, int cols) {
  Rows.clear();
  MarkLayoutChanged();
  if (rows <= 0 || cols <= 0) return;
  Rows.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto row = std::make_unique<TPGTableRow>();
    row->Slots.reserve(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) row->Slots.push_back(std::make_unique<TPGTableCellData>(this));
    Rows.push_back(std::move(row));
  }
}

TPGTableCellData* TPGTableItemInfo::GetCellAt(int row, int col) const {
  // A row's own length is checked too: while a structural edit runs, rows may differ.
  if (row < 0 || row >= RowCount() || col < 0 ||
      col >= static_cast<int>(Rows[static_cast<std::size_t>(row)]->Slots.size()))
    throw EPagoraError(kInvalidRowOrCol);
  // A covered slot yields null here, not an error.
  return Rows[static_cast<std::size_t>(row)]->Slots[static_cast<std::size_t>(col)].get();
}

// A slot outside the grid, or one no cell spans, returns an empty reference.
TPGCellRef TPGTableItemInfo::FindCoveringCell(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return {};
  // Walk up from the slot; in each row the nearest cell to the left is the only candidate.
  // A damaged grid (no cell reaches the slot) ends at row 0 with no answer.
  for (int r = row; r >= 0; --r) {
    const auto& slots = Rows[static_cast<std::size_t>(r)]->Slots;
    // Example: a cell at (0, 0) with ColSpan 2 and RowSpan 2, asked about (1, 1). Row 1 holds only
    // covered slots, so the walk goes up. At (0, 0) the offsets are 1 < 2 and 1 < 2, so it returns
    // that cell with row 0 and col 0.
    for (int c = col; c >= 0; --c) {
      TPGTableCellData* cell = slots[static_cast<std::size_t>(c)].get();
      if (!cell) continue;
      if (col - c < cell->ColSpan && row - r < cell->RowSpan) return {cell, r, c};
      break;
    }
  }
  return {};
}

// A linear search by address. A null cell never matches, and failure sets -1, -1.
bool TPGTableItemInfo::GetCellPosition(const TCustomPGData* cell, int& row, int& col) const {
  for (int r = 0; r < RowCount(); ++r) {
    const auto& slots = Rows[static_cast<std::size_t>(r)]->Slots;
    for (int c = 0; c < static_cast<int>(slots.size()); ++c)
      if (cell && slots[static_cast<std::size_t>(c)].get() == cell) {
        row = r;
        col = c;
        return true;
      }
  }
  row = col = -1;
  return false;
}

TPGCellVAlign TPGTableItemInfo::EffectiveVAlign(const TPGTableCellData& cell, int row) const {
  // The cell's own alignment wins, then its row's, and middle when both are left at the default.
  if (cell.VAlign != pgcVDefault) return cell.VAlign;
  if (row >= 0 && row < RowCount() && Rows[static_cast<std::size_t>(row)]->VAlign != pgcVDefault)
    return Rows[static_cast<std::size_t>(row)]->VAlign;
  return pgcMiddle;
}

bool TPGTableItemInfo::FindSlots(const TPGTableCellData& cell, int& row, int& col) const {
  // The grid changed since: every cell learns its slot again in one pass.
  bool found = false;
  for (int r = 0; r < RowCount(); ++r) {
    const auto& slots = Rows[static_cast<std::size_t>(r)]->Slots;
    for (int c = 0; c < static_cast<int>(slots.size()); ++c)
      if (const TPGTableCellData* other = slots[static_cast<std::size_t>(c)].get()) {
        other->Row = r;
        other->Col = c;
        if (other == &cell) found = true;
      }
  }
  // Both values are read from the slots just cached, or are -1 when the cell is not in the grid.
  row = found ? cell.Row : -1;
  col = found ? cell.Col : -1;
  return found;
}

// These sizes come from the geometry Geometry() returns, not from the cells.
int TPGTableItemInfo::RowTop(int row) const { return Geometry().RowTop(row); }

int TPGTableItemInfo::BoxWidth() const { return Geometry().TotalWidth; }

int TPGTableItemInfo::BoxHeight() const { return Geometry().TotalHeight; }

int TPGTableItemInfo::HeldLinkCount() const { return Geometry().HeldLinks(); }

const TPGDeviceScale& TPGTableItemInfo::LayoutScale() const { return Geometry().Scale(); }

// The cached number is used only after checking that the host still holds this item there.
// Otherwise the host is searched again and the result cached, whatever it is.
int TPGTableItemInfo::ItemNoInHost() const {
  if (!HostData) return -1;
  const TCustomPGItemInfo* self = this;
  const int n = cachedItemNo_;
  if (n >= 0 && n < HostData->CountItems() && &HostData->ItemAt(n) == self) return n;
  cachedItemNo_ = HostData->IndexOfItem(self);
  return cachedItemNo_;
}

// Counts the cells enclosing the table. A table in a cell of a top-level table gives 1; a
// top-level table gives 0.
int TPGTableItemInfo::NestingLevel() const {
  int level = 0;
  for (const auto* cell = dynamic_cast<const TPGTableCellData*>(HostData); cell && cell->Table();
       cell = dynamic_cast<const TPGTableCellData*>(cell->Table()->HostData))
    ++level;
  return level;
}

// ---- the generic item operations

bool TPGTableItemInfo::QueryTrait(TPGItemTrait trait) const {
  switch (trait) {
    case pgitChangesCanvasFont:
    case pgitUnicodeText:
    case pgitPartialTextExport:
    case pgitHasSubDocuments:
    case pgitHTMLBlock: return true;
    default: return TPGFullLineItemInfo::QueryTrait(trait);
  }
}

bool TPGTableItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const {
  // No bitmap printing for a table.
  if (trait == pgstPrintViaBitmap) return false;  // a table is always printed directly
  return TPGFullLineItemInfo::QueryStyledTrait(trait, style);
}

void TPGTableItemInfo::BeforeInsert(TCustomPGData* container, std::string& text, bool safe) {
  // The container becomes the host, and every cell runs EnsureEmptyText before the base insert.
  HostData = container;
  Attached = container != nullptr;
  for (auto& row : Rows)
    for (auto& cell : row->Slots)
      if (cell) cell->EnsureEmptyText();
  TPGFullLineItemInfo::BeforeInsert(container, text, safe);
}

// Only the table's properties are copied, not the grid. The background image is cloned, so the two
// tables do not share it.
void TPGTableItemInfo::CopyTableProperties(const TPGTableItemInfo& s) {
  Options = s.Options;
  PrintOptions = s.PrintOptions;
  BestWidth = s.BestWidth;
  Color = s.Color;
  BackgroundStyle = s.BackgroundStyle;
  HeadingRowCount = s.HeadingRowCount;
  TextRowSeparator = s.TextRowSeparator;
  TextColSeparator = s.TextColSeparator;
  BorderWidth = s.BorderWidth;
  BorderColor = s.BorderColor;
  BorderLightColor = s.BorderLightColor;
  BorderStyle = s.BorderStyle;
  BorderVSpacing = s.BorderVSpacing;
  BorderHSpacing = s.BorderHSpacing;
  CellBorderWidth = s.CellBorderWidth;
  CellBorderColor = s.CellBorderColor;
  CellBorderLightColor = s.CellBorderLightColor;
  CellPadding = s.CellPadding;
  CellBorderStyle = s.CellBorderStyle;
  VRuleWidth = s.VRuleWidth;
  VRuleColor = s.VRuleColor;
  HRuleWidth = s.HRuleWidth;
  HRuleColor = s.HRuleColor;
  CellVSpacing = s.CellVSpacing;
  CellHSpacing = s.CellHSpacing;
  VOutermostRule = s.VOutermostRule;
  HOutermostRule = s.HOutermostRule;
  BackgroundImageFileName = s.BackgroundImageFileName;
  BackgroundImage = s.BackgroundImage ? s.BackgroundImage->Clone() : nullptr;
}

void TPGTableItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGFullLineItemInfo::CopyPropertiesFrom(source);
  const auto* s = dynamic_cast<const TPGTableItemInfo*>(&source);
  // Nothing happens for a source that is not a table, or for the table itself.
  if (!s || s == this) return;
  CopyTableProperties(*s);
  // The grid, cell by cell, with copies of the cells' items.
  Rows.clear();
  MarkLayoutChanged();
  for (const auto& srcRow : s->Rows) {
    auto row = std::make_unique<TPGTableRow>();
    row->VAlign = srcRow->VAlign;
    for (const auto& src : srcRow->Slots) {
      if (!src) {
        // Covered slots stay null, so the copy keeps the source's spans.
        row->Slots.push_back(nullptr);
        continue;
      }
      auto cell = std::make_unique<TPGTableCellData>(this);
      AssignCellAttributes(*cell, *src);
      cell->BestWidth = src->BestWidth;
      cell->BestHeight = src->BestHeight;
      cell->RowSpan = src->RowSpan;
      cell->ColSpan = src->ColSpan;
      // The new cell is cleared before the source's items are copied into it, one by one with
      // their texts.
      cell->Clear();
      for (int i = 0; i < src->CountItems(); ++i)
        cell->InsertItemAt(i, src->TextOf(i), CopyItem(src->ItemAt(i), cell.get(), true));
      row->Slots.push_back(std::move(cell));
    }
    Rows.push_back(std::move(row));
  }
}

// Every item of every cell is asked, so controls in nested tables are found too.
bool TPGTableItemInfo::HoldsControl(const IEmbeddedControl* control) const {
  for (const auto& row : Rows)
    for (const auto& cell : row->Slots)
      if (cell)
        for (int i = 0; i < cell->CountItems(); ++i)
          if (cell->ItemAt(i).HoldsControl(control)) return true;
  return false;
}

std::string TPGTableItemInfo::AsText(int lineWidth, TCustomPGData* container, const std::string&,
                                     const std::string& path, bool, bool unicode) const {
  const TPGCodePage cp = container ? container->DefCodePage() : TPGCodePage{};
  // In Unicode output the separators are turned from the document's code page into UTF-16 bytes.
  auto separator = [&](const std::string& s) { return unicode ? BytesFromU16(CodePageToUTF16(cp, s)) : s; };
  const std::string rowSep = separator(TextRowSeparator);
  const std::string colSep = separator(TextColSeparator);
  TPGTextWriteOptions options;
  options.Encoding = unicode ? TPGTextEncoding::UTF16 : TPGTextEncoding::EightBit;
  options.LineWidth = lineWidth;
  options.Path = path;
  std::string out;
  // Example: a 2 by 2 grid with a tab between columns and a newline between rows gives
  // "A\tB\nC\tD\n". A row separator follows the last row too, and a cell whose text fails to write
  // adds nothing but its separators.
  for (const auto& row : Rows) {
    for (std::size_t c = 0; c < row->Slots.size(); ++c) {
      if (TPGTableCellData* cell = row->Slots[c].get()) {
        std::string text;
        if (WritePlainText(*cell, text, options)) out += text;
      }
      if (c + 1 < row->Slots.size()) out += colSep;  // a covered slot still gets its separator
    }
    out += rowSep;
  }
  return out;
}

// The cells' items are marked and renumbered by the walk over the document around the
// table: only the table's own numbers here.
void TPGTableItemInfo::MarkUsedStyles(TPGStyleUsage& usage) const { TPGFullLineItemInfo::MarkUsedStyles(usage); }

void TPGTableItemInfo::RenumberStyles(const TPGStyleRenumbering& renumbering) {
  TPGFullLineItemInfo::RenumberStyles(renumbering);
}

// The file name property is the background image's; every other property goes to the base item.
bool TPGTableItemInfo::SetStrProp(TPGItemStrProp prop, const std::string& value) {
  if (prop == pgspFileName) {
    BackgroundImageFileName = value;
    return true;
  }
  return TPGFullLineItemInfo::SetStrProp(prop, value);
}

bool TPGTableItemInfo::GetStrProp(TPGItemStrProp prop, std::string& value) const {
  if (prop == pgspFileName) {
    value = BackgroundImageFileName;
    return true;
  }
  return TPGFullLineItemInfo::GetStrProp(prop, value);
}

void TPGTableItemInfo::PrepareForRead(TPGLoadFormat format) {
  // Only these formats clear CellsNotAnnounced; other formats leave it as it is.
  if (format == pglfRTF || format == pglfPGF || format == pglfOther) CellsNotAnnounced = false;
}

void TPGTableItemInfo::FinishRead(TPGLoadFormat format) {
  for (auto& row : Rows)
    for (auto& cell : row->Slots)
      if (cell)
        for (int i = 0; i < cell->CountItems(); ++i) cell->MutableItemAt(i).FinishRead(format);
}

// Only cells count, not covered slots: a 2 by 2 grid whose first row is one cell spanning both
// columns has 3.
int TPGTableItemInfo::SubDocumentCount() const {
  int n = 0;
  for (const auto& row : Rows)
    for (const auto& cell : row->Slots)
      if (cell) ++n;
  return n;
}

// Cells are counted in row order, skipping covered slots, the order SubDocumentCount and
// AppendSubDocuments use. An index past the end gives null.
TCustomPGData* TPGTableItemInfo::SubDocument(int index) const {
  if (index < 0) return nullptr;
  for (const auto& row : Rows)
    for (const auto& cell : row->Slots)
      if (cell && index-- == 0) return cell.get();
  return nullptr;
}

void TPGTableItemInfo::AppendSubDocuments(std::vector<TCustomPGData*>& out) const {
  for (const auto& row : Rows)
    for (const auto& cell : row->Slots)
      if (cell) out.push_back(cell.get());
}

void TPGTableItemInfo::AppendSelectedSubDocuments(std::vector<TCustomPGData*>& out) const {
  // Nothing is added unless the table's cells are selected, then each selected cell's content
  // document.
  if (!CellsSelected) return;
  for (const auto& row : Rows)
    for (const auto& cell : row->Slots)
      if (cell && cell->Selected) out.push_back(&ContentOf(*cell));
}

TCustomPGFormattedData* TPGTableItemInfo::EditedContentOf(const TPGTableCellData& cell) const {
  // The cell editor's document is returned only while the editor is open on this very cell.
  if (CellEditor && &CellEditor->Cell() == &cell) return &CellEditor->EditData();
  return nullptr;
}

TCustomPGFormattedData& TPGTableItemInfo::ContentOf(const TPGTableCellData& cell) const {
  return const_cast<TPGTableCellData&>(cell);
}

// Covered slots count here too, so with 4 columns slot (2, 1) is 9. An index beyond int gives -1.
int TPGTableItemInfo::PathIndexOf(const TPGTableCellData& cell) const {
  int row = 0, col = 0;
  if (!SlotOf(cell, row, col)) return -1;
  const std::int64_t index = std::int64_t{row} * ColCount() + col;
  return index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
}

TCustomPGData* TPGTableItemInfo::SubDocumentAtPathIndex(int index) const {
  const int cols = ColCount();
  if (index < 0 || cols <= 0) return nullptr;
  // The inverse of PathIndexOf: 9 with 4 columns is (2, 1). A covered slot gives null.
  const int row = index / cols, col = index % cols;
  if (row >= RowCount() || col >= static_cast<int>(Rows[static_cast<std::size_t>(row)]->Slots.size())) return nullptr;
  return Rows[static_cast<std::size_t>(row)]->Slots[static_cast<std::size_t>(col)].get();
}

// Unlike the path index, this counts only cells, matching SubDocument.
int TPGTableItemInfo::SubDocumentIndexOf(const TCustomPGData* cell) const {
  int n = 0;
  for (const auto& row : Rows)
    for (const auto& slot : row->Slots)
      if (slot) {
        if (slot.get() == cell) return n;
        ++n;
      }
  return -1;
}

std::unique_ptr<TCustomPGItemInfo> TPGTableItemInfo::CreateEmpty(TCustomPGData* container) const {
  // The empty table is one row by one column.
  return std::make_unique<TPGTableItemInfo>(container);
}

}  // namespace pagora
