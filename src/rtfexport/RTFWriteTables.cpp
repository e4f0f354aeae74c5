// Tables as RTF rows and cells. Readers place cells on a grid of the right edges they
// find, so every column boundary is written as some cell's edge: a cell spanning columns
// is written as one piece per column, the pieces after the first merged into it, and the
// positions a cell spanning rows covers below it as one piece as wide as the cell.
#include "rtfexport/RTFWriteTables.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/BreakItem.h"
#include "platform/IntMath.h"
#include "rtfexport/RTFWriteContext.h"
#include "tables/TableGeometry.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// The width given to a table that says nothing about its size: a letter page's text
// width, 6.5 inches.
constexpr int kDefaultTableTwips = 9360;
// Columns stay this far apart, well beyond the twip within which readers take two edges
// for one.
constexpr int kMinColumnTwips = 30;

// Sizes beyond this many pixels are taken as this many, so that twips stay within int.
constexpr int kMaxPixels = 1 << 24;

std::string Num(const char* word, std::int64_t value) { return word + std::to_string(value); }

int ClampPixels(std::int64_t pixels) {
  return static_cast<int>(std::clamp<std::int64_t>(pixels, -kMaxPixels, kMaxPixels));
}

// A negative best width is a percentage; RTF gives percentages in fiftieths.
std::int64_t Percent(int negativeWidth) { return std::min<std::int64_t>(-std::int64_t{negativeWidth}, 100); }

bool IsColorStyle(TPGTableBorderStyle style) { return style != pgtbRaised && style != pgtbLowered; }

// The colours of a border's left and top sides, and of its right and bottom sides. A
// raised border is light at the top left, a lowered one dark.
struct TSideColors {
  TColor LeftTop = clNone, RightBottom = clNone;
};

TSideColors SideColors(TPGTableBorderStyle style, TColor dark, TColor light) {
  switch (style) {
    case pgtbRaisedColor: return {light, dark};
    case pgtbLoweredColor: return {dark, light};
    default: return {dark, dark};
  }
}

// "\brdrs\brdrw..\brdrcf.." and its kin for one side.
std::string SideWords(const IPGRTFWriteContext& writer, TPGTableBorderStyle style, int widthTwips, TColor color) {
  switch (style) {
    case pgtbRaised: return Num("\\brdroutset\\brdrw", widthTwips);
    case pgtbLowered: return Num("\\brdrinset\\brdrw", widthTwips);
    default: return Num("\\brdrs\\brdrw", widthTwips) + Num("\\brdrcf", writer.ColorIndex(color));
  }
}

TColor CellDarkColor(const TPGTableItemInfo& table, const TPGTableCellData& cell) {
  return cell.BorderColor != clNone ? cell.BorderColor : table.CellBorderColor;
}

TColor CellLightColor(const TPGTableItemInfo& table, const TPGTableCellData& cell) {
  return cell.BorderLightColor != clNone ? cell.BorderLightColor : table.CellBorderLightColor;
}

// What a cell holds now (the table knows where a cell being edited keeps its items).
const TCustomPGData& CellContent(const TPGTableItemInfo& table, const TPGTableCellData& cell) {
  return table.ContentOf(cell);
}

bool AnyVisible(const TPGBooleanRect& sides) { return sides.Left || sides.Top || sides.Right || sides.Bottom; }

class TTableRTF {
public:
  TTableRTF(IPGRTFWriteContext& writer, const TPGTableItemInfo& table, TPGAlignment alignment)
      : writer_(writer), table_(table), alignment_(alignment), level_(writer.NestingLevel()) {}

  void Write() {
    if (table_.RowCount() == 0 || table_.ColCount() == 0) return;
    FindEdges();
    for (int r = 0; r < table_.RowCount(); ++r) WriteRow(r);
  }

private:
  // One cell definition of a row and the content that goes with it.
  struct TPiece {
    std::string Words;
    const TCustomPGData* Content = nullptr;
  };

