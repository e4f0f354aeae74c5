// Documents with tables as short text, for tests that compare table grids: paragraphs
// joined by " | " (a page break marked "!"), a table as "[grid]" with its rows joined by
// " / " and cells by ","; a spanning cell shows its span as "{rows x cols}", a covered slot
// is ".", an empty cell "_".
#pragma once

#include <string>

#include "model/CPGData.h"
#include "platform/TextEncoding.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora::test {

std::string DescribeGrid(const TPGTableItemInfo& table);

inline std::string DescribeParagraphs(const TCustomPGData& data) {
  std::string s;
  for (int i = 0; i < data.CountItems(); ++i) {
    const TCustomPGItemInfo& item = data.ItemAt(i);
    if (i > 0) s += item.HasFlag(pgifContinuesPara) ? "" : " | ";
    if (item.HasFlag(pgifPageBreakBefore)) s += '!';
    if (item.IsText()) s += UTF16ToUTF8(data.TextOfW(i));
    else if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) s += "[" + DescribeGrid(*table) + "]";
    else s += "?";
  }
  return s;
}

inline std::string DescribeGrid(const TPGTableItemInfo& table) {
  std::string s;
  for (int r = 0; r < table.RowCount(); ++r) {
    if (r > 0) s += " / ";
    for (int c = 0; c < table.ColCount(); ++c) {
      if (c > 0) s += ",";
      const TPGTableCellData* cell = table.GetCellAt(r, c);
      if (!cell) {
        s += ".";
        continue;
      }
      const std::string text = DescribeParagraphs(*cell);
      s += text.empty() ? "_" : text;
      if (cell->RowSpan > 1 || cell->ColSpan > 1)
        s += "{" + std::to_string(cell->RowSpan) + "x" + std::to_string(cell->ColSpan) + "}";
    }
  }
  return s;
}

}  // namespace pagora::test
