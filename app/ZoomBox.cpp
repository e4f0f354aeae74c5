// The status bar's zoom box.
#include "app/ZoomBox.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "actions/Localization.h"

namespace pagora::app {

namespace {

// Ascending levels, each stored as its item's data, so findData in ShowZoom can match a zoom to
// its item.
constexpr int kLevels[] = {50, 75, 100, 125, 150, 200, 300, 400};
constexpr std::uint16_t kMsgZoom = 596;

}  // namespace

QString ZoomText(int percent) { return QStringLiteral("%1 %").arg(percent); }

int ZoomFromText(const QString& text) {
  // Anchored, one to four digits: "150", "150%" and " 150 % " give 150, while "12345", "1.5" or ""
  // give 0.
  static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,4})\\s*%?\\s*$"));
  const QRegularExpressionMatch match = number.match(text);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

TZoomBox::TZoomBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ZoomBox"));
  setEditable(true);
  // A typed number never becomes an item, so the list keeps the fixed levels.
  setInsertPolicy(QComboBox::NoInsert);
  // The editor keeps the keyboard; the box is for the mouse and for typing into on purpose.
  setFocusPolicy(Qt::ClickFocus);
  for (const int level : kLevels) addItem(ZoomText(level), level);
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // activated comes only from the user's choice, not from setCurrentIndex, so ShowZoom never leads
  // to OnChoose.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (OnChoose) OnChoose(itemData(index).toInt());
  });
  connect(lineEdit(), &QLineEdit::editingFinished, this, &TZoomBox::Confirm);
  ShowZoom(100);
  Localize();
}

void TZoomBox::ShowZoom(int percent) {
  shown_ = percent;
  const QSignalBlocker quiet(this);
  const int index = findData(percent);
  // A zoom that is no level, such as 110, leaves the current index as it was and only the edit
  // text reads "110 %".
  if (index >= 0) setCurrentIndex(index);
  setEditText(ZoomText(percent));
}

void TZoomBox::Localize() {
  const QString tip = QString::fromStdString(LanguageMessage(kMsgZoom));
  setToolTip(tip);
  setAccessibleName(tip);
}

void TZoomBox::Confirm() {
  const int percent = ZoomFromText(currentText());
  // Zero, unreadable text, the zoom already shown, or no handler put the shown text back: "abc"
  // typed while 125 is shown restores "125 %".
  if (percent > 0 && percent != shown_ && OnChoose) OnChoose(percent);
  else ShowZoom(shown_);
}

}  // namespace pagora::app