  // Right edges of the columns in twips, from the last layout, else from the cells' best
  // widths, else an even split of the table's width.
  void FindEdges() {
    const int cols = table_.ColCount();
    std::vector<int> widths(static_cast<std::size_t>(cols), 0);
    const TPGTableGeometry& g = table_.Geometry();
    const TPGDeviceScale& scale = g.Scale();
    const int spacing = std::max(table_.CellHSpacing, 0);
    if (static_cast<int>(g.ColumnWidths.size()) == cols && g.TotalWidth > 0) {
      for (int c = 0; c < cols; ++c) {
        const int device = g.ColumnWidths[static_cast<std::size_t>(c)];
        const int pixels = scale.DevicePpiX > 0 ? SaturatingMulDiv(device, scale.ScreenPpiX, scale.DevicePpiX) : device;
        widths[static_cast<std::size_t>(c)] = Twips(std::int64_t{pixels} + spacing);
      }
    } else {
      const int total = table_.BestWidth > 0   ? Twips(table_.BestWidth)
                        : table_.BestWidth < 0 ? static_cast<int>(kDefaultTableTwips * Percent(table_.BestWidth) / 100)
                                               : kDefaultTableTwips;
      for (int r = 0; r < table_.RowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
          const TPGTableCellData* cell = table_.GetCellAt(r, c);
          if (!cell || cell->ColSpan != 1 || cell->BestWidth == 0) continue;
          const int width = cell->BestWidth > 0 ? Twips(std::int64_t{cell->BestWidth} + spacing)
                                                : static_cast<int>(total * Percent(cell->BestWidth) / 100);
          int& column = widths[static_cast<std::size_t>(c)];
          column = std::max(column, width);
        }
      std::int64_t known = 0;
      int unknown = 0;
      for (int w : widths) {
        known += w;
        if (w == 0) ++unknown;
      }
      const std::int64_t rest = total - known;
      const int share = unknown > 0 && rest > 0 ? static_cast<int>(rest / unknown) : total / cols;
      for (int& w : widths)
        if (w == 0) w = share;
    }
    edges_.assign(1, 0);
    for (int w : widths) edges_.push_back(SaturateToInt(std::int64_t{edges_.back()} + std::max(w, kMinColumnTwips)));
  }

  int Edge(int col) const { return edges_[static_cast<std::size_t>(col)]; }
  int Twips(std::int64_t pixels) const { return writer_.Twips(ClampPixels(pixels)); }

  std::string RowWords(int r) const {
    const TPGTableItemInfo& t = table_;
    std::string s = level_ > 0 ? "{\\*\\nesttableprops\\trowd" : "{\\trowd";
    if (alignment_ == pgaRight) s += "\\trqr";
    else if (alignment_ == pgaCenter) s += "\\trqc";
    const double gap = ((std::max(ClampPixels(t.CellPadding), 0) + std::max(ClampPixels(t.CellBorderWidth), 0)) * 2.0 +
                        std::max(ClampPixels(t.CellHSpacing), 0)) *
                       writer_.TwipsPerPixel() / 2;
    s += Num("\\trgaph", Round(gap)) + "\\trleft0" + Num("\\itap", level_ + 1);
    if (r < t.HeadingRowCount) s += "\\trhdr";
    const int padding = Twips(t.CellPadding);
    s += Num("\\trpaddl", padding) + Num("\\trpaddt", padding) + Num("\\trpaddr", padding) + Num("\\trpaddb", padding) +
         "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3";
    // A reader takes a row's left and right spacing together for the cell spacing, and
    // the first row's top and the last row's bottom spacing for the spacing at the border.
    // Negative spacing (none: borders of neighbours drawn once) is written as no spacing.
    if (t.CellHSpacing >= 0) {
      const int h = Twips(t.CellHSpacing);
      s += Num("\\trspdl", h / 2) + Num("\\trspdr", h - h / 2) + "\\trspdfl3\\trspdfr3";
    }
    if (t.CellVSpacing >= 0) {
      const int v = Twips(t.CellVSpacing);
      const int border = Twips(std::max(t.BorderVSpacing, 0));
      const int top = r == 0 ? border / 2 : v - v / 2;
      const int bottom = r == t.RowCount() - 1 ? border - border / 2 : v / 2;
      s += Num("\\trspdt", top) + Num("\\trspdb", bottom) + "\\trspdft3\\trspdfb3";
    }
    if (t.BestWidth < 0) s += Num("\\trwWidth", Percent(t.BestWidth) * 50) + "\\trftsWidth2";
    else if (t.BestWidth == 0) s += "\\trftsWidth1";
    else s += Num("\\trwWidth", Twips(t.BestWidth)) + "\\trftsWidth3";
    if (t.Options.Contains(pgtoRTFAllowAutofit)) s += "\\trautofit1";
    s += Num("\\pagoratbw", t.BestWidth);
    if (t.BorderWidth > 0) {
      const int width = Twips(t.BorderWidth);
      const TSideColors colors = SideColors(t.BorderStyle, t.BorderColor, t.BorderLightColor);
      const std::string leftTop = SideWords(writer_, t.BorderStyle, width, colors.LeftTop);
      const std::string rightBottom = SideWords(writer_, t.BorderStyle, width, colors.RightBottom);
      s += "\\trbrdrl" + leftTop + "\\trbrdrt" + leftTop + "\\trbrdrr" + rightBottom + "\\trbrdrb" + rightBottom;
    }
    return s;
  }

