// Table layout: the minimum width, the column widths for an available width (pixel and
// percent best widths, spanned cells), the cells formatted at their widths, the row heights
// with row spans, and the positions of columns, rows and cells.
//
// A layout reformats only the cells whose width or content changed: everything else is
// integer work over sizes the cells keep, so a keystroke in one cell of a long table costs
// that cell's formatting and a pass over numbers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/CPGFData.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "platform/IntMath.h"
#include "tables/TableCellView.h"
#include "tables/TableGeometry.h"
#include "tables/TableInplaceEdit.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

using i64 = std::int64_t;

// a * b / c rounded half away from zero, -1 on a zero divisor (as the platform's MulDiv),
// on 64-bit values. Factors beyond any real layout (hostile sizes) are bounded first so
// that the product cannot overflow.
i64 MulDiv64(i64 a, i64 b, i64 c) {
  if (c == 0) return -1;
  constexpr i64 kBound = i64{1} << 30;
  a = std::clamp(a, -kBound, kBound);
  b = std::clamp(b, -kBound, kBound);
  const i64 p = a * b;
  const bool negative = (p < 0) != (c < 0);
  const i64 ap = p < 0 ? -p : p;
  const i64 ac = c < 0 ? -c : c;
  const i64 q = ap / ac + ((ap % ac) * 2 >= ac ? 1 : 0);
  return negative ? -q : q;
}

// Halves to even, as the platform's Round, for a quotient of integers.
i64 RoundDiv(i64 a, i64 b) {
  if (b == 0) return 0;
  if (b < 0) {
    a = -a;
    b = -b;
  }
  i64 q = a / b, r = a % b;
  if (r < 0) {
    --q;
    r += b;
  }
  if (2 * r > b || (2 * r == b && (q & 1) != 0)) ++q;
  return q;
}

enum TColumnMark : std::uint8_t { kFree = 0, kPixel = 1, kPercent = 2 };

}  // namespace

// Does one layout of a table; the geometry keeps the results.
class TPGTableLayout {
public:
  TPGTableLayout(const TPGTableItemInfo& table, TPGTableGeometry& geometry, const TPGDeviceScale& scale)
      : t_(table), g_(geometry), scale_(scale) {
    C_ = t_.ColCount();
    R_ = t_.RowCount();
    bw_ = ClampLength(t_.BorderWidth);
    bhs_ = ClampLength(t_.BorderHSpacing);
    bvs_ = ClampLength(t_.BorderVSpacing);
    cbw_ = ClampLength(t_.CellBorderWidth);
    pad_ = ClampLength(t_.CellPadding);
    hsp_ = ClampLength(t_.CellHSpacing);
    vsp_ = ClampLength(t_.CellVSpacing);
    P_ = SX(2 * pad_);
    A_ = SX((C_ - 1) * hsp_ + 2 * (bw_ + bhs_) + 2 * C_ * cbw_);
    padAll_ = SX(C_ * 2 * pad_);
    gapX_ = SX(hsp_ + 2 * pad_ + 2 * cbw_);
    gapX0_ = SX(-hsp_ - 2 * cbw_);
  }

  // The least width the table can be laid out at.
  int MinWidth(bool remeasure);
  // Lays the table out for the available width W; full: every cell is formatted again.
  void Run(int available, bool full);
  // Only the content of some cells changed: formats those and moves the rows below when
  // their rows grew or shrank. False (nothing done) when more must be laid out again: a
  // changed cell needs another minimum width, or rows span others.
  bool Update();
  // The slots of the changed cells when each one's minimum width is still what the columns
  // were chosen with; false when one is not (or is no longer where it was).
  bool ChangedCellsKeepTheirMinimums(std::vector<std::pair<int, int>>& cells);
  // Gives each slot holding a cell its box, with a view of the cell's content when the
  // layout is not the cells' own; a box whose cell changed starts anew.
  void PrepareBoxes();

private:
  i64 SX(i64 v) const {
    return scale_.ScreenPpiX == scale_.DevicePpiX ? v : MulDiv64(v, scale_.DevicePpiX, scale_.ScreenPpiX);
  }
  i64 SY(i64 v) const {
    return scale_.ScreenPpiY == scale_.DevicePpiY ? v : MulDiv64(v, scale_.DevicePpiY, scale_.ScreenPpiY);
  }
  TPGTableCellData* Cell(int r, int c) const {
    return t_.Rows[static_cast<std::size_t>(r)]->Slots[static_cast<std::size_t>(c)].get();
  }
  TPGCellBox& Box(int r, int c) const { return g_.boxes_[g_.Slot(r, c)]; }
  // The least width of a cell's content, measured once and kept until its content changes.
  i64 CellMinWidth(int r, int c, bool remeasure);
  // The cell editor's document while the cell is edited in place (for the cells' own
  // layout), else none.
  [[nodiscard]] TCustomPGFormattedData* EditedContent(int r, int c) const;
  [[nodiscard]] i64 ContentHeight(int r, int c) const;
  void FormatCell(int r, int c, int contentWidth, bool full);
  [[nodiscard]] i64 CellContentHeight(int r, int c) const;
  [[nodiscard]] bool IsNatural() const;
  void ColumnWidths(bool natural);
  // Spreads what a spanned cell at (r, c) needs beyond its columns' widths over them.
  void DistributeSpan(int r, int c, i64 need, bool minimumMode, int levelLimit, bool natural);
  void SpanColumns(int c, const TPGTableCellData& cell, std::vector<int>& eligible, bool minimumMode,
                   int levelLimit) const;
  void ShareLeftover();
  void PlaceColumnsAndFormat(bool full);
  void RowHeights();
  void PlaceRows();
  // Gives the cell at (r, c) its height and the offset of its content (vertical alignment).
  void PlaceInRow(int r, int c, i64 height);

