// Tables: row and cell definition words, cell and row ends, and the table depth that
// paragraphs ask for (\intbl, \itap), brought about by start and end events.
#include <algorithm>

#include "formats/RTFReader.h"

namespace pagora {

// Gives the current group a row it may change. A missing row is created, and a row still shared
// with enclosing groups is copied first. Every copied cell adds to copiedCells_, and going past
// kMaxRTFCopiedCells throws TStop with rteNoMemory.
TPGRTFRowProperties& TPGRTFReader::MutableRow() {
  std::shared_ptr<TPGRTFRowProperties>& row = S().Row;
  if (!row) {
    row = std::make_shared<TPGRTFRowProperties>();
  } else if (row.use_count() > 1) {
    // Enclosing groups keep theirs.
    copiedCells_ += row->Cells.size();
    if (copiedCells_ > kMaxRTFCopiedCells) throw TStop{rteNoMemory};
    row = std::make_shared<TPGRTFRowProperties>(*row);
  }
  return *row;
}

// The paragraph marker is refreshed before each table event.
void TPGRTFReader::FireTable(TPGRTFTableEventKind kind) {
  UpdateMarker();
  Fire(OnTable, kind);
}

// Moves tableDepth_ to the paragraph's nesting level, clamped to 0..kMaxRTFTableDepth, or to 0
// outside tables. Each step fires one event: from depth 0 to target 2 gives two TableStart events.
// Levels close only when mayClose is set and the paragraph has no NoOverlap.
void TPGRTFReader::SyncTableDepth(bool mayClose) {
  const TPGRTFParaProperties& p = S().Para;
  const int target = p.InTable ? std::clamp(p.NestingLevel, 0, kMaxRTFTableDepth) : 0;
  while (tableDepth_ < target) {
    ++tableDepth_;
    FireTable(pgf_tbl_TableStart);
    tableAlignment_ = 0;
  }
  if (!mayClose || S().Para.NoOverlap) return;
  while (tableDepth_ > target) {
    FireTable(pgf_tbl_TableEnd);
    --tableDepth_;
  }
}

// Ends every open level, innermost first.
void TPGRTFReader::CloseAllTables() {
  while (tableDepth_ > 0) {
    FireTable(pgf_tbl_TableEnd);
    --tableDepth_;
  }
}

void TPGRTFReader::TableWord(TRTFWord word, int value) {
  TPGRTFReaderState& s = S();
  // The array index is the word's distance from the left-side word, so top gives 1. The four words
  // of each set are expected to follow each other in the order left, top, right, bottom.
  const auto side = [](TRTFWord w, TRTFWord left) { return static_cast<int>(w) - static_cast<int>(left); };
  switch (word) {
    // \trowd gives the group a fresh unshared row, and the border words that follow go to it.
    case TRTFWord::trowd:
      s.Row = std::make_shared<TPGRTFRowProperties>();
      s.BorderTarget = rtf_bt_Row;
      return;
    case TRTFWord::trql:
    case TRTFWord::trqr:
    // Alignment is kept on the reader, not the row, and SyncTableDepth resets it for each new
    // table.
    case TRTFWord::trqc: tableAlignment_ = value; return;
    case TRTFWord::cell:
    case TRTFWord::nestcell:
      // Cell and row ends count only in body text.
      if (s.Destination != rtdNormal) return;
      SyncTableDepth(true);
      if (tableDepth_ == 0) {
        NormalCharacter(10);  // a cell end outside any table ends a paragraph
        return;
      }
      // The pending text ends inside the cell, and the next text starts a new paragraph.
      Flush(TFlush::Split);
      pendingPosition_ = rtf_ts_NewPara;
      FireTable(pgf_tbl_CellEnd);
      return;
    case TRTFWord::row:
    case TRTFWord::nestrow:
      if (s.Destination != rtdNormal) return;
      SyncTableDepth(true);
      if (tableDepth_ == 0) return;
      Flush(TFlush::Split);
      pendingPosition_ = rtf_ts_NewPara;
      FireTable(pgf_tbl_RowEnd);
      return;
    default: break;
  }
  // The remaining words edit a row that belongs to this group alone.
  TPGRTFRowProperties& row = MutableRow();
  TPGRTFCellProperties& cell = row.CurrentCell;
  // A width's unit: 2 makes it a percentage (kept negated), 3 twips, anything else none.
  const auto applyUnit = [](int& width, int unit) {
    // Unit 2 stores the width negated: 5000 becomes -5000, and a negative value stays negative.
    // The max keeps std::abs clear of INT_MIN's overflow.
    if (unit == 2) {
      width = -std::abs(std::max(width, -2147483647));
    } else if (unit != 3) {
      width = 0;
    }
  };
  switch (word) {
    case TRTFWord::trgaph: row.Gap = value; break;
    case TRTFWord::trleft: row.Left = value; break;
    case TRTFWord::trrh: row.Height = value; break;
    case TRTFWord::trhdr: row.Heading = value != 0; break;
    case TRTFWord::trpaddl:
    case TRTFWord::trpaddt:
    case TRTFWord::trpaddr:
    case TRTFWord::trpaddb: row.Padding[static_cast<std::size_t>(side(word, TRTFWord::trpaddl))] = value; break;
    case TRTFWord::trpaddfl:
    case TRTFWord::trpaddft:
    case TRTFWord::trpaddfr:
    case TRTFWord::trpaddfb:
      // The unit flag is true only for unit 3 (twips).
      row.PaddingUnit[static_cast<std::size_t>(side(word, TRTFWord::trpaddfl))] = value == 3;
      break;
    case TRTFWord::trspdl:
    case TRTFWord::trspdt:
    case TRTFWord::trspdr:
    case TRTFWord::trspdb: row.Spacing[static_cast<std::size_t>(side(word, TRTFWord::trspdl))] = value; break;
    case TRTFWord::trspdfl:
    case TRTFWord::trspdft:
    case TRTFWord::trspdfr:
    case TRTFWord::trspdfb:
      row.SpacingUnit[static_cast<std::size_t>(side(word, TRTFWord::trspdfl))] = value == 3;
      break;
    case TRTFWord::trwWidth: row.PreferredWidth = value; break;
    case TRTFWord::trftsWidth: applyUnit(row.PreferredWidth, value); break;
    case TRTFWord::clvmgf: cell.VMergeFirst = true; break;
    case TRTFWord::clvmrg: cell.VMerge = true; break;
    case TRTFWord::clmgf: cell.HMergeFirst = true; break;
    case TRTFWord::clmrg: cell.HMerge = true; break;
    case TRTFWord::clwWidth: cell.PreferredWidth = value; break;
    case TRTFWord::clftsWidth: applyUnit(cell.PreferredWidth, value); break;
    case TRTFWord::clcbpat: cell.Background = ColorAt(value, clNone); break;
    case TRTFWord::clcfpat: cell.PatternColor = ColorAt(value, clNone); break;
    // Shading is in hundredths of a percent, clamped to 0..10000.
    case TRTFWord::clshdng: cell.Shading = std::clamp(value, 0, 10000); break;
    case TRTFWord::clvertalt:
    case TRTFWord::clvertalc:
    case TRTFWord::clvertalb: cell.VAlign = value; break;
    // Word writes the top padding as \clpadl and the left one as \clpadt (their units
    // likewise), and readers take them so: the words are read by what they mean in files.
    case TRTFWord::clpadt: cell.Padding[rtf_side_Left] = value; break;
    case TRTFWord::clpadl: cell.Padding[rtf_side_Top] = value; break;
    case TRTFWord::clpadr: cell.Padding[rtf_side_Right] = value; break;
    case TRTFWord::clpadb: cell.Padding[rtf_side_Bottom] = value; break;
    case TRTFWord::clpadft: cell.PaddingUnit[rtf_side_Left] = value == 3; break;
    case TRTFWord::clpadfl: cell.PaddingUnit[rtf_side_Top] = value == 3; break;
    case TRTFWord::clpadfr: cell.PaddingUnit[rtf_side_Right] = value == 3; break;
    case TRTFWord::clpadfb: cell.PaddingUnit[rtf_side_Bottom] = value == 3; break;
    // \cellx closes the cell definition at its right edge. Cells past kMaxRTFCellsPerRow are
    // dropped, but CurrentCell is reset either way, so the next cell's words start from defaults.
    case TRTFWord::cellx:
      cell.RightEdge = value;
      if (row.Cells.size() < static_cast<std::size_t>(kMaxRTFCellsPerRow)) row.Cells.push_back(cell);
      row.CurrentCell = TPGRTFCellProperties{};
      break;
    case TRTFWord::trbrdrl:
    case TRTFWord::trbrdrt:
    case TRTFWord::trbrdrr:
    case TRTFWord::trbrdrb:
      s.BorderTarget = rtf_bt_Row;
      // Selects the row border side by the value, and the border words that follow go to the row.
      row.Border.CurrentSide = value;
      break;
    case TRTFWord::clbrdrl:
    case TRTFWord::clbrdrt:
    case TRTFWord::clbrdrr:
    case TRTFWord::clbrdrb:
      s.BorderTarget = rtf_bt_Cell;
      cell.Border.CurrentSide = value;
      break;
    // These words also set OwnWords on the row.
    case TRTFWord::pagoracbw:
      cell.BestWidth = value;
      row.OwnWords = true;
      break;
    case TRTFWord::pagoracbh:
      cell.BestHeight = value;
      row.OwnWords = true;
      break;
    case TRTFWord::pagoratbw:
      row.BestWidth = value;
      row.OwnWords = true;
      break;
    default: break;
  }
}

}  // namespace pagora
