// Painting a laid-out table: the background, the rules between columns and rows, the table
// border, the cells with their colours, contents and borders, and an editor's grid lines.
#include "tables/TablePainting.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "editing/EditPGData.h"
#include "graphics/Graphic.h"
#include "layout/DocumentPainting.h"
#include "model/ColorMode.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "tables/TableGeometry.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

using i64 = std::int64_t;

// Shared by every painter in the program; SetTableGridPenStyle changes it, and TPenStyle::Clear
// turns editor grid lines off entirely (see DrawBorder).
TPenStyle gridPenStyle = TPenStyle::Dot;

// A clipped line keeps its start a whole number of these pixels from where it really
// starts, so that dotted and dashed lines show the same pattern whatever a repaint covers.
constexpr i64 kPatternPeriod = 12;
// Rectangles larger than this are drawn as clipped sides: their outline would lie far
// outside the device, where raster engines lose precision.
constexpr i64 kMaxWholeRectangle = 32000;
// UsePen clamps pen widths into [1, this] before narrowing them to int.
constexpr i64 kMaxPenWidth = 32767;
// Documents nest no deeper than tables do; a longer chain of parents is damage.
constexpr int kMaxParentHops = 2 * kMaxTableNesting + 2;

// A rectangle in 64 bits (right and bottom excluded): sums of hostile sizes cannot wrap.
struct TBox {
  // Device pixels. A box with Right <= Left or Bottom <= Top is empty.
  i64 Left = 0, Top = 0, Right = 0, Bottom = 0;
  // Negative amounts shrink the box, as HalftoneSides does with its inset.
  [[nodiscard]] TBox Grown(i64 dx, i64 dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
};

// Fill colours: the black-and-white modes paint no backgrounds (white).
TColor FillColor(TColor c, TPGColorMode mode) noexcept {
  // clNone passes through unchanged, so FillBox still skips the fill.
  if (c == clNone) return c;
  if (mode == pgcmBlackAndWhite || mode == pgcmBlackOnWhite) return clWhite;
  return ApplyColorMode(c, mode);
}

// Line colours: in black and white, white lines stay white and all others turn black.
TColor LineColor(TColor c, TPGColorMode mode) noexcept {
  if (c == clNone) return c;
  if (mode == pgcmBlackAndWhite || mode == pgcmBlackOnWhite)
    return ColorToRGB(PrinterColor(c)) == clWhite ? clWhite : clBlack;
  return ApplyColorMode(c, mode);
}

// Follows parent links to the top and returns it only if it is formatted data. The result is null
// when the top is not formatted data or when more than kMaxParentHops links are followed.
const TCustomPGFormattedData* RootDocument(const TCustomPGData* data) {
  for (int hops = 0; data && hops < kMaxParentHops; ++hops) {
    const TCustomPGData* parent = data->GetParentData();
    if (!parent) return dynamic_cast<const TCustomPGFormattedData*>(data);
    data = parent;
  }
  return nullptr;
}

// The last of the first count offsets that lies below limit, by binary search; 0 when none
// does. Offsets out of order (damaged geometry) give some index, never a fault.
int LastOffsetBelow(const std::vector<int>& offsets, int count, i64 limit) {
  // Example: offsets {0, 10, 20}, count 3, limit 15. The search ends with lo 2 and returns 1. A
  // limit of 0 or less gives lo 0 and so 0.
  int lo = 0, hi = count;  // offsets before lo are below limit, from hi on they are not
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (offsets[static_cast<std::size_t>(mid)] < limit) lo = mid + 1;
    else hi = mid;
  }
  // lo is the count of offsets below limit, so lo - 1 is the last such index.
  return std::max(0, lo - 1);
}

// Built anew for each PaintTable call and used once. It holds references to the table, its
// geometry and the paint settings, so it must not outlive them.
class TTablePainter {
public:
  TTablePainter(const TPGTableItemInfo& table, int x, int y, const TPGItemPaint& paint);
  void Paint();

private:
  enum TSide : std::uint8_t { sTop, sBottom, sLeft, sRight };

  // One border to draw, either the table's outer border or a cell's. Box is its outer rectangle in
  // device pixels.
  struct TBorder {
    TBox Box;
    int Width = 0;  // as stored, before scaling
    TPGTableBorderStyle Style = pgtbColor;
    TColor Color = clNone, LightColor = clNone, BackgroundColor = clNone;
    TPGBooleanRect Visible;
    const TPGTableCellData* Cell = nullptr;  // none for the table's own border
    int Row = -1, Col = -1;
  };

  // The 64-bit value is saturated to int before the device scale is applied.
  [[nodiscard]] int ScaleX(i64 v) const noexcept { return scale_.ScaleX(SaturateToInt(v)); }
  [[nodiscard]] int ScaleY(i64 v) const noexcept { return scale_.ScaleY(SaturateToInt(v)); }
  // True when printing to a device with more pixels per inch than the screen on either axis. Flat
  // and halftone borders then grow one pixel out on their left and top.
  [[nodiscard]] bool FinerDevice() const noexcept {
    return printing_ && (scale_.DevicePpiX > scale_.ScreenPpiX || scale_.DevicePpiY > scale_.ScreenPpiY);
  }
  // Printed borders drawn as thick inside-frame lines instead of rounds of one-pixel lines.
  [[nodiscard]] bool Halftone() const noexcept {
    return printing_ && table_.PrintOptions.Contains(pgtoHalftoneBorders);
  }

  [[nodiscard]] int FirstRow() const;
  void PaintBackground();
  void PaintVerticalRules(bool horizontalOutermost);
  void PaintHorizontalRules(int firstRow, bool verticalOutermost);
  void VerticalRule(i64 pos, i64 width, i64 top, i64 bottom);
  void HorizontalRule(i64 pos, i64 width, i64 left, i64 right);
  void PaintCells(int firstRow);
  void PaintCell(TPGTableCellData& cell, int row, int col);
  void PaintResizeGuide();