  const TPGTableItemInfo& t_;
  TPGTableGeometry& g_;
  TPGDeviceScale scale_;
  int C_ = 0, R_ = 0;
  i64 bw_, bhs_, bvs_, cbw_, pad_, hsp_, vsp_;
  i64 P_, A_, padAll_, gapX_, gapX0_;
  // Column widths and their marks while the widths are chosen.
  std::vector<i64> w_;
  std::vector<TColumnMark> mark_;
  int marked_ = 0, pixelMarked_ = 0;
  i64 total_ = 0, pool_ = 0, contentW_ = 0, room_ = 0;
  i64 totalWidth_ = 0;
};

void TPGTableLayout::PrepareBoxes() {
  if (g_.rows_ != R_ || g_.cols_ != C_) {
    g_.boxes_.clear();
    g_.boxes_.resize(static_cast<std::size_t>(R_) * static_cast<std::size_t>(C_));
    g_.rows_ = R_;
    g_.cols_ = C_;
  }
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c) {
      TPGTableCellData* cell = Cell(r, c);
      TPGCellBox& box = Box(r, c);
      const bool same = box.Cell == cell && (g_.ownCells_ || !cell || (box.View && box.View->Cell() == cell));
      if (same) continue;
      box = TPGCellBox{};
      box.Cell = cell;
      if (cell && !g_.ownCells_) box.View = std::make_unique<TPGTableCellView>(g_, *cell, r, c);
    }
}

TCustomPGFormattedData* TPGTableLayout::EditedContent(int r, int c) const {
  return g_.ownCells_ ? t_.EditedContentOf(*Cell(r, c)) : nullptr;
}

i64 TPGTableLayout::CellMinWidth(int r, int c, bool remeasure) {
  TPGCellBox& box = Box(r, c);
  if (remeasure || box.CachedMinWidth < 0) {
    i64 m = 0;
    TCustomPGFormattedData& content = *g_.ContentAt(r, c);
    if (TCustomPGFormattedData* edited = EditedContent(r, c)) {
      // The cell editor holds the content: its layout tells the width it needs.
      m = edited->IsFormatted() ? edited->MeasureMinDocumentWidth() : 0;
      if (m == 0) m = 10;
    } else if (content.CountItems() == 0) {
      m = 0;
    } else if (content.CountItems() == 1 && content.ItemAt(0).IsText() && content.TextOf(0).empty()) {
      // An empty cell needs room for its paragraph's indents only.
      const TPGStyle* style = content.GetStyle();
      if (style) {
        const TParaInfo& para = style->ParaStyles[content.ItemAt(0).ParaNo];
        m = SX(i64{ClampLength(para.LeftIndent)} + ClampLength(para.RightIndent) + ClampLength(para.FirstIndent));
      }
    } else {
      m = content.IsFormatted() && !box.ContentChanged && !remeasure ? content.LaidOutMinWidth()
                                                                     : content.MeasureMinDocumentWidth();
      if (m == 0) m = 10;
    }
    box.CachedMinWidth = ClampExtent(std::max<i64>(m, 0));
  }
  return box.CachedMinWidth;
}

i64 TPGTableLayout::CellContentHeight(int r, int c) const {
  return std::max<i64>(ContentHeight(r, c), SY(ClampSize(Cell(r, c)->BestHeight)));
}

i64 TPGTableLayout::ContentHeight(int r, int c) const { return g_.ContentAt(r, c)->DocumentHeight(); }

void TPGTableLayout::FormatCell(int r, int c, int contentWidth, bool full) {
  TPGCellBox& box = Box(r, c);
  if (EditedContent(r, c)) {
    // The open cell is laid out by its editor alone, so that the tables nested in it have
    // one layout; the cell's own is laid out anew once the editor closes.
    box.ContentWidth = contentWidth;
    t_.CellEditor->FitContentWidth(contentWidth);
    return;
  }
  TCustomPGFormattedData& content = *g_.ContentAt(r, c);
  if (full || !content.IsFormatted() || contentWidth != box.ContentWidth) {
    box.ContentWidth = contentWidth;
    content.Format(true, full);
  } else if (box.ContentChanged) {
    content.FormatChanged();
  }
  box.ContentChanged = false;
}

