// Placing RTF table rows on a grid of column edges and turning the result, with what the
// rows said about spacing, padding, borders and widths, into a table item.
#include "rtfimport/RTFTableImport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "model/PGItem.h"
#include "model/PGStyle.h"
#include "rtfimport/RTFBorderConversion.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// Two edges this close (in twips) are one edge.
constexpr int kEdgeTolerance = 1;
// The width a cell gets when a row has content but no cell definitions at all.
constexpr int kDefaultCellTwips = 1440;
// Paddings beyond the largest page a word processor offers (22 inches) are taken as that.
constexpr int kMaxPaddingTwips = 31680;
// Edges (\trleft, \cellx) are kept within this, so that sums and differences of edges and
// tolerances stay in int.
constexpr int kMaxEdgeTwips = 1 << 28;

int Edge(std::int64_t twips) {
  return static_cast<int>(std::clamp<std::int64_t>(twips, -kMaxEdgeTwips, kMaxEdgeTwips));
}

bool HasKind(const TPGRTFBorderSide& side) { return side.Style != 0; }

// A border with a kind but no width still shows: as a line of one pixel at 96 dpi.
int SideWidth(const TPGRTFBorderSide& side) { return side.Width > 0 ? side.Width : 15; }

std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// The padding of one side of a cell, in twips: the cell's own (\clpad), else the row's
// (\trpadd), else for the left and right sides half the gap between cells (\trgaph),
// which is how older writers give it and what readers then leave beside the text.
int SidePadding(const TPGRTFRowProperties& row, const TPGRTFCellProperties* cell, int side) {
  int twips = 0;
  if (cell && cell->PaddingUnit[Z(side)]) twips = cell->Padding[Z(side)];
  else if (row.PaddingUnit[Z(side)]) twips = row.Padding[Z(side)];
  else if (side == rtf_side_Left || side == rtf_side_Right) twips = row.Gap;
  return std::clamp(twips, 0, kMaxPaddingTwips);
}

}  // namespace

struct TPGRTFTableBuild::TGridCell {
  int Row = 0, Col = 0, Rows = 1, Cols = 1;
  std::unique_ptr<TPGTableCellData> Data;  // none once merged into another cell
};

TPGRTFTableBuild::TPGRTFTableBuild(const TPGRTFTableSettings& settings)
    : settings_(settings), table_(std::make_unique<TPGTableItemInfo>(0, 0, nullptr)) {
  TPGTableItemInfo& t = *table_;
  t.Color = clNone;
  t.BorderStyle = pgtbRaisedColor;
  t.CellBorderStyle = pgtbLoweredColor;
  t.BorderColor = t.BorderLightColor = t.CellBorderColor = t.CellBorderLightColor = clWindowText;
  buffer_.push_back(NewCellData(false));
}

TPGRTFTableBuild::~TPGRTFTableBuild() = default;

std::unique_ptr<TPGTableCellData> TPGRTFTableBuild::NewCellData(bool withFiller) const {
  auto cell = std::make_unique<TPGTableCellData>(table_.get());
  // A new cell holds the empty text of style 0; the reader's content or a filler in the
  // import's styles replaces it.
  cell->RemoveItems(0, cell->CountItems());
  if (withFiller) {
    const int style = settings_.FillerTextStyle;
    auto item = CreateItem(style, cell.get());
    item->ParaNo = settings_.FillerParaStyle;
    const TPGStyle* sheet = settings_.Sheet;
    if (sheet && sheet->TextStyles.IsValidIndex(style)) item->SetFlag(pgifUnicode, sheet->TextStyles[style].Unicode);
    cell->InsertItemAt(0, std::string(), std::move(item));
  }
  return cell;
}

void TPGRTFTableBuild::CellEnd() {
  if (CurrentCell().CountItems() == 0) CurrentCell().TakeItemsFrom(*NewCellData(true));
  // Cells beyond what a row can hold keep going into the last one.
  if (current_ + 1 >= kMaxTableColumns) return;
  ++current_;
  if (Z(current_) >= buffer_.size()) buffer_.push_back(NewCellData(false));
}

void TPGRTFTableBuild::ClearBuffer() {
  buffer_.clear();
  buffer_.push_back(NewCellData(false));
  current_ = 0;
  late_ = false;
}

// ---- the grid