  void DrawBorder(const TBorder& b);
  [[nodiscard]] bool NeighbourShowsSharedSide(const TBorder& b, TSide side) const;
  void GridLinesForHiddenSides(const TBorder& b);
  void Draw3DBorder(const TBorder& b);
  void DrawFlatBorder(const TBorder& b);
  void HalftoneSides(TBox r, i64 width, const TPGBooleanRect& visible, TColor topLeft, TColor bottomRight);

  void UseGridPen();
  void UsePen(TColor color, i64 width, TPenStyle style);
  void UseClearBrush();
  void FillBox(const TBox& box, TColor color);
  // A background picture placed in box by style, drawn where box meets the clip.
  void DrawPicture(const TBox& box, const TGraphic& picture, TPGItemBackgroundStyle style);
  void FrameBox(const TBox& box);
  void HLine(i64 y, i64 left, i64 right);
  void VLine(i64 x, i64 top, i64 bottom);
  void Line(i64 x1, i64 y1, i64 x2, i64 y2);
  [[nodiscard]] bool Touches(const TBox& box) const noexcept {
    return box.Left < clip_.Right && box.Right > clip_.Left && box.Top < clip_.Bottom && box.Bottom > clip_.Top;
  }
  // The rounds k in [0, count) whose line at edge + step * k lies in [lo, hi).
  struct TRounds {
    // Half-open range [First, End) of round indices; First equals End when none shows.
    i64 First, End;
  };
  [[nodiscard]] static TRounds VisibleRounds(i64 edge, int step, i64 count, i64 lo, i64 hi) noexcept;

  const TPGTableItemInfo& table_;
  // The geometry the document being painted laid out.
  const TPGTableGeometry& g_;
  const TPGItemPaint& paint_;
  ICanvas& canvas_;
  i64 x_, y_;
  TBox clip_;
  TBox tableBox_;
  TPGDeviceScale scale_;
  // Indices below these are the only ones that may index RowOffsets and ColumnOffsets.
  int rows_, cols_;  // rows and columns the geometry covers
  bool printing_ = false;
  bool gridLines_ = false;
  // The stored widths and spacings, clamped to the ranges layout works in.
  int borderWidth_, cellBorderWidth_, borderHSpacing_, borderVSpacing_, cellHSpacing_, cellVSpacing_;
  // Widths of the rules between columns and between rows; a zero width turns that set of rules
  // off.
  int vRuleWidth_, hRuleWidth_;
};

// Uses the geometry laid out for the paint container when the table has one for it, else the
// table's own geometry.
TTablePainter::TTablePainter(const TPGTableItemInfo& table, int x, int y, const TPGItemPaint& paint)
    : table_(table),
      g_(table.GeometryIn(paint.Container) ? *table.GeometryIn(paint.Container) : table.Geometry()),
      paint_(paint),
      canvas_(paint.Canvas),
      x_(x),
      y_(y),
      scale_(g_.Scale()),
      borderWidth_(ClampSize(table.BorderWidth)),
      cellBorderWidth_(ClampSize(table.CellBorderWidth)),
      borderHSpacing_(ClampLength(table.BorderHSpacing)),
      borderVSpacing_(ClampLength(table.BorderVSpacing)),
      cellHSpacing_(ClampLength(table.CellHSpacing)),
      cellVSpacing_(ClampLength(table.CellVSpacing)),
      vRuleWidth_(ClampSize(table.VRuleWidth)),
      hRuleWidth_(ClampSize(table.HRuleWidth)) {
  // Painting never leaves the intersection of the requested clip and the canvas's current clip
  // box.
  const TRect k = paint.Clip.Intersect(canvas_.ClipBox());
  clip_ = {ClampCoord(k.Left), ClampCoord(k.Top), ClampCoord(k.Right), ClampCoord(k.Bottom)};
  const TPGTableGeometry& g = g_;
  tableBox_ = {x_, y_, x_ + ClampExtent(g.TotalWidth), y_ + ClampExtent(g.TotalHeight)};
  // A grid whose geometry is missing or stale paints only what the geometry covers.
  rows_ = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(table.RowCount()), g.RowOffsets.size()));
  // Clamping both counts keeps every later offset lookup in range even when the table has grown
  // since layout.
  cols_ = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(table.ColCount()), g.ColumnOffsets.size()));

  // The table's host data is preferred over the paint container. Without a root, printing_ and
  // gridLines_ stay false.
  const TCustomPGFormattedData* root = RootDocument(table.HostData ? table.HostData : paint.Container);
  if (root) {
    const TPGOwnerFlags flags = root->LayoutSettings().OwnerFlags;
    printing_ = flags.Contains(pgofPrinting);
    // An editor is recognised by its owner flag or by the root being edit data itself.
    const bool inEditor = flags.Contains(pgofEditor) || dynamic_cast<const TPGEditPGData*>(root) != nullptr;
    gridLines_ = inEditor && !table.Options.Contains(pgtoHideGridLines);
  }
}

