// The enumerations, option sets and limits of tables, with the names their stored
// properties use.
#pragma once

#include <cstdint>

#include "model/StyleRects.h"
#include "platform/ComponentStream.h"
#include "platform/EnumSet.h"

namespace pagora {

enum TPGTableOption : std::uint8_t {
  pgtoEditing,
  pgtoRowSizing,
  pgtoColSizing,
  pgtoRowSelect,
  pgtoColSelect,
  pgtoRTFSaveCellPixelBestWidth,
  pgtoRTFAllowAutofit,
  pgtoHideGridLines,
  pgtoOverlappingCorners,
  pgtoCellBelowBorders,
};
using TPGTableOptions = TSet<TPGTableOption, std::uint16_t>;

enum TPGTablePrintOption : std::uint8_t { pgtoHalftoneBorders, pgtoRowsSplit, pgtoWhiteBackground };
using TPGTablePrintOptions = TSet<TPGTablePrintOption, std::uint8_t>;

enum TPGTableBorderStyle : std::uint8_t { pgtbRaised, pgtbLowered, pgtbColor, pgtbRaisedColor, pgtbLoweredColor };

enum TPGCellVAlign : std::uint8_t { pgcTop, pgcMiddle, pgcBottom, pgcVDefault };

enum TPGItemBackgroundStyle : std::uint8_t { pgbsColor, pgbsStretched, pgbsTiled, pgbsCentered };

inline constexpr TPGTableOptions kDefaultTableOptions{pgtoEditing, pgtoRowSizing, pgtoColSizing, pgtoRowSelect,
                                                      pgtoColSelect};
inline constexpr TPGTablePrintOptions kDefaultTablePrintOptions{pgtoHalftoneBorders, pgtoRowsSplit};

// Limits on tables read from files: beyond them layout and the writers would recurse or
// allocate without bound. A grid also needs stream bytes in proportion to its slots, so a
// few bytes cannot ask for a huge grid of spanned cells.
inline constexpr int kMaxTableRows = 100000;
inline constexpr int kMaxTableColumns = 1000;
inline constexpr int kMaxTableCells = 100000;
inline constexpr int kMaxTableNesting = 32;
inline constexpr int kMaxTableSlotsPerStreamByte = 4;

[[nodiscard]] TIdentTable TableOptionIdents() noexcept;
[[nodiscard]] TIdentTable TablePrintOptionIdents() noexcept;
[[nodiscard]] TIdentTable TableBorderStyleIdents() noexcept;
[[nodiscard]] TIdentTable CellVAlignIdents() noexcept;
[[nodiscard]] TIdentTable ItemBackgroundStyleIdents() noexcept;

}  // namespace pagora
