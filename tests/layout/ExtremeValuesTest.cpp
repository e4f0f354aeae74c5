// Every integer a file or a caller can put into a style, an item, a list level or a layout
// record, at its extremes, through reading, formatting, painting, hit testing and saving:
// nothing overflows (the sanitizer build aborts on it), layout stays non-negative and
// ordered, and the document saves exactly what it read.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/Graphic.h"
#include "layout/CPGFData.h"
#include "layout/DocumentPainting.h"
#include "model/BreakItem.h"
#include "model/ControlItem.h"
#include "model/ControlRegistry.h"
#include "model/PGFFormat.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "support/DocumentDescription.h"
#include "support/FakeCanvas.h"
#include "support/FakeGraphics.h"

namespace pagora {
namespace {

using test::FakeCanvas;

// A picture whose bytes are its size, "width,height".
class SizedGraphic : public test::FakeGraphic {
public:
  SizedGraphic() : FakeGraphic(0, 0, "TSizedGraphic") {}
  SizedGraphic(int w, int h) : FakeGraphic(w, h, "TSizedGraphic") {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<SizedGraphic>(*this); }
  // Bytes without a comma fail the load, and std::stoi throws on a part that is not a number.
  bool LoadFromBytes(std::string_view b) override {
    const std::size_t comma = b.find(',');
    if (comma == std::string_view::npos) return false;
    *this = SizedGraphic(std::stoi(std::string(b.substr(0, comma))), std::stoi(std::string(b.substr(comma + 1))));
    return true;
  }
  // Writes the same "width,height" form that LoadFromBytes parses, so a saved picture reloads at
  // its own size.
  std::string SaveToBytes() const override { return std::to_string(Width()) + "," + std::to_string(Height()); }
};

class SizedControl : public test::FakeControl {
public:
  SizedControl() : FakeControl(30, 12) {}
  std::string ClassName() const override { return "TSizedControl"; }
  // Write and read agree on "c", so a control body survives save and load, and any other body is
  // refused.
  std::string WriteComponent() const override { return "c"; }
  bool ReadComponent(std::string_view data) override { return data == "c"; }
};

// The document every case starts from, with one of each kind of item and paragraphs in
// every alignment.
struct Sample {
  TPGStyle sheet;
  TPGDocumentSettings settings;
  test::FakeImageList images{16, 16, 4};
  TCustomPGFormattedData doc{&settings};
  TPGLayoutInfo layout;
  // measure is the screen canvas used for formatting; painted collects the calls made by Paint.
  FakeCanvas measure, painted;

  Sample() {
    settings.Style = &sheet;
    // Only tag 7, the images list's own Tag, resolves; any other tag gets null.
    settings.OnPGFImageListNeeded = [this](int tag) -> TPGImageList* { return tag == 7 ? &images : nullptr; };
    // With these options Save writes picture and control bodies, both kinds of style and the
    // layout record, and a load reads the layout back for RoundTrip to compare.
    settings.PGFOptions = {pgfoSavePicturesBody, pgfoSaveControlsBody, pgfoSaveTextStyles,
                           pgfoSaveParaStyles,   pgfoSaveLayout,       pgfoLoadLayout};
    images.Tag = 7;
    layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 5;
  }

