// Measuring and drawing text of every script on the Qt canvas: clusters stay whole, prefix
// widths come from one shaping and agree with the extent, and paragraphs wrap as established.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "QtTestImage.h"
#include "layout/CPGFData.h"
#include "model/PGStyle.h"
#include "platform/TextServices.h"
#include "qt/QtCanvas.h"

namespace pagora {
namespace {

std::u16string Decomposed(std::u16string_view text) {
  const QString s =
      QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()))
          .normalized(QString::NormalizationForm_D);
  return s.toStdU16String();
}

struct TScript {
  const char* name;
  std::u16string text;
  int lines;  // at kWrapWidth, in 13-pixel Arial and its fallbacks
};

constexpr int kWrapWidth = 240;

const std::vector<TScript>& Scripts() {
  static const std::vector<TScript> scripts = {
      {"latin, decomposed accents",
       Decomposed(u"Le café déjà bu, Hänsel et Grétel mangèrent des crêpes à Noël près du château; "
                  u"señor, ça m'est égal. Ǖ ṩ ḉ ȫ with stacked marks a\u0301\u0302\u0303\u0304."),
       4},
      {"latin, letters fonts may ligate", Decomposed(u"Un office affiné, fluffy waffles, effet sûr, fjord et réflexe."),
       2},
      {"greek", u"Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο, ενώ οι φούρνοι ψήνουν ψωμί.", 3},
      {"cyrillic", u"Съешь же ещё этих мягких французских булок, да выпей чаю; лиса прыгает через собаку.", 3},
      {"arabic", u"مرحبا بالعالم، هذا نص عربي قصير للقياس والرسم بالحروف المتصلة في كل كلمة منه.", 3},
      {"hebrew", u"שלום עולם, זהו טקסט עברי קצר למדידה ולציור של אותיות בשורה אחת או יותר.", 2},
      {"devanagari", u"नमस्ते दुनिया, यह हिन्दी का एक छोटा पाठ है जिसमें क्षत्रिय, द्वार और श्रद्धा जैसे संयुक्ताक्षर हैं।", 2},
      {"thai", u"ภาษาไทยเป็นภาษาที่สวยงาม น้ำใจไมตรีของผู้ใหญ่ใจดี กินข้าวหรือยังครับ ขอบคุณมากค่ะ", 3},
      {"hangul syllables", u"다람쥐 헌 쳇바퀴에 타고파. 한글은 세종대왕이 만든 아름다운 글자입니다.", 2},
      {"hangul jamo", Decomposed(u"다람쥐 헌 쳇바퀴에 타고파. 한글은 세종대왕이 만든 아름다운 글자입니다."), 2},
      {"cjk", u"敏捷的棕色狐狸跳过了懒狗。日本語の文章も少し混ぜます。漢字とかなの混在。", 3},
      {"emoji",
       u"Hi \U0001F44B\U0001F3FD family \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 "
       u"flags \U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5 heart \u2764\uFE0F thumbs \U0001F44D\U0001F3FF "
       u"star \u2B50 cat \U0001F408\u200D\u2B1B ok \U0001F600\U0001F680",
       2},
  };
  return scripts;
}

TFontSpec Arial() {
  TFontSpec f;
  f.Name = "Arial";
  f.PixelSize = 13;
  return f;
}

class QtCanvasScripts : public testing::Test {
protected:
  QImage device_{8, 8, QImage::Format_ARGB32_Premultiplied};
  TQtCanvas canvas_{device_};

  void SetUp() override { canvas_.SetFont(Arial()); }

  std::vector<int> Widths(std::u16string_view text) {
    std::vector<int> widths(text.size());
    canvas_.PrefixWidths(text, widths);
    return widths;
  }
};

// A prefix the canvas can stop at: fitting into its own width keeps all of it.
bool EndsCluster(TQtCanvas& canvas, std::u16string_view text, const std::vector<int>& widths, std::size_t p) {
  return p == 0 || canvas.FitCount(text, widths[p - 1]) >= static_cast<int>(p);
}

TEST_F(QtCanvasScripts, PrefixWidthsRiseOnlyAtClusterEndsAndEndAtTheExtent) {
  for (const TScript& s : Scripts()) {
    SCOPED_TRACE(s.name);
    const std::u16string_view text = s.text;
    const std::vector<int> widths = Widths(text);
    EXPECT_EQ(widths.back(), canvas_.TextExtent(text).cx);
    for (std::size_t p = 1; p < text.size(); ++p) {
      ASSERT_LE(widths[p - 1], widths[p]) << "prefix " << p;
      // Inside a grapheme a prefix measures as its cluster's start.
      if (!IsClusterBoundary(text, p)) {
        ASSERT_EQ(widths[p - 1], p > 1 ? widths[p - 2] : 0) << "prefix " << p;
      }
    }
    // Every stop of the canvas is a place the engine may cut.
    for (int w = 0; w <= widths.back(); w += 3) {
      const int fit = canvas_.FitCount(text, w);
      ASSERT_TRUE(IsClusterBoundary(text, static_cast<std::size_t>(fit))) << "fit " << fit;
      if (fit > 0) {
        ASSERT_LE(widths[static_cast<std::size_t>(fit) - 1], w);
      }
    }
  }
}

