// Tables in printable copies: the record that cuts the table as a printable copy laid it
// out between rows across pages.
#include "tables/TablePrint.h"

#include <algorithm>

#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/PagoraError.h"
#include "tables/TableGeometry.h"
#include "tables/TableItem.h"
#include "tables/TablePainting.h"
#include "tables/TableTypes.h"

namespace pagora {

namespace {
constexpr const char* kInternalPrintingError = "Internal printing error";
}  // namespace

std::unique_ptr<TPGMultiDrawItemInfo> TPGTableItemInfo::CreatePrintDrawItem(const TCustomPGData& container,
                                                                            const TPGDeviceScale&, int, int) const {
  // Only the printable document's own layout of the table; it must cover every row.
  const TPGTableGeometry* g = GeometryIn(&container);
  const auto rows = static_cast<std::size_t>(RowCount());
  if (!g || !g->LaidOut() || g->RowOffsets.size() != rows || g->RowSizes.size() != rows) return nullptr;
  return std::make_unique<TPGTablePrintInfo>(*this, *g);
}

// ---------------------------------------------------------------- cutting between rows

TPGTablePrintInfo::TPGTablePrintInfo(const TPGTableItemInfo& table, const TPGTableGeometry& g) : table_(table) {
  rows_ =
      static_cast<int>(std::min({static_cast<std::size_t>(table.RowCount()), g.RowOffsets.size(), g.RowSizes.size()}));
  splitAllowed_ = table.PrintOptions.Contains(pgtoRowsSplit);
  total_ = ClampExtent(g.TotalHeight);
  const TPGDeviceScale& scale = g.Scale();
  // As layout places them: a cell's box starts at its row's offset, its border outside it.
  const i64 border = scale.ScaleY(ClampLength(table.CellBorderWidth));
  const i64 padding = scale.ScaleY(2 * ClampLength(table.CellPadding));
  top_.assign(static_cast<std::size_t>(rows_) + 1, 0);
  for (int r = 0; r < rows_; ++r)
    top_[static_cast<std::size_t>(r)] = i64{g.RowOffsets[static_cast<std::size_t>(r)]} - border;
  if (rows_ > 0) {
    const auto last = static_cast<std::size_t>(rows_ - 1);
    top_[static_cast<std::size_t>(rows_)] = i64{g.RowOffsets[last]} + padding + g.RowSizes[last] + border;
  }
  // Hostile spacing and borders can make bands overlap or leave the table: keep them in
  // order inside it, so that every height below is a difference of ordered positions.
  i64 floor = 0;
  for (i64& t : top_) {
    t = std::clamp(t, floor, total_);
    floor = t;
  }
  bottomArea_ = total_ - top_[static_cast<std::size_t>(rows_)];

  // A cut before row r is allowed unless a cell starting above r reaches r. Spans are
  // marked as intervals, so a damaged grid of long spans costs no more than a sound one.
  std::vector<int> spanning(static_cast<std::size_t>(rows_) + 2, 0);
  for (int r = 0; r < rows_; ++r)
    for (const auto& cell : table.Rows[static_cast<std::size_t>(r)]->Slots) {
      if (!cell || cell->RowSpan <= 1) continue;
      const int end = static_cast<int>(std::min<i64>(i64{r} + cell->RowSpan, rows_));  // rows r .. end-1
      if (end <= r + 1) continue;
      ++spanning[static_cast<std::size_t>(r) + 1];
      --spanning[static_cast<std::size_t>(end)];
    }
  cutBefore_.assign(static_cast<std::size_t>(rows_) + 1, true);
  int open = 0;
  for (int r = 1; r < rows_; ++r) {
    open += spanning[static_cast<std::size_t>(r)];
    cutBefore_[static_cast<std::size_t>(r)] = open == 0;
  }

  // Heading rows repeat only when no cell of theirs reaches below them.
  const int headings = std::clamp(table.HeadingRowCount, 0, rows_);
  headings_ = headings > 0 && cutBefore_[static_cast<std::size_t>(headings)] ? headings : 0;
}

int TPGTablePrintInfo::NextCut(int first) const {
  int r = std::max(first + 1, 1);
  while (r < rows_ && !cutBefore_[static_cast<std::size_t>(r)]) ++r;
  return std::min(r, rows_);
}

bool TPGTablePrintInfo::StartSplit() {
  parts_.clear();
  if (!splitAllowed_ || rows_ == 0 || headings_ == rows_) return false;
  parts_.push_back({headings_, rows_ - headings_, Overhead() + RowsHeight(headings_, rows_)});
  return true;
}

bool TPGTablePrintInfo::CanStartOnPage(int room) const {
  if (rows_ == 0) return total_ <= room;
  if (headings_ == rows_) return false;
  return top_[static_cast<std::size_t>(NextCut(headings_))] + bottomArea_ <= room;
}

bool TPGTablePrintInfo::SplitNextPart(int room) {
  if (parts_.empty()) return false;
  const TPart last = parts_.back();
  const int first = last.FirstRow;
  // Parts are made here only: one that leaves the grid or starts inside a row group is a
  // fault of this code, never of the document.
  if (first < 0 || last.RowCount < 1 || i64{first} + last.RowCount > rows_ ||
      !cutBefore_[static_cast<std::size_t>(first)])
    throw EPagoraError(kInternalPrintingError);
  const int end = first + last.RowCount;
  if (last.RowCount == 1 || room >= last.Height) return false;
  const i64 overhead = Overhead();
  // The first row that does not fit with the rows before it; then back to the start of
  // its row group, but never before the end of the part's first group.
  int cut = first;
  while (cut < end - 1 && overhead + RowsHeight(first, cut + 1) <= room) ++cut;
  while (cut > first && !cutBefore_[static_cast<std::size_t>(cut)]) --cut;
  if (cut == first) cut = NextCut(first);
  if (cut >= end) return false;  // one group: it goes on as a whole, as one tall row does
  parts_.back() = {first, cut - first, overhead + RowsHeight(first, cut)};
  parts_.push_back({cut, end - cut, overhead + RowsHeight(cut, end)});
  return true;
}

int TPGTablePrintInfo::PartCount() const { return std::max<int>(1, static_cast<int>(parts_.size())); }

int TPGTablePrintInfo::PartHeight(int part) const {
  if (parts_.empty()) return part == 0 ? ClampExtent(total_) : 0;
  if (part < 0 || part >= static_cast<int>(parts_.size())) return 0;
  return ClampExtent(parts_[static_cast<std::size_t>(part)].Height);
}

int TPGTablePrintInfo::PartPosition(int part) const {
  if (part < 0 || part >= static_cast<int>(parts_.size())) return 0;
  return parts_[static_cast<std::size_t>(part)].FirstRow;
}

int TPGTablePrintInfo::PartRowCount(int part) const {
  if (parts_.empty()) return part == 0 ? rows_ : 0;
  if (part < 0 || part >= static_cast<int>(parts_.size())) return 0;
  return parts_[static_cast<std::size_t>(part)].RowCount;
}

void TPGTablePrintInfo::PaintBand(i64 from, i64 to, i64 y, int left, const TPGItemPaint& paint) const {
  if (to <= from) return;
  const TRect band{paint.Clip.Left, ClampCoord(y), paint.Clip.Right, ClampCoord(y + (to - from))};
  const TRect clip = paint.Clip.Intersect(band);
  if (clip.Top >= clip.Bottom || clip.Left >= clip.Right) return;
  TPGItemPaint part = paint;
  part.Clip = clip;
  // The canvas clips too: text lines are drawn whole, and must not show outside the band.
  paint.Canvas.Save();
  paint.Canvas.IntersectClip(clip);
  PaintTable(table_, left, ClampCoord(y - from), part);
  paint.Canvas.Restore();
}

void TPGTablePrintInfo::PaintPart(int part, int left, int, int top, const TPGItemPaint& paint) const {
  if (parts_.size() <= 1) {
    if (part == 0) PaintTable(table_, left, top, paint);
    return;
  }
  if (part < 0 || part >= static_cast<int>(parts_.size())) return;
  const TPart& p = parts_[static_cast<std::size_t>(part)];
  // The top border area with the heading rows, the part's rows, then the bottom border area.
  const i64 heading = top_[static_cast<std::size_t>(headings_)];
  const i64 rows = RowsHeight(p.FirstRow, p.FirstRow + p.RowCount);
  PaintBand(0, heading, top, left, paint);
  PaintBand(top_[static_cast<std::size_t>(p.FirstRow)], top_[static_cast<std::size_t>(p.FirstRow + p.RowCount)],
            i64{top} + heading, left, paint);
  PaintBand(top_[static_cast<std::size_t>(rows_)], total_, i64{top} + heading + rows, left, paint);
}

}  // namespace pagora
