// Painting tables on the recording canvas: the order of the layers, rules, borders in every
// style, the editor's grid lines, cell colours and selection, and painting bounded by the
// clip rectangle. The geometry is set by hand, so these tests do not depend on the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "editing/PagoraEdit.h"
#include "layout/CPGFData.h"
#include "support/FakeCanvas.h"
#include "support/FakeGraphics.h"
#include "tables/CellBoxes.h"
#include "tables/TableItem.h"
#include "tables/TablePainting.h"
#include "tables/TableTestSupport.h"

namespace pagora {
namespace {

// Restores the process-wide grid pen style after a test changed it.
struct GridPenStyleGuard {
  // Captured when the guard is constructed, so the guard must be declared before the test calls
  // SetTableGridPenStyle; declaring it afterwards would save and then restore the changed style.
  TPenStyle saved = TableGridPenStyle();
  ~GridPenStyleGuard() { SetTableGridPenStyle(saved); }
};

// Lays the grid out by hand: cells w x h (spans add the gaps they cover), gap pixels
// between them and margin pixels around them.
TPGTableGeometry& PlaceGrid(TPGTableItemInfo& table, int w, int h, int gap, int margin) {
  // The vectors below are filled with push_back, one entry per column and row in index order, so
  // column c's offset lands at index c only if they start empty.
  TPGTableGeometry& g = TPGTableGeometryTestAccess::HandLaidOut(table);
  for (int c = 0; c < table.ColCount(); ++c) {
    // With w 20, gap 4 and margin 4, two columns start at 4 and 28, as the first painting test
    // expects.
    g.ColumnOffsets.push_back(margin + c * (w + gap));
    g.ColumnWidths.push_back(w);
  }
  for (int r = 0; r < table.RowCount(); ++r) {
    g.RowOffsets.push_back(margin + r * (h + gap));
    g.RowSizes.push_back(h);
  }
  // n cells have only n - 1 gaps between them, so one gap is taken back: 2 * 4 + 2 * (20 + 4) - 4
  // = 52 for two columns.
  g.TotalWidth = 2 * margin + table.ColCount() * (w + gap) - gap;
  g.TotalHeight = 2 * margin + table.RowCount() * (h + gap) - gap;
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < table.ColCount(); ++c)
      if (TPGTableCellData* cell = table.GetCellAt(r, c)) {
        // Only cells that GetCellAt returns get a box, so positions covered by a span keep
        // whatever the geometry already held there.
        TPGCellBox& box = TPGTableGeometryTestAccess::Box(g, r, c);
        box.Left = g.ColumnOffsets[static_cast<std::size_t>(c)];
        // A span covers the gaps inside it: ColSpan 2 with w 20 and gap 4 gives 2 * 24 - 4 = 44
        // pixels, from the left of its first column to the right of its last.
        box.Width = cell->ColSpan * (w + gap) - gap;
        box.Height = cell->RowSpan * (h + gap) - gap;
      }
  return g;
}

// rfind starting at position 0 can only match at the start, so this is a prefix test that never
// scans the rest of the string.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The log with every MoveTo + LineTo pair joined into "line x1,y1-x2,y2".
std::vector<std::string> JoinLines(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (StartsWith(log[i], "moveto ") && i + 1 < log.size() && StartsWith(log[i + 1], "lineto ")) {
      out.push_back("line " + log[i].substr(7) + "-" + log[i + 1].substr(7));
      // Skips the lineto just folded into the joined entry so it is not copied a second time.
      ++i;
    } else {
      out.push_back(log[i]);
    }
  }
  return out;
}

// The entries drawn while the pen was pen (e.g. the grid pen "pen FF00000F 1 dot").
std::vector<std::string> DrawnWithPen(const std::vector<std::string>& log, const std::string& pen) {
  std::vector<std::string> out;
  // Tracks whether the most recent pen entry equals the given pen exactly; any other pen switches
  // it off. It reads "line " entries, so it must be given a log already passed through JoinLines.
  bool current = false;
  for (const std::string& entry : log) {
    if (StartsWith(entry, "pen ")) current = entry == pen;
    else if (current && (StartsWith(entry, "line ") || StartsWith(entry, "rectangle "))) out.push_back(entry);
  }
  return out;
}

std::vector<std::string> Matching(const std::vector<std::string>& log, const char* prefix) {
  std::vector<std::string> out;
  for (const std::string& entry : log)
    if (StartsWith(entry, prefix)) out.push_back(entry);
  return out;
}

// Each fill as "brush-colour rectangle".
std::vector<std::string> Fills(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  std::string brush;
  for (const std::string& entry : log) {
    // "brush 00FFFFFF solid" yields the 8 hex digits at offset 6; a fill before any brush entry
    // gets an empty colour in front of its rectangle.
    if (StartsWith(entry, "brush ")) brush = entry.substr(6, 8);
    else if (StartsWith(entry, "fillrect ")) out.push_back(brush + " " + entry.substr(9));
  }
  return out;
}