// Wherever the engine may cut, the canvas can stop: a cut elsewhere would split what
// shaping draws as one (a syllable, a conjunct, an emoji).
void ExpectCoreBoundariesEndClusters(TQtCanvas& canvas, const TScript& s) {
  SCOPED_TRACE(s.name);
  const std::u16string_view text = s.text;
  std::vector<int> widths(text.size());
  canvas.PrefixWidths(text, widths);
  for (std::size_t p = 1; p < text.size(); ++p) {
    if (IsClusterBoundary(text, p)) {
      EXPECT_TRUE(EndsCluster(canvas, text, widths, p)) << "boundary " << p;
    }
  }
}

TEST_F(QtCanvasScripts, TheCoreCutsOnlyBetweenShapedClusters) {
  for (const TScript& s : Scripts()) ExpectCoreBoundariesEndClusters(canvas_, s);
}

TEST_F(QtCanvasScripts, WordsMeasureInTheRunAsTheyDoAlone) {
  // Letters do not join across spaces, so a run cut after a word measures as the words alone.
  for (const TScript& s : Scripts()) {
    SCOPED_TRACE(s.name);
    const std::u16string_view text = s.text;
    const std::vector<int> widths = Widths(text);
    for (std::size_t p = 1; p < text.size(); ++p) {
      if (text[p] == u' ') {
        EXPECT_EQ(widths[p - 1], canvas_.TextExtent(text.substr(0, p)).cx) << "prefix " << p;
      }
    }
  }
}

TEST(QtCanvasScriptWords, WordsMeasureAlikeWhateverWasMeasuredBefore) {
  // Words are shaped in batches and remembered: what was measured before, and with what,
  // never changes a width; and the run measures as Qt shapes it whole.
  QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (const TScript& s : Scripts()) {
    SCOPED_TRACE(s.name);
    TQtCanvas whole(device), wordByWord(device);  // each with fonts of its own
    whole.SetFont(Arial());
    wordByWord.SetFont(Arial());
    const std::u16string_view text = s.text;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(u' ', at), text.size());
      (void)wordByWord.TextExtent(text.substr(at, std::min(end + 1, text.size()) - at));  // with its space
      at = end + 1;
    }
    std::vector<int> once(text.size()), after(text.size());
    whole.PrefixWidths(text, once);
    wordByWord.PrefixWidths(text, after);
    EXPECT_EQ(once, after);
    if (std::string_view(s.name) != "emoji") {  // emoji are drawn in the emoji face, not Qt's choice
      const QFontMetrics shaped(whole.CurrentFont().ShapedFont, &device);
      EXPECT_EQ(once.back(), shaped.horizontalAdvance(QString::fromStdU16String(s.text)));
    }
  }
}

TEST(QtCanvasScriptWords, JoiningWordsShapedDirectlyMeasureAsTheTextEngineShapesThem) {
  // Words of joining scripts whose face is known are shaped without the text engine; each
  // must still measure as the text engine shapes it. Many made-up words, so that the
  // direct shaping runs well past the batches it checks against the text engine.
  const std::u16string letters = u"ابتثجحخدذرزسشصضطظعغفقكلمنهويىةءآأؤإئپچژگکیلا";
  std::vector<std::u16string> words;
  std::uint32_t seed = 7;
  for (int i = 0; i < 600; ++i) {
    std::u16string word;
    for (int k = 0; k < 2 + i % 6; ++k) {
      seed = seed * 1103515245 + 12345;
      word += letters[(seed >> 16) % letters.size()];
    }
    words.push_back(word);
  }
  QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    TQtCanvas canvas(device);
    canvas.SetFont(Arial());
    if (rightToLeft) canvas.SetTextAlign(TA_RTLREADING);
    const QFontMetrics shaped(canvas.CurrentFont().ShapedFont, &device);
    for (std::size_t first = 0; first < words.size(); first += 12) {
      std::u16string line;
      std::vector<std::size_t> ends;
      for (std::size_t w = first; w < std::min(words.size(), first + 12); ++w) {
        if (!line.empty()) line += u' ';
        line += words[w];
        ends.push_back(line.size());
      }
      std::vector<int> widths(line.size());
      canvas.PrefixWidths(line, widths);
      for (std::size_t w = first, start = 0; w < std::min(words.size(), first + 12); ++w) {
        const std::size_t end = ends[w - first];
        const int inLine = widths[end - 1] - (start == 0 ? 0 : widths[start - 1]);
        ASSERT_EQ(inLine, shaped.horizontalAdvance(QString::fromStdU16String(words[w]))) << "word " << w;
        start = end + 1;
      }
    }
    EXPECT_TRUE(canvas.CurrentFont().Words(true).ShapingDirectly());
  }
}