  void Build() {
    // Text style 1 is the one the text properties change.
    TFontInfo& shifted = sheet.TextStyles[1];
    shifted.VShift = 30;
    TParaInfo& justified = sheet.ParaStyles.Add();  // 2..4: justified and framed, centred, right without wrapping
    justified.Alignment = pgaJustify;
    justified.Border.Style = pgbTriple;
    justified.Background.Color = clRed;
    TParaInfo& centred = sheet.ParaStyles.Add();
    centred.Alignment = pgaCenter;
    centred.Border.Style = pgbThickOutside;
    TParaInfo& right = sheet.ParaStyles.Add();
    right.Alignment = pgaRight;
    right.Options.Include(pgpaoNoWrap);
    right.LineSpacingType = pglsSpaceBetween;
    // The one list style has two levels, decimal numbers and image-list counters on the same
    // images, so level properties reach both a text marker and a picture marker.
    TPGListInfo& list = sheet.ListStyles.Add();
    TPGListLevel& numbers = list.AddLevel();
    numbers.ListType = pglstDecimal;
    numbers.FormatString = "%0:s.";
    TPGListLevel& counters = list.AddLevel();
    counters.ListType = pglstImageListCounter;
    counters.ImageList = &images;
    counters.MarkerAlignment = pgmaCenter;

    doc.AppendText("first words of a paragraph", 0, 2);
    doc.AppendText("shifted", 1, -1);
    doc.AppendHotPicture("hot", std::make_unique<SizedGraphic>(20, 10), -1);
    doc.AppendText("centred text", 0, 3);
    doc.AppendPicture("pic", std::make_unique<SizedGraphic>(12, 8), -1, pgvaMiddle);
    doc.AppendBullet("bul", 1, &images, -1);
    doc.AppendHotspot("spot", 1, 2, &images, -1);
    doc.AppendControl("ctl", std::make_unique<SizedControl>(), -1);
    doc.AppendBreak(2, 1);
    doc.ApplyListToPara(-1, 0, 0, 1, true, 2);
    doc.AppendText("numbered item", 0, -1);
    doc.ApplyListToPara(-1, 0, 1, 3, false, 4);
    doc.AppendText("counted item that does not wrap", 0, -1);
    doc.AppendText("right aligned", 1, 4);
    doc.AppendPicture("line", std::make_unique<SizedGraphic>(15, 6), 1);  // a paragraph of its own
  }

