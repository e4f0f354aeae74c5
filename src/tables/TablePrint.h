// A table in a printable copy cut between rows across pages: where cuts may fall, the parts
// pagination asks for, and each part drawn with the heading rows and the table's border.
#pragma once

#include <cstdint>
#include <vector>

#include "model/PrintDrawItem.h"

namespace pagora {

class TPGTableItemInfo;
class TPGTableGeometry;

// Made from a table as a printable copy laid it out (device pixels); the table and that
// copy's layout must outlive it. The grid's positions are taken when it is made, so a
// record never reads past the rows it knew.
class TPGTablePrintInfo final : public TPGMultiDrawItemInfo {
public:
  TPGTablePrintInfo(const TPGTableItemInfo& table, const TPGTableGeometry& geometry);

  // Refused without pgtoRowsSplit, for a table without rows, and when the heading rows are
  // all the rows; the first part starts after the heading rows.
  bool StartSplit() override;
  [[nodiscard]] bool CanStartOnPage(int room) const override;
  // Cuts only between rows that no cell spans across, keeping at least one group of such
  // rows in the part; a part of one group is never cut (it is as a single tall row).
  bool SplitNextPart(int room) override;

  // A table not split is one part: the whole table.
  [[nodiscard]] int PartCount() const override;
  [[nodiscard]] int PartHeight(int part) const override;
  // The part's first row.
  [[nodiscard]] int PartPosition(int part) const override;
  void PaintPart(int part, int left, int right, int top, const TPGItemPaint& paint) const override;

  // The heading rows repeated on every part: 0 unless they are well-formed.
  [[nodiscard]] int HeadingRows() const noexcept { return headings_; }
  [[nodiscard]] int PartRowCount(int part) const;

private:
  using i64 = std::int64_t;
  struct TPart {
    int FirstRow = 0;
    int RowCount = 0;
    i64 Height = 0;
  };
  [[nodiscard]] i64 Overhead() const { return top_[static_cast<std::size_t>(headings_)] + bottomArea_; }
  [[nodiscard]] i64 RowsHeight(int first, int end) const {
    return top_[static_cast<std::size_t>(end)] - top_[static_cast<std::size_t>(first)];
  }
  // The first row after first before which a cut may fall (rows_ at the end).
  [[nodiscard]] int NextCut(int first) const;
  // Paints the table rows [from, to) (table y) with their top at y, clipped to that band.
  void PaintBand(i64 from, i64 to, i64 y, int left, const TPGItemPaint& paint) const;

  const TPGTableItemInfo& table_;
  int rows_ = 0;
  int headings_ = 0;
  // Where each row's band starts (its cells' top borders; the band runs to the next one)
  // and, at rows_, where the last row's bottom border ends.
  std::vector<i64> top_;
  // A cut may fall before row r (always before row 0 and after the last row).
  std::vector<bool> cutBefore_;
  i64 bottomArea_ = 0;
  i64 total_ = 0;
  bool splitAllowed_ = false;
  std::vector<TPart> parts_;
};

}  // namespace pagora