// The exact pen entry the tests expect for grid lines in the default dot style; the dashed case
// builds its own entry with the same colour.
const std::string kGridPen = "pen FF00000F 1 dot";

class TablePaintingTest : public test::TableFixture {
protected:
  // The document the tables stand in: a viewer's unless a test marks it otherwise.
  TCustomPGFormattedData host{&settings};
  // Reset on every PaintLog call, so its log and pen state describe only the latest paint.
  test::FakeCanvas canvas;

  // Adds to the host's owner flags; the tests use pgofEditor here to make tables in this host
  // count as in an editor.
  void MarkHost(TPGOwnerFlag flag) { host.Layout.OwnerFlags.Include(flag); }

  std::vector<std::string> PaintLog(const TPGTableItemInfo& table, const TRect& clip, TPGItemDrawStates state = {},
                                    TPGColorMode mode = pgcmColor, int x = 0, int y = 0) {
    // Without this reset, a second PaintLog in the same test would return the entries of the first
    // paint as well.
    canvas = test::FakeCanvas();
    // The clip passed in is the last field, so each test decides which rows and pictures are in
    // view; state and colour mode come straight from the caller.
    const TPGItemPaint paint{canvas, sheet, nullptr, state, mode, 0, 0, nullptr, clip};
    PaintTable(table, x, y, paint);
    // Returned joined, so callers compare against "line" entries rather than moveto and lineto
    // pairs.
    return JoinLines(canvas.Log);
  }
};

// Far larger than any hand-laid table here, so with this clip nothing is left out.
const TRect kScreen{0, 0, 800, 600};

TEST_F(TablePaintingTest, PaintsBackgroundRulesTableBorderThenEachCellWithItsBorder) {
  TPGTableItemInfo table(2, 2, &host);
  table.Color = clWhite;
  table.BorderWidth = 1;
  table.BorderStyle = pgtbColor;
  table.BorderColor = clRed;
  table.CellBorderWidth = 1;
  table.CellBorderStyle = pgtbColor;
  table.CellBorderColor = clBlue;
  table.VRuleWidth = 1;
  table.VRuleColor = clGreen;
  table.HRuleWidth = 1;
  table.HRuleColor = clNavy;
  table.GetCellAt(0, 0)->Color = clLime;
  // Columns at 4 and 28, rows at 4 and 18; the table is 52 x 32.
  PlaceGrid(table, 20, 10, 4, 4);
  // The rule at x 26 is the centre of the gap from 24 to 28, and the horizontal one at y 16 the
  // centre of the gap from 14 to 18. Each cell border rectangle is its box grown by the 1-pixel
  // border width, for example 4,4-24,14 becoming 3,3-25,15. Colours are logged as the TColor hex
  // value, so clRed appears as 000000FF.
  const std::vector<std::string> want = {
      "brush 00FFFFFF solid",       "fillrect 0,0-52,32",  // background
      "pen 00008000 1 solid",       "line 26,0-26,32",     // rule centred in the 4-pixel gap
      "pen 00800000 1 solid",       "line 0,16-52,16",     //
      "pen 000000FF 1 insideframe", "brush 00FFFFFF clear", "rectangle 0,0-52,32",        "pen 000000FF 1 solid",
      "brush 0000FF00 solid",       "fillrect 4,4-24,14",  // cell (0, 0): colour, then border
      "pen 00FF0000 1 insideframe", "brush 0000FF00 clear", "rectangle 3,3-25,15",        "pen 00FF0000 1 solid",
      "pen 00FF0000 1 insideframe", "rectangle 27,3-49,15", "pen 00FF0000 1 solid",       "pen 00FF0000 1 insideframe",
      "rectangle 3,17-25,29",       "pen 00FF0000 1 solid", "pen 00FF0000 1 insideframe", "rectangle 27,17-49,29",
      "pen 00FF0000 1 solid",
  };
  EXPECT_EQ(PaintLog(table, kScreen), want);
}

TEST_F(TablePaintingTest, OutermostRulesShortenTheOtherDirectionAndOddRulesMoveIn) {
  TPGTableItemInfo table(1, 2, &host);
  table.Color = clNone;
  table.VRuleWidth = 2;
  table.VRuleColor = clGreen;
  table.VOutermostRule = true;
  table.HRuleWidth = 1;
  table.HRuleColor = clNavy;
  table.HOutermostRule = true;
  // Columns at 4 and 26 with a 2-pixel gap; the table is 50 x 18.
  PlaceGrid(table, 20, 10, 2, 4);
  // A 2-pixel vertical rule is drawn as two 1-pixel lines side by side, as in the 24 to 26 gap.
  // The vertical lines stop one pixel short of the table's 18-pixel height (1 to 17), and the
  // horizontal ones one short of its 50-pixel width (1 to 49).
  const std::vector<std::string> want = {
      "pen 00008000 1 solid", "line 0,1-0,17",   "line 1,1-1,17",  // left outermost, at BorderHSpacing / 2
      "line 24,1-24,17",      "line 25,1-25,17",                   // between the columns
      "line 48,1-48,17",      "line 49,1-49,17",                   // right outermost
      "pen 00800000 1 solid",
      "line 1,1-49,1",    // top outermost
      "line 1,16-49,16",  // bottom outermost, one higher for the odd width
  };
  EXPECT_EQ(PaintLog(table, kScreen), want);
}