int TPGTableLayout::MinWidth(bool remeasure) {
  PrepareBoxes();
  if (C_ == 0) return ClampExtent(SX(2 * (bw_ + bhs_)));
  std::vector<i64> m(static_cast<std::size_t>(C_), 0);
  const bool raise = t_.BestWidth == 0;
  for (int c = 0; c < C_; ++c) {
    i64 best = 0;
    bool percent = false;
    for (int r = 0; r < R_; ++r) {
      TPGTableCellData* cell = Cell(r, c);
      if (!cell || cell->ColSpan != 1) continue;
      m[static_cast<std::size_t>(c)] = std::max(m[static_cast<std::size_t>(c)], CellMinWidth(r, c, remeasure));
      if (cell->BestWidth < 0) percent = true;
      else best = std::max<i64>(best, ClampLength(cell->BestWidth));
    }
    if (raise && !percent) m[static_cast<std::size_t>(c)] = std::max(m[static_cast<std::size_t>(c)], SX(best));
  }
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c) {
      TPGTableCellData* cell = Cell(r, c);
      if (!cell || cell->ColSpan <= 1) continue;
      const int last = std::min(C_, c + cell->ColSpan);
      i64 need = CellMinWidth(r, c, remeasure);
      if (raise && cell->BestWidth > 0) need = std::max(need, SX(ClampLength(cell->BestWidth)));
      i64 span = gapX0_;
      for (int k = c; k < last; ++k) span += m[static_cast<std::size_t>(k)] + gapX_;
      if (span >= need + P_) continue;
      // Shared in proportion to the columns' widths; a zero weight counts as one, so that
      // columns without width and padding still divide.
      i64 d = 0;
      for (int k = c; k < last; ++k) d += std::max<i64>(m[static_cast<std::size_t>(k)] + P_, 1);
      i64 n = d + need + P_ - span;
      for (int k = c; k < last && d > 0; ++k) {
        const i64 weight = std::max<i64>(m[static_cast<std::size_t>(k)] + P_, 1);
        const i64 share = MulDiv64(weight, n, d);
        m[static_cast<std::size_t>(k)] = std::max<i64>(share - P_, m[static_cast<std::size_t>(k)]);
        n -= share;
        d -= weight;
      }
    }
  i64 result = padAll_ + A_;
  for (const i64 v : m) result += v;
  if (t_.BestWidth > 0) result = std::max(result, SX(ClampLength(t_.BestWidth)));
  return ClampExtent(std::max<i64>(result, 0));
}

bool TPGTableLayout::IsNatural() const {
  for (int c = 0; c < C_; ++c) {
    bool own = false, endsPixel = false;
    for (int r = 0; r < R_; ++r) {
      const TPGTableCellData* cell = Cell(r, c);
      if (cell) {
        own = true;
        if (cell->BestWidth < 0) return false;
      }
      const TPGCellRef ref = t_.FindCoveringCell(r, c);
      if (ref.Cell && ref.Col + ref.Cell->ColSpan - 1 == c && ref.Cell->BestWidth > 0) endsPixel = true;
    }
    if (!own || !endsPixel) return false;
  }
  return true;
}

void TPGTableLayout::SpanColumns(int c, const TPGTableCellData& cell, std::vector<int>& eligible, bool minimumMode,
                                 int levelLimit) const {
  const int last = std::min(C_, c + cell.ColSpan);
  eligible.clear();
  if (minimumMode) {
    for (int k = c; k < last; ++k) eligible.push_back(k);
    return;
  }
  for (int level = 0; level <= levelLimit && eligible.empty(); ++level)
    for (int k = c; k < last; ++k)
      if (level == 2 || mark_[static_cast<std::size_t>(k)] == kFree ||
          (level == 1 && mark_[static_cast<std::size_t>(k)] == kPixel))
        eligible.push_back(k);
}

void TPGTableLayout::DistributeSpan(int r, int c, i64 need, bool minimumMode, int levelLimit, bool natural) {
  const TPGTableCellData& cell = *Cell(r, c);
  const int last = std::min(C_, c + cell.ColSpan);
  std::vector<int> eligible;
  SpanColumns(c, cell, eligible, minimumMode, levelLimit);
  for (int depth = 0;; ++depth) {
    i64 span = gapX0_;
    for (int k = c; k < last; ++k) span += w_[static_cast<std::size_t>(k)] + gapX_;
    i64 n = static_cast<i64>(eligible.size());
    if (span >= need + P_ || n == 0) return;
    i64 h = need + P_ - span;
    if (!minimumMode && !natural) {
      h = std::min(h, pool_);
      pool_ -= h;
    }
    if (!minimumMode || depth > 30) {
      i64 total = h, d = 0;
      for (const int k : eligible) {
        total += w_[static_cast<std::size_t>(k)] + P_;
        d += std::max<i64>(w_[static_cast<std::size_t>(k)] + P_, 1);
      }
      for (const int k : eligible) {
        if (d <= 0) break;
        const i64 weight = std::max<i64>(w_[static_cast<std::size_t>(k)] + P_, 1);
        const i64 share = MulDiv64(weight, total, d);
        const i64 old = w_[static_cast<std::size_t>(k)];
        w_[static_cast<std::size_t>(k)] = std::max<i64>(share - P_, 0);
        if (minimumMode) total_ += w_[static_cast<std::size_t>(k)] - old;
        total -= share;
        d -= weight;
      }
      return;
    }
    // Minimum mode: raise the narrowest columns towards equal shares, leaving columns that
    // are already wide enough alone, and look again until the span fits.
    i64 l = h;
    for (const int k : eligible) l += w_[static_cast<std::size_t>(k)] + P_;
    std::vector<bool> out(static_cast<std::size_t>(C_), false);
    for (const int k : eligible) {
      if (n <= 0 || l <= 0) break;
      const i64 width = w_[static_cast<std::size_t>(k)] + P_;
      if (width >= RoundDiv(l, n)) {
        out[static_cast<std::size_t>(k)] = true;
        --n;
        l -= width;
      }
    }
    for (const int k : eligible) {
      if (n <= 0 || l <= 0) break;
      if (out[static_cast<std::size_t>(k)]) continue;
      const i64 v = RoundDiv(l, n);
      if (w_[static_cast<std::size_t>(k)] + P_ < v) {
        total_ += v - P_ - w_[static_cast<std::size_t>(k)];
        w_[static_cast<std::size_t>(k)] = v - P_;
        --n;
        l -= v;
      }
    }
  }
}