  // Every picture, bullet, hot spot, control and marker.
  template <class F>
  void ForRectItems(F f) {
    // Text and break items fail the dynamic_cast and are skipped.
    for (int i = 0; i < doc.CountItems(); ++i)
      if (auto* item = dynamic_cast<TPGRectItemInfo*>(&doc.MutableItemAt(i))) f(*item);
  }
  void ForParaStyles(const std::function<void(TParaInfo&)>& f) {
    for (int p = 0; p < sheet.ParaStyles.Count(); ++p) f(sheet.ParaStyles[p]);
  }
  void ForLevels(const std::function<void(TPGListLevel&)>& f) {
    // Only list style 0 is visited, the one Build adds.
    for (TPGListLevel& level : sheet.ListStyles[0].Levels) f(level);
  }
};

struct Property {
  const char* name;
  std::function<void(Sample&, int)> set;
};

void SetRect(TPGRect& r, int v) { r.SetAll(v); }

const std::vector<Property>& Properties() {
  // Built once on first use and shared by both tests: 34 properties.
  static const std::vector<Property> properties = {
      // text styles
      {"Size", [](Sample& s, int v) { s.sheet.TextStyles[1].Size = v; }},
      {"CharScale", [](Sample& s, int v) { s.sheet.TextStyles[1].CharScale = v; }},
      {"CharSpacing", [](Sample& s, int v) { s.sheet.TextStyles[1].CharSpacing = v; }},
      {"VShift", [](Sample& s, int v) { s.sheet.TextStyles[1].VShift = v; }},
      // paragraph styles
      {"FirstIndent", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.FirstIndent = v; }); }},
      {"LeftIndent", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.LeftIndent = v; }); }},
      {"RightIndent", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.RightIndent = v; }); }},
      {"SpaceBefore", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.SpaceBefore = v; }); }},
      {"SpaceAfter", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.SpaceAfter = v; }); }},
      {"LineSpacing", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.LineSpacing = v; }); }},
      {"Border.Width", [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.Border.Width = v; }); }},
      {"Border.InternalWidth",
       [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { p.Border.InternalWidth = v; }); }},
      {"Border.BorderOffsets",
       [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { SetRect(p.Border.BorderOffsets, v); }); }},
      {"Background.BorderOffsets",
       [](Sample& s, int v) { s.ForParaStyles([v](TParaInfo& p) { SetRect(p.Background.BorderOffsets, v); }); }},
      // items
      {"item VShift", [](Sample& s, int v) { s.ForRectItems([v](TPGRectItemInfo& i) { i.VShift = v; }); }},
      {"item VShift in pixels",
       [](Sample& s, int v) {
         s.ForRectItems([v](TPGRectItemInfo& i) {
           // The property name gives this as the shift in pixels, so the same values also pass
           // through that reading of VShift.
           i.VShift = v;
           i.VShiftAbs = true;
         });
       }},
      {"item Spacing", [](Sample& s, int v) { s.ForRectItems([v](TPGRectItemInfo& i) { i.SetSpacing(v); }); }},
      {"MinHeightOnPage", [](Sample& s, int v) { s.ForRectItems([v](TPGRectItemInfo& i) { i.MinHeightOnPage = v; }); }},
      {"ShownWidth",
       [](Sample& s, int v) {
         s.ForRectItems([v](TPGRectItemInfo& i) {
           if (auto* p = dynamic_cast<TPGGraphicItemInfo*>(&i)) p->ShownWidth = v;
         });
       }},
      {"ShownHeight",
       [](Sample& s, int v) {
         s.ForRectItems([v](TPGRectItemInfo& i) {
           if (auto* p = dynamic_cast<TPGGraphicItemInfo*>(&i)) p->ShownHeight = v;
         });
       }},
      {"break Width",
       [](Sample& s, int v) {
         for (int i = 0; i < s.doc.CountItems(); ++i)
           if (auto* b = dynamic_cast<TPGBreakItemInfo*>(&s.doc.MutableItemAt(i))) b->Width = v;
       }},
      {"marker RestartValue",
       [](Sample& s, int v) {
         s.ForRectItems([v](TPGRectItemInfo& i) {
           if (auto* m = dynamic_cast<TPGMarkerItemInfo*>(&i)) {
             m->RestartNumbering = true;
             m->RestartValue = v;
           }
         });
       }},
      // list levels
      {"level LeftIndent", [](Sample& s, int v) { s.ForLevels([v](TPGListLevel& l) { l.LeftIndent = v; }); }},
      {"level FirstIndent", [](Sample& s, int v) { s.ForLevels([v](TPGListLevel& l) { l.FirstIndent = v; }); }},
      {"level MarkerIndent", [](Sample& s, int v) { s.ForLevels([v](TPGListLevel& l) { l.MarkerIndent = v; }); }},
      {"level StartFrom", [](Sample& s, int v) { s.ForLevels([v](TPGListLevel& l) { l.StartFrom = v; }); }},
      {"level ImageIndex", [](Sample& s, int v) { s.ForLevels([v](TPGListLevel& l) { l.ImageIndex = v; }); }},
      // The format stores a marker font's pixel height: the size a file's height of v gives.
      {"level font height",
       [](Sample& s, int v) { s.ForLevels([v](TPGListLevel& l) { l.Font().Size = -SaturatingMulDiv(v, 72, 96); }); }},
      // the layout record
      {"LeftMargin", [](Sample& s, int v) { s.layout.LeftMargin = v; }},
      {"RightMargin", [](Sample& s, int v) { s.layout.RightMargin = v; }},
      {"TopMargin", [](Sample& s, int v) { s.layout.TopMargin = v; }},
      {"BottomMargin", [](Sample& s, int v) { s.layout.BottomMargin = v; }},
      {"MinTextWidth", [](Sample& s, int v) { s.layout.MinTextWidth = v; }},
      {"MaxTextWidth", [](Sample& s, int v) { s.layout.MaxTextWidth = v; }},
  };
  return properties;
}

// Besides the int limits, ±2^30 is included because doubling it already leaves int: 2 * (1 << 30)
// = 2^31, one above INT_MAX.
constexpr int kExtremes[] = {0, -1, INT_MIN, INT_MAX, 1 << 30, -(1 << 30)};
// Exercise formats once at each width in this order, and its printer pass keeps the last width,
// 400.
constexpr int kAreaWidths[] = {0, 1, 60, 400};