// Each kind picks the container the tested table is built in: the plain host, the editor-flagged
// host, a cell of a table in that host, or the document of a TCustomPagoraEdit.
enum class HostKind { Viewer, Editor, PrintingEditor, NestedInEditor, RealEditor };

struct GridCase {
  const char* Name;
  HostKind Host;
  bool HideGridLines;
  TPenStyle PenStyle;
  bool WantGrid;
};

TEST_F(TablePaintingTest, GridLinesOnlyInAnEditorWithTheGridPenAndNotPrinted) {
  // Checked before any guard, so it would catch an earlier test that left the process-wide style
  // changed.
  EXPECT_EQ(TableGridPenStyle(), TPenStyle::Dot);
  const GridCase cases[] = {
      {"editor", HostKind::Editor, false, TPenStyle::Dot, true},
      {"viewer", HostKind::Viewer, false, TPenStyle::Dot, false},
      {"option hides them", HostKind::Editor, true, TPenStyle::Dot, false},
      {"clear grid pen", HostKind::Editor, false, TPenStyle::Clear, false},
      {"printing", HostKind::PrintingEditor, false, TPenStyle::Dot, false},
      {"dashed grid pen", HostKind::Editor, false, TPenStyle::Dash, true},
      {"table in a cell of an editor's table", HostKind::NestedInEditor, false, TPenStyle::Dot, true},
      {"the editor control's document", HostKind::RealEditor, false, TPenStyle::Dot, true},
  };
  for (const GridCase& k : cases) {
    SCOPED_TRACE(k.Name);
    // Built before SetTableGridPenStyle, so it restores the style at the end of each case and the
    // next case starts from Dot.
    GridPenStyleGuard guard;
    SetTableGridPenStyle(k.PenStyle);
    // Created in every case, but only the editor, printing and nested cases put the table under
    // it.
    TCustomPGFormattedData editorHost{&settings};
    editorHost.Layout.OwnerFlags.Include(pgofEditor);
    if (k.Host == HostKind::PrintingEditor) editorHost.Layout.OwnerFlags.Include(pgofPrinting);
    TCustomPagoraEdit editor;
    // The nested case expects grid lines for a table whose parent is this table's cell, so editor
    // status is decided through the cell's host rather than the cell alone.
    TPGTableItemInfo outer(1, 1, &editorHost);
    TCustomPGData* container = &host;
    switch (k.Host) {
      case HostKind::Viewer: break;
      case HostKind::Editor:
      case HostKind::PrintingEditor: container = &editorHost; break;
      case HostKind::NestedInEditor: container = outer.GetCellAt(0, 0); break;
      case HostKind::RealEditor: container = &editor.EditData(); break;
    }
    TPGTableItemInfo table(2, 2, container);
    table.Options.Set(pgtoHideGridLines, k.HideGridLines);
    PlaceGrid(table, 20, 10, 4, 4);
    const std::vector<std::string> log = PaintLog(table, kScreen);
    // With grid lines, the table's outer rectangle and each cell's box from PlaceGrid, unexpanded,
    // are outlined. Matching all rectangles means the grid cases draw no other rectangle, and the
    // other cases draw none at all.
    const std::vector<std::string> want =
        k.WantGrid ? std::vector<std::string>{"rectangle 0,0-52,32", "rectangle 4,4-24,14", "rectangle 28,4-48,14",
                                              "rectangle 4,18-24,28", "rectangle 28,18-48,28"}
                   : std::vector<std::string>{};
    EXPECT_EQ(Matching(log, "rectangle "), want);
    if (k.WantGrid) {
      const std::string pen = k.PenStyle == TPenStyle::Dash ? "pen FF00000F 1 dash" : kGridPen;
      EXPECT_EQ(DrawnWithPen(log, pen), want);
      // The grid pen is dotted or dashed; after painting, the canvas pen must be back to solid.
      EXPECT_EQ(canvas.Pen().Style, TPenStyle::Solid);  // reset after every border
    }
  }
}

struct SharedSideCase {
  const char* Name;
  int Row, Col;         // the cell whose side is hidden
  char Side;            // 't', 'b', 'l', 'r'
  bool NeighbourShows;  // the neighbour's facing side (cells only)
  // A negative value makes neighbouring rows or columns overlap, so one cell's border lies on the
  // other's side.
  int CellSpacing;      // CellVSpacing or CellHSpacing, by the side
  int BorderSpacing;    // BorderVSpacing or BorderHSpacing
  int BorderWidth;
  const char* GridLine;
  bool WantLine;
};

