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

std::vector<int> TQtWordShaper::Advances(const QString& text, const QPaintDevice& device, bool rightToLeft) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
  // A word is the characters up to and with the spaces after them; marks after a space
  // stay with it.
  std::vector<TWord> words;
  for (qsizetype from = 0; from < text.size();) {
    qsizetype to = from;
    while (to < text.size() && units[static_cast<std::size_t>(to)] != u' ') ++to;
    while (to < text.size() && (units[static_cast<std::size_t>(to)] == u' ' ||
                                !IsClusterBoundary(units, static_cast<std::size_t>(to))))
      ++to;
    words.push_back({from, to});
    from = to;
  }

  std::vector<int> advances(units.size());
  TWords& known = words_[rightToLeft ? 1 : 0];
  const auto wordOf = [units](const TWord& w) {
    return units.substr(static_cast<std::size_t>(w.From), static_cast<std::size_t>(w.To - w.From));
  };
  QString missing;
  for (TWord& w : words) {
    if (w.To - w.From <= kMaxRemembered) {
      if (const auto it = known.find(wordOf(w)); it != known.end()) {
        std::copy(it->second.begin(), it->second.end(), advances.begin() + w.From);
        continue;
      }
    }
    w.Shaped = missing.size();
    missing.append(text.constData() + w.From, w.To - w.From);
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
    if (w.To - w.From <= kMaxRemembered) known.emplace(std::u16string(wordOf(w)), std::vector<int>(first, last));
  }
  return advances;
}

}  // namespace pagora