  // Borders, colour and vertical alignment of a cell, shared by all its pieces.
  std::string CellLooks(const TPGTableCellData& cell, int row) const {
    const TPGTableItemInfo& t = table_;
    std::string s;
    const TPGBooleanRect& visible = cell.VisibleBorders;
    if (t.CellBorderWidth > 0 && AnyVisible(visible)) {
      const int width = Twips(t.CellBorderWidth);
      const TSideColors colors = SideColors(t.CellBorderStyle, CellDarkColor(t, cell), CellLightColor(t, cell));
      const std::string leftTop = SideWords(writer_, t.CellBorderStyle, width, colors.LeftTop);
      const std::string rightBottom = SideWords(writer_, t.CellBorderStyle, width, colors.RightBottom);
      if (visible.Left) s += "\\clbrdrl" + leftTop;
      if (visible.Top) s += "\\clbrdrt" + leftTop;
      if (visible.Right) s += "\\clbrdrr" + rightBottom;
      if (visible.Bottom) s += "\\clbrdrb" + rightBottom;
    }
    if (cell.Color != clNone) s += Num("\\clcbpat", writer_.ColorIndex(cell.Color));
    switch (t.EffectiveVAlign(cell, row)) {
      case pgcMiddle: s += "\\clvertalc"; break;
      case pgcBottom: s += "\\clvertalb"; break;
      default: break;
    }
    return s;
  }

  std::string WidthWords(const TPGTableCellData& cell) const {
    if (cell.BestWidth < 0) return Num("\\clwWidth", Percent(cell.BestWidth) * 50) + "\\clftsWidth2";
    if (cell.BestWidth == 0) return "\\clftsWidth1";
    if (table_.Options.Contains(pgtoRTFSaveCellPixelBestWidth))
      return Num("\\clwWidth", Twips(cell.BestWidth)) + "\\clftsWidth3";
    return "\\clwWidth0";
  }

