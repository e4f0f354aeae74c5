// A document with a style sheet for table tests, and helpers that fill and check grids.
#pragma once

#include <string>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

#include <gtest/gtest.h>

namespace pagora::test {

// Registers the table item type before use, binds the style sheet to the settings, and builds a
// document on those settings; the members are declared in this order so settings exists before doc
// takes its address, while Style is assigned afterwards in the constructor body.
class TableFixture : public testing::Test {
protected:
  TableFixture() {
    RegisterTableItemType();
    settings.Style = &sheet;
    settings.PGFOptions = {};
  }
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
};

// Replaces the cell's items with one text item carrying the given text.
inline void SetCellText(TPGTableCellData& cell, const std::string& text) {
  cell.Clear();
  cell.AppendText(text, 0, 0);
}

// Joins the text of every item, so a merged cell holding a, b, c and d reads "abcd".
inline std::string CellText(const TCustomPGData& cell) {
  std::string out;
  for (int i = 0; i < cell.CountItems(); ++i) out += cell.TextOf(i);
  return out;
}

// Every empty slot covered by exactly one cell, and every span inside the grid.
inline bool GridIsWhole(const TPGTableItemInfo& table) {
  // One counter per slot, indexed row * ColCount + column.
  std::vector<int> cover(static_cast<std::size_t>(table.RowCount() * table.ColCount()), 0);
  for (int r = 0; r < table.RowCount(); ++r) {
    if (static_cast<int>(table.Rows[static_cast<std::size_t>(r)]->Slots.size()) != table.ColCount()) return false;
    for (int c = 0; c < table.ColCount(); ++c) {
      const TPGTableCellData* cell = table.GetCellAt(r, c);
      if (!cell) continue;
      // A span below 1 or reaching past the last row or column fails at once.
      if (cell->RowSpan < 1 || cell->ColSpan < 1 || r + cell->RowSpan > table.RowCount() ||
          c + cell->ColSpan > table.ColCount())
        return false;
      for (int rr = r; rr < r + cell->RowSpan; ++rr)
        for (int cc = c; cc < c + cell->ColSpan; ++cc) ++cover[static_cast<std::size_t>(rr * table.ColCount() + cc)];
    }
  }
  // A count of 0 means a hole and 2 or more an overlap.
  for (int n : cover)
    if (n != 1) return false;
  return true;
}

}  // namespace pagora::test
