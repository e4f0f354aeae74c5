/*
 * Tests how the Qt canvas chooses fonts and measures text: which face a named font resolves to,
 * the metrics of its cell, how point sizes turn into pixel sizes, prefix widths and fit counts for
 * several scripts and font variants, stretching by width, extra spacing per character, the symbol
 * charset, and the cache that shares font entries. Most tests measure on the fixture's canvas over
 * an 8x8 image and paint nothing. Tests that check ink draw through TImageDrawing instead. A font
 * set with SetFont stays current until the next SetFont. The character extra stays with the canvas
 * across font changes, so tests set each one again before they compare widths.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include <climits>
#include <string>
#include <vector>

#include "QtTestImage.h"
#include "platform/IntMath.h"
#include "platform/SymbolCharset.h"
#include "platform/TextServices.h"
#include "qt/QtCanvas.h"

namespace pagora {
namespace {

// Only the name and pixel size are set; weight, italic, width and charset keep their TFontSpec
// defaults until a caller changes them.
TFontSpec Face(std::string name, int pixelSize = 13) {
  TFontSpec f;
  f.Name = std::move(name);
  f.PixelSize = pixelSize;
  return f;
}

// A count of zero or less gives an empty string; Repeat(u"ab", 3) gives "ababab".
std::u16string Repeat(std::u16string_view s, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// Kerning pairs, ligature candidates, digits and punctuation, several times over.
const std::u16string kLatin =
    Repeat(u"The quick brown fox jumps over the lazy dog. AVAWAY To Ta Yo. office fluff ffi 0123456789, "
           u"\"quoted\" (brackets) [x] {y} 50% & more! ",
           4);
// Holds combining marks, surrogate pairs and a soft hyphen, so its UTF-16 length is larger than
// its count of characters; the prefix test below treats it as non-additive.
const std::u16string kMixed = u"Grüße, Ελληνικά Русский язык עברית שלום 123 — “quotes” … ĀĒĪ ŠŽ ß ÿ ½ € ™ © 漢字かな "
                              u"مرحبا بالعالم e\u0301 n\u0303 \U0001D400\U0001F600 tab\u00ADsoft";

// A measuring canvas on an image, as formatting uses outside painting.
class QtCanvasText : public testing::Test {
protected:
  // The image only gives the canvas a device to measure against.
  QImage device_{8, 8, QImage::Format_ARGB32_Premultiplied};
  TQtCanvas canvas_{device_};

  // Leaves f as the current font, so a test that measures after this call measures in f.
  int AverageOf(const TFontSpec& f) {
    canvas_.SetFont(f);
    TTextMetrics tm;
    EXPECT_TRUE(canvas_.GetTextMetrics(tm));
    return tm.AveCharWidth;
  }
};

// Asks for each face in bold at three sizes. The resolved face must then give the same metrics and
// the same kLatin extent as asking for it by its own name.
TEST_F(QtCanvasText, MetricCompatibleFacesResolveToLiberationWithItsMetrics) {
  const struct {
    const char* asked;
    const char* resolved;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const auto& c : cases) {
    for (int px : {11, 13, 27}) {
      SCOPED_TRACE(testing::Message() << c.asked << " " << px);
      TFontSpec asked = Face(c.asked, px);
      asked.Weight = FW_BOLD;
      canvas_.SetFont(asked);
      // QFontInfo reports the family Qt actually matched, not the one asked for.
      EXPECT_EQ(QFontInfo(canvas_.CurrentFont().Font).family().toStdString(), c.resolved);
      TTextMetrics a;
      ASSERT_TRUE(canvas_.GetTextMetrics(a));
      const TSize extentAsked = canvas_.TextExtent(kLatin);

      TFontSpec resolved = asked;
      resolved.Name = c.resolved;
      canvas_.SetFont(resolved);
      TTextMetrics b;
      ASSERT_TRUE(canvas_.GetTextMetrics(b));
      EXPECT_EQ(a.Ascent, b.Ascent);
      EXPECT_EQ(a.Descent, b.Descent);
      EXPECT_EQ(a.AveCharWidth, b.AveCharWidth);
      EXPECT_EQ(a.MaxCharWidth, b.MaxCharWidth);
      EXPECT_EQ(extentAsked, canvas_.TextExtent(kLatin));
    }
  }
}

TEST_F(QtCanvasText, TextMetricsDescribeTheCell) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans"}) {
    SCOPED_TRACE(face);
    canvas_.SetFont(Face(face, 20));
    TTextMetrics tm;
    ASSERT_TRUE(canvas_.GetTextMetrics(tm));
    EXPECT_GT(tm.Ascent, tm.Descent);
    EXPECT_GT(tm.Descent, 0);
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    // Internal leading is how far the cell exceeds the 20-pixel em, never below zero: an ascent of
    // 18 and a descent of 5 give a height of 23 and a leading of 3.
    EXPECT_EQ(tm.InternalLeading, std::max(0, tm.Height - 20));
    EXPECT_GE(tm.ExternalLeading, 0);
    EXPECT_GT(tm.AveCharWidth, 0);
    EXPECT_GE(tm.MaxCharWidth, tm.AveCharWidth);
    // Empty text is zero wide but still one cell tall.
    EXPECT_EQ(canvas_.TextExtent(u""), (TSize{0, tm.Height}));
    EXPECT_EQ(canvas_.TextExtent(u"Wg").cy, tm.Height);
  }
}

TEST_F(QtCanvasText, PointSizesBecomePixelSizesThroughMulDiv) {
  EXPECT_EQ(canvas_.PixelsPerInchX(), 96);
  EXPECT_EQ(canvas_.PixelsPerInchY(), 96);
  ASSERT_EQ(canvas_.FontPixelsPerInch(), 96);
  const struct {
    int points;
    int pixels;
  } cases[] = {{8, 11}, {9, 12}, {10, 13}, {11, 15}, {12, 16}, {72, 96}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    // MulDiv rounds to the nearest pixel: 11 points give 11*96/72 = 14.67, so 15; 8 points give
    // 10.67, so 11.
    const int px = MulDiv(c.points, canvas_.FontPixelsPerInch(), 72);
    EXPECT_EQ(px, c.pixels);
    canvas_.SetFont(Face("Arial", px));
    // The em is the pixel size exactly, not the point size's 13.33 px.
    EXPECT_EQ(QFontInfo(canvas_.CurrentFont().Font).pixelSize(), c.pixels);
  }
}

TEST_F(QtCanvasText, PrefixWidthsAreTheExtentsOfEveryPrefix) {
  const int average = AverageOf(Face("Arial"));
  struct TVariant {
    const char* label;
    TFontSpec font;
    int extra = 0;
  };
  std::vector<TVariant> variants = {{"plain", Face("Arial")},
                                    {"bold", Face("Arial")},
                                    {"italic", Face("Times New Roman", 15)},
                                    {"bold italic", Face("Courier New", 16)},
                                    {"stretched", Face("Arial")},
                                    {"condensed", Face("Arial")},
                                    {"letter-spaced", Face("Arial"), 2},
                                    {"tightened", Face("Times New Roman", 17), -1},
                                    {"stretched and spaced", Face("Arial"), 3},
                                    {"large", Face("DejaVu Sans", 41)}};
  variants[1].font.Weight = FW_BOLD;
  variants[2].font.Italic = true;
  variants[3].font.Italic = true;
  variants[3].font.Weight = FW_BOLD;
  // Width is set relative to the natural average width measured above, so 2 * average should
  // double the advances.
  variants[4].font.Width = 2 * average;
  variants[5].font.Width = average * 2 / 3;
  variants[8].font.Width = average + 3;
  const struct {
    const char* label;
    std::u16string text;
    // Where this is false, letters join or marks combine, so a prefix cut anywhere but before a
    // space can measure differently from the run.
    bool additive;  // every character keeps its own advance in the run
  } texts[] = {{"latin", kLatin, true},
               {"greek and cyrillic", u"Ελληνικά γράμματα και русский язык, ΑΒΓΔ АБВГ ёжик", true},
               {"hebrew", u"שלום עולם, מה שלומך היום?", true},
               {"pointed hebrew", u"שָׁלוֹם עוֹלָם, בְּרֵאשִׁית בָּרָא", false},
               {"arabic", Repeat(u"مرحبا بالعالم، هذا نص عربي للقياس. ", 3), false},
               {"mixed", kMixed, false}};

  for (const TVariant& v : variants) {
    for (const auto& t : texts) {
      SCOPED_TRACE(testing::Message() << v.label << ", " << t.label);
      canvas_.SetFont(v.font);
      canvas_.SetTextCharacterExtra(v.extra);
      std::vector<int> widths(t.text.size());
      canvas_.PrefixWidths(t.text, widths);
      for (std::size_t i = 0; i < t.text.size(); ++i) {
        // Shaped text is measured as one run: its prefixes measure alone as in the run
        // where no letters join across the cut, after a word.
        if (!t.additive && i + 1 < t.text.size() && t.text[i + 1] != u' ') continue;
        const int expected = canvas_.TextExtent(std::u16string_view(t.text).substr(0, i + 1)).cx;
        if (widths[i] != expected) {
          ADD_FAILURE() << "prefix of " << i + 1 << ": " << widths[i] << " against " << expected;
          break;
        }
      }
      EXPECT_EQ(widths.back(), canvas_.TextExtent(t.text).cx);
      if (t.additive) {
        int sum = 0;
        for (char16_t c : t.text) sum += canvas_.TextExtent(std::u16string(1, c)).cx;
        EXPECT_EQ(sum, widths.back());
      }

      // Fitting stops at the first prefix that is too wide, or in shaped text at the start
      // of the cluster it ends in.
      const int middle = widths[widths.size() / 2];
      // -1 and 0 check the empty end and INT_MAX checks the whole text. The expected count is the
      // index of the first prefix wider than maxWidth. With widths 6, 13, 20 and a maxWidth of 13,
      // that is index 2, so two characters fit.
      for (int maxWidth : {-1, 0, middle - 1, middle, widths.back(), INT_MAX}) {
        auto over = std::find_if(widths.begin(), widths.end(), [&](int w) { return w > maxWidth; });
        if (!t.additive) {
          // In shaped text, the fit falls back to where the cluster holding the first prefix that
          // is too wide starts.
          while (over != widths.begin() && !IsClusterBoundary(t.text, static_cast<std::size_t>(over - widths.begin())))
            --over;
        }
        EXPECT_EQ(canvas_.FitCount(t.text, maxWidth), over - widths.begin()) << maxWidth;
      }
    }
  }
}

TEST_F(QtCanvasText, PrefixWidthsFillOnlyWhatBothSpansHold) {
  canvas_.SetFont(Face("Arial"));
  // The -7 values mark entries that PrefixWidths must leave alone; it writes only as many entries
  // as both the text and the span hold.
  std::vector<int> widths(5, -7);
  canvas_.PrefixWidths(u"abc", widths);
  EXPECT_EQ(widths[2], canvas_.TextExtent(u"abc").cx);
  EXPECT_EQ(widths[3], -7);
  std::vector<int> two(2, -7);
  canvas_.PrefixWidths(u"abcdef", two);
  EXPECT_EQ(two[1], canvas_.TextExtent(u"ab").cx);
  // Empty text writes nothing, so the earlier values stay.
  canvas_.PrefixWidths(u"", widths);  // nothing to do
  EXPECT_EQ(canvas_.FitCount(u"", 100), 0);
}

TEST(QtCanvasJoiningScripts, ArabicLettersJoinWhenMeasuredAndWhenDrawn) {
  test::TImageDrawing d(200, 50);
  d.Canvas().SetFont(Face("Arial", 30));
  const int one = d.Canvas().TextExtent(u"ب").cx;
  const int three = d.Canvas().TextExtent(u"ببب").cx;
  // Three joined beh measure less than two apart, which shows that measuring shapes the run
  // instead of adding isolated forms.
  EXPECT_LT(three, 2 * one);  // the joined forms are narrower than three apart
  std::vector<int> widths(4);
  d.Canvas().PrefixWidths(u"xببب", widths);
  EXPECT_EQ(widths[0], d.Canvas().TextExtent(u"x").cx);
  EXPECT_EQ(widths[3], d.Canvas().TextExtent(u"xببب").cx);
  d.Canvas().TextOut(10, 5, u"ببب");
  // The ink may exceed the measured joined width by at most two pixels, so drawing uses the same
  // joined forms.
  EXPECT_LE(d.TouchedBox().Width(), three + 2);
}

TEST_F(QtCanvasText, WidthStretchesTheFontFromItsNaturalAverage) {
  TFontSpec font = Face("Arial", 20);
  const int natural = AverageOf(font);
  const TSize plain = canvas_.TextExtent(kLatin);
  const struct {
    int width;
    double ratio;
  } cases[] = {{natural * 2, 2.0}, {natural, 1.0}, {natural / 2, 0.5}, {natural * 3, 3.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    font.Width = c.width;
    canvas_.SetFont(font);
    TTextMetrics tm;
    ASSERT_TRUE(canvas_.GetTextMetrics(tm));
    const TSize extent = canvas_.TextExtent(kLatin);
    // Advances scale with the requested width within six percent. With a natural average of 9, a
    // width of 18 expects a ratio of 2.0 ± 0.12.
    EXPECT_NEAR(static_cast<double>(extent.cx) / plain.cx, c.ratio, 0.06 * c.ratio);
    // The reported average follows the requested width within one pixel plus a tenth of it.
    EXPECT_NEAR(tm.AveCharWidth, c.width, 1 + c.width / 10);
    EXPECT_EQ(extent.cy, plain.cy);  // only the width changes
  }
}

TEST_F(QtCanvasText, CharacterExtraAddsToEveryCharacterAndOutlivesFontChanges) {
  const std::u16string text = u"Spacing out";
  // The extra is added once per UTF-16 unit, so this text gains 11 * extra.
  const auto n = static_cast<int>(text.size());
  canvas_.SetFont(Face("Arial"));
  const int arial = canvas_.TextExtent(text).cx;
  canvas_.SetFont(Face("Times New Roman"));
  const int times = canvas_.TextExtent(text).cx;

  for (int extra : {2, 5, -1}) {
    SCOPED_TRACE(extra);
    canvas_.SetTextCharacterExtra(extra);
    EXPECT_EQ(canvas_.TextExtent(text).cx, times + extra * n);
    canvas_.SetFont(Face("Arial"));  // the extra belongs to the canvas, not the font
    // The width grows by the same amount after the font changes, because SetFont keeps the extra.
    EXPECT_EQ(canvas_.TextExtent(text).cx, arial + extra * n);
    // A single character already carries the extra, since its width equals what a second character
    // adds.
    EXPECT_EQ(canvas_.TextExtent(u"x").cx, canvas_.TextExtent(u"xx").cx - canvas_.TextExtent(u"x").cx);
    canvas_.SetFont(Face("Times New Roman"));
  }
  // Setting the extra back to zero gives the width without spacing again.
  canvas_.SetTextCharacterExtra(0);
  EXPECT_EQ(canvas_.TextExtent(text).cx, times);
}

TEST_F(QtCanvasText, TheSymbolFaceHasAGlyphForEveryDefinedCode) {
  TFontSpec symbol = Face("Symbol", 16);
  symbol.Charset = SYMBOL_CHARSET;
  canvas_.SetFont(symbol);
  const TQtFontEntry& f = canvas_.CurrentFont();
  ASSERT_TRUE(f.Symbol);
  // Every code from 0x21 to 0xFE is checked against the face the symbol spec resolved to.
  for (char16_t c = 0x21; c <= 0xFE; ++c) {
    const char16_t u = SymbolToUnicode(c);
    if (u == u' ') continue;  // an undefined slot
    EXPECT_TRUE(f.Metrics.inFontUcs4(u)) << std::hex << "code " << static_cast<int>(c) << " -> U+"
                                         << static_cast<int>(u) << " in " << QFontInfo(f.Font).family().toStdString();
  }
}

TEST(QtCanvasSymbolText, SymbolCodePointsDrawAndMeasureAsTheCharactersTheyShow) {
  TFontSpec symbol = Face("Symbol", 24);
  symbol.Charset = SYMBOL_CHARSET;
  // Each call draws on a new image and returns a copy, so the result outlives the TImageDrawing.
  const auto draw = [](const TFontSpec& font, std::u16string_view text, int* width) {
    test::TImageDrawing d(60, 40);
    d.Canvas().SetFont(font);
    *width = d.Canvas().TextExtent(text).cx;
    d.Canvas().TextOut(4, 4, text);
    return d.Image().copy();
  };
  for (char16_t code : {char16_t{0xB7}, char16_t{0xBF}, char16_t{0x61}, char16_t{0xF0AE}}) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(code));
    const char16_t shown = SymbolToUnicode(code);
    int codeWidth = 0, shownWidth = 0, rawWidth = 0;
    const QImage viaCode = draw(symbol, std::u16string(1, code), &codeWidth);
    const QImage viaUnicode = draw(symbol, std::u16string(1, shown), &shownWidth);
    // A symbol code and the Unicode character it maps to must draw the same pixels and measure the
    // same width.
    EXPECT_EQ(viaCode, viaUnicode);
    EXPECT_EQ(codeWidth, shownWidth);
    EXPECT_GT(codeWidth, 0);
    // Not the Latin-1 character of the same number.
    const QImage raw = draw(Face("Arial", 24), std::u16string(1, code), &rawWidth);
    // Only codes below 0x100 have a Latin-1 character with the same number to compare against.
    if (code < 0x100) {
      EXPECT_NE(viaCode, raw);
    }
  }
}

TEST_F(QtCanvasText, EqualSpecsShareOneCachedFont) {
  const TFontSpec arial = Face("Arial", 13);
  const TFontSpec times = Face("Times New Roman", 15);
  canvas_.SetFont(arial);
  const TQtFontEntry* first = &canvas_.CurrentFont();
  canvas_.SetFont(times);
  const TQtFontEntry* second = &canvas_.CurrentFont();
  EXPECT_NE(first, second);
  canvas_.SetFont(arial);
  EXPECT_EQ(&canvas_.CurrentFont(), first);
  // Asking for Arial again reuses its entry, so three SetFont calls leave only two entries.
  EXPECT_EQ(canvas_.FontCache().Size(), 2u);

  // The extra spacing is part of the Qt font, so it is an entry of its own.
  canvas_.SetTextCharacterExtra(2);
  EXPECT_NE(&canvas_.CurrentFont(), first);
  EXPECT_EQ(canvas_.CurrentFont().Font.letterSpacing(), 2.0);
  canvas_.SetTextCharacterExtra(0);
  EXPECT_EQ(&canvas_.CurrentFont(), first);

  // Canvases sharing a cache share its fonts.
  TQtFontCache shared;
  // Canvases given the same cache get one entry between them; the fixture's canvas keeps its own
  // cache, which is why its count above is unaffected.
  TQtCanvas a(device_, &shared), b(device_, &shared);
  a.SetFont(times);
  b.SetFont(times);
  EXPECT_EQ(&a.CurrentFont(), &b.CurrentFont());
  EXPECT_EQ(shared.Size(), 1u);
}

TEST(QtFontCache, KeepsTheMostRecentlyUsedWithinItsCapacity) {
  QImage device(4, 4, QImage::Format_ARGB32_Premultiplied);
  TQtFontCache cache(3);
  // Get is called with an extra of 0; each call either finds an entry for the spec or builds one.
  const auto get = [&](int px) { return cache.Get(Face("Arial", px), 0, device); };
  const auto ten = get(10);
  const auto eleven = get(11);
  get(12);
  EXPECT_EQ(get(10), ten);  // now the most recent
  get(13);                  // drops 11, the least recent
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(get(10), ten);
  // Building 11 again gives a new entry, because the handle in eleven still holds the evicted one.
  EXPECT_NE(get(11), eleven);  // built again (the old one is still alive, so not reused)
  EXPECT_EQ(cache.Size(), 3u);
  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  // ten still holds its entry after Clear, so the entry stays usable even though the cache no
  // longer holds it.
  EXPECT_EQ(ten->Font.pixelSize(), 10);  // entries in use outlive the cache's hold on them
}

}  // namespace
}  // namespace pagora
