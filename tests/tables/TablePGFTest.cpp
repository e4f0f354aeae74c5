// The table's record in the native format: round trips in text and binary form, spans,
// a record written by hand, damaged cell lists and hostile sizes.
#include <gtest/gtest.h>

#include "graphics/Pictures.h"
#include "model/PGFFormat.h"
#include "platform/RasterImage.h"
#include "support/Bytes.h"
#include "support/DocumentDescription.h"
#include "tables/TableStream.h"
#include "tables/TableTestSupport.h"

namespace pagora {
namespace {

using test::Bytes;

class TablePGFTest : public test::TableFixture {
protected:
  TPGTableItemInfo& AddTable(TCustomPGData& d, int rows, int cols) {
    auto owned = std::make_unique<TPGTableItemInfo>(rows, cols, &d);
    TPGTableItemInfo& t = *owned;
    d.AppendItem("", std::move(owned));
    return t;
  }
  // The table read back from the document's own PGF.
  const TPGTableItemInfo* RoundTrip(std::string* stream = nullptr) {
    std::string out;
    EXPECT_TRUE(SavePGFToStream(doc, out));
    if (stream) *stream = out;
    std::string error;
    EXPECT_TRUE(LoadPGFFromStream(back, out, nullptr, nullptr, nullptr, &error)) << error;
    return back.CountItems() == 1 ? dynamic_cast<const TPGTableItemInfo*>(&back.ItemAt(0)) : nullptr;
  }
  // A document holding one table record whose component stream is the given bytes.
  bool LoadRecord(const std::string& component) {
    const std::string pgf = "-8 1 3\r\n-60 3 0 0 0 0\r\ntable\r\n1\r\n" + EncodeHex(component) + "\r\n";
    std::string error;
    const bool ok = LoadPGFFromStream(back, pgf, nullptr, nullptr, nullptr, &error);
    EXPECT_TRUE(ok) << error;
    return ok && back.CountItems() == 1;
  }
  const TPGTableItemInfo& BackTable() const { return dynamic_cast<const TPGTableItemInfo&>(back.ItemAt(0)); }

  TCustomPGData back{&settings};
};

TEST_F(TablePGFTest, ANewTableRoundTripsInTextAndBinaryFormWithoutCellData) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    doc.Clear();
    settings.PGFOptions = binary ? TPGFOptions{pgfoSaveBinary} : TPGFOptions{};
    AddTable(doc, 2, 3);
    std::string stream;
    const TPGTableItemInfo* t = RoundTrip(&stream);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(stream.find(binary ? "Data" : EncodeHex("Data")), std::string::npos);
    EXPECT_EQ(t->RowCount(), 2);
    EXPECT_EQ(t->ColCount(), 3);
    EXPECT_TRUE(test::GridIsWhole(*t));
    for (int i = 0; i < 6; ++i) {
      const auto& cell = dynamic_cast<const TPGTableCellData&>(*t->SubDocument(i));
      EXPECT_TRUE(cell.HoldsOnlyEmptyText());
      EXPECT_EQ(cell.GetParentData(), &back);
    }
  }
}

