#include "qt/QtWordShaper.h"

#include <algorithm>

#include "platform/TextServices.h"
#include "qt/QtShapedText.h"

namespace pagora {

namespace {

// Longer words are rarely met again: they are shaped, not remembered.
constexpr qsizetype kMaxRemembered = 48;
// Beyond this the memory is cleared and filled anew. Natural text of a 30,000-word
// vocabulary finds most of its words among the 8192 met last; each font that measures
// shaped text has its own, up to about 1.5 MB.
constexpr std::size_t kMaxWords = 8192;

// Batches shaped directly that are also shaped by the text engine, to see that both agree.
constexpr int kDirectChecks = 8;

// Characters the text engine finds a face for alone, whatever surrounds them: not marks,
// joiners, selectors or halves of surrogate pairs.
bool ChoosesFaceAlone(QChar c) {
  if (c.isSurrogate()) return false;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: return false;
    default: return true;
  }
}

// Scripts whose grapheme clusters shape alone: no letter joins, reorders or stacks across a
// cluster boundary (Arabic and the other joining scripts do; so do the Indic scripts whose
// conjuncts the grapheme rules do not keep whole, Khmer, Myanmar and others). Text of these
// is measured cluster by cluster, so that a word never seen before costs no shaping when
// its clusters were.
bool ShapesByCluster(char16_t c) {
  if (c < 0x0590) return true;                  // Latin, Greek, Cyrillic, Armenian, marks
  if (c <= 0x05FF) return true;                 // Hebrew
  if (c >= 0x0900 && c <= 0x09FF) return true;  // Devanagari, Bengali
  if (c >= 0x0A80 && c <= 0x0B7F) return true;  // Gujarati, Oriya
  if (c >= 0x0C00 && c <= 0x0C7F) return true;  // Telugu
  if (c >= 0x0D00 && c <= 0x0D7F) return true;  // Malayalam
  if (c >= 0x0E00 && c <= 0x0E7F) return true;  // Thai
  if (c >= 0x1100 && c <= 0x11FF) return true;  // Hangul jamo
  if (c >= 0x1E00 && c <= 0x1FFF) return true;  // Latin and Greek extended
  if (c >= 0x2000 && c <= 0x2BFF) return true;  // punctuation and symbols, joiners
  if (c >= 0x3000 && c <= 0x9FFF) return true;  // CJK, kana, Hangul compatibility jamo
  if (c >= 0xA960 && c <= 0xA97F) return true;  // Hangul jamo extended A
  if (c >= 0xAC00 && c <= 0xD7FF) return true;  // Hangul syllables, jamo extended B
  if (c >= 0xD800 && c <= 0xDFFF) return true;  // emoji and the other supplementary planes' symbols
  if (c >= 0xF900 && c <= 0xFAFF) return true;  // CJK compatibility
  if (c >= 0xFE00 && c <= 0xFE0F) return true;  // variation selectors
  return c >= 0xFF00 && c <= 0xFFEF;            // full and half width forms
}

bool IsMark(QChar c) {
  const auto category = c.category();
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// Characters of a word shaped directly: letters whose face does not depend on their
// neighbours, with nothing the text engine treats apart (controls, separators).
bool ShapesDirectly(QChar c) {
  if (!ChoosesFaceAlone(c)) return false;
  switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space: return false;
    default: return true;
  }
}

}  // namespace

struct TQtWordShaper::TWord {
  qsizetype From = 0, To = 0;
  qsizetype Shaped = -1;  // where it stands in the text shaped for the words not remembered
  bool Cluster = false;   // one grapheme cluster of a word, which shapes alone
  bool Needed = false;    // not remembered
  bool Direct = false;    // shaped directly in its face
};

QString TQtWordShaper::KnownFace(const QString& text) const {
  int face = -1;
  for (QChar c : text) {
    const auto it = faceOf_.find(c.unicode());
    if (it == faceOf_.end() || (face >= 0 && it->second != face)) return {};
    face = it->second;
  }
  return face < 0 ? QString() : faces_[static_cast<std::size_t>(face)];
}

