// Tables written as RTF and read back through the RTF import: the same grid of spans and
// nested tables, the same sizes, colours, borders and heading rows; and the row words.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "FakeRTFWriteContext.h"
#include "editing/PagoraEdit.h"
#include "model/CPGData.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWriteTables.h"
#include "rtfimport/RTFReaderProperties.h"
#include "support/FakeHost.h"
#include "support/TableGridDescription.h"
#include "tables/CellBoxes.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"
#include "tables/TableRegistration.h"

namespace pagora {
namespace {

// Clears the cell, then appends the text.
void SetText(TPGTableCellData& cell, const std::string& text) {
  cell.Clear();
  cell.AppendText(text, 0, 0);
}

// Each cell's text is a letter by its slot in reading order.
void LetterCells(TPGTableItemInfo& table) {
  // The letter is 'a' + r * ColCount + c, so in a 3 x 3 table row 1, column 2 gets 'f'. GetCellAt
  // gives null for slots a merge covers, which keep no letter and show as "." in the grid.
  for (int r = 0; r < table.RowCount(); ++r)
    for (int c = 0; c < table.ColCount(); ++c)
      if (TPGTableCellData* cell = table.GetCellAt(r, c))
        SetText(*cell, std::string(1, static_cast<char>('a' + r * table.ColCount() + c)));
}

class RTFWriteTablesTest : public testing::Test {
protected:
  RTFWriteTablesTest() {
    settings.Style = &sheet;
    props.TextStyleMode = pgrsUseSpecified;
    props.ParaStyleMode = pgrsUseSpecified;
  }

  // Writes the table as the only thing in a document and reads that document back.
  const TPGTableItemInfo* RoundTrip(const TPGTableItemInfo& table) {
    writer = test::FakeRTFWriteContext();
    // Colours are collected into the writer before the table is written, so that borders and
    // shading can refer to them by their index.
    CollectTableColors(table, [this](TColor c) { writer.AddColor(c); });
    WriteTableRTF(writer, table, pgaLeft);
    // Writing must leave the nesting level where it found it.
    EXPECT_EQ(writer.NestingLevel(), 0);
    doc.Clear();
    std::istringstream in(writer.Document());
    EXPECT_EQ(props.ReadRTFStream(in, doc), rteOK);
    // The check here is at least one item; SpansReadBackIntoTheSameGrid checks separately that
    // there is exactly one.
    if (doc.CountItems() < 1) return nullptr;
    return dynamic_cast<const TPGTableItemInfo*>(&doc.ItemAt(0));
  }