void TPGTableLayout::ColumnWidths(bool natural) {
  w_.assign(static_cast<std::size_t>(C_), 0);
  mark_.assign(static_cast<std::size_t>(C_), kFree);
  marked_ = pixelMarked_ = 0;
  // 1. The minimum widths of single-column cells.
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c)
      if (TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan == 1)
        w_[static_cast<std::size_t>(c)] = std::max(w_[static_cast<std::size_t>(c)], i64{Box(r, c).CachedMinWidth});
  total_ = 0;
  for (const i64 v : w_) total_ += v;
  // 2. Spanned cells get their minimum widths.
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c)
      if (TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan > 1)
        DistributeSpan(r, c, Box(r, c).CachedMinWidth, true, 0, natural);
  // 3. The minimums do not fit: the table grows beyond what was asked.
  if (!natural && total_ >= room_) {
    totalWidth_ += total_ - room_;
    return;
  }
  auto markColumn = [this](int c, TColumnMark m) {
    if (mark_[static_cast<std::size_t>(c)] == kFree) ++marked_;
    if (m == kPixel && mark_[static_cast<std::size_t>(c)] != kPixel) ++pixelMarked_;
    mark_[static_cast<std::size_t>(c)] = m;
  };
  // The widest percent target among a column's single-column cells.
  auto percentTarget = [this](int c) {
    i64 t = 0;
    for (int r = 0; r < R_; ++r)
      if (const TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan == 1 && cell->BestWidth < 0)
        t = std::max(t, contentW_ * -i64{ClampPercent(cell->BestWidth)} / 100 - P_);
    return std::max<i64>(t, 0);
  };
  if (!natural) {
    // 4. Percent columns.
    pool_ = room_ - total_;
    std::vector<i64> target(static_cast<std::size_t>(C_));
    i64 wsum = 0, tsum = 0;
    for (int c = 0; c < C_; ++c) {
      target[static_cast<std::size_t>(c)] = percentTarget(c);
      if (w_[static_cast<std::size_t>(c)] < target[static_cast<std::size_t>(c)]) {
        pool_ += w_[static_cast<std::size_t>(c)];
        wsum += w_[static_cast<std::size_t>(c)];
        tsum += target[static_cast<std::size_t>(c)];
      }
    }
    if (tsum > 0) {
      tsum = std::max(tsum, pool_);
      for (int c = 0; c < C_; ++c) {
        const i64 t = target[static_cast<std::size_t>(c)];
        if (t <= 0) continue;
        i64& width = w_[static_cast<std::size_t>(c)];
        if (width >= t) {
          markColumn(c, kPercent);
          continue;
        }
        i64 e = tsum > 0 ? MulDiv64(t, pool_, tsum) : 0;
        if (e > 0) markColumn(c, kPercent);
        e = std::min(e, width + pool_ - wsum);
        const i64 old = width;
        width = std::max(width, e);
        pool_ -= width;
        wsum -= old;
        tsum -= t;
        if (pool_ <= 0) break;
      }
    }
    // 5. Percent spans.
    std::vector<std::pair<int, int>> spans;
    for (int r = 0; r < R_ && pool_ > 0; ++r)
      for (int c = 0; c < C_ && pool_ > 0; ++c)
        if (const TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan > 1 && cell->BestWidth < 0) {
          DistributeSpan(r, c, MulDiv64(-i64{ClampPercent(cell->BestWidth)}, contentW_, 100) - P_, false, 2, natural);
          spans.emplace_back(r, c);
        }
    for (const auto& [r, c] : spans)
      for (int k = c; k < std::min(C_, c + Cell(r, c)->ColSpan); ++k)
        if (mark_[static_cast<std::size_t>(k)] == kFree) markColumn(k, kPercent);
  }
  // 6. Pixel columns.
  if (pool_ > 0 || natural)
    for (int c = 0; c < C_; ++c) {
      if (mark_[static_cast<std::size_t>(c)] != kFree) continue;
      i64 best = 0;
      bool percent = false;
      for (int r = 0; r < R_; ++r)
        if (const TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan == 1) {
          if (cell->BestWidth < 0) percent = true;
          else best = std::max<i64>(best, ClampLength(cell->BestWidth));
        }
      const i64 b = percent ? 0 : SX(best);
      if (b > 0) markColumn(c, kPixel);
      i64& width = w_[static_cast<std::size_t>(c)];
      if (width >= b) continue;
      if (natural) {
        width = b;
      } else {
        pool_ += width;
        width = std::min(b, pool_);
        pool_ -= width;
        if (pool_ <= 0) break;
      }
    }
  // 7. Pixel spans.
  if (pool_ > 0 || natural) {
    std::vector<std::pair<int, int>> spans;
    for (int r = 0; r < R_ && (pool_ > 0 || natural); ++r)
      for (int c = 0; c < C_ && (pool_ > 0 || natural); ++c)
        if (const TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan > 1 && cell->BestWidth > 0) {
          DistributeSpan(r, c, SX(ClampLength(cell->BestWidth)), false, 1, natural);
          spans.emplace_back(r, c);
        }
    for (const auto& [r, c] : spans)
      for (int k = c; k < std::min(C_, c + Cell(r, c)->ColSpan); ++k)
        if (mark_[static_cast<std::size_t>(k)] == kFree) markColumn(k, kPixel);
  }
  // 8. What is left.
  if (natural) {
    totalWidth_ = A_ + padAll_;
    for (const i64 v : w_) totalWidth_ += v;
    return;
  }
  ShareLeftover();
}

