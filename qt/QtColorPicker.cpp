/*
 * A popup for picking a colour, built from a wide button, a grid of palette swatches and a "more
 * colours" button. The buttons_ and colors_ vectors are parallel and indexed by the layout's
 * button numbers. A click or Return calls Choose, which stores the colour and accepts, while the
 * arrow keys only move a highlight using the layout's neighbour functions. showEvent positions the
 * popup inside the screen, either under the caller or at the cursor. ShowColorPicker runs the
 * popup modally and copies the choice into the model only when it was accepted.
 */
#include "qt/QtColorPicker.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "actions/ColorPalette.h"
#include "actions/ColorPickerLayout.h"
#include "actions/LanguageCharsets.h"
#include "actions/Localization.h"
#include "qt/QtSystemColors.h"

namespace pagora {

namespace {

using L = TPGColorPickerLayout;

QString Message(std::uint16_t n) { return QString::fromStdString(LanguageMessage(n)); }

// A 10 by 10 swatch framed in red, or in white for red itself.
QIcon Swatch(TColor color) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const QColor c = ToQColor(color);
  // The frame is compared with pure red so that it is still visible around a red swatch.
  painter.setPen(c == QColor(Qt::red) ? Qt::white : Qt::red);
  painter.setBrush(c);
  painter.drawRect(0, 0, 11, 11);
  return QIcon(pixmap);
}

}  // namespace

TQtColorPicker::TQtColorPicker(const TPGColorPickerModel& model, QWidget* parent)
    : QDialog(parent, Qt::Popup), model_(model) {
  // In a mirrored layout the grid reverses, so keyPressEvent swaps the Left and Right keys.
  if (CurrentLanguageIsRightToLeft()) setLayoutDirection(Qt::RightToLeft);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(L::kMargin, L::kMargin, L::kMargin, L::kMargin);
  buttons_.resize(L::kButtonCount);
  // Slots that no button fills keep clNone.
  colors_.resize(L::kButtonCount, clNone);
  // The wide button: "Transparent" without a default colour, else "Auto" with its swatch.
  auto* wide = new QPushButton(model.DefaultColor == clNone ? Message(272) : Message(273));
  if (model.DefaultColor != clNone) wide->setIcon(Swatch(model.DefaultColor));
  // Without a default colour this is clNone, so choosing "Transparent" returns clNone.
  colors_[L::kWideButton] = model.DefaultColor;
  buttons_[L::kWideButton] = wide;
  main->addWidget(wide);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  for (int i = 0; i < L::kPaletteCount; ++i) {
    const TPGPaletteEntry& e = ColorPalette()[static_cast<std::size_t>(i)];
    auto* b = new QPushButton;
    b->setFlat(true);
    b->setCheckable(true);
    // Marks the palette entry that equals the current colour, if there is one.
    b->setChecked(e.Color == model.Current);
    b->setFixedSize(L::kCell, L::kCell);
    b->setIcon(Swatch(e.Color));
    b->setToolTip(QString::fromStdString(ColorName(e.Color)));
    const int number = L::kFirstPalette + i;
    buttons_[static_cast<std::size_t>(number)] = b;
    colors_[static_cast<std::size_t>(number)] = e.Color;
    // Entries fill the grid row by row, so with 8 columns entry 10 lands in row 1, column 2.
    grid->addWidget(b, i / L::kColumns, i % L::kColumns);
  }
  main->addLayout(grid);
  auto* more = new QPushButton(Message(274));
  buttons_[L::kMoreColors] = more;
  main->addWidget(more);
  for (int n = 0; n < L::kButtonCount; ++n) {
    QPushButton* b = buttons_[static_cast<std::size_t>(n)];
    // The buttons never take focus, so arrows and Return reach keyPressEvent, which keeps the
    // highlight and the choice in step.
    b->setFocusPolicy(Qt::NoFocus);
    if (n == L::kMoreColors) connect(b, &QPushButton::clicked, this, &TQtColorPicker::MoreColors);
    else connect(b, &QPushButton::clicked, this, [this, n] { Choose(colors_[static_cast<std::size_t>(n)]); });
  }
  setFixedWidth(L::kClientWidth);
  Highlight(L::kWideButton);
}

void TQtColorPicker::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  QApplication::beep();  // the desktop's popup sound where it has one
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Falls back to a fixed area when no screen is found.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // QRect's right and bottom edges are inclusive, so adding 1 gives the exclusive edges that TRect
  // uses.
  const TRect bounds{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  const TSize size{width(), height()};
  const TPoint p =
      model_.UnderCaller
          ? L::PlaceUnder({model_.CallerLeft, model_.CallerTop, model_.CallerRight, model_.CallerBottom}, size, bounds)
          : L::PlaceAt({QCursor::pos().x(), QCursor::pos().y()}, size, bounds);
  move(p.X, p.Y);
}

void TQtColorPicker::keyPressEvent(QKeyEvent* e) {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  switch (e->key()) {
    // The highlight moves by layout number, which stays the same under mirroring, hence the swap.
    case Qt::Key_Left: Highlight(rtl ? L::Right(highlighted_) : L::Left(highlighted_)); return;
    case Qt::Key_Right: Highlight(rtl ? L::Left(highlighted_) : L::Right(highlighted_)); return;
    case Qt::Key_Up: Highlight(L::Up(highlighted_)); return;
    case Qt::Key_Down: Highlight(L::Down(highlighted_)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (highlighted_ == L::kMoreColors) MoreColors();
      else Choose(colors_[static_cast<std::size_t>(highlighted_)]);
      return;
    default: QDialog::keyPressEvent(e);  // Esc rejects
  }
}

void TQtColorPicker::Highlight(int number) {
  // Clears the old button's frame before the new one gets it.
  if (QPushButton* old = buttons_[static_cast<std::size_t>(highlighted_)]) old->setStyleSheet(QString());
  highlighted_ = number;
  buttons_[static_cast<std::size_t>(number)]->setStyleSheet(QStringLiteral("border: 1px solid palette(highlight);"));
}

void TQtColorPicker::Choose(TColor color) {
  chosen_ = color;
  accept();
}

void TQtColorPicker::MoreColors() {
  // Yellow when there is no colour to start from.
  const QColor start = ToQColor(model_.Current == clNone ? TColor{0x00FFFF} : model_.Current);
  const QColor picked = QColorDialog::getColor(start, parentWidget());
  // Cancelling the colour dialog also rejects the popup, so the model is left unchanged.
  if (picked.isValid()) Choose(FromQColor(picked));
  else reject();
}

bool ShowColorPicker(TPGColorPickerModel& model, QWidget* parent) {
  TQtColorPicker picker(model, parent);
  // Escape, a click outside the popup or a cancelled colour dialog all end here, and model.Chosen
  // is left as it was.
  if (picker.exec() != QDialog::Accepted) return false;
  model.Chosen = picker.Chosen();
  return true;
}

}  // namespace pagora
