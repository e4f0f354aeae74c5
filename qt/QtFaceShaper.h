// Shaping with HarfBuzz directly in one face of a font, as Qt's text engine shapes a run of
// characters that all come from that face: the same HarfBuzz font, features and rounding,
// without the engine's itemizing, fallback search and per-call setup, which cost more
// than the shaping itself on short words.
#pragma once

#include <QChar>
#include <QFont>

#include <span>
#include <vector>

struct hb_buffer_t;

namespace pagora {

// A face of a font as the text engine chooses it: the script of the run and the index of
// the face among the font's fallbacks for that script.
[[nodiscard]] constexpr int FaceKey(int script, int fallback) noexcept { return script << 8 | (fallback & 0xFF); }

class TQtFaceShaper {
public:
  TQtFaceShaper();
  ~TQtFaceShaper();
  TQtFaceShaper(const TQtFaceShaper&) = delete;
  TQtFaceShaper& operator=(const TQtFaceShaper&) = delete;

  // Shapes text in the face faceKey of font and writes, for every code unit, the advance of
  // the cluster that ends with it in 1/64 pixel or TQtShapedText::kInsideCluster, as
  // TQtShapedText measures. Words are the ranges of text between U+0020 spaces, which no
  // letter joins across; the advances of the spaces themselves are not written. False when
  // the face cannot be had or shaping gave what the text engine would not take; the
  // advances are then to be measured otherwise.
  bool Shape(const QFont& font, int faceKey, bool rightToLeft, const QString& text, std::span<int> advances);

private:
  hb_buffer_t* buffer_;
};

}  // namespace pagora