int TPGRTFTableBuild::NewCell(int row, int col, int rows, int cols, bool filler) {
  TGridCell cell;
  cell.Row = row;
  cell.Col = col;
  cell.Rows = rows;
  cell.Cols = cols;
  cell.Data = NewCellData(filler);
  if (filler) cell.Data->VisibleBorders = TPGBooleanRect(false);
  cells_.push_back(std::move(cell));
  const int index = static_cast<int>(cells_.size()) - 1;
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) slots_[Z(r)][Z(c)] = index;
  return index;
}

int TPGRTFTableBuild::MatchEdge(int x, int& insertAt) const {
  const auto it = std::lower_bound(edges_.begin(), edges_.end(), x - kEdgeTolerance);
  insertAt = static_cast<int>(it - edges_.begin());
  if (it != edges_.end() && std::abs(*it - x) <= kEdgeTolerance) return insertAt;
  return -1;
}

void TPGRTFTableBuild::SplitColumn(int col) {
  // Every cell covering the column widens by the new one; cells right of it move along.
  for (TGridCell& cell : cells_) {
    if (!cell.Data) continue;
    if (cell.Col > col) ++cell.Col;
    else if (cell.Col + cell.Cols > col) ++cell.Cols;
  }
  for (std::vector<int>& row : slots_) row.insert(row.begin() + col + 1, row[Z(col)]);
}

void TPGRTFTableBuild::InsertColumnAtLeft() {
  for (TGridCell& cell : cells_)
    if (cell.Data) ++cell.Col;
  for (std::vector<int>& row : slots_) row.insert(row.begin(), -1);
  const int earlierRows = static_cast<int>(slots_.size()) - 1;
  if (earlierRows > 0) NewCell(0, 0, earlierRows, 1, true);
}

void TPGRTFTableBuild::AppendColumn() {
  for (std::vector<int>& row : slots_) row.push_back(-1);
  const int earlierRows = static_cast<int>(slots_.size()) - 1;
  if (earlierRows > 0) NewCell(0, ColumnCount() - 1, earlierRows, 1, true);
}

int TPGRTFTableBuild::EdgeFor(int x, int minIndex) {
  int insertAt = 0;
  const int found = MatchEdge(x, insertAt);
  if (found > minIndex) return found;
  const bool roomForColumn = ColumnCount() < kMaxTableColumns;
  if (found >= 0 || insertAt <= minIndex) {
    // Edges out of order: the cell still takes a column of its own.
    if (minIndex + 1 < static_cast<int>(edges_.size())) return minIndex + 1;
    if (!roomForColumn) return minIndex;
    edges_.push_back(edges_.back() + 2 * kEdgeTolerance + 1);
    AppendColumn();
    return static_cast<int>(edges_.size()) - 1;
  }
  if (insertAt == static_cast<int>(edges_.size())) {
    if (!roomForColumn) return insertAt - 1;
    edges_.push_back(x);
    AppendColumn();
    return insertAt;
  }
  if (!roomForColumn) return insertAt;
  edges_.insert(edges_.begin() + insertAt, x);
  SplitColumn(insertAt - 1);
  return insertAt;
}

int TPGRTFTableBuild::CoveringCell(int row, int col) const {
  if (row < 0 || Z(row) >= slots_.size() || col < 0 || Z(col) >= slots_[Z(row)].size()) return -1;
  return slots_[Z(row)][Z(col)];
}

void TPGRTFTableBuild::MoveContent(TPGTableCellData& from, TPGTableCellData& to) const {
  if (from.CountItems() == 0 || from.HoldsOnlyEmptyText()) return;
  if (to.HoldsOnlyEmptyText()) to.RemoveItems(0, to.CountItems());
  std::vector<TPGItemEntry> entries = from.TakeItems(0, from.CountItems());
  entries.front().Item->SetFlag(pgifContinuesPara, false);
  entries.front().Item->SetFlag(pgifLineBreakBefore, false);
  to.InsertItems(to.CountItems(), std::move(entries));
}