void TQtWordShaper::LearnFace(const QString& text, const QString& face) {
  if (face.isEmpty() || face == font_.family()) return;
  if (!std::all_of(text.begin(), text.end(), ChoosesFaceAlone)) return;
  auto known = std::find(faces_.begin(), faces_.end(), face);
  if (known == faces_.end()) known = faces_.insert(faces_.end(), face);
  const int index = static_cast<int>(known - faces_.begin());
  if (faceOf_.size() > kMaxWords) faceOf_.clear();
  for (QChar c : text) faceOf_.emplace(c.unicode(), index);
}

std::vector<int> TQtWordShaper::Advances(const QString& text, const std::vector<bool>& boundaries,
                                         const QPaintDevice& device, bool rightToLeft, std::vector<bool>* cuts) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()),
                                  static_cast<std::size_t>(text.size()));
  // A word is the characters up to and with the spaces after them; marks after a space
  // stay with it.
  // Words of scripts that shape cluster by cluster are measured as their clusters.
  std::vector<TWord> words;
  for (qsizetype from = 0; from < text.size();) {
    qsizetype to = from;
    while (to < text.size() && units[static_cast<std::size_t>(to)] != u' ') ++to;
    while (to < text.size() &&
           (units[static_cast<std::size_t>(to)] == u' ' || !boundaries[static_cast<std::size_t>(to)]))
      ++to;
    const std::u16string_view word = units.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    // The spaces after a word of a joining script are measured as clusters of their own.
    qsizetype clustersFrom = from;
    if (!std::all_of(word.begin(), word.end(), ShapesByCluster)) {
      clustersFrom = from;
      while (clustersFrom < to && units[static_cast<std::size_t>(clustersFrom)] != u' ') ++clustersFrom;
      while (clustersFrom < to && !boundaries[static_cast<std::size_t>(clustersFrom)]) ++clustersFrom;
      if (clustersFrom < to && !std::all_of(units.begin() + clustersFrom, units.begin() + to, ShapesByCluster))
        clustersFrom = to;
      words.push_back({from, clustersFrom});
    }
    for (qsizetype start = clustersFrom, end = clustersFrom + 1; end <= to; ++end) {
      if (!boundaries[static_cast<std::size_t>(end)]) continue;
      words.push_back({start, end, -1, !IsMark(text[start])});
      start = end;
    }
    from = to;
  }

  if (cuts) {
    cuts->assign(units.size() + 1, false);
    (*cuts)[0] = true;
    for (const TWord& w : words) (*cuts)[static_cast<std::size_t>(w.To)] = true;
  }
  std::vector<int> advances(units.size());
  TWords& known = words_[rightToLeft ? 1 : 0];
  std::unordered_map<char16_t, int>& knownUnits = units_[rightToLeft ? 1 : 0];
  const auto wordOf = [units](const TWord& w) {
    return units.substr(static_cast<std::size_t>(w.From), static_cast<std::size_t>(w.To - w.From));
  };
  // The remembered words first; of the others, those the face shaper can take go to it,
  // the rest to the text engine.
  bool needed = false;
  for (TWord& w : words) {
    if (w.Cluster && w.To - w.From == 1) {
      if (const auto it = knownUnits.find(units[static_cast<std::size_t>(w.From)]); it != knownUnits.end()) {
        advances[static_cast<std::size_t>(w.From)] = it->second;
        continue;
      }
    } else if (w.To - w.From <= kMaxRemembered) {
      if (const auto it = known.find(wordOf(w)); it != known.end()) {
        std::copy(it->second.begin(), it->second.end(), advances.begin() + w.From);
        continue;
      }
    }
    w.Needed = needed = true;
  }
  if (!needed) return advances;
  if (direct_ && font_.letterSpacing() == 0 && font_.wordSpacing() == 0) ShapeDirectly(text, words, advances, device);
  if (known.size() > kMaxWords) known.clear();
  QString missing;
  for (TWord& w : words) {
    if (!w.Needed) continue;
    if (w.Direct) {
      known.emplace(std::u16string(wordOf(w)), std::vector<int>(advances.begin() + w.From, advances.begin() + w.To));
      continue;
    }
    w.Shaped = missing.size();
    missing.append(text.constData() + w.From, w.To - w.From);
    // A space keeps a word from joining the next, and a cluster from forming a ligature
    // with it, as they are shaped.
    missing.append(QLatin1Char(' '));
  }
  if (missing.isEmpty()) return advances;

  // The words not remembered, shaped in one go.
  const TQtShapedText shaped(missing, font_, device, rightToLeft, KnownFace(missing));
  LearnFace(missing, shaped.OnlyFace());
  LearnShapingFaces(missing, shaped.Faces());
  const std::vector<int>& fresh = shaped.Advances();
  for (const TWord& w : words) {
    if (w.Shaped < 0) continue;
    const auto first = fresh.begin() + w.Shaped;
    const auto last = first + (w.To - w.From);
    std::copy(first, last, advances.begin() + w.From);
    if (w.Cluster && w.To - w.From == 1) knownUnits.emplace(units[static_cast<std::size_t>(w.From)], *first);
    else if (w.To - w.From <= kMaxRemembered) known.emplace(std::u16string(wordOf(w)), std::vector<int>(first, last));
  }
  return advances;
}