void TPGTableLayout::ShareLeftover() {
  if (pool_ <= 0) return;
  if (marked_ < C_) {
    int lastFree = -1;
    for (int c = 0; c < C_; ++c)
      if (mark_[static_cast<std::size_t>(c)] == kFree) lastFree = c;
    int marked = marked_;
    for (int c = 0; c < C_ && pool_ > 0; ++c) {
      if (mark_[static_cast<std::size_t>(c)] != kFree) continue;
      const i64 share = c == lastFree ? pool_ : pool_ / std::max(1, C_ - marked);
      w_[static_cast<std::size_t>(c)] += share;
      pool_ -= share;
      ++marked;
    }
    return;
  }
  // Every column is marked: the pool goes to the percent columns when no column asked for
  // pixels, else to the columns without percent cells.
  auto containsPercent = [this](int c) {
    for (int r = 0; r < R_; ++r) {
      const TPGTableCellData* own = Cell(r, c);
      if (own && own->ColSpan == 1 && own->BestWidth < 0) return true;
      const TPGCellRef ref = t_.FindCoveringCell(r, c);
      if (!ref.Cell || ref.Cell->BestWidth >= 0) continue;
      const bool ends = ref.Col + ref.Cell->ColSpan - 1 == c || c + 1 >= C_ || Cell(r, c + 1) != nullptr;
      if (ends) return true;
    }
    return false;
  };
  std::vector<i64> weight(static_cast<std::size_t>(C_), 0);
  i64 wtot = 0;
  for (int c = 0; c < C_; ++c) {
    const bool percent = containsPercent(c);
    i64 w = 0;
    if (pixelMarked_ == 0 && percent) {
      for (int r = 0; r < R_; ++r)
        if (const TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan == 1 && cell->BestWidth < 0)
          w = std::max(w, contentW_ * -i64{ClampPercent(cell->BestWidth)} / 100 - P_);
      w = std::max<i64>(w, 1);
    } else if (pixelMarked_ > 0 && !percent) {
      for (int r = 0; r < R_; ++r)
        if (const TPGTableCellData* cell = Cell(r, c); cell && cell->ColSpan == 1 && cell->BestWidth > 0)
          w = std::max<i64>(w, ClampLength(cell->BestWidth));
      w = std::max<i64>(w, 1);
    }
    weight[static_cast<std::size_t>(c)] = w;
    wtot += w;
  }
  for (int c = 0; c < C_ && pool_ > 0 && wtot > 0; ++c) {
    const i64 w = weight[static_cast<std::size_t>(c)];
    if (w == 0) continue;
    const i64 share = std::min(MulDiv64(pool_, w, wtot), pool_);
    w_[static_cast<std::size_t>(c)] += std::max<i64>(share, 0);
    pool_ -= std::max<i64>(share, 0);
    wtot -= w;
  }
}

void TPGTableLayout::PlaceColumnsAndFormat(bool full) {
  TPGTableGeometry& g = g_;
  g.ColumnWidths.resize(static_cast<std::size_t>(C_));
  g.ColumnOffsets.resize(static_cast<std::size_t>(C_));
  const i64 gap0 = SX(C_ * (2 * (pad_ + cbw_) + hsp_));
  i64 gap = gap0;
  i64 x = SX(bw_ + bhs_ + cbw_);
  std::vector<i64> offsets(static_cast<std::size_t>(C_ + 1));
  for (int c = 0; c < C_; ++c) {
    offsets[static_cast<std::size_t>(c)] = x;
    g.ColumnOffsets[static_cast<std::size_t>(c)] = ClampCoord(x);
    g.ColumnWidths[static_cast<std::size_t>(c)] = ClampExtent(w_[static_cast<std::size_t>(c)]);
    const i64 d = gap / (C_ - c);
    gap -= d;
    x += d + w_[static_cast<std::size_t>(c)];
  }
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c) {
      TPGTableCellData* cell = Cell(r, c);
      if (!cell) continue;
      const int last = std::min(C_, c + cell->ColSpan);
      i64 width = P_ + MulDiv64(gap0, last - c - 1, C_);
      for (int k = c; k < last; ++k) width += w_[static_cast<std::size_t>(k)];
      TPGCellBox& box = Box(r, c);
      box.Left = ClampCoord(offsets[static_cast<std::size_t>(c)]);
      box.Width = ClampExtent(width);
      FormatCell(r, c, ClampExtent(std::max<i64>(width - P_, 0)), full);
    }
}