TEST_F(TablePaintingTest, NoGridLineUnderABorderTheNeighbourDrawsOverTheSharedSide) {
  MarkHost(pgofEditor);
  // Cells at columns 4 and 26, rows 4 and 16; with a 1-pixel border their border boxes are
  // (3,3)-(25,15), (25,3)-(47,15), (3,15)-(25,27), (25,15)-(47,27).
  const SharedSideCase cases[] = {
      {"upper cell shows its bottom, rows overlap", 1, 0, 't', true, -1, 2, 0, "line 3,15-25,15", false},
      {"rows apart", 1, 0, 't', true, 2, 2, 0, "line 3,15-25,15", true},
      {"upper cell hides its bottom too", 1, 0, 't', false, -1, 2, 0, "line 3,15-25,15", true},
      {"left cell shows its right, columns overlap", 0, 1, 'l', true, -1, 2, 0, "line 25,3-25,15", false},
      {"columns apart", 0, 1, 'l', true, 2, 2, 0, "line 25,3-25,15", true},
      {"first row under an overlapping table border", 0, 0, 't', true, 2, -1, 1, "line 3,3-25,3", false},
      {"first row, table border of width 0", 0, 0, 't', true, 2, -1, 0, "line 3,3-25,3", true},
      {"last row over an overlapping table border", 1, 1, 'b', true, 2, -1, 1, "line 25,26-47,26", false},
      {"last column beside an overlapping table border", 1, 1, 'r', true, 2, -1, 1, "line 46,15-46,27", false},
  };
  for (const SharedSideCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TPGTableItemInfo table(2, 2, &host);
    table.CellBorderWidth = 1;
    // A hidden top or bottom side depends on the vertical spacings; a hidden left or right side
    // depends on the horizontal ones.
    const bool vertical = k.Side == 't' || k.Side == 'b';
    (vertical ? table.CellVSpacing : table.CellHSpacing) = k.CellSpacing;
    (vertical ? table.BorderVSpacing : table.BorderHSpacing) = k.BorderSpacing;
    table.BorderWidth = k.BorderWidth;
    TPGBooleanRect& hidden = table.GetCellAt(k.Row, k.Col)->VisibleBorders;
    switch (k.Side) {
      case 't': hidden.Top = false; break;
      case 'b': hidden.Bottom = false; break;
      case 'l': hidden.Left = false; break;
      default: hidden.Right = false; break;
    }
    // Hides the facing side of the cell above or to the left too; only the top and left sides are
    // used in these cases.
    if (!k.NeighbourShows) {
      if (k.Side == 't') table.GetCellAt(k.Row - 1, k.Col)->VisibleBorders.Bottom = false;
      if (k.Side == 'l') table.GetCellAt(k.Row, k.Col - 1)->VisibleBorders.Right = false;
    }
    // The geometry does not follow the spacings set above, so they only change how the painter
    // treats the shared sides.
    PlaceGrid(table, 20, 10, 2, 4);
    const std::vector<std::string> grid = DrawnWithPen(PaintLog(table, kScreen), kGridPen);
    // Counts the exact line, so a grid line drawn twice also fails.
    EXPECT_EQ(std::count(grid.begin(), grid.end(), k.GridLine), k.WantLine ? 1 : 0);
  }
}

struct FlatCase {
  const char* Name;
  bool HideLeft;
  bool Overlapping;
  bool Printing;  // with the default halftone borders
  std::vector<std::string> Want;
};

TEST_F(TablePaintingTest, FlatBorderIsOneRectangleOrSeparateLinesWhenASideIsHidden) {
  // One cell at (4,4)-(24,14) with a 2-pixel border around it.
  const FlatCase cases[] = {
      {"all sides",
       false,
       false,
       false,
       {"pen 000000FF 2 insideframe", "brush 00FFFFFF clear", "rectangle 2,2-26,16", "pen 000000FF 2 solid",
        "pen 000000FF 1 solid"}},
      {"left hidden, mitred corners",
       true,
       false,
       false,
       {"pen 000000FF 1 solid", "line 2,2-26,2", "line 3,3-25,3", "line 2,15-26,15", "line 3,14-25,14",
        "line 25,2-25,16", "line 24,3-24,15"}},
      {"left hidden, overlapping corners",
       true,
       true,
       false,
       {"pen 000000FF 1 solid", "line 2,2-26,2", "line 2,3-26,3", "line 2,15-26,15", "line 2,14-26,14",
        "line 25,2-25,16", "line 24,2-24,16"}},
      {"left hidden, printed: one thick line a side, inset by half its width",
       true,
       false,
       true,
       {"pen 000000FF 2 insideframe", "line 3,3-24,3", "line 3,14-24,14", "line 24,3-24,14", "pen 000000FF 2 solid",
        "pen 000000FF 1 solid"}},
  };
  for (const FlatCase& k : cases) {
    SCOPED_TRACE(k.Name);
    // A fresh document per case, not the shared host, so the printing flag never carries over and
    // no editor grid lines are mixed into the log.
    TCustomPGFormattedData doc2{&settings};
    if (k.Printing) doc2.Layout.OwnerFlags.Include(pgofPrinting);
    TPGTableItemInfo table(1, 1, &doc2);
    table.Color = clNone;
    table.CellBorderWidth = 2;
    table.CellBorderStyle = pgtbColor;
    table.CellBorderColor = clRed;
    // Only matters once a side is hidden: with all sides shown the border is one rectangle either
    // way.
    table.Options.Set(pgtoOverlappingCorners, k.Overlapping);
    table.GetCellAt(0, 0)->VisibleBorders.Left = !k.HideLeft;
    PlaceGrid(table, 20, 10, 2, 4);
    // A 2-pixel border around 4,4-24,14 is the rectangle 2,2-26,16. With a side hidden it is drawn
    // as 1-pixel lines, two per shown side; mitred corners shorten the inner line by one at each
    // end, while overlapping corners draw both lines at full length.
    EXPECT_EQ(PaintLog(table, kScreen), k.Want);
  }
}