class ExtremeValuesTest : public testing::Test {
protected:
  ExtremeValuesTest() {
    // The factories let a load rebuild pictures and controls from the class names they were saved
    // under, the same names that SizedGraphic and SizedControl report.
    RegisterGraphicClass("TSizedGraphic", [] { return std::make_unique<SizedGraphic>(); });
    RegisterControlClass("TSizedControl", [] { return std::make_unique<SizedControl>(); });
  }

  static std::string Save(Sample& s) {
    std::string out;
    TPGFSaveArgs args;
    args.Layout = &s.layout;
    // EXPECT_TRUE does not stop the test, so a failed save still returns what was written, and the
    // comparisons that follow show the difference.
    EXPECT_TRUE(SavePGFToStream(s.doc, out, args));
    return out;
  }

  // Formats at every area width, and once for a printer, checking the layout, painting it
  // and pointing into it.
  static void Exercise(Sample& s) {
    s.doc.Canvas = &s.measure;
    // The layout record read from the file sits in s.layout, so its margins and text widths are
    // copied into the document's own layout before formatting.
    s.doc.Layout.LeftMargin = s.layout.LeftMargin;
    s.doc.Layout.RightMargin = s.layout.RightMargin;
    s.doc.Layout.TopMargin = s.layout.TopMargin;
    s.doc.Layout.BottomMargin = s.layout.BottomMargin;
    s.doc.Layout.MinTextWidth = s.layout.MinTextWidth;
    s.doc.Layout.MaxTextWidth = s.layout.MaxTextWidth;
    for (int width : kAreaWidths) {
      SCOPED_TRACE("area width " + std::to_string(width));
      s.doc.Layout.AreaWidth = width;
      s.doc.Format();
      CheckLayout(s.doc);
      Paint(s);
      PointInto(s.doc);
    }
    SCOPED_TRACE("printer");
    FakeCanvas printer(600);  // every length scaled by 600 / 96
    s.doc.Canvas = &printer;
    // AreaWidth still holds 400 from the loop, so the printer pass formats at that width with
    // every length scaled.
    s.doc.Format();
    CheckLayout(s.doc);
    Paint(s);
    PointInto(s.doc);
  }

  static void CheckLayout(TCustomPGFormattedData& doc) {
    EXPECT_GE(doc.DocumentHeight(), 0);
    EXPECT_GE(doc.DocumentWidth(), 0);
    // Starting at INT_MIN lets the first line pass; only items that start a line are compared, and
    // their tops must not decrease.
    int lineTop = INT_MIN;
    for (int d = 0; d < doc.DrawItemCount(); ++d) {
      const TPGDrawLineInfo di = doc.DrawItem(d);
      EXPECT_GE(di.Left, 0) << d;
      EXPECT_GE(di.Top, 0) << d;
      EXPECT_GE(di.Width, 0) << d;
      EXPECT_GE(di.Height, 0) << d;
      // Sums are taken in 64 bits so that an edge past INT_MAX shows as a failed expectation
      // instead of overflowing in the test itself.
      EXPECT_LE(std::int64_t{di.Left} + di.Width, INT_MAX) << d;
      EXPECT_LE(std::int64_t{di.Top} + di.Height + di.SpacingBelow, INT_MAX) << d;
      if (di.StartsLine) {
        EXPECT_GE(di.Top, lineTop) << "lines go down the page: " << d;
        lineTop = di.Top;
      }
    }
  }

  static void Paint(Sample& s) {
    TPGPaintSettings paint;
    // This clip covers every non-negative coordinate.
    paint.Clip = {0, 0, INT_MAX, INT_MAX};
    paint.Selection.Whole = true;
    paint.Focused = true;
    s.painted.Log.clear();
    PaintFormattedData(s.doc, s.painted, paint);
    // Scrolled to the far ends, with the clip of a window there.
    for (const int scroll : {INT_MIN, INT_MAX, s.doc.DocumentHeight()}) {
      paint.ScrollX = paint.ScrollY = scroll;
      paint.Clip = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
      PaintFormattedData(s.doc, s.painted, paint);
    }
  }