TEST_F(TablePGFTest, PropertiesSpansContentAndRowAlignmentsRoundTrip) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    doc.Clear();
    settings.PGFOptions = binary ? TPGFOptions{pgfoSaveBinary} : TPGFOptions{};
    TPGTableItemInfo& t = AddTable(doc, 2, 3);
    t.BorderWidth = 4;
    t.Color = clNone;
    t.Options = {pgtoEditing, pgtoHideGridLines};
    t.TextColSeparator = "|";
    t.CellBorderStyle = pgtbColor;
    t.VOutermostRule = true;
    t.BackgroundImageFileName = "back.png";
    ASSERT_TRUE(t.MergeCells(0, 0, 2, 2));
    TPGTableCellData& c02 = *t.GetCellAt(0, 2);
    c02.BestWidth = -50;
    c02.VisibleBorders.Top = false;
    c02.VAlign = pgcBottom;
    c02.Color = 0x00FF00;
    test::SetCellText(c02, "text in a cell");
    t.Rows[1]->VAlign = pgcMiddle;
    const TPGTableItemInfo* r = RoundTrip();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->BorderWidth, 4);
    EXPECT_EQ(r->Color, clNone);
    EXPECT_EQ(r->Options, (TPGTableOptions{pgtoEditing, pgtoHideGridLines}));
    EXPECT_EQ(r->TextColSeparator, "|");
    EXPECT_EQ(r->TextRowSeparator, "\r\n");
    EXPECT_EQ(r->CellBorderStyle, pgtbColor);
    EXPECT_TRUE(r->VOutermostRule);
    EXPECT_EQ(r->BackgroundImageFileName, "back.png");
    ASSERT_TRUE(test::GridIsWhole(*r));
    EXPECT_EQ(r->GetCellAt(0, 0)->RowSpan, 2);
    EXPECT_EQ(r->GetCellAt(0, 0)->ColSpan, 2);
    for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {1, 1}}) EXPECT_EQ(r->GetCellAt(row, col), nullptr);
    EXPECT_EQ(r->FindCoveringCell(1, 1).Cell, r->GetCellAt(0, 0));
    const TPGTableCellData& b02 = *r->GetCellAt(0, 2);
    EXPECT_EQ(b02.BestWidth, -50);
    EXPECT_FALSE(b02.VisibleBorders.Top);
    EXPECT_TRUE(b02.VisibleBorders.Left);
    EXPECT_EQ(b02.VAlign, pgcBottom);
    EXPECT_EQ(b02.Color, 0x00FF00u);
    EXPECT_EQ(test::DescribeItems(b02), test::DescribeItems(c02));
    EXPECT_EQ(r->Rows[0]->VAlign, pgcTop);
    EXPECT_EQ(r->Rows[1]->VAlign, pgcMiddle);
  }
}

TEST_F(TablePGFTest, RowAlignmentsAllTopAreNotWritten) {
  AddTable(doc, 2, 1);
  const std::string stream = WriteTableStream(dynamic_cast<const TPGTableItemInfo&>(doc.ItemAt(0)));
  EXPECT_EQ(stream.find("RowVAlign"), std::string::npos);
}

// The component stream written from the description of the format, not by our writer:
// a 2 x 2 table whose cell (0,0) spans both columns.
std::string HandWrittenStream(const std::string& cellList, const std::string& afterList = "") {
  return Bytes("'TPF0' \"TPGTableSW\" \"\"") +
         Bytes("\"T.BorderWidth\" 02 05  \"T.TextColSeparator\" 06 \"; \"  \"T.Options\" 0B \"pgtoEditing\" \"\"") +
         Bytes("\"C\" 02 02 02 02 01") + cellList + afterList + Bytes("00 00");
}
const std::string kCell00 = Bytes("02 02 02 01 \"TD\" \"\" \"C.BestWidth\" 02 32 00 00");  // ColSpan 2, RowSpan 1
const std::string kCell10 =
    Bytes("02 01 02 01 \"TD\" \"\" \"C.VAlign\" 07 \"pgcBottom\" \"C.VisibleBorders.Left\" 08 00 00");
const std::string kCell11 = Bytes("02 01 02 01 \"TD\" \"\" \"C.Color\" 07 \"clRed\" 00 00");
const std::string kRowVAlign = Bytes("\"RowVAlign\" 01 02 01 02 02 00");

