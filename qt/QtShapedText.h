// A run of text shaped once by Qt's text engine: the advance of every cluster for measuring,
// and the same glyphs for drawing, so that prefixes measure where their glyphs are drawn.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <vector>

class QPainter;
class QPaintDevice;

namespace pagora {

class TQtShapedText {
public:
  static constexpr int kInsideCluster = -1;

  // face, when given, is one that draws all of the text (see OnlyFace).
  TQtShapedText(const QString& text, const QFont& font, const QPaintDevice& device, bool rightToLeft,
                const QString& face = {});

  // For every code unit, in 1/64 pixel: the advance of the cluster that ends with it, or
  // kInsideCluster.
  [[nodiscard]] const std::vector<int>& Advances() const noexcept { return advances_; }
  // The family of the one face all the glyphs came from, as the text engine chose it; empty
  // when they came from several.
  [[nodiscard]] const QString& OnlyFace() const noexcept { return onlyFace_; }
  // For every code unit whose cluster came from one face as the text engine chose it among
  // the font's fallbacks, that face (see TQtFaceShaper::FaceKey); -1 for the others, and
  // for all when a face was asked for or chosen again.
  [[nodiscard]] const std::vector<int>& Faces() const noexcept { return faces_; }
  // Draws the glyphs measured, their baseline at the given y.
  void Draw(QPainter& painter, int x, int baseline);

private:
  void Measure(const QString& face);

  QTextLayout layout_;
  bool laidOut_ = false;
  std::vector<int> advances_;
  std::vector<int> faces_;
  QString onlyFace_;
};

}  // namespace pagora
