// The font name and size boxes of the Font tool bar.
#include "app/FontBoxes.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>

#include <algorithm>

namespace pagora::app {

namespace {

constexpr int kMaxFontSize = 1638;
constexpr int kDroppedLines = 20;

}  // namespace

std::vector<int> FontSizesOf(const QString& family) {
  // An empty family or a scalable font gets the fixed ladder. Any other font gets the database's
  // point sizes.
  if (family.isEmpty() || QFontDatabase::isSmoothlyScalable(family))
    return {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  std::vector<int> sizes;
  for (int size : QFontDatabase::pointSizes(family))
    if (size > 0) sizes.push_back(size);
  std::sort(sizes.begin(), sizes.end());
  // Sorting first is needed, since unique drops only adjacent repeats: {12, 10, 12, 0} becomes
  // {10, 12}.
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

std::optional<int> ParseFontSize(const QString& text) {
  bool ok = false;
  // Trimming lets " 12 " parse, while toInt rejects "12.5" and "12pt".
  const int size = text.trimmed().toInt(&ok);
  if (!ok || size < 1 || size > kMaxFontSize) return std::nullopt;
  return size;
}

TFontBoxes::TFontBoxes(QToolBar& bar) : QObject(&bar) {
  name_ = new QFontComboBox(&bar);
  name_->setObjectName(QStringLiteral("cmbFont"));
  name_->setMaxVisibleItems(kDroppedLines);
  name_->setInsertPolicy(QComboBox::NoInsert);
  name_->setCompleter(nullptr);  // a half-typed name must not turn into another font
  name_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  name_->setMinimumContentsLength(18);
  size_ = new QComboBox(&bar);
  size_->setObjectName(QStringLiteral("cmbFontSize"));
  size_->setEditable(true);
  size_->setMaxVisibleItems(kDroppedLines);
  size_->setInsertPolicy(QComboBox::NoInsert);
  size_->setCompleter(nullptr);
  size_->setMinimumContentsLength(3);
  bar.addWidget(name_);
  bar.addWidget(size_);

  // activated fires when an entry is picked from the list, not while typing.
  connect(name_, &QComboBox::activated, this, [this] { ApplyName(); });
  connect(size_, &QComboBox::activated, this, [this] { ApplySize(); });
  // Enter is taken here (see eventFilter); leaving the box applies only what was typed in it.
  for (QComboBox* box : {static_cast<QComboBox*>(name_), size_}) {
    QLineEdit* edit = box->lineEdit();
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, [this, box, edit] {
      // isModified is set only by typing, and ShowFont clears it. Focus leaving a box that was not
      // typed in therefore reapplies nothing.
      if (edit->isModified()) box == name_ ? ApplyName() : ApplySize();
    });
  }
}

bool TFontBoxes::eventFilter(QObject* watched, QEvent* event) {
  // Enter applies once: the combo box would otherwise also pick a matching entry and the
  // line edit announce the end of editing, each applying again.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == name_->lineEdit()) ApplyName();
      else if (watched == size_->lineEdit()) ApplySize();
      // Returning true consumes the key, so neither the combo box nor the line edit sees it.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TFontBoxes::ShowFont(const std::string& fontName, int size) {
  // The blocker silences only the combo boxes, not their line edits. updating_ makes ApplyName and
  // ApplySize return if they are reached some other way meanwhile.
  updating_ = true;
  const QSignalBlocker blockName(name_), blockSize(size_);
  const QString family = QString::fromStdString(fontName);
  // The match ignores case. The edit text is set even when no entry matches, so a font missing
  // from the list is still shown.
  const int index = name_->findText(family, Qt::MatchFixedString);
  if (index >= 0) name_->setCurrentIndex(index);
  name_->setEditText(family);
  RefillSizes(family);
  size_->setEditText(QString::number(size));
  name_->lineEdit()->setModified(false);
  size_->lineEdit()->setModified(false);
  updating_ = false;
}

void TFontBoxes::RefillSizes(const QString& family) {
  // clear() empties the edit text, so the shown size is kept and restored afterwards, selecting
  // its entry when the new list has one.
  const QString shown = size_->currentText();
  const QSignalBlocker block(size_);
  size_->clear();
  for (int size : FontSizesOf(family)) size_->addItem(QString::number(size));
  const int index = size_->findText(shown);
  if (index >= 0) size_->setCurrentIndex(index);
  size_->setEditText(shown);
}

void TFontBoxes::ApplyName() {
  if (updating_) return;
  name_->lineEdit()->setModified(false);
  const QString typed = name_->currentText().trimmed();
  // The applied name is the list's own spelling: a typed "arial" applies the entry "Arial" when
  // the list has it. Sizes are refilled for the typed text either way.
  const int index = name_->findText(typed, Qt::MatchFixedString);
  RefillSizes(typed);
  if (index < 0) {
    if (OnBeep) OnBeep();
  } else {
    const QString family = name_->itemText(index);
    if (OnApplyName) OnApplyName(family.toStdString());
  }
  // OnDone runs after a beep as well as after applying.
  if (OnDone) OnDone();
}

void TFontBoxes::ApplySize() {
  if (updating_) return;
  size_->lineEdit()->setModified(false);
  const std::optional<int> size = ParseFontSize(size_->currentText());
  if (!size) {
    if (OnBeep) OnBeep();
  } else if (OnApplySize) {
    OnApplySize(*size);
  }
  if (OnDone) OnDone();
}

}  // namespace pagora::app