TEST_F(TablePaintingTest, ThreeDimensionalBorderDrawsTopLeftThenBottomRightIncludingEndPoints) {
  TPGTableItemInfo table(1, 1, &host);
  table.Color = clNone;
  table.CellBorderWidth = 2;
  table.CellBorderStyle = pgtbLowered;
  PlaceGrid(table, 20, 10, 2, 4);
  // All top and left lines come in one pen, then all bottom and right lines in the other. Lines
  // run to both end points, for example 2,2-2,16 along the whole 2-to-16 height.
  const std::vector<std::string> want = {
      "pen FF000010 1 solid", "line 2,2-26,2",   "line 3,3-25,3",   "line 2,2-2,16",   "line 3,3-3,15",
      "pen FF000014 1 solid", "line 2,15-26,15", "line 3,14-25,14", "line 25,2-25,16", "line 24,3-24,15",
  };
  EXPECT_EQ(PaintLog(table, kScreen), want);
}

struct ThreeDCase {
  const char* Name;
  TPGTableBorderStyle Style;
  TColor Background;  // the table's colour, behind its cells
  TColor CellColor, CellLightColor;
  TPGColorMode Mode;
  TColor WantTopLeft, WantBottomRight;
};

TEST_F(TablePaintingTest, ThreeDimensionalBorderColours) {
  const ThreeDCase cases[] = {
      {"raised", pgtbRaised, clSilver, clNone, clNone, pgcmColor, clBtnHighlight, clBtnShadow},
      {"raised on the highlight colour", pgtbRaised, clBtnHighlight, clNone, clNone, pgcmColor, clBtnFace, clBtnShadow},
      {"raised on white, the highlight's RGB", pgtbRaised, clWhite, clNone, clNone, pgcmColor, clBtnFace, clBtnShadow},
      {"lowered", pgtbLowered, clSilver, clNone, clNone, pgcmColor, clBtnShadow, clBtnHighlight},
      {"lowered on the highlight colour", pgtbLowered, clBtnHighlight, clNone, clNone, pgcmColor, clBtnShadow,
       clBtnFace},
      {"raised in the cell's colours", pgtbRaisedColor, clSilver, clRed, clLime, pgcmColor, clLime, clRed},
      {"lowered in the cell's colours", pgtbLoweredColor, clSilver, clRed, clLime, pgcmColor, clRed, clLime},
      {"raised in the table's cell colours", pgtbRaisedColor, clSilver, clNone, clNone, pgcmColor, clBtnHighlight,
       clWindowText},
      {"lowered in black and white", pgtbLowered, clSilver, clNone, clNone, pgcmBlackAndWhite, clBlack, clWhite},
      {"lowered for a colour printer", pgtbLowered, clSilver, clNone, clNone, pgcmPrinterColor, clGray, clWhite},
  };
  for (const ThreeDCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TPGTableItemInfo table(1, 1, &host);
    table.Color = k.Background;
    table.CellBorderWidth = 1;
    table.CellBorderStyle = k.Style;
    table.GetCellAt(0, 0)->BorderColor = k.CellColor;
    table.GetCellAt(0, 0)->BorderLightColor = k.CellLightColor;
    PlaceGrid(table, 20, 10, 2, 4);
    // Only pen entries are compared, so exactly two pens may be set: the top-left colour first,
    // then the bottom-right.
    const std::vector<std::string> pens = Matching(PaintLog(table, kScreen, {}, k.Mode), "pen ");
    // Formatted with %08X to match the log, for example "pen 000000FF 1 solid" for clRed; 40 bytes
    // hold the longest such entry.
    char tl[40], br[40];
    std::snprintf(tl, sizeof tl, "pen %08X 1 solid", k.WantTopLeft);
    std::snprintf(br, sizeof br, "pen %08X 1 solid", k.WantBottomRight);
    EXPECT_EQ(pens, (std::vector<std::string>{tl, br}));
  }
}

