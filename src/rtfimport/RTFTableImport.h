// Builds a table item from an RTF table. The reader's cell content goes into a one-row
// buffer; each finished row is placed on a grid of column edges (in twips) that rows with
// other edges split, since word processors write ragged rows as rows of their own edges.
#pragma once

#include <memory>
#include <vector>

#include "formats/RTFProperties.h"
#include "model/CPGData.h"
#include "tables/TableTypes.h"

namespace pagora {

class TPGStyle;
class TPGTableCellData;
class TPGTableItemInfo;

struct TPGRTFTableSettings {
  double PixelsPerTwip = 96.0 / 1440;
  // What empty cells and the filler cells of ragged rows hold: one empty text item.
  int FillerTextStyle = 0;
  int FillerParaStyle = 0;
  bool HideGridLines = false;
  const TPGStyle* Sheet = nullptr;  // for the encoding of filler items
  // Rows that would take the table beyond this many slots are not placed.
  int MaxCells = kMaxTableCells;
};

class TPGRTFTableBuild {
public:
  explicit TPGRTFTableBuild(const TPGRTFTableSettings& settings);
  ~TPGRTFTableBuild();
  TPGRTFTableBuild(const TPGRTFTableBuild&) = delete;
  TPGRTFTableBuild& operator=(const TPGRTFTableBuild&) = delete;

  [[nodiscard]] TPGTableItemInfo& Table() noexcept { return *table_; }
  // The buffer cell that the reader's content goes to now.
  [[nodiscard]] TPGTableCellData& CurrentCell() noexcept { return *buffer_[current_]; }
  // Content arrived after the last finished row.
  void ContentAdded() noexcept { late_ = true; }

  // A cell end: an empty cell gets its filler item and the next buffer cell opens.
  void CellEnd();
  // A row end: the buffered cells are placed as a row of the grid by the row's definitions
  // (none: the table's last ones, else one column per buffered cell).
  void RowEnd(const TPGRTFRowProperties* row);
  // The finished table; none when no row with cells was placed.
  [[nodiscard]] std::unique_ptr<TPGTableItemInfo> Finish();
  // Content that followed the last finished row (a table whose rows never ended included),
  // every unfinished cell's, and the content of rows the table had no room for.
  [[nodiscard]] std::vector<TPGItemEntry> TakeLateContent();

private:
  struct TGridCell;
  void ClearBuffer();
  [[nodiscard]] std::unique_ptr<TPGTableCellData> NewCellData(bool withFiller) const;
  int NewCell(int row, int col, int rows, int cols, bool filler);
  [[nodiscard]] int ColumnCount() const noexcept { return static_cast<int>(edges_.size()) - 1; }
  // The index of the edge matching x within a twip, or -1; where x would go in insertAt.
  int MatchEdge(int x, int& insertAt) const;
  // Makes x an edge and returns its index: an existing one, or a new one splitting the
  // column it falls into or widening the grid. Never left of minIndex.
  int EdgeFor(int x, int minIndex);
  void SplitColumn(int col);
  void InsertColumnAtLeft();
  void AppendColumn();
  bool MergeRect(int row0, int col0, int row1, int col1);
  int CoveringCell(int row, int col) const;
  void MoveContent(TPGTableCellData& from, TPGTableCellData& to) const;
  void ApplyCellProperties(TPGTableCellData& cell, const TPGRTFCellProperties& props, const TPGRTFRowProperties& row,
                           int leftEdge, int rightEdge);
  void Accumulate(const TPGRTFRowProperties& row);
  void PlaceRow(const TPGRTFRowProperties& row);

  TPGRTFTableSettings settings_;
  std::unique_ptr<TPGTableItemInfo> table_;
  std::vector<std::unique_ptr<TPGTableCellData>> buffer_;
  int current_ = 0;
  bool late_ = false;
  std::vector<int> edges_;
  std::vector<TGridCell> cells_;
  std::vector<std::vector<int>> slots_;      // [row][col]: the cell covering it, -1 none yet
  std::unique_ptr<TCustomPGData> overflow_;  // content of rows beyond the table's limits
  std::shared_ptr<const TPGRTFRowProperties> lastRow_;

  // Accumulated over the rows, turned into the table's properties at the end.
  bool anyCellWidth_ = false;
  int topGap_ = 0, bottomGap_ = 0, prevBottom_ = 0;
  long long vSpacingSum_ = 0, hSpacingSum_ = 0, paddingSides_ = 0;
  double paddingSum_ = 0;  // twips
  bool vSpacing_ = false, hSpacing_ = false;
  long long outerWidthSum_ = 0, outerCount_ = 0, cellWidthSum_ = 0, cellCount_ = 0;
  bool cellColorsPlain_ = true;
  int width_ = 0;
  bool ownWidth_ = false;
};

}  // namespace pagora