// Layers are painted in this order because later ones cover earlier ones: background, rules, table
// border, cells with their borders, and the resize guide on top.
void TTablePainter::Paint() {
  // An empty clip paints nothing, not even the background.
  if (clip_.Left >= clip_.Right || clip_.Top >= clip_.Bottom) return;
  const int firstRow = FirstRow();
  PaintBackground();
  const bool verticalRules = vRuleWidth_ != 0 && table_.VRuleColor != clNone;
  const bool horizontalRules = hRuleWidth_ != 0 && table_.HRuleColor != clNone;
  // Vertical rules are shortened at their ends only when outermost horizontal rules are drawn too,
  // and likewise the other way round.
  if (verticalRules) PaintVerticalRules(horizontalRules && table_.HOutermostRule);
  if (horizontalRules) PaintHorizontalRules(firstRow, verticalRules && table_.VOutermostRule);

  TBorder border;
  border.Box = tableBox_;
  border.Width = borderWidth_;
  border.Style = table_.BorderStyle;
  border.Color = table_.BorderColor;
  border.LightColor = table_.BorderLightColor;
  border.BackgroundColor = paint_.Style.Color;
  DrawBorder(border);

  PaintCells(firstRow);
  PaintResizeGuide();
  // The canvas is left with a one-pixel pen whatever width the last border used.
  TPenSpec pen = canvas_.Pen();
  if (pen.Width != 1) {
    pen.Width = 1;
    canvas_.SetPen(pen);
  }
}

void TTablePainter::PaintResizeGuide() {
  const auto& drag = table_.ResizeDrag;
  // The guide is editor feedback and is never printed.
  if (!drag.Active || printing_) return;
  // A dotted line where the dragged border will go, across the whole table.
  canvas_.SetPen({clWindowText, 1, TPenStyle::Dot});
  if (drag.Column) {
    // drag.Guide is an offset from the table's left edge, or from its top edge for a row drag.
    const int x = ClampCoord(x_ + drag.Guide);
    canvas_.MoveTo(x, ClampCoord(tableBox_.Top));
    canvas_.LineTo(x, ClampCoord(tableBox_.Bottom));
  } else {
    const int y = ClampCoord(y_ + drag.Guide);
    canvas_.MoveTo(ClampCoord(tableBox_.Left), y);
    canvas_.LineTo(ClampCoord(tableBox_.Right), y);
  }
}

int TTablePainter::FirstRow() const {
  if (rows_ < 2) return 0;
  // The clip top is lowered by the scaled border width, so a row whose border pokes into the clip
  // is still painted. Rows above the returned one are skipped by PaintCells and
  // PaintHorizontalRules.
  return LastOffsetBelow(g_.RowOffsets, rows_, clip_.Top - y_ - ScaleY(borderWidth_));
}

void TTablePainter::PaintBackground() {
  TColor color = table_.Color;
  // Only a real colour is replaced; a table with no colour stays unfilled when printed.
  if (color != clNone && printing_ && table_.PrintOptions.Contains(pgtoWhiteBackground)) color = clWhite;
  FillBox(tableBox_, FillColor(color, paint_.ColorMode));
  if (table_.BackgroundImage) DrawPicture(tableBox_, *table_.BackgroundImage, table_.BackgroundStyle);
}

void TTablePainter::DrawPicture(const TBox& box, const TGraphic& picture, TPGItemBackgroundStyle style) {
  // Also returns when the picture has no content, before any clipping work.
  if (style == pgbsColor || picture.Empty()) return;
  const TBox visible{std::max(box.Left, clip_.Left), std::max(box.Top, clip_.Top), std::min(box.Right, clip_.Right),
                     std::min(box.Bottom, clip_.Bottom)};
  // Nothing is drawn when the box lies wholly outside the clip.
  if (visible.Left >= visible.Right || visible.Top >= visible.Bottom) return;
  const TRasterImage& image = picture.DisplayPixels();
  if (image.Empty()) return;
  auto rect = [](i64 l, i64 t, i64 r, i64 b) {
    return TRect{ClampCoord(l), ClampCoord(t), ClampCoord(r), ClampCoord(b)};
  };
  // Save and Restore bracket the extra clip so it does not narrow later painting.
  canvas_.Save();
  canvas_.IntersectClip(rect(visible.Left, visible.Top, visible.Right, visible.Bottom));
  const i64 w = image.Width, h = image.Height;
  switch (style) {
    case pgbsStretched: canvas_.DrawImage(rect(box.Left, box.Top, box.Right, box.Bottom), image, true); break;
    case pgbsCentered: {
      // A picture larger than the box gets a negative offset. For example, an image 140 wide in a
      // box 100 wide starts 20 left of the box and is clipped on both sides.
      const i64 l = box.Left + (box.Right - box.Left - w) / 2, t = box.Top + (box.Bottom - box.Top - h) / 2;
      canvas_.DrawImage(rect(l, t, l + w, t + h), image, false);
      break;
    }
    // The first tile is snapped down to a whole tile from the box corner. With box.Top 0,
    // visible.Top 250 and h 100, the rows of tiles start at y 200.
    case pgbsTiled:
      // Tiles start at the box's corner; only those that show are drawn.
      for (i64 y = box.Top + (visible.Top - box.Top) / h * h; y < visible.Bottom; y += h)
        for (i64 x = box.Left + (visible.Left - box.Left) / w * w; x < visible.Right; x += w)
          canvas_.DrawImage(rect(x, y, x + w, y + h), image, false);
      break;
    case pgbsColor: break;
  }
  canvas_.Restore();
}