bool TPGRTFTableBuild::MergeRect(int row0, int col0, int row1, int col1) {
  const int origin = CoveringCell(row0, col0);
  if (origin < 0 || cells_[Z(origin)].Row != row0 || cells_[Z(origin)].Col != col0) return false;
  const int ownRows = cells_[Z(origin)].Rows, ownCols = cells_[Z(origin)].Cols;
  if (row0 + ownRows - 1 > row1 || col0 + ownCols - 1 > col1) return false;
  // The slots the origin covers already are left alone: a cell merged down a row at a time
  // costs each row once, not all the rows above it again.
  const auto forEachNewSlot = [&](const auto& visit) {
    const bool ownRowsWhole = col0 + ownCols > col1;
    for (int r = ownRowsWhole ? row0 + ownRows : row0; r <= row1; ++r)
      for (int c = r < row0 + ownRows ? col0 + ownCols : col0; c <= col1; ++c)
        if (!visit(r, c)) return false;
    return true;
  };
  // Only cells lying wholly inside the rectangle can be merged.
  const bool inside = forEachNewSlot([&](int r, int c) {
    const int k = CoveringCell(r, c);
    if (k < 0) return false;
    const TGridCell& cell = cells_[Z(k)];
    return cell.Row >= row0 && cell.Col >= col0 && cell.Row + cell.Rows - 1 <= row1 && cell.Col + cell.Cols - 1 <= col1;
  });
  if (!inside) return false;
  TGridCell& target = cells_[Z(origin)];
  forEachNewSlot([&](int r, int c) {
    const int k = slots_[Z(r)][Z(c)];
    if (k != origin && cells_[Z(k)].Data) {
      MoveContent(*cells_[Z(k)].Data, *target.Data);
      cells_[Z(k)].Data.reset();
    }
    slots_[Z(r)][Z(c)] = origin;
    return true;
  });
  target.Rows = row1 - row0 + 1;
  target.Cols = col1 - col0 + 1;
  return true;
}

// ---- rows

void TPGRTFTableBuild::RowEnd(const TPGRTFRowProperties* given) {
  TPGRTFRowProperties synthetic;
  const TPGRTFRowProperties* row = given;
  if (!row || row->Cells.empty()) {
    if (lastRow_) {
      row = lastRow_.get();
    } else {
      // Content with no cell definitions anywhere: one column per cell, so nothing is lost.
      if (given) synthetic = *given;
      const bool openCellUsed = buffer_[Z(current_)]->CountItems() > 0;
      const std::size_t cells = std::max<std::size_t>(Z(current_) + (openCellUsed ? 1 : 0), 1);
      for (std::size_t i = 0; i < cells; ++i) {
        TPGRTFCellProperties cell;
        cell.RightEdge = Edge(std::int64_t{synthetic.Left} + static_cast<std::int64_t>(i + 1) * kDefaultCellTwips);
        synthetic.Cells.push_back(cell);
      }
      row = &synthetic;
    }
  } else {
    lastRow_ = std::make_shared<TPGRTFRowProperties>(*row);
  }
  const std::size_t columnsAfter = std::max(Z(std::max(ColumnCount(), 0)), row->Cells.size());
  if (slots_.size() + 1 > Z(kMaxTableRows) || (slots_.size() + 1) * columnsAfter > Z(std::max(settings_.MaxCells, 1))) {
    // No room for the row: its content goes after the table.
    if (!overflow_) overflow_ = std::make_unique<TCustomPGData>();
    for (auto& cell : buffer_) {
      if (cell->CountItems() == 0 || cell->HoldsOnlyEmptyText()) continue;
      std::vector<TPGItemEntry> entries = cell->TakeItems(0, cell->CountItems());
      entries.front().Item->SetFlag(pgifContinuesPara, false);
      entries.front().Item->SetFlag(pgifLineBreakBefore, false);
      overflow_->InsertItems(overflow_->CountItems(), std::move(entries));
    }
  } else {
    PlaceRow(*row);
    Accumulate(*row);
  }
  ClearBuffer();
}

