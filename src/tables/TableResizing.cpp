// Table borders under the mouse (which border, where its guide line stands, which cursor)
// and resizing columns and rows by dragging a border: the cells' best sizes follow the drag.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "editing/EditPGData.h"
#include "layout/CPGFData.h"
#include "model/ValueRanges.h"
#include "tables/TableGeometry.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

using i64 = std::int64_t;

// v * to / from rounded half away from zero; hostile values are bounded first so that the
// product stays inside 64 bits.
i64 Rescale(i64 v, int to, int from) {
  if (to == from) return v;
  constexpr i64 kBound = i64{1} << 40;
  v = std::clamp(v, -kBound, kBound);
  const i64 p = v * ClampPpi(to);
  const i64 d = ClampPpi(from);
  const i64 q = (p < 0 ? -p : p) / d;
  const bool up = ((p < 0 ? -p : p) % d) * 2 >= d;
  return p < 0 ? -(q + (up ? 1 : 0)) : q + (up ? 1 : 0);
}

i64 DeviceX(const TPGDeviceScale& s, i64 v) { return Rescale(v, s.DevicePpiX, s.ScreenPpiX); }
i64 DeviceY(const TPGDeviceScale& s, i64 v) { return Rescale(v, s.DevicePpiY, s.ScreenPpiY); }
// A width or height in device pixels as a stored best size, which layout scales back.
int StoredX(const TPGDeviceScale& s, i64 v) {
  return static_cast<int>(std::clamp<i64>(Rescale(v, s.ScreenPpiX, s.DevicePpiX), 0, kMaxLength));
}
int StoredY(const TPGDeviceScale& s, i64 v) {
  return static_cast<int>(std::clamp<i64>(Rescale(v, s.ScreenPpiY, s.DevicePpiY), 0, kMaxLength));
}

// A stored border or spacing width as the zones use it: never negative.
i64 Length(int v) { return ClampSize(v); }

// The borders of one axis in device pixels: the outer border's half width and catch
// distance, the inner gaps' half width, catch distance and guide offset.
struct TAxisBorders {
  i64 EdgeCentre, EdgeReach, GapCentre, GapReach, GapGuide;
};

// outer: border width + border spacing + cell border width; gap: what lies between two
// cells' padding boxes. The zones are defined in stored units and scaled as a whole.
TAxisBorders AxisBorders(i64 outer, i64 gap, const std::function<i64(i64)>& scale) {
  return {scale(outer / 2), scale(std::max<i64>(outer / 2, 2)), scale(gap / 2), scale(std::max<i64>(gap / 2, 2)),
          scale((gap + 1) / 2)};
}

// Where the guide of border k stands, for k in 0 ... count.
i64 GuideOf(int k, int count, i64 total, const std::vector<int>& offsets, const TAxisBorders& b) {
  if (k <= 0) return b.EdgeCentre;
  if (k >= count) return total - b.EdgeCentre;
  return offsets[static_cast<std::size_t>(k)] - b.GapGuide;
}

// The border whose zone holds p (the edges first, then the inner borders in order), or -1.
int BorderAt(i64 p, int count, i64 total, const std::vector<int>& offsets, const TAxisBorders& b) {
  auto within = [p](i64 centre, i64 reach) { return p >= centre - reach && p <= centre + reach; };
  if (within(b.EdgeCentre, b.EdgeReach)) return 0;
  if (within(total - b.EdgeCentre, b.EdgeReach)) return count;
  for (int k = 1; k < count; ++k)
    if (within(offsets[static_cast<std::size_t>(k)] - b.GapCentre, b.GapReach)) return k;
  return -1;
}

struct TBestSizeChange {
  int Row, Col;
  int Value;
};

TAxisBorders ColumnBorders(const TPGTableItemInfo& t) {
  const TPGDeviceScale s = t.LayoutScale();
  return AxisBorders(Length(t.BorderWidth) + Length(t.BorderHSpacing) + Length(t.CellBorderWidth),
                     2 * Length(t.CellBorderWidth) + Length(t.CellHSpacing), [&s](i64 v) { return DeviceX(s, v); });
}

TAxisBorders RowBorders(const TPGTableItemInfo& t) {
  const TPGDeviceScale s = t.LayoutScale();
  return AxisBorders(Length(t.BorderWidth) + Length(t.BorderVSpacing) + Length(t.CellBorderWidth),
                     2 * Length(t.CellBorderWidth) + Length(t.CellVSpacing), [&s](i64 v) { return DeviceY(s, v); });
}

bool ColumnsLaidOut(const TPGTableItemInfo& t) {
  const auto n = static_cast<std::size_t>(t.ColCount());
  return n > 0 && t.Geometry().ColumnOffsets.size() == n && t.Geometry().ColumnWidths.size() == n;
}