void TTablePainter::PaintVerticalRules(bool horizontalOutermost) {
  const i64 width = ScaleX(vRuleWidth_);
  // A stored width that scales to zero pixels draws no rules.
  if (width <= 0) return;
  // Rules are built from one-pixel lines, so the pen stays one pixel wide whatever the rule width.
  UsePen(LineColor(table_.VRuleColor, paint_.ColorMode), 1, TPenStyle::Solid);
  i64 top = tableBox_.Top, bottom = tableBox_.Bottom;
  if (horizontalOutermost) {
    // The rules are trimmed at top and bottom by the border width plus half the vertical border
    // spacing, so they stop at the outermost horizontal rules.
    const i64 cut = ScaleX(i64{borderWidth_} + borderVSpacing_ / 2);
    top += cut;
    bottom -= cut;
  }
  const std::vector<int>& offsets = g_.ColumnOffsets;
  // The first column whose rule can reach the clip. The clip's left edge is moved left by the
  // border width and spacings so that a rule sitting in the gap before it is not missed.
  const int first =
      cols_ < 2 ? 0
                : LastOffsetBelow(offsets, cols_,
                                  clip_.Left - x_ - ScaleX(i64{borderWidth_} + cellHSpacing_ + borderHSpacing_));
  const i64 outer = ScaleX(i64{borderWidth_} + borderHSpacing_ / 2);
  // The left outermost rule belongs to column 0, so it is drawn only when painting starts there.
  if (table_.VOutermostRule && first == 0) VerticalRule(x_ + outer, width, top, bottom);
  // Each rule stands centred in the gap left of its column.
  const i64 gap = ScaleX(i64{cellHSpacing_} + 2 * i64{cellBorderWidth_});
  // Column 0 has no rule of its own; each rule c sits in the gap left of column c.
  for (int c = std::max(first, 1); c < cols_; ++c) {
    // Example: column offset 100 and a gap of 5 give a position of 100 - 3 = 97, the middle of the
    // gap.
    const i64 pos = x_ + offsets[static_cast<std::size_t>(c)] - (gap + 1) / 2;
    // Columns lie left to right, so once a rule starts past the clip, the later ones do too.
    if (pos - width / 2 > clip_.Right) break;
    VerticalRule(pos, width, top, bottom);
  }
  // The right outermost rule is always attempted; VerticalRule drops it when it falls outside the
  // clip. An odd width moves it one pixel left.
  if (table_.VOutermostRule) VerticalRule(tableBox_.Right - outer - (width % 2), width, top, bottom);
}

void TTablePainter::PaintHorizontalRules(int firstRow, bool verticalOutermost) {
  const i64 width = ScaleY(hRuleWidth_);
  if (width <= 0) return;
  UsePen(LineColor(table_.HRuleColor, paint_.ColorMode), 1, TPenStyle::Solid);
  i64 left = tableBox_.Left, right = tableBox_.Right;
  if (verticalOutermost) {
    const i64 cut = ScaleY(i64{borderWidth_} + borderHSpacing_ / 2);
    left += cut;
    right -= cut;
  }
  const i64 outer = ScaleY(i64{borderWidth_} + borderVSpacing_ / 2);
  // The top outermost rule is skipped on screen when painting starts below row 1, where it cannot
  // show. When printing it is always drawn.
  if (table_.HOutermostRule && (firstRow <= 1 || printing_)) HorizontalRule(y_ + outer, width, left, right);
  const std::vector<int>& offsets = g_.RowOffsets;
  const i64 gap = ScaleY(i64{cellVSpacing_} + 2 * i64{cellBorderWidth_});
  for (int r = std::max(firstRow, 1); r < rows_; ++r) {
    const i64 pos = y_ + offsets[static_cast<std::size_t>(r)] - (gap + 1) / 2;
    if (pos - width / 2 > clip_.Bottom) break;
    HorizontalRule(pos, width, left, right);
  }
  // The bottom outermost rule is placed to mirror the top one; an odd width moves it one pixel up.
  if (table_.HOutermostRule) HorizontalRule(tableBox_.Bottom - outer - (width % 2), width, left, right);
}

// A rule is width one-pixel lines starting width / 2 before its position; only the lines
// inside the clip are drawn, however wide the rule.
void TTablePainter::VerticalRule(i64 pos, i64 width, i64 top, i64 bottom) {
  // Example: width 3 at position 10 gives lines at x 9, 10 and 11. A clip starting at 10 makes
  // VisibleRounds give rounds 1 and 2, so only x 10 and 11 are drawn.
  const i64 start = pos - width / 2;
  const TRounds rounds = VisibleRounds(start, 1, width, clip_.Left, clip_.Right);
  for (i64 i = rounds.First; i < rounds.End; ++i) VLine(start + i, top, bottom);
}

void TTablePainter::HorizontalRule(i64 pos, i64 width, i64 left, i64 right) {
  const i64 start = pos - width / 2;
  const TRounds rounds = VisibleRounds(start, 1, width, clip_.Top, clip_.Bottom);
  for (i64 i = rounds.First; i < rounds.End; ++i) HLine(start + i, left, right);
}

void TTablePainter::PaintCells(int firstRow) {
  // A grid with no geometry rows or columns paints no cells.
  if (rows_ == 0 || cols_ == 0) return;
  const std::vector<int>& rowOffsets = g_.RowOffsets;
  const std::vector<int>& colOffsets = g_.ColumnOffsets;
  // Cells starting above the first painted row that reach into it, each once.
  if (firstRow > 0) {
    // The walk goes right to left. After a spanning cell is painted, c jumps to that cell's left
    // column, so the loop's decrement moves past every slot it covers and the cell is painted
    // once.
    for (int c = cols_ - 1; c >= 0; --c) {
      const TPGCellRef ref = table_.FindCoveringCell(firstRow, c);
      // Only cells whose own row lies above firstRow are painted here; cells starting at firstRow
      // or below are left to the main loop.
      if (!ref.Cell || ref.Row < 0 || ref.Row >= firstRow || ref.Col < 0 || ref.Col >= cols_) continue;
      PaintCell(*ref.Cell, ref.Row, ref.Col);
      c = std::min(c, ref.Col);  // the walk goes on left of the cell
    }
  }
  const i64 borderX = ScaleX(cellBorderWidth_), borderY = ScaleY(cellBorderWidth_);
  for (int r = firstRow; r < rows_; ++r) {
    // A row whose top, less the border width, is at or below the clip bottom ends painting, and
    // all later rows are lower still.
    if (y_ + rowOffsets[static_cast<std::size_t>(r)] - borderY >= clip_.Bottom) break;
    const std::vector<std::unique_ptr<TPGTableCellData>>& slots = table_.Rows[static_cast<std::size_t>(r)]->Slots;
    // A row with fewer slots than the geometry has columns is painted only up to its last slot.
    const int count = std::min(cols_, static_cast<int>(slots.size()));
    for (int c = 0; c < count; ++c) {
      if (x_ + colOffsets[static_cast<std::size_t>(c)] - borderX >= clip_.Right) break;
      // Slots without a cell are covered by a spanning cell painted from its own slot.
      if (TPGTableCellData* cell = slots[static_cast<std::size_t>(c)].get()) PaintCell(*cell, r, c);
    }
  }
}