struct CellFillCase {
  const char* Name;
  TColor CellColor;
  bool BelowBorders;
  bool WholeTableSelected, Focused, CellSelected, Printing, WhiteBackground;
  TColor SelColor;
  TPGColorMode Mode;
  const char* Want;  // "colour rectangle", or "" for no fill
};

TEST_F(TablePaintingTest, CellBackgroundFromItsColourOrTheSelection) {
  // The cell's box is (4,4)-(24,14), its 1-pixel border around it.
  const CellFillCase cases[] = {
      {"own colour", clRed, false, false, false, false, false, false, clHighlight, pgcmColor, "000000FF 4,4-24,14"},
      {"no colour", clNone, false, false, false, false, false, false, clHighlight, pgcmColor, ""},
      {"below the borders", clRed, true, false, false, false, false, false, clHighlight, pgcmColor,
       "000000FF 3,3-25,15"},
      {"table selected, focused", clNone, false, true, true, false, false, false, clHighlight, pgcmColor,
       "FF00000D 4,4-24,14"},
      {"table selected, not focused", clRed, false, true, false, false, false, false, clHighlight, pgcmColor,
       "00C0C0C0 4,4-24,14"},
      {"cell selected", clRed, false, false, true, true, false, false, clHighlight, pgcmColor, "FF00000D 4,4-24,14"},
      {"cell selection is not printed", clRed, false, false, true, true, true, false, clHighlight, pgcmColor,
       "000000FF 4,4-24,14"},
      {"no selection colour", clRed, false, false, true, true, false, false, clNone, pgcmColor, "000000FF 4,4-24,14"},
      {"printed on white", clRed, false, false, false, false, true, true, clHighlight, pgcmColor, "00FFFFFF 4,4-24,14"},
      {"black and white fills white", clRed, false, false, false, false, false, false, clHighlight, pgcmBlackAndWhite,
       "00FFFFFF 4,4-24,14"},
  };
  for (const CellFillCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TCustomPGFormattedData doc2{&settings};
    if (k.Printing) doc2.Layout.OwnerFlags.Include(pgofPrinting);
    // The sheet comes from the fixture, so the selection colours are set anew in each case rather
    // than carried from the previous one.
    sheet.SelColor = k.SelColor;
    // clSilver is what the "table selected, not focused" case expects to see filled, as 00C0C0C0.
    sheet.InactiveSelColor = clSilver;
    TPGTableItemInfo table(1, 1, &doc2);
    table.Color = clNone;
    table.CellBorderWidth = 1;
    // With the option on, the fill grows by the 1-pixel border to 3,3-25,15 and covers the border
    // area too.
    table.Options.Set(pgtoCellBelowBorders, k.BelowBorders);
    table.PrintOptions.Set(pgtoWhiteBackground, k.WhiteBackground);
    table.GetCellAt(0, 0)->Color = k.CellColor;
    table.GetCellAt(0, 0)->Selected = k.CellSelected;
    PlaceGrid(table, 20, 10, 2, 4);
    TPGItemDrawStates state;
    state.Set(pgidsSelected, k.WholeTableSelected);
    state.Set(pgidsControlFocused, k.Focused);
    const std::vector<std::string> fills = Fills(PaintLog(table, kScreen, state, k.Mode));
    // An empty Want means no fill at all; *k.Want is false only for the empty string.
    EXPECT_EQ(fills, *k.Want ? std::vector<std::string>{k.Want} : std::vector<std::string>{});
  }
}

// The colour a cell is painted in names it: 0x00RRRCCC, row and column.
TColor CellMark(int row, int col) { return static_cast<TColor>(row * 4096 + col); }