TEST_F(TablePGFTest, AHandWrittenRecordIsReadCellByCell) {
  // Cell (1,1) also holds a document: a 32-bit count, then PGF with one text record.
  const std::string pgf = "0 1 0 0 0 0\r\nhello\r\n";
  const std::string data = std::string(1, static_cast<char>(pgf.size())) + std::string(3, '\0') + pgf;
  std::string binary = "\x0A" + std::string(1, static_cast<char>(data.size())) + std::string(3, '\0') + data;
  const std::string cell11 = Bytes("02 01 02 01 \"TD\" \"\" \"C.Data\"") + binary + Bytes("00 00");
  ASSERT_TRUE(LoadRecord(HandWrittenStream(kCell00 + kCell10 + cell11 + Bytes("00"), kRowVAlign)));
  const TPGTableItemInfo& t = BackTable();
  EXPECT_EQ(back.TextOf(0), "table");
  EXPECT_EQ(t.BorderWidth, 5);
  EXPECT_EQ(t.TextColSeparator, "; ");
  EXPECT_EQ(t.Options, TPGTableOptions{pgtoEditing});
  ASSERT_EQ(t.RowCount(), 2);
  ASSERT_EQ(t.ColCount(), 2);
  ASSERT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(t.GetCellAt(0, 0)->ColSpan, 2);
  EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, 50);
  EXPECT_EQ(t.GetCellAt(0, 1), nullptr);
  EXPECT_EQ(t.GetCellAt(1, 0)->VAlign, pgcBottom);
  EXPECT_FALSE(t.GetCellAt(1, 0)->VisibleBorders.Left);
  EXPECT_EQ(test::CellText(*t.GetCellAt(1, 1)), "hello");
  EXPECT_EQ(t.Rows[0]->VAlign, pgcMiddle);
  EXPECT_EQ(t.Rows[1]->VAlign, pgcBottom);
}

TEST_F(TablePGFTest, ADamagedCellListKeepsWhatWasReadAndStopsSilently) {
  // One entry short: the list ends after the second of three cells.
  ASSERT_TRUE(LoadRecord(HandWrittenStream(kCell00 + kCell10 + Bytes("00"), kRowVAlign)));
  {
    const TPGTableItemInfo& t = BackTable();
    ASSERT_TRUE(test::GridIsWhole(t));
    EXPECT_EQ(t.GetCellAt(0, 0)->BestWidth, 50);
    EXPECT_EQ(t.GetCellAt(1, 0)->VAlign, pgcBottom);
    EXPECT_EQ(t.GetCellAt(1, 1)->Color, clNone);
    EXPECT_TRUE(t.GetCellAt(1, 1)->HoldsOnlyEmptyText());
    EXPECT_EQ(t.Rows[0]->VAlign, pgcTop);  // nothing after the list is read
  }
  // One entry too many: every cell is read, then the stream stops.
  ASSERT_TRUE(LoadRecord(HandWrittenStream(kCell00 + kCell10 + kCell11 + kCell11 + Bytes("00"), kRowVAlign)));
  {
    const TPGTableItemInfo& t = BackTable();
    ASSERT_TRUE(test::GridIsWhole(t));
    EXPECT_EQ(t.GetCellAt(1, 1)->Color, 0x0000FFu);
    EXPECT_EQ(t.Rows[0]->VAlign, pgcTop);
  }
  std::string error;
  TPGTableItemInfo t(&doc);
  EXPECT_FALSE(ReadTableStream(t, HandWrittenStream(kCell00 + Bytes("00")), &error));
  EXPECT_NE(error.find("Wrong end of cells list"), std::string::npos) << error;
}

