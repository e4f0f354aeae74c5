// Shaping word by word, with the words remembered: formatting measures the same words over
// and over (each line's chunk, then the piece placed), and letters never join or kern
// across a space here (kerning is off), so a word shapes alike wherever it stands.
#pragma once

#include <QFont>
#include <QString>

#include "qt/QtFaceShaper.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace pagora {

class TQtWordShaper {
public:
  explicit TQtWordShaper(const QFont& font) : font_(font) {}

  // The cluster advances of text (see TQtShapedText::Advances), as shaping it whole gives
  // them; boundaries are the text's grapheme cluster boundaries (ClusterBoundaries).
  // Where cuts is given, cuts[i] tells whether the first i code units measure alone as
  // they do in text: between words, and between clusters of scripts that shape by cluster.
  [[nodiscard]] std::vector<int> Advances(const QString& text, const std::vector<bool>& boundaries,
                                          const QPaintDevice& device, bool rightToLeft,
                                          std::vector<bool>* cuts = nullptr);

  // Whether words of joining scripts are shaped directly in their face (see ShapeDirectly).
  [[nodiscard]] bool ShapingDirectly() const noexcept { return direct_ && directChecks_ > 0; }

private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const noexcept { return std::hash<std::u16string_view>{}(s); }
  };
  using TWords = std::unordered_map<std::u16string, std::vector<int>, THash, std::equal_to<>>;

  // The face that draws all of text as the text engine would choose it, when every
  // character's choice is known; empty otherwise.
  [[nodiscard]] QString KnownFace(const QString& text) const;
  void LearnFace(const QString& text, const QString& face);

  // Shapes the words of joining scripts whose face the text engine was seen to choose
  // directly in that face, as long as the first batches shaped so agree with the text
  // engine; false once one did not.
  struct TWord;
  void ShapeDirectly(const QString& text, std::vector<TWord>& words, std::vector<int>& advances,
                     const QPaintDevice& device);
  void LearnShapingFaces(const QString& shaped, const std::vector<int>& faces);

  QFont font_;
  TQtFaceShaper faceShaper_;
  bool direct_ = true;
  int directChecks_ = 0;  // batches shaped directly and checked against the text engine
  // The face the text engine shapes a letter of a joining script with (see FaceKey).
  std::unordered_map<char16_t, int> shapingFace_;
  // Words with the spaces after them, and clusters, left to right and right to left.
  TWords words_[2];
  // Clusters of one code unit, the most common, found without a string.
  std::unordered_map<char16_t, int> units_[2];
  // The face the text engine chooses for a character, as an index into faces_. Only
  // characters whose choice does not depend on their neighbours are kept.
  std::unordered_map<char16_t, int> faceOf_;
  std::vector<QString> faces_;
};

}  // namespace pagora
