// Reading RTF tables into table items: rows with differing cell edges on one grid, merged
// cells, tables inside cells, unfinished tables, table properties, headers and footers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGStyle.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFReaderProperties.h"
#include "rtfimport/RTFTableImport.h"
#include "support/TableGridDescription.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

namespace pagora {
namespace {

// Fixture that reads RTF text into doc through props. doc keeps a pointer to settings, so sheet
// and settings are declared before doc and outlive it. The style sheet is attached in the
// constructor body, after doc has been built.
class RTFTableImportTest : public testing::Test {
protected:
  RTFTableImportTest() {
    settings.Style = &sheet;
    // Both style modes are set before any read, so every test in this fixture reads with the
    // specified text and paragraph styles.
    props.TextStyleMode = pgrsUseSpecified;
    props.ParaStyleMode = pgrsUseSpecified;
  }

  // Wraps the string in a stream and reads it into doc. Callers that expect well-formed input
  // assert that the result is rteOK.
  TPGRTFErrorCode Read(const std::string& rtf) {
    std::istringstream in(rtf);
    return props.ReadRTFStream(in, doc);
  }

  static std::string Describe(const TCustomPGData& data) { return test::DescribeParagraphs(data); }
  static std::string Grid(const TPGTableItemInfo& table) { return test::DescribeGrid(table); }