void TTablePainter::PaintCell(TPGTableCellData& cell, int row, int col) {
  const i64 cx = x_ + g_.ColumnOffsets[static_cast<std::size_t>(col)];
  const i64 cy = y_ + g_.RowOffsets[static_cast<std::size_t>(row)];
  const TPGCellBox* laid = g_.BoxAt(row, col);
  // A geometry box made for a different cell (stale layout) leaves this slot unpainted.
  if (!laid || laid->Cell != &cell) return;
  const TBox box{cx, cy, cx + ClampExtent(laid->Width), cy + ClampExtent(laid->Height)};

  // The whole table inside the host's selection, or the cell in the table's cell selection.
  const bool focused = paint_.State.Contains(pgidsControlFocused);
  // The table's own cell selection is ignored when printing; the host's selection of the whole
  // item is not.
  const bool selected = paint_.State.Contains(pgidsSelected) || (!printing_ && cell.Selected);
  const TColor selColor = focused ? paint_.Style.SelColor : paint_.Style.InactiveSelColor;
  // With no selection colour, a selected cell keeps its own colour.
  TColor color = selected && selColor != clNone ? selColor : cell.Color;
  const bool printingWhite = printing_ && table_.PrintOptions.Contains(pgtoWhiteBackground);
  if (color != clNone) {
    if (printingWhite) color = clWhite;
    // With this option the fill reaches under the cell's border on every side.
    const TBox fill = table_.Options.Contains(pgtoCellBelowBorders)
                          ? box.Grown(ScaleX(cellBorderWidth_), ScaleY(cellBorderWidth_))
                          : box;
    FillBox(fill, FillColor(color, paint_.ColorMode));
  }
  // A selected cell shows the selection colour instead of its picture.
  if (cell.BackgroundImage && !(selected && selColor != clNone) && !printingWhite)
    DrawPicture(box, *cell.BackgroundImage, cell.BackgroundStyle);

  // A cell being edited shows the cell editor's document, with its selection.
  TCustomPGFormattedData* content = g_.ContentAt(row, col);
  // Content not yet formatted is not painted, though the fill and border still are.
  if (content && content->IsFormatted()) {
    const i64 padding = g_.ScaledPadding();
    TPGPaintSettings settings;
    settings.Clip = {static_cast<int>(clip_.Left), static_cast<int>(clip_.Top), static_cast<int>(clip_.Right),
                     static_cast<int>(clip_.Bottom)};
    // Scroll values are the negated content origin, so the document's (0, 0) lands at the cell's
    // left edge plus padding, shifted down by the content offset.
    settings.ScrollX = ClampCoord(-(x_ + laid->Left + padding));
    settings.ScrollY = ClampCoord(-(cy + padding + laid->ContentOffsetY));
    // A cell selected as a whole shows all its content selected, whatever the editor's own
    // selection is.
    if (selected) settings.Selection.Whole = true;
    else settings.Selection = content->NormalizedSelection();
    settings.Focused = focused;
    settings.ColorMode = paint_.ColorMode;
    if (paint_.OnLinkPainted) settings.OnLinkPainted = *paint_.OnLinkPainted;
    PaintFormattedData(*content, canvas_, settings);
  }

  TBorder border;
  // The vertical scaling is used for both directions, matching how the borders compute their
  // width.
  const int grow = ScaleY(cellBorderWidth_);
  border.Box = box.Grown(grow, grow);
  border.Width = cellBorderWidth_;
  border.Style = table_.CellBorderStyle;
  // A cell's own border colours override the table's only when they are not clNone.
  border.Color = cell.BorderColor != clNone ? cell.BorderColor : table_.CellBorderColor;
  border.LightColor = cell.BorderLightColor != clNone ? cell.BorderLightColor : table_.CellBorderLightColor;
  // The 3D styles compare this colour with the button highlight colour to pick their light edge.
  border.BackgroundColor = table_.Color;
  border.Visible = cell.VisibleBorders;
  border.Cell = &cell;
  border.Row = row;
  border.Col = col;
  DrawBorder(border);
}