TEST_F(TablePaintingTest, PaintsOnlyTheRowsInTheClipAndTheSpansReachingIntoThem) {
  MarkHost(pgofEditor);
  // 1000 rows, so a painter that walked every row instead of those in the clip would break the
  // line and rectangle bounds below.
  TPGTableItemInfo table(1000, 4, &host);
  // A reaches from row 490 over two columns into row 500; B from row 497 into row 501.
  ASSERT_TRUE(table.MergeCells(490, 0, 11, 2));
  // Rows 497 to 501 in column 3.
  ASSERT_TRUE(table.MergeCells(497, 3, 5, 1));
  table.Color = clNone;
  table.HRuleWidth = 1;
  table.HRuleColor = clNavy;
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < table.ColCount(); ++c)
      if (TPGTableCellData* cell = table.GetCellAt(r, c)) cell->Color = CellMark(r, c);
  PlaceGrid(table, 20, 10, 2, 4);  // row r at 4 + 12 r
  // The clip covers rows 500 to 510 exactly.
  const TRect clip{0, 4 + 12 * 500, 800, 4 + 12 * 511 - 2};
  const std::vector<std::string> log = PaintLog(table, clip);

  std::vector<TColor> painted;
  for (const std::string& fill : Fills(log))
    painted.push_back(static_cast<TColor>(std::stoul(fill.substr(0, 8), nullptr, 16)));
  // First the spans from above, from the right; then rows 500 to 510, left to right.
  std::vector<TColor> want = {CellMark(497, 3), CellMark(490, 0)};
  for (int r = 500; r <= 510; ++r)
    for (int c = 0; c < 4; ++c)
      if (table.GetCellAt(r, c)) want.push_back(CellMark(r, c));
  EXPECT_EQ(painted, want);

  // Lines (grid lines and rules) stay within a pixel of the clip, and there are only as
  // many as the rows in it need.
  int lines = 0;
  for (const std::string& entry : log) {
    if (!StartsWith(entry, "line ")) continue;
    ++lines;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(entry.c_str(), "line %d,%d-%d,%d", &x1, &y1, &x2, &y2), 4) << entry;
    // One pixel of slack on each side, so a line centred on the clip's edge still passes.
    EXPECT_GE(std::min(y1, y2), clip.Top - 1) << entry;
    EXPECT_LE(std::max(y1, y2), clip.Bottom + 1) << entry;
  }
  // Eleven rows need only a few lines; walking all 1000 rows would exceed this bound.
  EXPECT_LE(lines, 20);
  EXPECT_LE(Matching(log, "rectangle ").size(), 60U);
}

TEST_F(TablePaintingTest, NothingOfARowFarOutsideTheClip) {
  TPGTableItemInfo table(1000, 2, &host);
  table.Color = clNone;
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < table.ColCount(); ++c) table.GetCellAt(r, c)->Color = CellMark(r, c);
  PlaceGrid(table, 20, 10, 2, 4);
  // Clips above the table, below its 1000 rows (the last ends near 12 000) and to the right of its
  // 50-pixel width.
  for (const TRect& clip : {TRect{0, -500, 800, -100}, TRect{0, 20000, 800, 21000}, TRect{5000, 0, 6000, 600}}) {
    EXPECT_TRUE(Fills(PaintLog(table, clip)).empty());
  }
}

struct HostileCase {
  const char* Name;
  TPGTableBorderStyle Style;
  bool Overlapping;
  int Value;  // every width, spacing and size
};

TEST_F(TablePaintingTest, HostileWidthsAndGeometryStayBoundedByTheClip) {
  MarkHost(pgofEditor);
  const HostileCase cases[] = {
      {"flat, huge", pgtbColor, false, INT_MAX},          {"flat overlapping, huge", pgtbColor, true, INT_MAX},
      {"raised, huge", pgtbRaised, false, INT_MAX},       {"colour 3-D, huge", pgtbLoweredColor, false, INT_MAX},
      {"flat, most negative", pgtbColor, false, INT_MIN}, {"raised, most negative", pgtbRaised, false, INT_MIN},
  };
  for (const HostileCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TPGTableItemInfo table(3, 3, &host);
    // Every width and spacing at the same extreme, so any sum of them may overflow an int.
    table.BorderWidth = table.CellBorderWidth = table.VRuleWidth = table.HRuleWidth = k.Value;
    table.BorderHSpacing = table.BorderVSpacing = table.CellHSpacing = table.CellVSpacing = k.Value;
    table.BorderStyle = table.CellBorderStyle = k.Style;
    table.VOutermostRule = table.HOutermostRule = true;
    table.Options.Set(pgtoOverlappingCorners, k.Overlapping);
    ASSERT_TRUE(table.MergeCells(0, 0, 2, 2));
    table.GetCellAt(2, 1)->VisibleBorders.Left = false;
    TPGTableGeometry& g = PlaceGrid(table, 20, 10, 2, 4);
    // Overriding the laid-out geometry after PlaceGrid puts the extreme values on the table's
    // size, the third column and row offsets, and the boxes of the spanning cell and the last
    // cell.
    g.TotalWidth = g.TotalHeight = k.Value;
    g.ColumnOffsets[2] = g.RowOffsets[2] = k.Value;
    TPGTableGeometryTestAccess::Box(g, 0, 0).Width = TPGTableGeometryTestAccess::Box(g, 0, 0).Height = k.Value;
    TPGTableGeometryTestAccess::Box(g, 2, 2).Width = k.Value;
    // Origins at 0 and at both ends of the int range, so origin plus offset also overflows.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MIN}}) {
      const std::vector<std::string> log = PaintLog(table, TRect{0, 0, 400, 300}, {}, pgcmColor, x, y);
      // A few lines per visible pixel row and column at most, however wide the borders.
      EXPECT_LE(log.size(), 20000U);
      for (const std::string& entry : log) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Rectangles, pens and fills are skipped; only joined lines are checked.
        if (std::sscanf(entry.c_str(), "line %d,%d-%d,%d", &x1, &y1, &x2, &y2) != 4) continue;
        // Lines stay within the 400 x 300 clip, allowing 12 pixels before its left and top edges
        // and one pixel past its right and bottom edges.
        EXPECT_TRUE(x1 >= -12 && x2 <= 401 && y1 >= -12 && y2 <= 301) << entry;
      }
    }
  }
}