  // Returns item number item of doc as a table; an item of any other class records a failure
  // through EXPECT_NE.
  const TPGTableItemInfo& TableAt(int item) const {
    const auto* table = dynamic_cast<const TPGTableItemInfo*>(&doc.ItemAt(item));
    EXPECT_NE(table, nullptr);
    return *table;
  }

  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData doc{&settings};
  TPGRTFReaderProperties props;
};

// A row definition with two cells whose right edges are at 1000 and 2000 twips; cases append their
// own \intbl cell text after it.
const std::string kRow2 = R"(\trowd\cellx1000\cellx2000)";

TEST_F(RTFTableImportTest, RowsArePlacedOnOneGridOfEdges) {
  struct Case {
    const char* name;
    std::string body;
    const char* shape;
  };
  // Worked example for "a row with more edges splits a column": the rows have edges {2000,4000}
  // and {1000,2000,4000}, so the grid has columns ending at 1000, 2000 and 4000, and a, which ends
  // at 2000, is expected to span the first two. In the twip cases, 1001 and 1999 fall on 1000 and
  // 2000, while 1002 opens a new column.
  const Case cases[] = {
      {"equal rows", kRow2 + R"(\intbl a\cell b\cell\row)" + kRow2 + R"(\intbl c\cell d\cell\row)", "[a,b / c,d]"},
      {"a row with more edges splits a column",
       R"(\trowd\cellx2000\cellx4000\intbl a\cell b\cell\row\trowd\cellx1000\cellx2000\cellx4000\intbl c\cell d\cell e\cell\row)",
       "[a{1x2},.,b / c,d,e]"},
      {"edges within a twip are one",
       R"(\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\cellx1001\cellx1999\intbl c\cell d\cell\row)",
       "[a,b / c,d]"},
      {"edges two twips apart are two",
       R"(\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\cellx1002\cellx2000\intbl c\cell d\cell\row)",
       "[a,b{1x2},. / c{1x2},.,d]"},
      {"a wider row widens the grid",
       kRow2 + R"(\intbl a\cell b\cell\row\trowd\cellx1000\cellx2000\cellx3000\intbl c\cell d\cell e\cell\row)",
       "[a,b,_ / c,d,e]"},
      {"a row starting further left",
       R"(\trowd\trleft500\cellx1000\intbl a\cell\row\trowd\trleft0\cellx1000\intbl b\cell\row)", "[_,a / b{1x2},.]"},
      {"a row starting further right",
       kRow2 + R"(\intbl a\cell b\cell\row\trowd\trleft1000\cellx2000\intbl c\cell\row)", "[a,b / _,c]"},
      {"a shorter row is filled", kRow2 + R"(\intbl a\cell b\cell\row\trowd\cellx1000\intbl c\cell\row)",
       "[a,b / c,_]"},
      {"horizontally merged cells",
       R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl wide\cell\cell c\cell\row)", "[wide{1x2},.,c]"},
      {"vertically merged cells",
       R"(\trowd\clvmgf\cellx1000\cellx2000\intbl tall\cell b\cell\row\trowd\clvmrg\cellx1000\cellx2000\intbl\cell d\cell\row)",
       "[tall{2x1},b / .,d]"},
      {"text in a continuation cell is kept",
       R"(\trowd\clvmgf\cellx1000\cellx2000\intbl tall\cell b\cell\row\trowd\clvmrg\cellx1000\cellx2000\intbl more\cell d\cell\row)",
       "[tall | more{2x1},b / .,d]"},
      {"edges out of order still give each cell a column", R"(\trowd\cellx2000\cellx1000\intbl a\cell b\cell\row)",
       "[a,b]"},
      {"more cells than definitions keep their text", R"(\trowd\cellx1000\intbl a\cell b\cell\row)", "[a | b]"},
      {"an empty cell", kRow2 + R"(\intbl\cell b\cell\row)", "[_,b]"},
      {"a row without definitions takes the last ones",
       kRow2 + R"(\intbl a\cell b\cell\row\pard\intbl c\cell d\cell\row)", "[a,b / c,d]"},
      {"cells without any definitions", R"(\pard\intbl a\cell b\cell\row)", "[a,b]"},
      {"a table inside a cell",
       R"(\trowd\cellx4000\pard\intbl outer\par\itap2 x\nestcell y\nestcell{\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}\itap1\cell\row)",
       "[outer | [x,y]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // doc is shared by every case, so it is cleared first.
    doc.Clear();
    // Each body is wrapped in a document and followed by an "after" paragraph, so every case also
    // shows that the text after the table comes out as its own item behind it.
    ASSERT_EQ(Read("{\\rtf1 " + c.body + "\\pard after\\par}"), rteOK);
    EXPECT_EQ(Describe(doc), std::string(c.shape) + " | after");
  }
}

// A file that stops inside a table, or a table whose rows never end, loses none of its text.
TEST_F(RTFTableImportTest, UnfinishedTablesKeepTheirText) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* shape;
  };
  const Case cases[] = {
      {"no row ever ends", R"({\rtf1 \trowd\cellx1000\cellx2000\intbl one\cell two\pard after\par})", "one | twoafter"},
      {"text after the last row", R"({\rtf1 )" + kRow2 + R"(\intbl a\cell b\cell\row\intbl late\par\pard after\par})",
       "[a,b] | late | after"},
      {"the file ends inside a cell", R"({\rtf1 )" + kRow2 + R"(\intbl a\cell b\cell\row\intbl c\cell d)",
       "[a,b] | c | d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // The result is not checked: these inputs are cut short (the last one lacks even its closing
    // brace), and only the text that is kept matters here.
    Read(c.rtf);
    EXPECT_EQ(Describe(doc), c.shape);
  }
}

TEST_F(RTFTableImportTest, TablePropertiesComeFromTheRows) {
  // Both rows use this same definition: \trhdr, a fill of color 1 on the first cell, and left and
  // right borders of 15 twips.
  const std::string row =
      R"(\trowd\trgaph100\trhdr\trpaddl60\trpaddr60\trpaddfl3\trpaddfr3\trrh400)"
      R"(\clcbpat1\clvertalc\clbrdrl\brdrs\brdrw15\brdrcf1\clbrdrr\brdrs\brdrw15\brdrcf1\clwWidth1500\clftsWidth3\cellx1500)"
      R"(\clvertalb\clbrdrl\brdrs\brdrw15\cellx3000)";
  // Entry 1 of the color table is pure red; entry 0 is left empty.
  ASSERT_EQ(Read(R"({\rtf1{\colortbl;\red255\green0\blue0;})" + row + R"(\intbl a\cell b\cell\row)" + row +
                 R"(\intbl c\cell d\cell\row})"),
            rteOK);
  ASSERT_EQ(doc.CountItems(), 1);
  const TPGTableItemInfo& t = TableAt(0);
  // Both rows carry \trhdr, so both count as heading rows.
  EXPECT_EQ(t.HeadingRowCount, 2);
  // No \trspd words appear, so both spacings are expected at -1.
  EXPECT_EQ(t.CellHSpacing, -1);
  EXPECT_EQ(t.CellVSpacing, -1);
  // Padding: 60 twips on two of four sides per row, averaged over all sides.
  EXPECT_EQ(t.CellPadding, 2);
  EXPECT_EQ(t.CellBorderStyle, pgtbColor);
  // The \brdrw15 borders are expected at width 1.
  EXPECT_EQ(t.CellBorderWidth, 1);
  const TPGTableCellData& a = *t.GetCellAt(0, 0);
  // The red of color 1 is expected in the low byte of TColor.
  EXPECT_EQ(a.Color, TColor(0x0000FF));
  EXPECT_EQ(a.VAlign, pgcMiddle);
  // \trrh400 is 400 twips, expected as 27, that is 400 / 15 = 26.7 rounded.
  EXPECT_EQ(a.BestHeight, 27);
  // The 100 is the 1500 twips of \clwWidth1500 at 15 twips a pixel.
  EXPECT_EQ(a.BestWidth, 100 - 2 * 2);  // its own width less the padding
  EXPECT_TRUE(a.VisibleBorders.Left);
  EXPECT_TRUE(a.VisibleBorders.Right);
  // Only \clbrdrl and \clbrdrr are given for a, so its top line stays hidden.
  EXPECT_FALSE(a.VisibleBorders.Top);
  const TPGTableCellData& b = *t.GetCellAt(0, 1);
  EXPECT_EQ(b.VAlign, pgcBottom);
  // Its left side shares the line of a's right side.
  EXPECT_FALSE(b.VisibleBorders.Left);

  // Borders without a width still show, as thin lines.
  doc.Clear();
  // Here the borders have \brdrs but no \brdrw.
  ASSERT_EQ(Read(R"({\rtf1\trowd\trbrdrt\brdrs\clbrdrt\brdrs\clbrdrl\brdrs\cellx1000\intbl a\cell\row})"), rteOK);
  EXPECT_EQ(TableAt(0).CellBorderWidth, 1);
}

// Cells keep their text off the lines: the padding of cells and rows, or else half the gap
// between cells, makes the table's padding (averaged over the four sides); a line of one
// twip stays a visible hairline.
TEST_F(RTFTableImportTest, PaddingAndThinLines) {
  struct Case {
    const char* name;
    std::string row;  // the words after \trowd, for two cells
    int padding;
    // Cases that leave this out expect no cell border width.
    int cellBorderWidth = 0;
  };
  // The default edges: two cells of 1500 twips each.
  const std::string cells = R"(\cellx1500\cellx3000)";
  // Padding of 150 twips on all four sides of a cell, each side with its unit word.
  const std::string allSides = R"(\clpadl150\clpadfl3\clpadt150\clpadft3\clpadr150\clpadfr3\clpadb150\clpadfb3)";
  // Worked: in "cells padded on every side", 150 twips is 10 pixels on every side, so the table's
  // padding is 10. In "a padding without its unit", \trpaddl600 is not taken and half of \trgaph60
  // is used instead.
  const Case cases[] = {
      {"the gap alone pads left and right", R"(\trgaph108)" + cells, 4},  // 54 twips a side
      {"row paddings win over the gap", R"(\trgaph108\trpaddl0\trpaddr0\trpaddfl3\trpaddfr3)" + cells, 0},
      {"a padding without its unit is not taken", R"(\trgaph60\trpaddl600\trpaddr600)" + cells, 2},
      {"cells padded on every side", allSides + R"(\cellx1500)" + allSides + R"(\cellx3000)", 10},
      {"a cell's padding wins over the row's",
       R"(\trpaddl300\trpaddfl3\trpaddr300\trpaddfr3\clpadt0\clpadft3\clpadr0\clpadfr3)" + cells, 5},
      {"a negative gap pads nothing", R"(\trgaph-500)" + cells, 0},
      {"hostile values are clamped",
       R"(\trgaph2147483647\clpadl-2147483648\clpadfl3\clpadb2147483647\clpadfb3)" + cells, 1320},
      {"a line of one twip is a hairline", R"(\clbrdrl\brdrs\brdrw1\clbrdrr\brdrs\brdrw1)" + cells, 0, 1},
      {"a thin line rounds up to a pixel", R"(\clbrdrl\brdrs\brdrw4)" + cells, 0, 1},
      {"a wide line keeps its width", R"(\clbrdrl\brdrs\brdrw45)" + cells, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear();
    // Each row gets the cells a and b and a closing brace, so every case must read cleanly into a
    // single table.
    ASSERT_EQ(Read(R"({\rtf1 \trowd)" + c.row + R"(\intbl a\cell b\cell\row})"), rteOK);
    ASSERT_EQ(doc.CountItems(), 1);
    const TPGTableItemInfo& t = TableAt(0);
    EXPECT_EQ(t.CellPadding, c.padding);
    EXPECT_EQ(t.CellBorderWidth, c.cellBorderWidth);
    // The cell's width from its edges holds its padding.
    EXPECT_EQ(t.GetCellAt(0, 1)->BestWidth, c.padding < 50 ? 100 - 2 * c.padding : 100);
  }
}

// Edges, gaps and spacings at the ends of the int range are read without overflow.
TEST_F(RTFTableImportTest, ExtremeRowValues) {
  // Every number sits at INT_MAX or INT_MIN, with unit words so that the paddings and spacings are
  // taken.
  const std::string row =
      R"(\trowd\trgaph2147483647\trleft2147483647\trpaddl-2147483648\trpaddfl3\trspdl2147483647\trspdfl3)"
      R"(\trspdt2147483647\trspdft3\trspdb2147483647\trspdfb3\cellx-2147483648\cellx2147483647)";
  // Two rows with the extreme definition, then a third starting at INT_MIN; all three are expected
  // to land in one table.
  ASSERT_EQ(Read(R"({\rtf1 )" + row + R"(\intbl a\cell b\cell\row)" + row + R"(\intbl c\cell d\cell\row)" +
                 R"(\trowd\trleft-2147483648\cellx0\intbl e\cell\row})"),
            rteOK);
  ASSERT_EQ(doc.CountItems(), 1);
  const TPGTableItemInfo& t = TableAt(0);
  // Only the sign is checked: the exact clamped values are not pinned by this test.
  EXPECT_GE(t.CellPadding, 0);
  EXPECT_GE(t.CellVSpacing, 0);
}

TEST_F(RTFTableImportTest, OptionsAndPlacementOfTheTableItem) {
  // Set before the read, so the table that is created gets pgtoHideGridLines.
  props.AutoHideTableGridLines = true;
  ASSERT_EQ(Read(R"({\rtf1 before\page)" + kRow2 + R"(\intbl a\cell b\cell\row\pard after})"), rteOK);
  ASSERT_EQ(Describe(doc), "before | ![a,b] | after");
  // Item 0 is "before", so the table is item 1.
  EXPECT_TRUE(TableAt(1).Options.Contains(pgtoHideGridLines));

  // Inserted into a paragraph, the table stands between its two halves.
  doc.Clear();
  // The bold group splits the text into two items, "one" and "two".
  ASSERT_EQ(Read(R"({\rtf1 one{\b two}})"), rteOK);
  ASSERT_EQ(doc.CountItems(), 2);
  std::istringstream in(R"({\rtf1 )" + kRow2 + R"(\intbl a\cell b\cell\row})");
  // The read goes into doc at item 1, between the two, and index is expected to be unchanged
  // afterwards.
  int index = 1;
  ASSERT_EQ(props.ReadRTFIntoData(in, doc, index), rteOK);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(Describe(doc), "one | [a,b] | two");
}

TEST_F(RTFTableImportTest, HeadersAndFootersGoToTheirContainers) {
  // Separate containers for the header and footer groups; both use the fixture's settings.
  TCustomPGData header{&settings}, footer{&settings};
  props.Header = &header;
  props.Footer = &footer;
  ASSERT_EQ(Read(R"({\rtf1 \headery1440\footery720{\header top\par}{\footer bottom}body\par more})"), rteOK);
  EXPECT_EQ(Describe(doc), "body | more");
  EXPECT_EQ(Describe(header), "top");
  EXPECT_EQ(Describe(footer), "bottom");
  // 1440 twips is one inch, 25.4 mm, expected as 25; 720 twips is 12.7 mm, expected as 13.
  EXPECT_EQ(props.HeaderDistanceMM(), 25);
  EXPECT_EQ(props.FooterDistanceMM(), 13);
}

// A table larger than a table may be keeps the rows it has room for; the text of the rest
// follows it.
TEST(RTFTableBuildTest, RowsBeyondTheCellLimitFollowTheTable) {
  TPGRTFTableSettings settings;
  // Rows have two cells, so only two rows fit under this limit.
  settings.MaxCells = 4;
  TPGRTFTableBuild build(settings);
  TPGRTFRowProperties row;
  for (int edge : {1000, 2000}) {
    TPGRTFCellProperties cell;
    cell.RightEdge = edge;
    row.Cells.push_back(cell);
  }
  for (const char* text : {"a", "b", "c"}) {
    // Each pass fills the first cell, ends it, ends the second cell empty, and ends the row with
    // the shared definition of two edges.
    build.CurrentCell().AppendText8(text, 0, 0);
    build.ContentAdded();
    build.CellEnd();
    build.CellEnd();
    build.RowEnd(&row);
  }
  // Taken before Finish: the third row's text "c" is the one item left over.
  const std::vector<TPGItemEntry> rest = build.TakeLateContent();
  const std::unique_ptr<TPGTableItemInfo> table = build.Finish();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowCount(), 2);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].Text, "c");
}

}  // namespace
}  // namespace pagora