void TTablePainter::DrawBorder(const TBorder& b) {
  // Borders wholly outside the clip are skipped, and so is the handler.
  if (!Touches(b.Box)) return;
  // The handler gets the clamped box and the stored width. A cell border also gets its visible
  // sides; the table border gets none.
  if (table_.OnDrawBorder) {
    const TPGTableItemInfo::TBorderDrawing border{canvas_,
                                                  ClampCoord(b.Box.Left),
                                                  ClampCoord(b.Box.Top),
                                                  ClampCoord(b.Box.Right),
                                                  ClampCoord(b.Box.Bottom),
                                                  b.Width,
                                                  b.LightColor,
                                                  b.Color,
                                                  b.BackgroundColor,
                                                  b.Style,
                                                  printing_,
                                                  b.Cell ? &b.Visible : nullptr,
                                                  b.Row,
                                                  b.Col};
    bool doDefault = true;
    // Painting reads the table; the handler is the application's and may keep state in it.
    table_.OnDrawBorder(const_cast<TPGTableItemInfo&>(table_), border, doDefault);
    // Clearing doDefault leaves all drawing to the handler; the pen style is then not reset
    // either.
    if (!doDefault) return;
  }
  // Grid lines appear only on screen in an editor, and never when the grid pen style is Clear.
  const bool grid = gridLines_ && !printing_ && gridPenStyle != TPenStyle::Clear;
  // A zero-width border draws no border at all, only the editor grid frame.
  if (b.Width == 0) {
    if (grid) {
      UseGridPen();
      FrameBox(b.Box);
    }
  } else {
    // The grid lines go down first so that the visible sides drawn next cover them.
    if (grid && !b.Visible.AllEqual(true)) GridLinesForHiddenSides(b);
    if (b.Style == pgtbColor) DrawFlatBorder(b);
    else Draw3DBorder(b);
  }
  // Grid pens may be dotted, so the pen style is returned to solid for whatever paints next.
  TPenSpec pen = canvas_.Pen();
  if (pen.Style != TPenStyle::Solid) {
    pen.Style = TPenStyle::Solid;
    canvas_.SetPen(pen);
  }
}

// With negative spacing neighbouring borders overlap: a side the neighbour draws needs no
// grid line under it.
bool TTablePainter::NeighbourShowsSharedSide(const TBorder& b, TSide side) const {
  // The table's own border has no neighbours.
  if (!b.Cell) return false;
  const bool vertical = side == sTop || side == sBottom;
  const bool tableBorderShared = (vertical ? table_.BorderVSpacing : table_.BorderHSpacing) < 0 &&
                                 table_.BorderWidth > 0;
  const bool cellsShare = (vertical ? table_.CellVSpacing : table_.CellHSpacing) < 0;
  // A span stored below 1 counts as 1, so the neighbour lookup always moves at least one slot.
  const i64 nextRow = i64{b.Row} + std::max(1, b.Cell->RowSpan);
  const i64 nextCol = i64{b.Col} + std::max(1, b.Cell->ColSpan);
  TPGCellRef neighbour;
  switch (side) {
    case sTop:
      // A first-row cell shares its top only with the table border. That happens when the border
      // spacing is negative and the table border has width.
      if (b.Row == 0) return tableBorderShared;
      neighbour = table_.FindCoveringCell(b.Row - 1, b.Col);
      return cellsShare && neighbour.Cell && neighbour.Cell->VisibleBorders.Bottom;
    case sBottom:
      if (nextRow >= table_.RowCount()) return tableBorderShared;
      neighbour = table_.FindCoveringCell(static_cast<int>(nextRow), b.Col);
      return cellsShare && neighbour.Cell && neighbour.Cell->VisibleBorders.Top;
    case sLeft:
      if (b.Col == 0) return tableBorderShared;
      neighbour = table_.FindCoveringCell(b.Row, b.Col - 1);
      return cellsShare && neighbour.Cell && neighbour.Cell->VisibleBorders.Right;
    case sRight:
      if (nextCol >= table_.ColCount()) return tableBorderShared;
      neighbour = table_.FindCoveringCell(b.Row, static_cast<int>(nextCol));
      return cellsShare && neighbour.Cell && neighbour.Cell->VisibleBorders.Left;
  }
  return false;
}

void TTablePainter::GridLinesForHiddenSides(const TBorder& b) {
  UseGridPen();
  const TBox& r = b.Box;
  if (!b.Visible.Top && !NeighbourShowsSharedSide(b, sTop)) HLine(r.Top, r.Left, r.Right);
  if (!b.Visible.Bottom && !NeighbourShowsSharedSide(b, sBottom)) HLine(r.Bottom - 1, r.Left, r.Right);
  if (!b.Visible.Left && !NeighbourShowsSharedSide(b, sLeft)) VLine(r.Left, r.Top, r.Bottom);
  if (!b.Visible.Right && !NeighbourShowsSharedSide(b, sRight)) VLine(r.Right - 1, r.Top, r.Bottom);
}

void TTablePainter::Draw3DBorder(const TBorder& b) {
  // On a background the colour of the button highlight, the raised and lowered styles use the
  // button face instead, so the light edge still shows.
  const bool onHighlight = ColorToRGB(b.BackgroundColor) == ColorToRGB(clBtnHighlight);
  TColor topLeft = clNone, bottomRight = clNone;
  switch (b.Style) {
    case pgtbRaised:
      topLeft = onHighlight ? clBtnFace : clBtnHighlight;
      bottomRight = clBtnShadow;
      break;
    case pgtbLowered:
      topLeft = clBtnShadow;
      bottomRight = onHighlight ? clBtnFace : clBtnHighlight;
      break;
    case pgtbRaisedColor:
      topLeft = b.LightColor;
      bottomRight = b.Color;
      break;
    default:
      topLeft = b.Color;
      bottomRight = b.LightColor;
      break;
  }
  topLeft = LineColor(topLeft, paint_.ColorMode);
  bottomRight = LineColor(bottomRight, paint_.ColorMode);
  TBox r = b.Box;
  // From here Right and Bottom are the last pixel inside the box, not one past it.
  --r.Right;
  --r.Bottom;
  // The width is scaled vertically even for the left and right sides.
  const i64 n = ScaleY(b.Width);
  if (Halftone()) {
    i64 width = n;
    if (FinerDevice()) {
      ++width;
      --r.Left;
      --r.Top;
    }
    HalftoneSides(r, width, b.Visible, topLeft, bottomRight);
    return;
  }
  // Round k draws the rectangle shrunk by k on every side; rounds past the middle would
  // draw outside the border, so a border wider than its box fills it and stops.
  const i64 rounds = std::min(n, std::min(r.Right - r.Left, r.Bottom - r.Top) / 2 + 1);
  if (topLeft != clNone) {
    UsePen(topLeft, 1, TPenStyle::Solid);
    if (b.Visible.Top) {
      const TRounds k = VisibleRounds(r.Top, 1, rounds, clip_.Top, clip_.Bottom);
      // The end is r.Right - i + 1 because HLine excludes its right end.
      for (i64 i = k.First; i < k.End; ++i) HLine(r.Top + i, r.Left + i, r.Right - i + 1);
    }
    if (b.Visible.Left) {
      const TRounds k = VisibleRounds(r.Left, 1, rounds, clip_.Left, clip_.Right);
      for (i64 i = k.First; i < k.End; ++i) VLine(r.Left + i, r.Top + i, r.Bottom - i + 1);
    }
  }
  if (bottomRight != clNone) {
    UsePen(bottomRight, 1, TPenStyle::Solid);
    if (b.Visible.Bottom) {
      // Step -1: round i sits i pixels above the bottom edge, so the clip test runs downward from
      // r.Bottom.
      const TRounds k = VisibleRounds(r.Bottom, -1, rounds, clip_.Top, clip_.Bottom);
      for (i64 i = k.First; i < k.End; ++i) HLine(r.Bottom - i, r.Left + i, r.Right - i + 1);
    }
    if (b.Visible.Right) {
      const TRounds k = VisibleRounds(r.Right, -1, rounds, clip_.Left, clip_.Right);
      for (i64 i = k.First; i < k.End; ++i) VLine(r.Right - i, r.Top + i, r.Bottom - i + 1);
    }
  }
}