void TPGRTFTableBuild::PlaceRow(const TPGRTFRowProperties& row) {
  const int r = static_cast<int>(slots_.size());
  slots_.emplace_back(Z(std::max(ColumnCount(), 0)), -1);
  int col = 0;
  const int left = Edge(row.Left);
  if (edges_.empty()) {
    edges_.push_back(left);
  } else {
    int insertAt = 0;
    const int found = MatchEdge(left, insertAt);
    const bool beyondLastEdge = found < 0 && insertAt == static_cast<int>(edges_.size());
    if (found == 0) {
      col = 0;
    } else if (found > 0) {
      col = found;
    } else if (insertAt == 0) {
      if (ColumnCount() < kMaxTableColumns) {
        edges_.insert(edges_.begin(), left);
        InsertColumnAtLeft();
      }
      col = 0;
    } else {
      col = EdgeFor(left, insertAt - 1);
    }
    if (col > 0) {
      const int lead = NewCell(r, 0, 1, col, true);
      if (beyondLastEdge)
        cells_[Z(lead)].Data->BestWidth = RoundHalfEven(
            (static_cast<double>(edges_[Z(col)]) - edges_.front() - 2.0 * row.Gap) * settings_.PixelsPerTwip);
    }
  }
  const std::size_t count = row.Cells.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TPGRTFCellProperties& def = row.Cells[i];
    int right = Edge(def.RightEdge);
    if (def.HMergeFirst && i + 1 < count) {
      right = Edge(row.Cells[i + 1].RightEdge);
      if (Z(col) + 1 < edges_.size()) right = std::min(right, edges_[Z(col) + 1]);
    }
    const int end = EdgeFor(right, col);
    if (end <= col) break;  // no column left for it
    const int own = NewCell(r, col, 1, end - col, false);
    bool merged = false;
    int into = -1;
    if (def.HMerge && col > 0) {
      into = CoveringCell(r, col - 1);
      if (into >= 0) merged = MergeRect(cells_[Z(into)].Row, cells_[Z(into)].Col, r, end - 1);
    }
    if (!merged && def.VMerge && r > 0) {
      into = CoveringCell(r - 1, col);
      if (into >= 0) {
        const TGridCell& above = cells_[Z(into)];
        merged = MergeRect(above.Row, above.Col, r, std::max(above.Col + above.Cols, end) - 1);
      }
    }
    std::unique_ptr<TPGTableCellData>* content = i < buffer_.size() ? &buffer_[i] : nullptr;
    if (merged) {
      // Continuation cells are empty in well-formed files; what one holds is kept anyway.
      if (content) MoveContent(**content, *cells_[Z(into)].Data);
    } else {
      TGridCell& cell = cells_[Z(own)];
      if (content && (*content)->CountItems() > 0) cell.Data = std::move(*content);
      else cell.Data = NewCellData(true);
      ApplyCellProperties(*cell.Data, def, row, edges_[Z(col)], edges_[Z(end)]);
    }
    col = end;
  }
  // Cells the row had no definition for keep their content in the last cell placed.
  for (std::size_t i = count; i < buffer_.size(); ++i) {
    const int last = CoveringCell(r, std::max(col - 1, 0));
    if (last >= 0 && cells_[Z(last)].Data && buffer_[i]) MoveContent(*buffer_[i], *cells_[Z(last)].Data);
  }
  for (int c = col; c < ColumnCount(); ++c)
    if (slots_[Z(r)][Z(c)] < 0) NewCell(r, c, 1, 1, true);
  if (row.Heading) table_->HeadingRowCount = r + 1;
}

void TPGRTFTableBuild::ApplyCellProperties(TPGTableCellData& cell, const TPGRTFCellProperties& def,
                                           const TPGRTFRowProperties& row, int leftEdge, int rightEdge) {
  const double ppt = settings_.PixelsPerTwip;
  const auto& sides = def.Border.Sides;
  cell.Color = def.Background;
  cell.VisibleBorders.Left = HasKind(sides[rtf_side_Left]);
  cell.VisibleBorders.Top = HasKind(sides[rtf_side_Top]);
  cell.VisibleBorders.Right = HasKind(sides[rtf_side_Right]);
  cell.VisibleBorders.Bottom = HasKind(sides[rtf_side_Bottom]);
  cell.BorderColor = HasKind(sides[rtf_side_Left])  ? sides[rtf_side_Left].Color
                     : HasKind(sides[rtf_side_Top]) ? sides[rtf_side_Top].Color
                                                    : clNone;
  cell.BorderLightColor = HasKind(sides[rtf_side_Right])    ? sides[rtf_side_Right].Color
                          : HasKind(sides[rtf_side_Bottom]) ? sides[rtf_side_Bottom].Color
                                                            : clNone;
  if (cell.BorderColor != cell.BorderLightColor && cell.BorderColor != clNone && cell.BorderLightColor != clNone)
    cellColorsPlain_ = false;
  for (const TPGRTFBorderSide& side : sides)
    if (HasKind(side)) {
      cellWidthSum_ += SideWidth(side);
      ++cellCount_;
    }
  if (row.OwnWords) {
    cell.BestHeight = def.BestHeight;
    cell.BestWidth = def.BestWidth;
  } else {
    if (row.Height > 0) cell.BestHeight = RoundHalfEven(row.Height * ppt);
    if (def.PreferredWidth != 0) anyCellWidth_ = true;
    if (anyCellWidth_) {
      cell.BestWidth = def.PreferredWidth > 0 ? RoundHalfEven(def.PreferredWidth * ppt) : def.PreferredWidth / 50;
    } else {
      cell.BestWidth = RoundHalfEven((static_cast<double>(rightEdge) - leftEdge) * ppt);
    }
  }
  switch (def.VAlign) {
    case 1: cell.VAlign = pgcMiddle; break;
    case 2: cell.VAlign = pgcBottom; break;
    default: cell.VAlign = pgcTop; break;
  }
}

