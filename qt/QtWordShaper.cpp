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

struct TWord {
  qsizetype From = 0, To = 0;
  qsizetype Shaped = -1;  // where it stands in the text shaped for the words not remembered
  bool Cluster = false;   // one grapheme cluster of a word, which shapes alone
};

// Characters the text engine finds a face for alone, whatever surrounds them: not marks,
// joiners, selectors or halves of surrogate pairs.
bool ChoosesFaceAlone(QChar c) {
  if (c.isSurrogate()) return false;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
      return false;
    default:
      return true;
  }
}

// Scripts whose grapheme clusters shape alone: no letter joins, reorders or stacks across a
// cluster boundary (Arabic and the other joining scripts do; so do the Indic scripts whose
// conjuncts the grapheme rules do not keep whole, Khmer, Myanmar and others). Text of these
// is measured cluster by cluster, so that a word never seen before costs no shaping when
// its clusters were.
bool ShapesByCluster(char16_t c) {
  if (c < 0x0590) return true;                   // Latin, Greek, Cyrillic, Armenian, marks
  if (c <= 0x05FF) return true;                  // Hebrew
  if (c >= 0x0900 && c <= 0x09FF) return true;   // Devanagari, Bengali
  if (c >= 0x0A80 && c <= 0x0B7F) return true;   // Gujarati, Oriya
  if (c >= 0x0C00 && c <= 0x0C7F) return true;   // Telugu
  if (c >= 0x0D00 && c <= 0x0D7F) return true;   // Malayalam
  if (c >= 0x0E00 && c <= 0x0E7F) return true;   // Thai
  if (c >= 0x1100 && c <= 0x11FF) return true;   // Hangul jamo
  if (c >= 0x1E00 && c <= 0x1FFF) return true;   // Latin and Greek extended
  if (c >= 0x2000 && c <= 0x2BFF) return true;   // punctuation and symbols, joiners
  if (c >= 0x3000 && c <= 0x9FFF) return true;   // CJK, kana, Hangul compatibility jamo
  if (c >= 0xA960 && c <= 0xA97F) return true;   // Hangul jamo extended A
  if (c >= 0xAC00 && c <= 0xD7FF) return true;   // Hangul syllables, jamo extended B
  if (c >= 0xD800 && c <= 0xDFFF) return true;   // emoji and the other supplementary planes' symbols
  if (c >= 0xF900 && c <= 0xFAFF) return true;   // CJK compatibility
  if (c >= 0xFE00 && c <= 0xFE0F) return true;   // variation selectors
  return c >= 0xFF00 && c <= 0xFFEF;             // full and half width forms
}

bool IsMark(QChar c) {
  const auto category = c.category();
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

}  // namespace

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
                                         const QPaintDevice& device, bool rightToLeft) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
  // A word is the characters up to and with the spaces after them; marks after a space
  // stay with it.
  // Words of scripts that shape cluster by cluster are measured as their clusters.
  std::vector<TWord> words;
  for (qsizetype from = 0; from < text.size();) {
    qsizetype to = from;
    while (to < text.size() && units[static_cast<std::size_t>(to)] != u' ') ++to;
    while (to < text.size() && (units[static_cast<std::size_t>(to)] == u' ' || !boundaries[static_cast<std::size_t>(to)]))
      ++to;
    const std::u16string_view word = units.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    if (std::all_of(word.begin(), word.end(), ShapesByCluster)) {
      for (qsizetype start = from, end = from + 1; end <= to; ++end) {
        if (!boundaries[static_cast<std::size_t>(end)]) continue;
        words.push_back({start, end, -1, !IsMark(text[start])});
        start = end;
      }
    } else {
      words.push_back({from, to});
    }
    from = to;
  }

  std::vector<int> advances(units.size());
  TWords& known = words_[rightToLeft ? 1 : 0];
  std::unordered_map<char16_t, int>& knownUnits = units_[rightToLeft ? 1 : 0];
  const auto wordOf = [units](const TWord& w) {
    return units.substr(static_cast<std::size_t>(w.From), static_cast<std::size_t>(w.To - w.From));
  };
  QString missing;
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
    w.Shaped = missing.size();
    missing.append(text.constData() + w.From, w.To - w.From);
    // A space keeps a cluster from joining the next in a ligature as it is shaped.
    if (w.Cluster) missing.append(QLatin1Char(' '));
  }
  if (missing.isEmpty()) return advances;

  // The words not remembered, shaped in one go.
  const TQtShapedText shaped(missing, font_, device, rightToLeft, KnownFace(missing));
  LearnFace(missing, shaped.OnlyFace());
  const std::vector<int>& fresh = shaped.Advances();
  if (known.size() > kMaxWords) known.clear();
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

}  // namespace pagora