void TPGTableLayout::RowHeights() {
  TPGTableGeometry& g = g_;
  std::vector<i64> sizes(static_cast<std::size_t>(R_), 0);
  i64 height = SY(2 * (pad_ * R_ + bw_ + bvs_) + vsp_ * (R_ - 1) + 2 * R_ * cbw_);
  for (int r = 0; r < R_; ++r) {
    i64 h = 0;
    for (int c = 0; c < C_; ++c)
      if (const TPGTableCellData* cell = Cell(r, c); cell && cell->RowSpan == 1)
        h = std::max(h, CellContentHeight(r, c));
    sizes[static_cast<std::size_t>(r)] = h == 0 ? SY(10) : h;
    height += sizes[static_cast<std::size_t>(r)];
  }
  const i64 gapY = SY(vsp_ + 2 * pad_ + 2 * cbw_);
  const i64 gapY0 = SY(-vsp_ - 2 * cbw_);
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c) {
      const TPGTableCellData* cell = Cell(r, c);
      if (!cell || cell->RowSpan <= 1) continue;
      const int last = std::min(R_, r + cell->RowSpan) - 1;
      const i64 need = SY(2 * pad_) + CellContentHeight(r, c);
      i64 span = gapY0;
      for (int k = r; k <= last; ++k) span += sizes[static_cast<std::size_t>(k)] + gapY;
      i64 d = need - span;
      if (d <= 0) continue;
      height += d;
      // Rows where nothing else ends inside the span take the growth; failing those, all.
      std::vector<int> rows;
      for (int k = r + 1; k <= last; ++k) {
        bool free = true;
        for (int cc = 0; cc < C_ && free; ++cc)
          if (const TPGTableCellData* other = Cell(k, cc); other && k + other->RowSpan - 1 <= last) free = false;
        if (free) rows.push_back(k);
      }
      if (rows.empty())
        for (int k = r; k <= last; ++k) rows.push_back(k);
      i64 weight = 0;
      for (const int k : rows) weight += sizes[static_cast<std::size_t>(k)];
      const bool even = weight <= 0;
      if (even) weight = static_cast<i64>(rows.size());
      for (const int k : rows) {
        if (weight <= 0) break;
        const i64 wk = even ? 1 : sizes[static_cast<std::size_t>(k)];
        const i64 add = MulDiv64(wk, d, weight);
        sizes[static_cast<std::size_t>(k)] += add;
        d -= add;
        weight -= wk;
      }
    }
  g.RowSizes.resize(static_cast<std::size_t>(R_));
  for (int r = 0; r < R_; ++r)
    g.RowSizes[static_cast<std::size_t>(r)] = ClampExtent(sizes[static_cast<std::size_t>(r)]);
  g.TotalHeight = ClampExtent(height);
}

void TPGTableLayout::PlaceInRow(int r, int c, i64 height) {
  TPGCellBox& box = Box(r, c);
  box.Height = ClampExtent(height);
  const i64 room = height - SY(2 * pad_) - ContentHeight(r, c);
  i64 offset = 0;
  switch (t_.EffectiveVAlign(*Cell(r, c), r)) {
    case pgcMiddle: offset = room / 2; break;
    case pgcBottom: offset = room; break;
    default: break;
  }
  box.ContentOffsetY = ClampCoord(std::max<i64>(offset, 0));
}

void TPGTableLayout::PlaceRows() {
  TPGTableGeometry& g = g_;
  g.RowOffsets.resize(static_cast<std::size_t>(R_));
  const i64 gap0 = SY(R_ * (2 * (pad_ + cbw_) + vsp_));
  i64 gap = gap0;
  i64 y = SY(bw_ + bvs_ + cbw_);
  for (int r = 0; r < R_; ++r) {
    g.RowOffsets[static_cast<std::size_t>(r)] = ClampCoord(y);
    for (int c = 0; c < C_; ++c) {
      TPGTableCellData* cell = Cell(r, c);
      if (!cell) continue;
      const int last = std::min(R_, r + cell->RowSpan);
      i64 height = SY(2 * pad_) + MulDiv64(gap0, last - r - 1, R_);
      for (int k = r; k < last; ++k) height += g.RowSizes[static_cast<std::size_t>(k)];
      PlaceInRow(r, c, height);
    }
    const i64 d = gap / (R_ - r);
    y += g.RowSizes[static_cast<std::size_t>(r)] + d;
    gap -= d;
  }
}

void TPGTableLayout::Run(int available, bool full) {
  TPGTableGeometry& g = g_;
  PrepareBoxes();
  if (C_ == 0) {
    g.ColumnWidths.clear();
    g.ColumnOffsets.clear();
    g.RowSizes.clear();
    g.RowOffsets.clear();
    g.TotalWidth = ClampExtent(SX(2 * (bw_ + bhs_)));
    g.TotalHeight = ClampExtent(SY(2 * (bw_ + bvs_)));
    return;
  }
  i64 w = std::max(available, 0);
  const bool natural = t_.BestWidth == 0 && IsNatural();
  if (t_.BestWidth > 0) w = SX(ClampLength(t_.BestWidth));
  else if (t_.BestWidth < 0) w = w * -i64{ClampPercent(t_.BestWidth)} / 100;
  else if (natural) w = 0;
  totalWidth_ = w;
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c)
      if (Cell(r, c)) CellMinWidth(r, c, full);
  contentW_ = natural ? 0 : w - A_;
  room_ = natural ? 0 : contentW_ - padAll_;
  pool_ = 0;
  ColumnWidths(natural);
  g.TotalWidth = ClampExtent(totalWidth_);
  PlaceColumnsAndFormat(full);
  RowHeights();
  PlaceRows();
  g.hasRowSpans_ = false;
  g.heldLinks_ = 0;
  for (int r = 0; r < R_; ++r)
    for (int c = 0; c < C_; ++c)
      if (TPGTableCellData* cell = Cell(r, c)) {
        TPGCellBox& box = Box(r, c);
        box.MinWidthAtLayout = box.CachedMinWidth;
        box.LinksAtLayout = g_.ContentAt(r, c)->CollectedLinkCount();
        g.heldLinks_ += box.LinksAtLayout;
        if (cell->RowSpan > 1) g.hasRowSpans_ = true;
      }
  g.changedCells_.clear();
}

