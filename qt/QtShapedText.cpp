#include "qt/QtShapedText.h"

#include "qt/QtFaceShaper.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLine>
#include <QTextOption>
#include <private/qfontengine_p.h>
#include <private/qtextengine_p.h>

#include <algorithm>
#include <limits>

namespace pagora {

namespace {

// The face a glyph comes from: fallback faces are numbered in the glyph's top byte.
QFontEngine* FaceOf(QFontEngine* engine, glyph_t glyph) {
  if (engine->type() != QFontEngine::Multi) return engine;
  return static_cast<QFontEngineMulti*>(engine)->engine(static_cast<int>(glyph >> 24));
}

// The face the system draws emoji with: fontconfig's emoji alias, when it names a face of
// its own rather than the default every unknown name resolves to.
const QString& EmojiFamily() {
  static const QString family = [] {
    const QString emoji = QFontInfo(QFont(QStringLiteral("emoji"))).family();
    const QString fallback = QFontInfo(QFont(QStringLiteral("pagora-no-such-face"))).family();
    return emoji == fallback ? QString() : emoji;
  }();
  return family;
}

// Characters shown as emoji unless a text presentation selector follows: the emoji blocks
// and the older symbols that default to emoji presentation. The few text-default symbols
// inside the emoji blocks are shown as emoji too.
bool PresentsAsEmoji(char32_t c) {
  static constexpr char32_t kRanges[][2] = {
      {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
      {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
      {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
      {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
      {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
      {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
      {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
      {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F},
      {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF}};
  return std::any_of(std::begin(kRanges), std::end(kRanges), [c](const auto& r) { return c >= r[0] && c <= r[1]; });
}

// The face a cluster must be drawn in when the text engine's choice is wrong for it: emoji
// (or a presentation selector asking for one) take the emoji face, and marks that another
// face than their base's would draw go with the base. Empty when the engine's choice stands.
QString FaceFor(const QString& text, int from, int to, QFontEngine* engine, const QGlyphLayout& glyphs, int first,
                int last) {
  if (first >= last) return {};
  const QFontEngine* base = FaceOf(engine, glyphs.glyphs[first]);
  const QChar* chars = text.constData();
  const char32_t lead = QChar::isHighSurrogate(chars[from].unicode()) && from + 1 < to
                            ? QChar::surrogateToUcs4(chars[from], chars[from + 1])
                            : chars[from].unicode();
  const bool emoji = std::find(chars + from, chars + to, QChar(0xFE0F)) != chars + to ||
                     (PresentsAsEmoji(lead) && std::find(chars + from, chars + to, QChar(0xFE0E)) == chars + to);
  if (emoji && !EmojiFamily().isEmpty() && !base->fontDef.families.contains(EmojiFamily())) return EmojiFamily();
  for (int g = first + 1; g < last; ++g)
    if (FaceOf(engine, glyphs.glyphs[g]) != base && !base->fontDef.families.isEmpty())
      return base->fontDef.families.first();
  return {};
}

}  // namespace

TQtShapedText::TQtShapedText(const QString& text, const QFont& font, const QPaintDevice& device, bool rightToLeft,
                             const QString& face)
    : layout_(text, font, &device),
      advances_(static_cast<std::size_t>(text.size())),
      faces_(static_cast<std::size_t>(text.size()), -1) {
  QTextOption option;
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  Measure(face);
}

void TQtShapedText::Measure(const QString& face) {
  const QString& text = layout_.text();
  const auto whole = [&text](const QString& family) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    return QList<QTextLayout::FormatRange>{{0, static_cast<int>(text.size()), format}};
  };
  // A face known to draw all of the text is asked for directly: the text engine would
  // search its fallbacks for every character.
  if (!face.isEmpty()) layout_.setFormats(whole(face));
  QTextEngine* engine = layout_.engine();
  engine->itemize();
  // Clusters whose face the text engine chose wrongly (see FaceFor) are shaped again in theirs.
  QList<QTextLayout::FormatRange> faces;
  for (int pass = 0; pass < 2; ++pass) {
    faces.clear();
    const QFontEngine* only = nullptr;  // the one face of every glyph so far
    bool oneFace = true;
    const auto& items = engine->layoutData->items;
    for (int item = 0; item < items.size(); ++item) {
      engine->shape(item);
      const QScriptItem& si = engine->layoutData->items[item];
      const int length = engine->length(item);
      const QGlyphLayout glyphs = engine->shapedGlyphs(&si);
      const unsigned short* clusters = engine->logClusters(&si);
      QFontEngine* fe = engine->fontEngine(si);
      if (!clusters || glyphs.numGlyphs == 0) {
        // An item the engine does not shape (a tab, a line end, an object) has no width here.
        for (int k = 0; k < length; ++k) advances_[static_cast<std::size_t>(si.position + k)] = 0;
        continue;
      }
      for (int i = 0; i < length;) {
        int end = i + 1;
        while (end < length && clusters[end] == clusters[i]) ++end;
        const int from = clusters[i];
        const int to = end < length ? clusters[end] : glyphs.numGlyphs;
        QFixed advance;
        int fallback = from < to ? static_cast<int>(glyphs.glyphs[from] >> 24) : -1;
        for (int g = from; g < to; ++g) {
          advance += glyphs.advances[g];
          const QFontEngine* glyphFace = FaceOf(fe, glyphs.glyphs[g]);
          if (only && glyphFace != only) oneFace = false;
          only = glyphFace;
          if (static_cast<int>(glyphs.glyphs[g] >> 24) != fallback) fallback = -1;
        }
        if (pass == 0 && face.isEmpty() && fallback >= 0 && (fe->type() == QFontEngine::Multi || fallback == 0))
          for (int k = i; k < end; ++k)
            faces_[static_cast<std::size_t>(si.position + k)] = FaceKey(si.analysis.script, fallback);
        if (pass == 0) {
          const QString family = FaceFor(text, si.position + i, si.position + end, fe, glyphs, from, to);
          if (!family.isEmpty()) {
            QTextCharFormat format;
            format.setFontFamilies(QStringList{family});
            faces.append({si.position + i, end - i, format});
          }
        }
        for (int k = i; k < end - 1; ++k) advances_[static_cast<std::size_t>(si.position + k)] = kInsideCluster;
        advances_[static_cast<std::size_t>(si.position + end - 1)] = advance.value();
        i = end;
      }
    }
    if (faces.isEmpty()) {
      if (oneFace && only && !only->fontDef.families.isEmpty() && pass == 0) onlyFace_ = only->fontDef.families.first();
      return;
    }
    std::fill(faces_.begin(), faces_.end(), -1);
    // The face asked for does not suit all of the text after all: shaped as the engine chooses.
    if (!face.isEmpty()) {
      layout_.clearFormats();
      return Measure({});
    }
    layout_.setFormats(faces);
    engine = layout_.engine();
    engine->itemize();
  }
}

void TQtShapedText::Draw(QPainter& painter, int x, int baseline) {
  if (!laidOut_) {
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    if (line.isValid()) line.setLineWidth(std::numeric_limits<int>::max() / 256);
    layout_.endLayout();
    laidOut_ = true;
  }
  if (layout_.lineCount() == 0) return;
  const QTextLine line = layout_.lineAt(0);
  // The line's own ascent covers its fallback faces; the canvas's baseline is the font's.
  layout_.draw(&painter, QPointF(x, baseline - line.ascent()));
}

}  // namespace pagora