void TPGRTFTableBuild::Accumulate(const TPGRTFRowProperties& row) {
  enum { L, T, R, B };
  const bool first = slots_.size() == 1;
  const auto spacing = [&](int side) { return row.SpacingUnit[Z(side)] ? row.Spacing[Z(side)] : 0; };
  if (row.SpacingUnit[T] || row.SpacingUnit[B]) vSpacing_ = true;
  if (first) topGap_ = spacing(T);
  else vSpacingSum_ += std::int64_t{spacing(T)} + prevBottom_;
  prevBottom_ = spacing(B);
  bottomGap_ = prevBottom_;
  for (int side : {L, R}) {
    if (row.SpacingUnit[Z(side)]) {
      hSpacing_ = true;
      hSpacingSum_ += row.Spacing[Z(side)];
    } else if (row.PaddingUnit[Z(side)]) {
      hSpacingSum_ += std::int64_t{row.Gap} - row.Padding[Z(side)];
    } else {
      hSpacingSum_ += row.Gap;
    }
  }
  // Each side counts once per row: as the mean over the row's cells, which may pad
  // themselves.
  for (int side : {L, T, R, B}) {
    if (row.Cells.empty()) {
      paddingSum_ += SidePadding(row, nullptr, side);
      continue;
    }
    double sum = 0;
    for (const TPGRTFCellProperties& cell : row.Cells) sum += SidePadding(row, &cell, side);
    paddingSum_ += sum / static_cast<double>(row.Cells.size());
  }
  paddingSides_ += 4;
  const auto& sides = row.Border.Sides;
  for (const TPGRTFBorderSide& side : sides)
    if (HasKind(side)) {
      outerWidthSum_ += SideWidth(side);
      ++outerCount_;
    }
  if (HasKind(sides[rtf_side_Left])) table_->BorderLightColor = sides[rtf_side_Left].Color;
  else if (HasKind(sides[rtf_side_Top])) table_->BorderLightColor = sides[rtf_side_Top].Color;
  if (HasKind(sides[rtf_side_Right])) table_->BorderColor = sides[rtf_side_Right].Color;
  else if (HasKind(sides[rtf_side_Bottom])) table_->BorderColor = sides[rtf_side_Bottom].Color;
  if (row.OwnWords) {
    width_ = row.BestWidth;
    ownWidth_ = true;
  } else if (!ownWidth_) {
    const int w = row.PreferredWidth;
    if ((width_ == 0 && w != 0) || (width_ > 0 && w > width_) || (width_ < 0 && w < width_)) width_ = w;
  }
}

// ---- the end

std::vector<TPGItemEntry> TPGRTFTableBuild::TakeLateContent() {
  std::vector<TPGItemEntry> out;
  // Every unfinished cell's content is kept, each cell starting a paragraph.
  const auto takeFrom = [&out](TCustomPGData& from) {
    if (from.CountItems() == 0) return;
    std::vector<TPGItemEntry> entries = from.TakeItems(0, from.CountItems());
    entries.front().Item->SetFlag(pgifContinuesPara, false);
    entries.front().Item->SetFlag(pgifLineBreakBefore, false);
    std::move(entries.begin(), entries.end(), std::back_inserter(out));
  };
  if (late_)
    for (auto& cell : buffer_)
      if (cell) takeFrom(*cell);
  if (overflow_) takeFrom(*overflow_);
  return out;
}