bool TPGTableLayout::ChangedCellsKeepTheirMinimums(std::vector<std::pair<int, int>>& cells) {
  cells.clear();
  if (g_.rows_ != R_ || g_.cols_ != C_) return false;
  for (const auto& [r, c] : g_.changedCells_) {
    if (r < 0 || c < 0 || r >= R_ || c >= C_) return false;
    const TPGTableCellData* cell = Cell(r, c);
    const TPGCellBox& box = Box(r, c);
    if (!cell || box.Cell != cell || box.MinWidthAtLayout < 0) return false;
    if (!g_.ownCells_ && (!box.View || box.View->Cell() != cell)) return false;
    if (CellMinWidth(r, c, false) != box.MinWidthAtLayout) return false;
    cells.emplace_back(r, c);
  }
  return true;
}

bool TPGTableLayout::Update() {
  TPGTableGeometry& g = g_;
  if (C_ == 0 || g.hasRowSpans_ || static_cast<int>(g.RowSizes.size()) != R_ ||
      static_cast<int>(g.RowOffsets.size()) != R_)
    return false;
  std::vector<std::pair<int, int>> cells;
  if (!ChangedCellsKeepTheirMinimums(cells)) return false;
  std::vector<int> rows;
  for (const auto& [r, c] : cells) {
    TPGCellBox& box = Box(r, c);
    FormatCell(r, c, box.ContentWidth, false);
    const int links = g_.ContentAt(r, c)->CollectedLinkCount();
    g.heldLinks_ += links - box.LinksAtLayout;
    box.LinksAtLayout = links;
    rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const int r : rows) {
    i64 h = 0;
    for (int c = 0; c < C_; ++c)
      if (Cell(r, c)) h = std::max(h, CellContentHeight(r, c));
    const int size = ClampExtent(h == 0 ? SY(10) : h);
    const i64 delta = i64{size} - g.RowSizes[static_cast<std::size_t>(r)];
    if (delta != 0) {
      g.RowSizes[static_cast<std::size_t>(r)] = size;
      g.TotalHeight = ClampExtent(g.TotalHeight + delta);
      for (int k = r + 1; k < R_; ++k)
        g.RowOffsets[static_cast<std::size_t>(k)] = ClampCoord(g.RowOffsets[static_cast<std::size_t>(k)] + delta);
    }
    for (int c = 0; c < C_; ++c)
      if (Cell(r, c)) PlaceInRow(r, c, SY(2 * pad_) + size);
  }
  g.changedCells_.clear();
  return true;
}

// ---------------------------------------------------------------- the item's answers

bool TPGTableItemInfo::LaysOutOwnCells(const TCustomPGData* container) const {
  if (!container || !HostData) return false;
  // The document the table stands in, or an editor's live view of it (a cell edited in place).
  return container == HostData || (container->SharesLive() && container->SharedSource() == HostData);
}

const TPGTableGeometry* TPGTableItemInfo::GeometryIn(const TCustomPGData* container) const {
  if (shown_ && container && shown_->Container() == container) return shown_;  // the usual answer
  const auto* formatted = dynamic_cast<const TCustomPGFormattedData*>(container);
  return formatted ? static_cast<const TPGTableGeometry*>(formatted->ItemLayoutOf(*this)) : nullptr;
}

TPGTableGeometry* TPGTableItemInfo::GeometryFor(const TCustomPGData* container) const {
  if (shown_ && container && shown_->Container() == container) return shown_;  // the usual answer
  const auto* formatted = dynamic_cast<const TCustomPGFormattedData*>(container);
  if (!formatted) return nullptr;
  if (auto* kept = static_cast<TPGTableGeometry*>(formatted->ItemLayoutOf(*this))) return kept;
  auto made = std::make_unique<TPGTableGeometry>(this, formatted, LaysOutOwnCells(container));
  return &static_cast<TPGTableGeometry&>(formatted->KeepItemLayout(*this, std::move(made)));
}

void TPGTableItemInfo::GeometryGone(const TPGTableGeometry& geometry) const {
  if (shown_ == &geometry) shown_ = nullptr;
}