bool RowsLaidOut(const TPGTableItemInfo& t) {
  const auto n = static_cast<std::size_t>(t.RowCount());
  return n > 0 && t.ColCount() > 0 && t.Geometry().RowOffsets.size() == n && t.Geometry().RowSizes.size() == n;
}

// A column holds a percent cell when one of its single-column cells has a percent width, or
// a spanning cell with a percent width ends in it (as the layout shares its leftover).
bool ContainsPercent(const TPGTableItemInfo& t, int c) {
  for (int r = 0; r < t.RowCount(); ++r) {
    const TPGTableCellData* own = t.GetCellAt(r, c);
    if (own && own->ColSpan == 1 && own->BestWidth < 0) return true;
    const TPGCellRef ref = t.FindCoveringCell(r, c);
    if (!ref.Cell || ref.Cell->BestWidth >= 0) continue;
    if (ref.Col + ref.Cell->ColSpan - 1 == c || c + 1 >= t.ColCount() || t.GetCellAt(r, c + 1)) return true;
  }
  return false;
}

// Runs the change as one undo step in an editor's document (or as part of the operation under
// way), whose end lays it out and tells its views; a document no editor shows has no
// operations, and its host lays the table out again at once.
bool RunResize(TPGTableItemInfo& t, const std::function<bool()>& change) {
  TPGEditPGData* editor = t.OperationData();
  const int itemNo = editor ? t.ItemNoInHost() : -1;
  if (editor && itemNo >= 0) {
    if (!editor->InOperation()) return editor->RunOperation(pgukModifyItem, change);
    return change();  // the operation under way formats when it ends
  }
  const bool done = change();
  auto* host = dynamic_cast<TCustomPGFormattedData*>(t.HostData);
  if (host && host->IsFormatted()) host->FormatChanged();
  return done;
}

}  // namespace

TPGTableItemInfo::TPGTableBorderZone TPGTableItemInfo::BorderZoneAt(int x, int y) const {
  TPGTableBorderZone zone;
  const TPGTableGeometry& g = Geometry();
  if (x < 0 || y < 0 || x >= g.TotalWidth || y >= g.TotalHeight) return zone;
  if (ColumnsLaidOut(*this)) {
    const TAxisBorders b = ColumnBorders(*this);
    zone.VerticalBorder = BorderAt(x, ColCount(), g.TotalWidth, g.ColumnOffsets, b);
    if (zone.VerticalBorder >= 0)
      zone.GuideX = ClampCoord(GuideOf(zone.VerticalBorder, ColCount(), g.TotalWidth, g.ColumnOffsets, b));
  }
  if (RowsLaidOut(*this)) {
    const TAxisBorders b = RowBorders(*this);
    zone.HorizontalBorder = BorderAt(y, RowCount(), g.TotalHeight, g.RowOffsets, b);
    if (zone.HorizontalBorder >= 0)
      zone.GuideY = ClampCoord(GuideOf(zone.HorizontalBorder, RowCount(), g.TotalHeight, g.RowOffsets, b));
  }
  return zone;
}

TPGTableItemInfo::TPGTableCursor TPGTableItemInfo::BorderCursor(const TPGTableBorderZone& zone,
                                                                bool selectionAllowed) const {
  const bool inEditor = HostEditorData() != nullptr;
  if (zone.VerticalBorder == 0 && selectionAllowed && Options.Contains(pgtoRowSelect)) return TPGTableCursor::RowSelect;
  if (zone.VerticalBorder > 0 && inEditor && Options.Contains(pgtoColSizing)) return TPGTableCursor::HorizontalSplit;
  if (zone.HorizontalBorder == 0 && selectionAllowed && Options.Contains(pgtoColSelect))
    return TPGTableCursor::ColSelect;
  if (zone.HorizontalBorder > 0 && inEditor && Options.Contains(pgtoRowSizing)) return TPGTableCursor::VerticalSplit;
  return TPGTableCursor::None;
}