  // The pieces of row r, left to right.
  std::vector<TPiece> RowPieces(int r) const {
    std::vector<TPiece> pieces;
    const int cols = table_.ColCount();
    int c = 0;
    while (c < cols) {
      if (const TPGTableCellData* cell = table_.GetCellAt(r, c)) {
        const int span = std::clamp(cell->ColSpan, 1, cols - c);
        const std::string looks = CellLooks(*cell, r);
        const std::string rows = cell->RowSpan > 1 ? "\\clvmgf" : "";
        pieces.push_back({rows + WidthWords(*cell) + Num("\\pagoracbw", cell->BestWidth) +
                              Num("\\pagoracbh", cell->BestHeight) + looks + Num("\\cellx", Edge(c + 1)),
                          &CellContent(table_, *cell)});
        for (int k = 1; k < span; ++k) pieces.push_back({rows + "\\clmrg" + looks + Num("\\cellx", Edge(c + k + 1))});
        c += span;
        continue;
      }
      const TPGCellRef covering = table_.FindCoveringCell(r, c);
      if (covering.Cell && covering.Row < r && covering.Col == c) {
        const int span = std::clamp(covering.Cell->ColSpan, 1, cols - c);
        pieces.push_back({"\\clvmrg" + CellLooks(*covering.Cell, covering.Row) + Num("\\cellx", Edge(c + span))});
        c += span;
        continue;
      }
      // A slot no cell covers in the expected way (a damaged grid) still keeps its column.
      pieces.push_back({Num("\\cellx", Edge(c + 1))});
      ++c;
    }
    return pieces;
  }

  void WriteRow(int r) {
    const std::vector<TPiece> pieces = RowPieces(r);
    std::string s = RowWords(r);
    for (const TPiece& piece : pieces) s += piece.Words;
    const std::string inTable = Num("\\pard\\intbl\\itap", level_ + 1);
    s += inTable + "{";
    writer_.Write(s);
    const char* cellEnd = level_ > 0 ? "\\nestcell}" : "\\cell}";
    for (const TPiece& piece : pieces) {
      writer_.Write("{");
      if (piece.Content) {
        writer_.SetNestingLevel(level_ + 1);
        try {
          writer_.WriteHeldDocument(*piece.Content);
        } catch (...) {
          writer_.SetNestingLevel(level_);
          throw;
        }
        writer_.SetNestingLevel(level_);
      }
      writer_.Write(cellEnd);
    }
    writer_.Write("}" + inTable + (level_ > 0 ? "\\nestrow}" : "\\row}"));
  }

  IPGRTFWriteContext& writer_;
  const TPGTableItemInfo& table_;
  TPGAlignment alignment_;
  int level_;
  std::vector<int> edges_;
};

void CollectContentColors(const TCustomPGData& cell, const std::function<void(TColor)>& add) {
  for (int i = 0; i < cell.CountItems(); ++i) {
    const TCustomPGItemInfo& item = cell.ItemAt(i);
    if (item.IsText()) continue;
    if (const auto* nested = dynamic_cast<const TPGTableItemInfo*>(&item)) CollectTableColors(*nested, add);
    else if (const auto* line = dynamic_cast<const TPGBreakItemInfo*>(&item)) {
      if (line->Color != clNone) add(line->Color);
    }
  }
}

}  // namespace

void WriteTableRTF(IPGRTFWriteContext& writer, const TPGTableItemInfo& table, TPGAlignment alignment) {
  TTableRTF(writer, table, alignment).Write();
}

void CollectTableColors(const TPGTableItemInfo& table, const std::function<void(TColor)>& add) {
  const auto addColor = [&add](TColor color) {
    if (color != clNone) add(color);
  };
  if (table.BorderWidth > 0 && IsColorStyle(table.BorderStyle)) {
    const TSideColors colors = SideColors(table.BorderStyle, table.BorderColor, table.BorderLightColor);
    addColor(colors.LeftTop);
    addColor(colors.RightBottom);
  }
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < table.ColCount(); ++c) {
      const TPGTableCellData* cell = table.GetCellAt(r, c);
      if (!cell) continue;
      addColor(cell->Color);
      if (table.CellBorderWidth > 0 && IsColorStyle(table.CellBorderStyle) && AnyVisible(cell->VisibleBorders)) {
        const TSideColors colors =
            SideColors(table.CellBorderStyle, CellDarkColor(table, *cell), CellLightColor(table, *cell));
        addColor(colors.LeftTop);
        addColor(colors.RightBottom);
      }
      CollectContentColors(CellContent(table, *cell), add);
    }
}

}  // namespace pagora
