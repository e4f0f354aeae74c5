// The Font tool bar's two boxes: the font name and the font size of the text at the caret,
// which apply a typed or chosen name or size to the selection.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFontComboBox;
class QToolBar;

namespace pagora::app {

// The sizes offered for a font: the usual ladder for scalable fonts, else the sizes the
// font has, ascending.
[[nodiscard]] std::vector<int> FontSizesOf(const QString& family);
// A size as typed: a whole number of points from 1 to 1638, else none (larger sizes would
// only overflow the layout).
[[nodiscard]] std::optional<int> ParseFontSize(const QString& text);

class TFontBoxes : public QObject {
public:
  // Adds the boxes to bar.
  explicit TFontBoxes(QToolBar& bar);

  // What applying does; the boxes give the focus back to the editor after it.
  std::function<void(const std::string& fontName)> OnApplyName;
  std::function<void(int size)> OnApplySize;
  std::function<void()> OnBeep;
  std::function<void()> OnDone;

  // Shows the font of the text at the caret without applying anything.
  void ShowFont(const std::string& fontName, int size);

  // The name or size as typed or chosen: applied, or a beep when it is no font or no size.
  void ApplyName();
  void ApplySize();

  [[nodiscard]] QFontComboBox& NameBox() const noexcept { return *name_; }
  [[nodiscard]] QComboBox& SizeBox() const noexcept { return *size_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RefillSizes(const QString& family);

  QFontComboBox* name_ = nullptr;
  QComboBox* size_ = nullptr;
  bool updating_ = false;  // set while showing the caret's font
};

}  // namespace pagora::app