TEST_F(TablePaintingTest, GeometryMissingOrShorterThanTheGridPaintsWhatItCovers) {
  TPGTableItemInfo table(3, 3, &host);
  table.Color = clNone;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) table.GetCellAt(r, c)->Color = CellMark(r, c);
  // Without PlaceGrid the table has no geometry, and nothing is painted, not even the cells'
  // colours.
  EXPECT_TRUE(PaintLog(table, kScreen).empty());  // never laid out
  TPGTableGeometry& g = PlaceGrid(table, 20, 10, 2, 4);
  // Rows 0 and 1 keep an offset; widths and sizes stay full length, so only the offsets limit what
  // is painted.
  g.RowOffsets.pop_back();
  g.ColumnOffsets.resize(1);
  // One column offset times two row offsets gives the two cells counted here.
  EXPECT_EQ(Fills(PaintLog(table, kScreen)).size(), 2U);  // column 0 of rows 0 and 1
}

TEST_F(TablePaintingTest, BackgroundPicturesArePlacedInTheirBoxesWhereTheClipShows) {
  TPGTableItemInfo table(1, 2, &host);
  table.Color = clNone;
  // With w 40, gap 2 and margin 2, the table is 2 * 2 + 2 * 42 - 2 = 86 wide and 24 high.
  PlaceGrid(table, 40, 20, 2, 2);  // cells at x 2 and 44, y 2, 40 x 20
  table.BackgroundImage = std::make_unique<test::FakeGraphic>(30, 30);
  table.BackgroundStyle = pgbsTiled;
  TPGTableCellData& stretched = *table.GetCellAt(0, 0);
  stretched.BackgroundImage = std::make_unique<test::FakeGraphic>(5, 5);
  stretched.BackgroundStyle = pgbsStretched;
  TPGTableCellData& centred = *table.GetCellAt(0, 1);
  centred.BackgroundImage = std::make_unique<test::FakeGraphic>(10, 4);
  centred.BackgroundStyle = pgbsCentered;
  auto images = [](const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& e : log)
      if (StartsWith(e, "image ")) out.push_back(e);
    return out;
  };
  // The table is 86 x 24: tiles from its corner, then each cell's picture.
  const std::vector<std::string> want = {"image 0,0-30,30 30x30", "image 30,0-60,30 30x30", "image 60,0-90,30 30x30",
                                         "image 2,2-42,22 5x5", "image 59,10-69,14 10x4"};
  EXPECT_EQ(images(PaintLog(table, kScreen)), want);
  // A clip over the second cell only: one tile and its picture.
  EXPECT_EQ(images(PaintLog(table, {50, 0, 58, 24})),
            (std::vector<std::string>{"image 30,0-60,30 30x30", "image 59,10-69,14 10x4"}));
  // A selected cell shows the selection colour, not its picture; a colour style shows none.
  stretched.Selected = true;
  centred.BackgroundStyle = pgbsColor;
  // Only the three table tiles are left.
  EXPECT_EQ(images(PaintLog(table, kScreen)).size(), 3u);
}

TEST_F(TablePaintingTest, TheBorderEventSeesEveryBorderAndMayDrawItself) {
  TPGTableItemInfo table(1, 2, &host);
  table.BorderWidth = 1;
  table.BorderStyle = pgtbColor;
  table.CellBorderWidth = 1;
  table.CellBorderStyle = pgtbColor;
  table.CellBorderColor = clRed;
  PlaceGrid(table, 40, 20, 4, 4);
  std::vector<std::string> seen;
  // The handler sees the table's own border first, as row and column -1, then each cell with
  // VisibleBorders set. Setting doDefault to false for column 1 leaves that cell's border undrawn
  // by the painter.
  table.OnDrawBorder = [&](TPGTableItemInfo& sender, const TPGTableItemInfo::TBorderDrawing& b, bool& doDefault) {
    EXPECT_EQ(&sender, &table);
    seen.push_back(std::to_string(b.Row) + "," + std::to_string(b.Col) + (b.VisibleBorders ? " sides" : " table"));
    doDefault = b.Col != 1;  // the second cell's border is the handler's
  };
  const std::vector<std::string> log = PaintLog(table, kScreen);
  EXPECT_EQ(seen, (std::vector<std::string>{"-1,-1 table", "0,0 sides", "0,1 sides"}));
  EXPECT_EQ(DrawnWithPen(log, "pen 000000FF 1 insideframe").size(), 1u);  // only the first cell's
}

}  // namespace
}  // namespace pagora