void TTablePainter::DrawFlatBorder(const TBorder& b) {
  // A flat border with no colour draws nothing, not even halftone lines.
  if (b.Color == clNone) return;
  const TColor color = LineColor(b.Color, paint_.ColorMode);
  i64 n = ScaleY(b.Width);
  TBox r = b.Box;
  if (FinerDevice()) {
    ++n;
    --r.Left;
    --r.Top;
  }
  // With all sides visible and a small enough box, one inside-frame rectangle draws the whole
  // border with the scaled width. Otherwise the sides are drawn one by one.
  if (b.Visible.AllEqual(true) && r.Right - r.Left <= kMaxWholeRectangle && r.Bottom - r.Top <= kMaxWholeRectangle) {
    UsePen(color, n, TPenStyle::InsideFrame);
    UseClearBrush();
    canvas_.Rectangle(
        {static_cast<int>(r.Left), static_cast<int>(r.Top), static_cast<int>(r.Right), static_cast<int>(r.Bottom)});
    return;
  }
  --r.Right;
  --r.Bottom;
  if (Halftone()) {
    HalftoneSides(r, n, b.Visible, color, color);
    return;
  }
  UsePen(color, 1, TPenStyle::Solid);
  // Overlapping corners: every line runs the whole side. Mitred: each round shrinks the
  // rectangle. Either way no round draws outside the border's rectangle.
  const bool overlapping = table_.Options.Contains(pgtoOverlappingCorners);
  const i64 half = std::min(r.Right - r.Left, r.Bottom - r.Top) / 2 + 1;
  // With overlapping corners each horizontal side draws up to n full-length lines, capped by the
  // box height. Mitred sides stop at half the shorter side, as in Draw3DBorder.
  const i64 across = overlapping ? std::min(n, r.Bottom - r.Top + 1) : std::min(n, half);
  const i64 along = overlapping ? std::min(n, r.Right - r.Left + 1) : std::min(n, half);
  // Mitred round i starts i pixels in at each end, so neighbouring sides meet on the diagonal.
  const auto inset = [overlapping](i64 k) { return overlapping ? 0 : k; };
  if (b.Visible.Top) {
    const TRounds k = VisibleRounds(r.Top, 1, across, clip_.Top, clip_.Bottom);
    for (i64 i = k.First; i < k.End; ++i) HLine(r.Top + i, r.Left + inset(i), r.Right - inset(i) + 1);
  }
  if (b.Visible.Bottom) {
    const TRounds k = VisibleRounds(r.Bottom, -1, across, clip_.Top, clip_.Bottom);
    for (i64 i = k.First; i < k.End; ++i) HLine(r.Bottom - i, r.Left + inset(i), r.Right - inset(i) + 1);
  }
  if (b.Visible.Left) {
    const TRounds k = VisibleRounds(r.Left, 1, along, clip_.Left, clip_.Right);
    for (i64 i = k.First; i < k.End; ++i) VLine(r.Left + i, r.Top + inset(i), r.Bottom - inset(i) + 1);
  }
  if (b.Visible.Right) {
    const TRounds k = VisibleRounds(r.Right, -1, along, clip_.Left, clip_.Right);
    for (i64 i = k.First; i < k.End; ++i) VLine(r.Right - i, r.Top + inset(i), r.Bottom - inset(i) + 1);
  }
}

// Printing: each side one thick inside-frame line on the rectangle inset by half its width.
void TTablePainter::HalftoneSides(TBox r, i64 width, const TPGBooleanRect& visible, TColor topLeft,
                                  TColor bottomRight) {
  // Each side's thick line is placed inside the box, inset by half the pen width from the edge.
  const i64 inset = width / 2;
  r = r.Grown(-inset, -inset);
  bool topLeftPen = false;
  if (topLeft != clNone && (visible.Top || visible.Left)) {
    UsePen(topLeft, width, TPenStyle::InsideFrame);
    topLeftPen = true;
    if (visible.Top) Line(r.Left, r.Top, r.Right, r.Top);
    if (visible.Left) Line(r.Left, r.Top, r.Left, r.Bottom);
  }
  if (bottomRight != clNone && (visible.Bottom || visible.Right)) {
    // The pen is set again only when the second colour differs or no pen was set for the top and
    // left sides.
    if (!topLeftPen || bottomRight != topLeft) UsePen(bottomRight, width, TPenStyle::InsideFrame);
    if (visible.Bottom) Line(r.Left, r.Bottom, r.Right, r.Bottom);
    if (visible.Right) Line(r.Right, r.Top, r.Right, r.Bottom);
  }
}