void TQtWordShaper::LearnShapingFaces(const QString& shaped, const std::vector<int>& faces) {
  if (shapingFace_.size() > kMaxWords) shapingFace_.clear();
  for (qsizetype i = 0; i < shaped.size(); ++i) {
    const QChar c = shaped[i];
    if (faces[static_cast<std::size_t>(i)] >= 0 && !ShapesByCluster(c.unicode()) && ShapesDirectly(c))
      shapingFace_[c.unicode()] = faces[static_cast<std::size_t>(i)];
  }
}

void TQtWordShaper::ShapeDirectly(const QString& text, std::vector<TWord>& words, std::vector<int>& advances,
                                  const QPaintDevice& device) {
  // The words not remembered whose letters all have one known face and one direction,
  // batched by face and direction.
  struct TBatch {
    int Face;
    bool RightToLeft;
    QString Text;
    std::vector<std::pair<TWord*, qsizetype>> Words;  // and where each stands in Text
  };
  std::vector<TBatch> batches;
  for (TWord& w : words) {
    if (!w.Needed || w.Cluster || w.To - w.From > kMaxRemembered) continue;
    const std::u16string_view word(reinterpret_cast<const char16_t*>(text.constData()) + w.From,
                                   static_cast<std::size_t>(w.To - w.From));
    int face = -1;
    int direction = -1;  // 1 right to left, 0 left to right
    bool eligible = true;
    for (const char16_t unit : word) {
      const QChar c(unit);
      const auto known = shapingFace_.find(unit);
      const auto d = c.direction();
      const int dir = d == QChar::DirR || d == QChar::DirAL ? 1 : d == QChar::DirL ? 0 : -1;
      if (!ShapesDirectly(c) || known == shapingFace_.end() || (face >= 0 && known->second != face) || dir < 0 ||
          (direction >= 0 && dir != direction)) {
        eligible = false;
        break;
      }
      face = known->second;
      direction = dir;
    }
    if (!eligible || face < 0) continue;
    auto batch = std::find_if(batches.begin(), batches.end(),
                              [&](const TBatch& b) { return b.Face == face && b.RightToLeft == (direction == 1); });
    if (batch == batches.end()) batch = batches.insert(batches.end(), TBatch{face, direction == 1, {}, {}});
    if (!batch->Text.isEmpty()) batch->Text.append(QLatin1Char(' '));
    batch->Words.emplace_back(&w, batch->Text.size());
    batch->Text.append(text.constData() + w.From, w.To - w.From);
  }
  std::vector<int> shaped;
  for (TBatch& batch : batches) {
    shaped.assign(static_cast<std::size_t>(batch.Text.size()), 0);
    if (!faceShaper_.Shape(font_, batch.Face, batch.RightToLeft, batch.Text, shaped)) continue;
    if (directChecks_ < kDirectChecks) {
      // The text engine shapes the same batch; should any advance differ, words are left
      // to the text engine from now on.
      ++directChecks_;
      const TQtShapedText expected(batch.Text, font_, device, batch.RightToLeft);
      for (qsizetype i = 0; i < batch.Text.size(); ++i)
        if (batch.Text[i] != QLatin1Char(' ') &&
            expected.Advances()[static_cast<std::size_t>(i)] != shaped[static_cast<std::size_t>(i)])
          direct_ = false;
      if (!direct_) return;
    }
    for (const auto& [w, at] : batch.Words) {
      const auto first = shaped.begin() + at;
      const auto last = first + (w->To - w->From);
      std::copy(first, last, advances.begin() + w->From);
      w->Direct = true;
    }
  }
}

}  // namespace pagora