TEST_F(TablePGFTest, HostileSizesAreRefusedBeforeTheGridIsMade) {
  struct Case {
    const char* Name;
    std::string Counts;  // after "C"
  } const cases[] = {
      {"too many rows", Bytes("04 FF FF FF 7F 02 01")},
      {"negative rows", Bytes("02 FF 02 01")},
      {"too many columns", Bytes("02 01 04 40 42 0F 00")},
      {"too many cells", Bytes("04 10 27 00 00 03 E8 03")},   // 10000 x 1000
      {"more cells than bytes", Bytes("03 00 01 03 00 01")},  // 256 x 256 from a few bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string stream = Bytes("'TPF0' \"TPGTableSW\" \"\" \"C\"") + c.Counts + Bytes("01 00 00 00");
    TPGTableItemInfo t(&doc);
    std::string error;
    EXPECT_FALSE(ReadTableStream(t, stream, &error));
    EXPECT_EQ(t.RowCount(), 0) << error;
    ASSERT_TRUE(LoadRecord(stream));  // the record itself still counts as read
  }
  // Spans that are not positive stop the read; spans beyond the grid are clamped.
  TPGTableItemInfo t(&doc);
  EXPECT_FALSE(ReadTableStream(t, HandWrittenStream(Bytes("02 00 02 01 \"TD\" \"\" 00 00 00"))));
  EXPECT_TRUE(test::GridIsWhole(t));
  EXPECT_TRUE(ReadTableStream(t, HandWrittenStream(Bytes("02 09 02 09 \"TD\" \"\" 00 00 00"))));
  ASSERT_TRUE(test::GridIsWhole(t));
  EXPECT_EQ(t.GetCellAt(0, 0)->RowSpan, 2);
  EXPECT_EQ(t.GetCellAt(0, 0)->ColSpan, 2);
}

// A 3 x 2 picture of distinct pixels.
std::unique_ptr<TGraphic> SmallPicture() {
  TRasterImage r;
  r.Width = 3;
  r.Height = 2;
  r.Pixels = {MakeARGB(255, 255, 0, 0), MakeARGB(255, 0, 255, 0), MakeARGB(255, 0, 0, 255),
              MakeARGB(255, 9, 9, 9),   MakeARGB(255, 200, 1, 2), MakeARGB(255, 1, 2, 200)};
  auto bitmap = std::make_unique<TBitmap>();
  EXPECT_TRUE(bitmap->LoadFromRaster(r));
  return bitmap;
}

TEST_F(TablePGFTest, BackgroundPicturesOfTableAndCellsRoundTrip) {
  RegisterStandardGraphicClasses();
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    doc.Clear();
    back.Clear();
    settings.PGFOptions = binary ? TPGFOptions{pgfoSaveBinary} : TPGFOptions{};
    TPGTableItemInfo& t = AddTable(doc, 2, 2);
    t.BackgroundImage = SmallPicture();
    t.BackgroundStyle = pgbsTiled;
    t.GetCellAt(1, 0)->BackgroundImage = SmallPicture();
    t.GetCellAt(1, 0)->BackgroundStyle = pgbsStretched;
    const TPGTableItemInfo* r = RoundTrip();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->BackgroundImage, nullptr);
    EXPECT_EQ(r->BackgroundStyle, pgbsTiled);
    EXPECT_EQ(r->BackgroundImage->Pixels().Pixels, t.BackgroundImage->Pixels().Pixels);
    ASSERT_NE(r->GetCellAt(1, 0)->BackgroundImage, nullptr);
    EXPECT_EQ(r->GetCellAt(1, 0)->BackgroundImage->Width(), 3);
    EXPECT_EQ(r->GetCellAt(0, 0)->BackgroundImage, nullptr);
  }
  // A picture of a class nobody registered, or bytes that hold none, is passed over and
  // the rest of the table is read.
  const std::string unknown =
      Bytes("'TPF0' \"TPGTableSW\" \"\" \"T.BorderWidth\" 02 07 \"T.BackgroundImg\" 0A 0C 00 00 00 "
            "04 00 00 00 'TXyz' 00 00 00 00 \"C\" 02 00 00 00");
  TPGTableItemInfo u(&doc);
  EXPECT_TRUE(ReadTableStream(u, unknown));
  EXPECT_EQ(u.BackgroundImage, nullptr);
  EXPECT_EQ(u.BorderWidth, 7);
}