std::unique_ptr<TPGTableItemInfo> TPGRTFTableBuild::Finish() {
  if (slots_.empty() || ColumnCount() <= 0) return nullptr;
  TPGTableItemInfo& t = *table_;
  const double ppt = settings_.PixelsPerTwip;
  const int rows = static_cast<int>(slots_.size());
  const int cols = ColumnCount();
  // A gap left by out-of-order definitions gets a cell of its own.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (slots_[Z(r)][Z(c)] < 0) NewCell(r, c, 1, 1, true);

  if (cellColorsPlain_) t.CellBorderStyle = pgtbColor;
  if (t.BorderColor == t.BorderLightColor) t.BorderStyle = pgtbColor;
  t.CellPadding = paddingSides_ > 0 ? RoundHalfEven(paddingSum_ * ppt / static_cast<double>(paddingSides_)) : 0;
  for (TGridCell& cell : cells_) {
    if (!cell.Data) continue;
    if (!ownWidth_ && cell.Data->BestWidth > 2 * t.CellPadding) cell.Data->BestWidth -= 2 * t.CellPadding;
    if (cell.Data->CountItems() == 0) cell.Data->TakeItemsFrom(*NewCellData(true));
  }
  if (!vSpacing_ || !hSpacing_) {
    // Without spacing neighbouring cells share a border line: draw it once.
    for (TGridCell& cell : cells_) {
      if (!cell.Data) continue;
      TPGBooleanRect& v = cell.Data->VisibleBorders;
      if (!hSpacing_ && v.Left && cell.Col > 0) {
        const int left = CoveringCell(cell.Row, cell.Col - 1);
        if (left >= 0 && cells_[Z(left)].Data && cells_[Z(left)].Data->VisibleBorders.Right) v.Left = false;
      }
      if (!vSpacing_ && v.Top && cell.Row > 0) {
        const int above = CoveringCell(cell.Row - 1, cell.Col);
        if (above >= 0 && cells_[Z(above)].Data && cells_[Z(above)].Data->VisibleBorders.Bottom) v.Top = false;
      }
    }
  }
  if (vSpacing_) {
    t.CellVSpacing = rows >= 2 ? RoundHalfEven(static_cast<double>(vSpacingSum_) * ppt / (rows - 1)) : 0;
    t.BorderVSpacing = RoundHalfEven((static_cast<double>(topGap_) + bottomGap_) * ppt);
  } else {
    t.CellVSpacing = t.BorderVSpacing = -1;
  }
  t.CellHSpacing = hSpacing_ ? RoundHalfEven(static_cast<double>(hSpacingSum_) * ppt / rows) : -1;
  t.BorderHSpacing = t.CellHSpacing;
  if (ownWidth_) {
    t.BestWidth = width_;
  } else if (width_ > 0) {
    const double outer = outerCount_ > 0 ? static_cast<double>(outerWidthSum_) / outerCount_ : 0.0;
    t.BestWidth = RoundHalfEven((width_ - outer) * ppt);
  } else if (width_ < 0) {
    t.BestWidth = width_ / 50;
  }
  // A line the file asks for stays visible however thin: a hairline of one pixel.
  const auto averageWidth = [&](long long sum, long long count, int& out) {
    if (count == 0) return;
    const double twips = static_cast<double>(sum) / static_cast<double>(count);
    out = std::max(RoundHalfEven(twips * ppt), 1);
  };
  averageWidth(cellWidthSum_, cellCount_, t.CellBorderWidth);
  averageWidth(outerWidthSum_, outerCount_, t.BorderWidth);
  if (!vSpacing_ && !hSpacing_ && t.BorderWidth == t.CellBorderWidth)
    t.BorderWidth = t.BorderHSpacing = t.BorderVSpacing = 0;
  if (settings_.HideGridLines) t.Options.Include(pgtoHideGridLines);

  // The grid becomes the table's rows: each cell in its own slot, covered slots empty.
  t.Rows.clear();
  for (int r = 0; r < rows; ++r) {
    auto row = std::make_unique<TPGTableRow>();
    row->Slots.resize(Z(cols));
    t.Rows.push_back(std::move(row));
  }
  for (TGridCell& cell : cells_) {
    if (!cell.Data) continue;
    cell.Data->RowSpan = cell.Rows;
    cell.Data->ColSpan = cell.Cols;
    t.Rows[Z(cell.Row)]->Slots[Z(cell.Col)] = std::move(cell.Data);
  }
  cells_.clear();
  slots_.clear();
  t.MarkLayoutChanged();
  return std::move(table_);
}

}  // namespace pagora