TEST_F(QtCanvasScripts, CharactersTheTextEngineLaysOutApartMeasureAsSpaces) {
  // A tab, a line or paragraph separator or an object mark is not shaped by Qt's engine:
  // each measures (and draws) as a space, alone or among joined letters.
  for (const std::u16string& text : {std::u16string(u"\t"), std::u16string(u"a\tb"), std::u16string(u"\u0628\t\u0628"),
                                     std::u16string(u"x\u2028y\u2029z\uFFFC"), std::u16string(u"\u0001\u001F")}) {
    std::u16string spaced = text;
    for (char16_t& c : spaced)
      if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xFFFC) c = u' ';
    EXPECT_EQ(canvas_.TextExtent(text).cx, canvas_.TextExtent(spaced).cx);
    EXPECT_EQ(Widths(text), Widths(spaced));
  }
}

TEST_F(QtCanvasScripts, OneLetterWithThousandsOfMarksIsOneCluster) {
  std::u16string text = u"xa";
  text.append(5000, u'\u0301');
  text += u"b";
  const std::vector<int> widths = Widths(text);
  const std::size_t letter = text.size() - 1;  // x, a and its marks
  const int x = widths[0];
  for (std::size_t p = 2; p < letter; ++p) ASSERT_EQ(widths[p - 1], x) << p;
  EXPECT_EQ(widths[letter - 1], canvas_.TextExtent(std::u16string_view(text).substr(0, letter)).cx);
  EXPECT_GT(widths[letter - 1], x);
  EXPECT_EQ(canvas_.FitCount(text, widths[letter - 1]), static_cast<int>(letter));
  EXPECT_EQ(canvas_.FitCount(text, widths[letter - 1] - 1), 1);
}

TEST(QtCanvasScriptDrawing, EveryScriptDrawsInItsMeasuredWidthWithoutMissingGlyphs) {
  for (const TScript& s : Scripts()) {
    SCOPED_TRACE(s.name);
    test::TImageDrawing d(1400, 40);
    d.Canvas().SetFont(Arial());
    const int extent = d.Canvas().TextExtent(s.text).cx;
    d.Canvas().TextOut(10, 10, s.text);
    const TRect ink = d.TouchedBox();
    // Glyphs may overhang their advances by a pixel or two at either end.
    EXPECT_GE(ink.Left, 10 - 3);
    EXPECT_LE(ink.Right, 10 + extent + 3);
    EXPECT_GE(ink.Width(), extent * 9 / 10);

    // The installed faces cover the script: no character is left to the missing glyph.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    QTextLayout layout(QString::fromStdU16String(s.text), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QList<quint32> glyphs = run.glyphIndexes();
      EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), 0u), 0) << run.rawFont().familyName().toStdString();
    }
  }
}

int LineCount(const TCustomPGFormattedData& doc) {
  int lines = 0;
  for (int d = 0, first = 0, last = 0; d < doc.DrawItemCount(); d = last + 1, ++lines) doc.GetLineRange(d, first, last);
  return lines;
}

TEST_F(QtCanvasScripts, ParagraphsWrapIntoTheEstablishedLineCounts) {
  for (const TScript& s : Scripts()) {
    SCOPED_TRACE(s.name);
    TPGStyle sheet;
    sheet.TextStyles[0].Unicode = true;
    TPGDocumentSettings settings;
    settings.Style = &sheet;
    TCustomPGFormattedData doc{&settings};
    doc.Canvas = &canvas_;
    doc.Layout.AreaWidth = kWrapWidth;
    doc.AppendTextUTF16(s.text, 0, 0);
    doc.Format();
    EXPECT_EQ(LineCount(doc), s.lines);
    // Every piece on a line is measured as it is drawn.
    for (int d = 0; d < doc.DrawItemCount(); ++d) {
      const std::u16string piece = doc.DrawItemText(d);
      if (piece.empty()) continue;
      EXPECT_TRUE(IsClusterBoundary(s.text, s.text.find(piece))) << "piece " << d;
    }
  }
}

}  // namespace
}  // namespace pagora