TEST_F(TablePGFTest, AStyleRecordAfterATableBringsTheTextOfItsCellsInLine) {
  // Style 0 made Unicode, a table whose cell holds the 8-bit text "widp" (read as Unicode
  // then), and style 0 made 8-bit again by a later record: the cell's text must follow, as
  // the document's own text does, or saving it twice gives different documents.
  const std::string pgf =
      "-8 1 3\n-9 2 0 0 0 0 1\rS\n0E0107556E69636F64650900\r-60 3 0 0 0 0\n\r\n1\r\n"
      "545046300A5450475461626C655357000143020202040102010201025444047468027806432E446174610A24000000"
      "200000002D38203120330D0A30203120302030203020300D0A776964700000545046300A\n"
      "-9 2 0 0 0 0 1\rl\n0E0100\r";
  settings.PGFOptions = TPGFOptions::FromRaw(0xFFFF);
  std::string error;
  ASSERT_TRUE(LoadPGFFromStream(back, pgf, nullptr, nullptr, nullptr, &error)) << error;
  ASSERT_GE(back.CountItems(), 1);
  const auto* t = dynamic_cast<const TPGTableItemInfo*>(&back.ItemAt(0));
  ASSERT_NE(t, nullptr);
  const TPGTableCellData& cell = *t->GetCellAt(0, 0);
  ASSERT_EQ(cell.CountItems(), 1);
  EXPECT_EQ(cell.ItemAt(0).HasFlag(pgifUnicode), sheet.TextStyles[cell.EffectiveStyleOf(0)].Unicode);
  EXPECT_EQ(test::CellText(cell), "widp");
  std::string once, twice;
  ASSERT_TRUE(SavePGFToStream(back, once));
  TCustomPGData again{&settings};
  ASSERT_TRUE(LoadPGFFromStream(again, once, nullptr, nullptr, nullptr, &error)) << error;
  ASSERT_TRUE(SavePGFToStream(again, twice));
  EXPECT_EQ(once, twice);
}

TEST_F(TablePGFTest, ReadingCellsLeavesTheDocumentsOwnStringsAlone) {
  // The document's strings come before its items; reading a cell's document (a document
  // of its own in the record) must neither clear them nor add to them.
  settings.PGFOptions = {pgfoSaveDocProperties, pgfoLoadDocProperties};
  settings.DocumentInfoList = {"Author=A", "Title=T"};
  TPGTableItemInfo& t = AddTable(doc, 1, 2);
  test::SetCellText(*t.GetCellAt(0, 1), "text in a cell");
  std::string out;
  ASSERT_TRUE(SavePGFToStream(doc, out));
  ASSERT_LT(out.find("Author=A"), out.find("-60 "));
  settings.DocumentInfoList.clear();
  std::string error;
  ASSERT_TRUE(LoadPGFFromStream(back, out, nullptr, nullptr, nullptr, &error)) << error;
  EXPECT_EQ(settings.DocumentInfoList, (std::vector<std::string>{"Author=A", "Title=T"}));
  ASSERT_EQ(back.CountItems(), 1);
  EXPECT_EQ(test::CellText(*BackTable().GetCellAt(0, 1)), "text in a cell");
}

TEST_F(TablePGFTest, DeepNestingIsCutAtTheLimit) {
  // 40 tables, each in the only cell of the one before.
  TCustomPGData* host = &doc;
  for (int level = 0; level < 40; ++level) {
    if (level > 0) host->Clear();
    auto owned = std::make_unique<TPGTableItemInfo>(1, 1, host);
    TPGTableCellData* cell = owned->GetCellAt(0, 0);
    host->AppendItem("", std::move(owned));
    host = cell;
  }
  const TPGTableItemInfo* t = RoundTrip();
  ASSERT_NE(t, nullptr);
  int depth = 1;
  while (t->GetCellAt(0, 0)->CountItems() == 1 &&
         dynamic_cast<const TPGTableItemInfo*>(&t->GetCellAt(0, 0)->ItemAt(0))) {
    t = dynamic_cast<const TPGTableItemInfo*>(&t->GetCellAt(0, 0)->ItemAt(0));
    ++depth;
  }
  EXPECT_EQ(depth, kMaxTableNesting);
}

}  // namespace
}  // namespace pagora
