// The canvas previews paint on: the Qt canvas, with fonts sized for the resolution a page
// was laid out at (a printer's) while that page is drawn scaled onto the screen.
#pragma once

#include <vector>

#include "qt/QtCanvas.h"

namespace pagora {

class TQtPreviewCanvas : public TQtCanvas {
public:
  using TQtCanvas::TQtCanvas;

  [[nodiscard]] int FontPixelsPerInch() const override {
    return fontPpi_ > 0 ? fontPpi_ : TQtCanvas::FontPixelsPerInch();
  }
  // Until the matching Restore.
  void SetFontPixelsPerInch(int ppi) override { fontPpi_ = ppi > 0 ? ppi : 0; }
  void Save() override {
    TQtCanvas::Save();
    saved_.push_back(fontPpi_);
  }
  void Restore() override {
    if (saved_.empty()) return;  // as the canvas itself: an unmatched Restore does nothing
    fontPpi_ = saved_.back();
    saved_.pop_back();
    TQtCanvas::Restore();
  }

private:
  int fontPpi_ = 0;  // 0: the device's
  std::vector<int> saved_;
};

}  // namespace pagora