// Grid lines use the button face colour. The clear brush keeps FrameBox's rectangle from filling
// the cell.
void TTablePainter::UseGridPen() {
  UsePen(clBtnFace, 1, gridPenStyle);
  UseClearBrush();
}

void TTablePainter::UsePen(TColor color, i64 width, TPenStyle style) {
  // A width of 0 or less still gives a one-pixel pen.
  canvas_.SetPen({color, static_cast<int>(std::clamp<i64>(width, 1, kMaxPenWidth)), style});
}

void TTablePainter::UseClearBrush() {
  TBrushSpec brush = canvas_.Brush();
  if (brush.Style == TBrushStyle::Clear) return;
  brush.Style = TBrushStyle::Clear;
  canvas_.SetBrush(brush);
}

void TTablePainter::FillBox(const TBox& box, TColor color) {
  if (color == clNone) return;
  // Clipping first keeps the coordinates within the clamped clip, so the int casts below cannot
  // wrap.
  const TBox r{std::max(box.Left, clip_.Left), std::max(box.Top, clip_.Top), std::min(box.Right, clip_.Right),
               std::min(box.Bottom, clip_.Bottom)};
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  canvas_.SetBrush({color, TBrushStyle::Solid});
  canvas_.FillRect(
      {static_cast<int>(r.Left), static_cast<int>(r.Top), static_cast<int>(r.Right), static_cast<int>(r.Bottom)});
}

// A one-pixel outline in the current pen: one rectangle, or its clipped sides when huge.
void TTablePainter::FrameBox(const TBox& box) {
  // The unclipped rectangle is drawn only when both sides fit under kMaxWholeRectangle. A larger
  // box falls back to four clipped lines.
  if (box.Right - box.Left <= kMaxWholeRectangle && box.Bottom - box.Top <= kMaxWholeRectangle) {
    canvas_.Rectangle({static_cast<int>(box.Left), static_cast<int>(box.Top), static_cast<int>(box.Right),
                       static_cast<int>(box.Bottom)});
    return;
  }
  HLine(box.Top, box.Left, box.Right);
  HLine(box.Bottom - 1, box.Left, box.Right);
  VLine(box.Left, box.Top, box.Bottom);
  VLine(box.Right - 1, box.Top, box.Bottom);
}

// The pixels [left, right) of row y; only the part within one pixel of the clip is drawn.
void TTablePainter::HLine(i64 y, i64 left, i64 right) {
  if (y < clip_.Top || y >= clip_.Bottom) return;
  const i64 from = clip_.Left - 1;
  // The start is moved forward only by whole pattern periods. Example: clip left 100 and left -50
  // give from = 99, so left moves by 149 / 12 * 12 = 144 to 94.
  if (left < from) left += (from - left) / kPatternPeriod * kPatternPeriod;
  // Drawing stops one pixel past the clip, since LineTo leaves out its end point.
  right = std::min(right, clip_.Right + 1);
  if (left >= right) return;
  canvas_.MoveTo(static_cast<int>(left), static_cast<int>(y));
  canvas_.LineTo(static_cast<int>(right), static_cast<int>(y));
}

// The pixels [top, bottom) of column x, clipped as HLine does.
void TTablePainter::VLine(i64 x, i64 top, i64 bottom) {
  if (x < clip_.Left || x >= clip_.Right) return;
  const i64 from = clip_.Top - 1;
  // As in HLine, the start moves by whole pattern periods so dots keep their phase between
  // repaints.
  if (top < from) top += (from - top) / kPatternPeriod * kPatternPeriod;
  bottom = std::min(bottom, clip_.Bottom + 1);
  if (top >= bottom) return;
  canvas_.MoveTo(static_cast<int>(x), static_cast<int>(top));
  canvas_.LineTo(static_cast<int>(x), static_cast<int>(bottom));
}

// Clamps to int range but does no clipping of its own; HalftoneSides relies on the canvas clip.
void TTablePainter::Line(i64 x1, i64 y1, i64 x2, i64 y2) {
  canvas_.MoveTo(ClampCoord(x1), ClampCoord(y1));
  canvas_.LineTo(ClampCoord(x2), ClampCoord(y2));
}

TTablePainter::TRounds TTablePainter::VisibleRounds(i64 edge, int step, i64 count, i64 lo, i64 hi) noexcept {
  // step 1: edge + k in [lo, hi); step -1: edge - k in [lo, hi).
  i64 first = step > 0 ? lo - edge : edge - hi + 1;
  i64 end = step > 0 ? hi - edge : edge - lo + 1;
  first = std::max<i64>(first, 0);
  end = std::min(end, count);
  // When no round is visible, End is raised to First so that loops run zero times.
  return {first, std::max(first, end)};
}

}  // namespace

// Affects every table painted afterwards, since all painters read this one variable.
void SetTableGridPenStyle(TPenStyle style) noexcept { gridPenStyle = style; }

TPenStyle TableGridPenStyle() noexcept { return gridPenStyle; }

// Each call builds a fresh painter, so nothing carries over between calls except the grid pen
// style.
void PaintTable(const TPGTableItemInfo& table, int x, int y, const TPGItemPaint& paint) {
  TTablePainter(table, x, y, paint).Paint();
}

// The right edge is unused; the width comes from the table's laid-out geometry.
void TPGTableItemInfo::PaintAcross(int left, int /*right*/, int top, const TPGItemPaint& paint) const {
  PaintTable(*this, left, top, paint);
}

}  // namespace pagora
