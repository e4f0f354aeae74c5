// The status bar's zoom box: the editor's zoom as a percentage, chosen from the usual levels
// or typed.
#pragma once

#include <QComboBox>

#include <functional>

namespace pagora::app {

class TZoomBox : public QComboBox {
public:
  explicit TZoomBox(QWidget* parent = nullptr);
  // Shows percent without applying it.
  void ShowZoom(int percent);
  // A level chosen or a number typed and confirmed; what is no number is put back.
  std::function<void(int percent)> OnChoose;
  // The tool tip in the current language.
  void Localize();

private:
  void Confirm();
  int shown_ = 100;
};

// "150 %" as a zoom box shows a level; the number of "150", "150%" or " 150 % "; 0 when the
// text holds none.
[[nodiscard]] QString ZoomText(int percent);
[[nodiscard]] int ZoomFromText(const QString& text);

}  // namespace pagora::app