bool TPGTableItemInfo::ResizeColumnBorder(int border, int newGuideX, bool onlyLeftColumn) {
  const int C = ColCount();
  if (border < 1 || border > C || !ColumnsLaidOut(*this)) return false;
  const TPGTableGeometry& g = Geometry();
  const TPGDeviceScale s = g.Scale();
  const int left = border - 1;
  const i64 leftWidth = g.ColumnWidths[static_cast<std::size_t>(left)];
  const i64 padding = DeviceX(s, 2 * i64{ClampLength(CellPadding)});
  const bool percent = ContainsPercent(*this, left);
  const bool nextGives = !percent && !onlyLeftColumn && border < C && !ContainsPercent(*this, border);
  const i64 nextWidth = nextGives ? g.ColumnWidths[static_cast<std::size_t>(border)] : 0;

  // How far the border moves: the left column keeps at least nothing, a giving column at
  // least one pixel, and a guide far outside the table grows a column by a bounded amount.
  i64 delta = i64{newGuideX} - GuideOf(border, C, g.TotalWidth, g.ColumnOffsets, ColumnBorders(*this));
  delta = std::clamp<i64>(delta, -leftWidth, nextGives ? std::max<i64>(nextWidth - 1, 0) : i64{kMaxLength});

  // Percentages are of the room the columns share with their padding (the table's width
  // less its spacing, borders and cell borders, as the layout takes it), so that a column's
  // padding box of that share lays out at the dragged width.
  const i64 spacing = (C - 1) * i64{ClampLength(CellHSpacing)} +
                      2 * (i64{ClampLength(BorderWidth)} + ClampLength(BorderHSpacing)) +
                      2 * C * i64{ClampLength(CellBorderWidth)};
  const i64 room = std::max<i64>(i64{g.TotalWidth} - DeviceX(s, spacing), 1);
  auto percentOf = [room](i64 boxWidth) {
    const i64 p = (std::max<i64>(boxWidth, 0) * 200 + room) / (2 * room);
    return -static_cast<int>(std::clamp<i64>(p, 1, 100));
  };
  auto pixels = [&s](i64 width) { return std::max(StoredX(s, width), 1); };

  std::vector<TBestSizeChange> changes;
  bool singleColumnCells = false;
  for (int r = 0; r < RowCount(); ++r)
    if (const TPGTableCellData* cell = GetCellAt(r, left); cell && cell->ColSpan == 1) {
      singleColumnCells = true;
      changes.push_back({r, left, percent ? percentOf(leftWidth + padding + delta) : pixels(leftWidth + delta)});
    }
  // Cells spanning into the column from the left and ending there: their own width only
  // where no single-column cell sets the column's.
  for (int r = 0; r < RowCount(); ++r) {
    const TPGCellRef ref = FindCoveringCell(r, left);
    if (!ref.Cell || ref.Row != r || ref.Col >= left || ref.Col + ref.Cell->ColSpan - 1 != left) continue;
    const TPGCellBox* laid = g.BoxOf(*ref.Cell);
    const i64 box = i64{laid ? laid->Width : 0} + delta;
    const int value = singleColumnCells ? 0 : percent ? percentOf(box) : pixels(box - padding);
    changes.push_back({ref.Row, ref.Col, value});
  }
  if (nextGives)
    for (int r = 0; r < RowCount(); ++r)
      if (const TPGTableCellData* cell = GetCellAt(r, border); cell && cell->ColSpan == 1)
        changes.push_back({r, border, pixels(nextWidth - delta)});

  return RunResize(*this, [&] {
    for (const TBestSizeChange& c : changes) SetCellProperty(c.Row, c.Col, "BestWidth", c.Value);
    GridChanged();
    return true;
  });
}

bool TPGTableItemInfo::ResizeRowBorder(int border, int newGuideY) {
  const int R = RowCount();
  if (border < 1 || border > R || !RowsLaidOut(*this)) return false;
  const TPGTableGeometry& g = Geometry();
  const TPGDeviceScale s = g.Scale();
  const int top = border - 1;
  const i64 height = g.RowSizes[static_cast<std::size_t>(top)];
  const i64 padding = DeviceY(s, 2 * i64{ClampLength(CellPadding)});
  i64 delta = i64{newGuideY} - GuideOf(border, R, g.TotalHeight, g.RowOffsets, RowBorders(*this));
  delta = std::clamp<i64>(delta, -height, kMaxLength);

  std::vector<TBestSizeChange> changes;
  bool singleRowCells = false;
  for (int c = 0; c < ColCount(); ++c)
    if (const TPGTableCellData* cell = GetCellAt(top, c); cell && cell->RowSpan == 1) {
      singleRowCells = true;
      changes.push_back({top, c, StoredY(s, height + delta)});
    }
  // Cells spanning into the row from above and ending there: their own height only where
  // no single-row cell sets the row's.
  for (int c = 0; c < ColCount(); ++c) {
    const TPGCellRef ref = FindCoveringCell(top, c);
    if (!ref.Cell || ref.Col != c || ref.Row >= top || ref.Row + ref.Cell->RowSpan - 1 != top) continue;
    const TPGCellBox* laid = g.BoxOf(*ref.Cell);
    const i64 box = laid ? laid->Height : 0;
    changes.push_back({ref.Row, ref.Col, singleRowCells ? 0 : StoredY(s, box + delta - padding)});
  }

  return RunResize(*this, [&] {
    for (const TBestSizeChange& c : changes) SetCellProperty(c.Row, c.Col, "BestHeight", c.Value);
    GridChanged();
    return true;
  });
}

}  // namespace pagora