  static void PointInto(TCustomPGFormattedData& doc) {
    const int h = doc.DocumentHeight(), w = doc.DocumentWidth();
    const TPoint points[] = {
        {0, 0}, {w / 2, h / 2}, {w, h}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}};
    // Results are discarded: the calls only have to finish, at the document's corners and centre
    // and at the int limits.
    for (const TPoint p : points) {
      (void)doc.FindDrawItemAtPoint(p.X, p.Y, true);
      (void)doc.FindDrawItemAtPoint(p.X, p.Y, false);
      (void)doc.FindDrawItemUnderPoint(p.X, p.Y);
      (void)doc.JumpAtPoint(p.X, p.Y);
      (void)doc.FindDrawItemByY(p.Y, true);
    }
    for (int d = 0; d < doc.DrawItemCount(); ++d)
      for (const int x : {INT_MIN, 0, INT_MAX}) (void)doc.CharacterAtX(d, x);
  }

  // Builds the sample with the property at the value, saves it, reads that back, puts
  // it through everything, and saves again.
  static void RoundTrip(const std::function<void(Sample&)>& set) {
    // Each value goes through the text format and then the binary one, with fresh Samples each
    // time.
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(binary ? "binary" : "text");
      Sample original;
      original.Build();
      set(original);
      original.doc.RebuildMarkerList();  // numbers as a reader does
      if (binary) original.settings.PGFOptions.Include(pgfoSaveBinary);
      const std::string saved = Save(original);

      Sample read;
      // The reader gets the writer's options, so the binary flag and the layout loading match.
      read.settings.PGFOptions = original.settings.PGFOptions;
      std::string error;
      // ASSERT_TRUE returns from RoundTrip only, so the caller checks HasFatalFailure.
      ASSERT_TRUE(LoadPGFFromStream(read.doc, saved, nullptr, &read.layout, nullptr, &error)) << error;
      // The extremes arrive as they were written: clamping happens where they are used.
      const std::string styles = test::DescribeStyles(read.sheet);
      EXPECT_EQ(styles, test::DescribeStyles(original.sheet));
      EXPECT_EQ(test::DescribeItems(read.doc), test::DescribeItems(original.doc));
      // Of the layout record only these two fields are compared here; the final save compares
      // every byte.
      EXPECT_EQ(read.layout.LeftMargin, original.layout.LeftMargin);
      EXPECT_EQ(read.layout.MaxTextWidth, original.layout.MaxTextWidth);
      // Formatting and painting run on the document read back, so they see the values just as a
      // file delivers them.
      Exercise(read);
      EXPECT_EQ(test::DescribeStyles(read.sheet), styles) << "formatting changed no style";
      // Byte-for-byte equality shows that neither loading nor formatting altered anything that is
      // saved.
      EXPECT_EQ(Save(read), saved);
    }
  }
};

// 34 properties, six values and two formats make 408 round trips.
TEST_F(ExtremeValuesTest, EveryPropertyAtEveryExtreme) {
  for (const Property& property : Properties()) {
    for (const int value : kExtremes) {
      SCOPED_TRACE(std::string(property.name) + " = " + std::to_string(value));
      RoundTrip([&](Sample& s) { property.set(s, value); });
      // Stops at the first fatal failure, because the ASSERT in RoundTrip ends only RoundTrip.
      if (HasFatalFailure()) return;
    }
  }
}

// Every property takes the same value in one document, so the extremes meet one another; unlike
// the test above, this one goes on after a fatal failure.
TEST_F(ExtremeValuesTest, EveryPropertyAtOnce) {
  for (const int value : kExtremes) {
    SCOPED_TRACE("all = " + std::to_string(value));
    RoundTrip([&](Sample& s) {
      for (const Property& property : Properties()) property.set(s, value);
    });
  }
}

}  // namespace
}  // namespace pagora