  static std::string Describe(const TCustomPGData& data) { return test::DescribeParagraphs(data); }
  static std::string Grid(const TPGTableItemInfo& table) { return test::DescribeGrid(table); }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGRTFReaderProperties props;
  test::FakeRTFWriteContext writer;
};

TEST_F(RTFWriteTablesTest, SpansReadBackIntoTheSameGrid) {
  // Row and Col give the top-left slot, and Rows and Cols the size of the span.
  struct Merge {
    int Row, Col, Rows, Cols;
  };
  struct Case {
    const char* name;
    int rows, cols;
    std::vector<Merge> merges;
    // In the grid notation, " / " separates rows and "," separates cells. {RxC} marks a span and
    // "." a covered slot; [..] holds a nested table and " | " separates the items within a cell.
    const char* grid;
  };
  const Case cases[] = {
      {"plain", 2, 2, {}, "a,b / c,d"},
      {"columns merged in the first row", 2, 2, {{0, 0, 1, 2}}, "a{1x2},. / c,d"},
      {"columns merged in the last row", 2, 3, {{1, 1, 1, 2}}, "a,b,c / d,e{1x2},."},
      {"rows merged", 2, 2, {{0, 0, 2, 1}}, "a{2x1},b / .,d"},
      {"rows merged in a middle column", 3, 3, {{0, 1, 3, 1}}, "a,b{3x1},c / d,.,f / g,.,i"},
      {"a block of rows and columns", 3, 3, {{0, 0, 2, 2}}, "a{2x2},.,c / .,.,f / g,h,i"},
      {"a block at the far corner", 3, 3, {{1, 1, 2, 2}}, "a,b,c / d,e{2x2},. / g,.,."},
      {"two blocks side by side", 2, 4, {{0, 0, 2, 2}, {0, 2, 2, 2}}, "a{2x2},.,c{2x2},. / .,.,.,."},
      // No row has a cell of its own in the second column, yet it stays a column.
      {"a column only spans cover", 1, 2, {{0, 0, 1, 2}}, "a{1x2},."},
      {"one cell", 1, 1, {}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPGTableItemInfo table(c.rows, c.cols, nullptr);
    // A merge that fails would make the case test a different grid.
    for (const Merge& m : c.merges) ASSERT_TRUE(table.MergeCells(m.Row, m.Col, m.Rows, m.Cols));
    LetterCells(table);
    // The grid is checked before writing, so each case's string describes the table actually
    // written.
    ASSERT_EQ(Grid(table), c.grid);
    const TPGTableItemInfo* back = RoundTrip(table);
    ASSERT_NE(back, nullptr) << writer.Out;
    EXPECT_EQ(Grid(*back), c.grid) << writer.Out;
    // Exactly one item means nothing extra, such as an empty paragraph, was read after the table.
    EXPECT_EQ(doc.CountItems(), 1) << Describe(doc);
  }
}

TEST_F(RTFWriteTablesTest, NestedTablesReadBackInsideTheirCells) {
  TPGTableItemInfo table(2, 2, nullptr);
  LetterCells(table);
  TPGTableCellData& holder = *table.GetCellAt(0, 1);
  // Each nested table is built with the cell that will hold it as its parent.
  auto inner = std::make_unique<TPGTableItemInfo>(2, 2, &holder);
  ASSERT_TRUE(inner->MergeCells(0, 0, 2, 1));
  LetterCells(*inner);
  auto innermost = std::make_unique<TPGTableItemInfo>(1, 2, inner->GetCellAt(0, 1));
  LetterCells(*innermost);
  inner->GetCellAt(0, 1)->AppendItem(std::string(), std::move(innermost));
  holder.AppendItem(std::string(), std::move(inner));
  holder.AppendText("after", 0, 0);
  // The inner table sits in cell b with rows merged in its first column. It holds the innermost 1
  // x 2 table in its own cell b, and the text "after" follows it.
  const std::string grid = "a,b | [a{2x1},b | [a,b] / .,d] | after / c,d";
  ASSERT_EQ(Grid(table), grid);

  const TPGTableItemInfo* back = RoundTrip(table);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Grid(*back), grid) << writer.Out;
  EXPECT_NE(writer.Out.find("{\\*\\nesttableprops\\trowd"), std::string::npos);
  // \itap3 is the innermost table, three levels deep.
  EXPECT_NE(writer.Out.find("\\itap3"), std::string::npos);
  EXPECT_NE(writer.Out.find("\\nestcell}"), std::string::npos);
  EXPECT_NE(writer.Out.find("\\nestrow}"), std::string::npos);
}

// Each case changes one thing on a 2 x 2 table and reads it back from the written table.
TEST_F(RTFWriteTablesTest, TableAndCellPropertiesReadBack) {
  using Table = TPGTableItemInfo;
  const auto cell = [](const Table& t, int r, int c) -> const TPGTableCellData& { return *t.GetCellAt(r, c); };
  const auto mut = [](Table& t, int r, int c) -> TPGTableCellData& { return *t.GetCellAt(r, c); };
  // Joins numbers with spaces, so several properties compare as one string and a mismatch shows
  // them all.
  const auto ints = [](std::initializer_list<std::int64_t> values) {
    std::string s;
    for (std::int64_t v : values) s += std::to_string(v) + " ";
    return s;
  };
  struct Case {
    const char* name;
    std::function<void(Table&)> change;
    std::function<std::string(const Table&)> property;
  };
  const Case cases[] = {
      {"cell widths in pixels", [&](Table& t) { mut(t, 0, 0).BestWidth = 120, mut(t, 1, 1).BestWidth = 33; },
       [&](const Table& t) {
         return ints({cell(t, 0, 0).BestWidth, cell(t, 1, 1).BestWidth, cell(t, 0, 1).BestWidth});
       }},
      {"cell widths in percent", [&](Table& t) { mut(t, 0, 0).BestWidth = -40; },
       [&](const Table& t) { return ints({cell(t, 0, 0).BestWidth}); }},
      {"cell heights", [&](Table& t) { mut(t, 1, 0).BestHeight = 44; },
       [&](const Table& t) {
         return ints({cell(t, 1, 0).BestHeight, cell(t, 0, 0).BestHeight});
       }},
      {"table width in pixels", [](Table& t) { t.BestWidth = 500; },
       [&](const Table& t) { return ints({t.BestWidth}); }},
      {"table width in percent", [](Table& t) { t.BestWidth = -80; },
       [&](const Table& t) { return ints({t.BestWidth}); }},
      {"heading rows", [](Table& t) { t.HeadingRowCount = 1; },
       [&](const Table& t) { return ints({t.HeadingRowCount}); }},
      {"padding", [](Table& t) { t.CellPadding = 5; }, [&](const Table& t) { return ints({t.CellPadding}); }},
      {"spacing", [](Table& t) { t.CellHSpacing = 4, t.CellVSpacing = 6, t.BorderVSpacing = 3, t.BorderHSpacing = 4; },
       [&](const Table& t) {
         return ints({t.CellHSpacing, t.CellVSpacing, t.BorderVSpacing, t.BorderHSpacing});
       }},
      {"no spacing", [](Table& t) { t.CellHSpacing = -1, t.CellVSpacing = -1; },
       [&](const Table& t) {
         return ints({t.CellHSpacing, t.CellVSpacing});
       }},
      {"cell colours", [&](Table& t) { mut(t, 0, 1).Color = 0x00336699, mut(t, 1, 0).Color = 0x00FF0000; },
       [&](const Table& t) {
         return ints({cell(t, 0, 1).Color, cell(t, 1, 0).Color, cell(t, 0, 0).Color});
       }},
      {"vertical alignment",
       [&](Table& t) {
         mut(t, 0, 0).VAlign = pgcMiddle, mut(t, 0, 1).VAlign = pgcBottom, mut(t, 1, 0).VAlign = pgcTop;
       },
       [&](const Table& t) {
         return ints({cell(t, 0, 0).VAlign, cell(t, 0, 1).VAlign, cell(t, 1, 0).VAlign});
       }},
      {"outer border in colours",
       [](Table& t) {
         t.BorderWidth = 2, t.BorderStyle = pgtbRaisedColor;
         t.BorderColor = 0x00112233, t.BorderLightColor = 0x00445566;
       },
       [&](const Table& t) {
         return ints({t.BorderWidth, t.BorderStyle, t.BorderColor, t.BorderLightColor});
       }},
      {"outer border in one colour",
       [](Table& t) { t.BorderWidth = 3, t.BorderStyle = pgtbColor, t.BorderColor = 0x00112233; },
       [&](const Table& t) {
         return ints({t.BorderWidth, t.BorderStyle, t.BorderColor});
       }},
      {"cell borders in colours",
       [&](Table& t) {
         t.CellBorderWidth = 1, t.CellBorderStyle = pgtbLoweredColor;
         t.CellBorderColor = 0x00010203, t.CellBorderLightColor = 0x00040506;
         mut(t, 1, 1).BorderColor = 0x00070809;
       },
       [&](const Table& t) {
         // Compares the colour in effect, the cell's own unless it is clNone, so it passes whether
         // the reader stores the colour on the cell or on the table.
         const auto dark = [&](int r, int c) {
           return cell(t, r, c).BorderColor != clNone ? cell(t, r, c).BorderColor : t.CellBorderColor;
         };
         const auto light = [&](int r, int c) {
           return cell(t, r, c).BorderLightColor != clNone ? cell(t, r, c).BorderLightColor : t.CellBorderLightColor;
         };
         return ints({t.CellBorderWidth, t.CellBorderStyle, dark(0, 0), light(0, 0), dark(1, 1), light(1, 1)});
       }},
      {"hidden cell sides",
       [&](Table& t) {
         t.CellBorderWidth = 1, t.CellBorderStyle = pgtbColor;
         // Cell (0,0) hides only its right side; cell (1,1) hides all four.
         mut(t, 0, 0).VisibleBorders.Right = false, mut(t, 1, 1).VisibleBorders = TPGBooleanRect(false);
       },
       [&](const Table& t) {
         std::string s;
         for (int r = 0; r < 2; ++r)
           for (int c = 0; c < 2; ++c) {
             const TPGBooleanRect& v = cell(t, r, c).VisibleBorders;
             s += ints({v.Left, v.Top, v.Right, v.Bottom}) + "/ ";
           }
         return s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPGTableItemInfo table(2, 2, nullptr);
    LetterCells(table);
    c.change(table);
    const TPGTableItemInfo* back = RoundTrip(table);
    ASSERT_NE(back, nullptr);
    // The same property function runs on the original and on the read-back table.
    EXPECT_EQ(c.property(*back), c.property(table)) << writer.Out;
  }
}

// Column edges follow the laid-out widths, else the best widths, and stay in order.
TEST_F(RTFWriteTablesTest, EdgesComeFromLayoutOrBestWidths) {
  const auto edges = [](const std::string& rtf) {
    std::string s;
    for (std::size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1)) {
      // 6 is the length of "\cellx".
      std::size_t end = at + 6;
      while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
      s += rtf.substr(at + 6, end - at - 6) + " ";
    }
    return s;
  };
  TCustomPGFormattedData host{&settings};
  TPGTableItemInfo table(1, 3, &host);
  LetterCells(table);
  // Zero spacing keeps the spacing out of the edges checked below.
  table.CellHSpacing = 0;
  WriteTableRTF(writer, table, pgaLeft);
  // With no widths, the three columns share 9360 evenly, 3120 apiece.
  EXPECT_EQ(edges(writer.Out), "3120 6240 9360 ");

  writer = test::FakeRTFWriteContext();
  table.GetCellAt(0, 0)->BestWidth = 100;  // pixels
  table.GetCellAt(0, 1)->BestWidth = -50;  // half the default width
  WriteTableRTF(writer, table, pgaLeft);
  // 100 px times 15 gives 1500. -50 is half of 9360, 4680, so the second edge is 6180, and the
  // last column takes the rest up to 9360.
  EXPECT_EQ(edges(writer.Out), "1500 6180 9360 ");

  writer = test::FakeRTFWriteContext();
  TPGTableGeometry& laidOut = TPGTableGeometryTestAccess::HandLaidOut(table);
  laidOut.ColumnWidths = {10, 0, 20};
  laidOut.TotalWidth = 30;
  WriteTableRTF(writer, table, pgaLeft);
  // 10 px gives 150. The empty column still advances 30, to 180, and 20 px adds 300, giving 480.
  EXPECT_EQ(edges(writer.Out), "150 180 480 ");  // an empty column still keeps its edge apart
}

// The exact words of a 2 x 2 table's rows.
TEST_F(RTFWriteTablesTest, RowWords) {
  const std::string padding = R"(\trpaddl15\trpaddt15\trpaddr15\trpaddb15\trpaddfl3\trpaddft3\trpaddfr3\trpaddfb3)";
  const std::string cells =
      R"(\clftsWidth1\pagoracbw0\pagoracbh0\cellx4680\clftsWidth1\pagoracbw0\pagoracbh0\cellx9360)";
  struct Case {
    const char* name;
    std::function<void(TPGTableItemInfo&)> change;
    TPGAlignment alignment;
    int level;
    std::string expected;
  };
  const Case cases[] = {
      {"defaults", [](TPGTableItemInfo&) {}, pgaLeft, 0,
       R"({\trowd\trgaph30\trleft0\itap1)" + padding +
           R"(\trspdl15\trspdr15\trspdfl3\trspdfr3\trspdt15\trspdb15\trspdft3\trspdfb3)"
           R"(\trftsWidth1\pagoratbw0)" +
           cells + R"(\pard\intbl\itap1{{\pard\intbl\itap1 a\cell}{\pard\intbl\itap1 b\cell}}\pard\intbl\itap1\row})"},
      {"centred, a heading row, borders and widths",
       [](TPGTableItemInfo& t) {
         // BestWidth 300 gives \trwWidth4500 in 15ths with \trftsWidth3. The cell's 100 px gives
         // 1500, and -25 gives \clwWidth1250 with \clftsWidth2, RTF percentages being in
         // fiftieths. Its edge, 2625, is 1500 plus 25% of 4500.
         t.HeadingRowCount = 1, t.CellHSpacing = -1, t.CellVSpacing = -1, t.BestWidth = 300;
         t.BorderWidth = 1, t.BorderStyle = pgtbRaised, t.CellBorderWidth = 1, t.CellBorderStyle = pgtbLowered;
         t.Options.Include(pgtoRTFAllowAutofit).Include(pgtoRTFSaveCellPixelBestWidth);
         t.GetCellAt(0, 0)->BestWidth = 100;
         // Cell (0,0) shows only its bottom side, so only \clbrdrb is written for it; cell (0,1)
         // shows none and gets no cell border words.
         t.GetCellAt(0, 0)->VisibleBorders = TPGBooleanRect(false);
         t.GetCellAt(0, 0)->VisibleBorders.Bottom = true;
         t.GetCellAt(0, 1)->BestWidth = -25;
         t.GetCellAt(0, 1)->VisibleBorders = TPGBooleanRect(false);
       },
       pgaCenter, 0,
       R"({\trowd\trqc\trgaph30\trleft0\itap1\trhdr)" + padding +
           R"(\trwWidth4500\trftsWidth3\trautofit1\pagoratbw300)"
           R"(\trbrdrl\brdroutset\brdrw15\trbrdrt\brdroutset\brdrw15)"
           R"(\trbrdrr\brdroutset\brdrw15\trbrdrb\brdroutset\brdrw15)"
           R"(\clwWidth1500\clftsWidth3\pagoracbw100\pagoracbh0\clbrdrb\brdrinset\brdrw15\cellx1500)"
           R"(\clwWidth1250\clftsWidth2\pagoracbw-25\pagoracbh0\cellx2625)"},
      {"nested", [](TPGTableItemInfo&) {}, pgaRight, 1, R"({\*\nesttableprops\trowd\trqr\trgaph30\trleft0\itap2)"},
      {"nested cells", [](TPGTableItemInfo&) {}, pgaLeft, 1,
       R"(\pard\intbl\itap2{{\pard\itap2 a\nestcell}{\pard\itap2 b\nestcell}}\pard\intbl\itap2\nestrow})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPGTableItemInfo table(2, 2, nullptr);
    LetterCells(table);
    c.change(table);
    writer = test::FakeRTFWriteContext();
    writer.SetNestingLevel(c.level);
    WriteTableRTF(writer, table, c.alignment);
    // This is a substring check, because the output holds more than the part each case pins down.
    EXPECT_NE(writer.Out.find(c.expected), std::string::npos) << writer.Out;
    // The writer must return to the level it was given.
    EXPECT_EQ(writer.NestingLevel(), c.level);
  }
}

TEST_F(RTFWriteTablesTest, ColoursCollectedAreThoseWritten) {
  TPGTableItemInfo table(1, 2, nullptr);
  table.BorderWidth = 1;
  table.BorderStyle = pgtbColor;
  table.BorderColor = 0x000001;
  // A border in one colour uses no light colour, so 2 must not be collected.
  table.BorderLightColor = 0x000002;  // unused by a border in one colour
  table.CellBorderWidth = 1;
  table.CellBorderStyle = pgtbRaisedColor;
  table.CellBorderColor = 0x000003;
  table.CellBorderLightColor = 0x000004;
  table.GetCellAt(0, 0)->Color = 0x000005;
  TPGTableCellData& holder = *table.GetCellAt(0, 1);
  auto inner = std::make_unique<TPGTableItemInfo>(1, 1, &holder);
  inner->GetCellAt(0, 0)->Color = 0x000006;
  // The colours of nested tables and of breaks inside cells are collected too.
  inner->GetCellAt(0, 0)->AppendBreak(1, 0, 0x000007);
  holder.AppendItem(std::string(), std::move(inner));
  std::vector<TColor> colors;
  CollectTableColors(table, [&](TColor c) { colors.push_back(c); });
  // Sorting and removing repeats lets the check ignore order and duplicate reports.
  std::sort(colors.begin(), colors.end());
  colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
  EXPECT_EQ(colors, (std::vector<TColor>{1, 3, 4, 5, 6, 7}));
}

// In an editor: the table is laid out, and the cell being edited holds its items in the
// cell editor, where they are written from.
TEST_F(RTFWriteTablesTest, ATableInAnEditorWithACellOpen) {
  // The table item type is registered before the editor holds a table.
  RegisterTableItemType();
  test::FakeHost host;
  TCustomPagoraEdit editor;
  editor.SetStyle(&sheet);
  editor.AttachHost(&host);
  auto owned = std::make_unique<TPGTableItemInfo>(2, 2, &editor.EditData());
  LetterCells(*owned);
  TPGTableItemInfo& table = *owned;
  editor.EditData().AppendItem(std::string(), std::move(owned));
  // Format lays the table out, so its geometry has column widths.
  editor.Format();
  ASSERT_EQ(table.Geometry().ColumnWidths.size(), 2u);
  // This opens cell c for editing in the editor; its letter must still read back.
  ASSERT_TRUE(table.EditCell(1, 0, {.Forced = true}));

  const TPGTableItemInfo* back = RoundTrip(table);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Grid(*back), "a,b / c,d");
  // The first edge is the laid-out width plus CellHSpacing, times 15.
  const std::string edge = "\\cellx" + std::to_string(15 * (table.Geometry().ColumnWidths[0] + table.CellHSpacing));
  EXPECT_NE(writer.Out.find(edge), std::string::npos) << writer.Out;
}

// Sizes from a damaged file stay within the numbers RTF carries, and the grid survives.
TEST_F(RTFWriteTablesTest, ExtremeSizesAreWrittenWithoutOverflow) {
  TPGTableItemInfo table(2, 2, nullptr);
  LetterCells(table);
  table.BestWidth = INT_MIN;
  table.CellPadding = INT_MAX;
  table.CellBorderWidth = INT_MAX;
  table.CellHSpacing = INT_MAX;
  table.BorderVSpacing = INT_MIN;
  table.GetCellAt(0, 0)->BestWidth = INT_MIN;
  table.GetCellAt(0, 1)->BestWidth = INT_MAX;
  table.Options.Include(pgtoRTFSaveCellPixelBestWidth);
  const TPGTableItemInfo* back = RoundTrip(table);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Grid(*back), "a,b / c,d");
  // A BestWidth of INT_MIN comes out as 5000 fiftieths of a percent, that is 100%.
  EXPECT_NE(writer.Out.find("\\trwWidth5000\\trftsWidth2"), std::string::npos);
}

TEST_F(RTFWriteTablesTest, AnEmptyTableWritesNothing) {
  // A table with no rows and no columns writes nothing.
  TPGTableItemInfo table(0, 0, nullptr);
  WriteTableRTF(writer, table, pgaLeft);
  EXPECT_EQ(writer.Out, "");
}

}  // namespace
}  // namespace pagora