int TPGTableItemInfo::GetMinWidth(const TPGDeviceScale* scale, ICanvas*, TCustomPGData* container) const {
  const TPGDeviceScale s = scale ? *scale : TPGDeviceScale{};
  TPGTableGeometry* g = GeometryFor(container);
  if (!g) {
    TPGTableGeometry scratch(this, nullptr, true);
    return TPGTableLayout(*this, scratch, s).MinWidth(false);
  }
  TPGTableLayout layout(*this, *g, s);
  const TPGDeviceScale& laid = g->scale_;
  const bool layoutScale = s.DevicePpiX == laid.DevicePpiX && s.ScreenPpiX == laid.ScreenPpiX;
  const bool current = layoutScale && g->LaidOut() && g->layoutRevision_ == layoutRevision_ &&
                       (!g->ownCells_ || shown_ == g);
  // Asked after every reformat of the table's paragraph: while the cells keep the minimum
  // widths the columns were chosen with, the answer is the one found before.
  std::vector<std::pair<int, int>> unchanged;
  if (current && g->cachedMinWidth_ >= 0 && layout.ChangedCellsKeepTheirMinimums(unchanged)) return g->cachedMinWidth_;
  const int width = layout.MinWidth(false);
  if (current && g->changedCells_.empty()) g->cachedMinWidth_ = width;
  return width;
}

TPGFitResult TPGTableItemInfo::FitToWidth(int availableWidth, const TPGDeviceScale* scale,
                                          const TCustomPGData* container, ICanvas*, bool fullReformat) const {
  TPGFitResult fit{0, 0};
  TPGTableGeometry* g = GeometryFor(container);
  if (!g) return fit;
  if (g->ownCells_ && shown_ != g) {
    // The cells' own layout was another's (an editor's view that closed): take it over whole.
    shown_ = g;
    fullReformat = true;
  }
  const TPGDeviceScale s = scale ? *scale : TPGDeviceScale{};
  const TPGDeviceScale& laid = g->scale_;
  const bool sameScale = s.DevicePpiX == laid.DevicePpiX && s.DevicePpiY == laid.DevicePpiY &&
                         s.ScreenPpiX == laid.ScreenPpiX && s.ScreenPpiY == laid.ScreenPpiY;
  const bool full = fullReformat || !g->LaidOut() || g->layoutRevision_ != layoutRevision_ || !sameScale;
  if (full || availableWidth != g->laidOutFor_ || g->cellsChanged_) {
    TPGTableLayout layout(*this, *g, s);
    const bool onlyContent = !full && availableWidth == g->laidOutFor_;
    g->layoutRevision_ = layoutRevision_;
    g->cellsChanged_ = false;
    g->laidOutFor_ = std::max(availableWidth, 0);
    g->scale_ = s;
    if (!onlyContent || !layout.Update()) {
      g->cachedMinWidth_ = -1;
      layout.Run(availableWidth, full);
    }
  }
  fit.ContentWidth = g->TotalWidth;
  fit.Height = g->TotalHeight;
  return fit;
}

void TPGTableItemInfo::CellChanged(const TPGTableCellData& cell) {
  if (shown_) {
    int row = -1, col = -1;
    if (SlotOf(cell, row, col)) shown_->CellChanged(row, col);
    else shown_->CellChanged(-1, -1);
  }
  if (!Attached || !HostData) return;
  const int n = ItemNoInHost();
  if (n >= 0) HostData->NestedContentChanged(n);
}

int TPGTableItemInfo::ScaledPadding() const { return Geometry().ScaledPadding(); }

TPoint TPGTableItemInfo::PositionInRoot() const {
  // In an open cell the editor's layout is the one that places the table.
  const TCustomPGFormattedData* host = HostEditorData();
  if (!host) host = dynamic_cast<const TCustomPGFormattedData*>(HostData);
  if (!host || !host->IsFormatted()) return {};
  const int n = ItemNoInHost();
  const int d = n >= 0 ? host->FirstDrawItemOf(n) : -1;
  if (d < 0) return {};
  const TPGDrawLineInfo di = host->DrawItem(d);
  const TPoint origin = host->Origin();
  return {CoordSum(origin.X, di.Left), CoordSum(origin.Y, di.Top)};
}

TPGCellRef TPGTableItemInfo::CellAtPoint(int x, int y) const {
  const TPGTableGeometry& g = Geometry();
  const auto& rows = g.RowOffsets;
  const auto& cols = g.ColumnOffsets;
  if (rows.empty() || cols.empty() || static_cast<int>(rows.size()) != RowCount() ||
      static_cast<int>(cols.size()) != ColCount())
    return {};
  // The last row and column starting at or before the point; its covering cell holds it
  // when the point lies inside that cell's box.
  const int r = static_cast<int>(std::upper_bound(rows.begin(), rows.end(), y) - rows.begin()) - 1;
  const int c = static_cast<int>(std::upper_bound(cols.begin(), cols.end(), x) - cols.begin()) - 1;
  if (r < 0 || c < 0) return {};
  const TPGCellRef ref = FindCoveringCell(r, c);
  if (!ref.Cell) return {};
  const TPGCellBox* box = g.BoxOf(*ref.Cell);
  if (!box) return {};
  // The box less its outermost pixels: those belong to the borders, which a drag moves.
  const int top = rows[static_cast<std::size_t>(ref.Row)];
  if (x <= box->Left || y <= top || std::int64_t{x} >= std::int64_t{box->Left} + box->Width - 1 ||
      std::int64_t{y} >= std::int64_t{top} + box->Height - 1)
    return {};
  return ref;
}

TCustomPGData* TPGTableItemInfo::SubDocumentAt(int x, int y) const { return CellAtPoint(x, y).Cell; }

}  // namespace pagora
