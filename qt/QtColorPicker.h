// The colour picker on Qt: a popup with the wide button, the forty named colours and "More
// Colors...", placed under the control that opened it (or at the mouse), closed by a choice,
// by Esc or by a click elsewhere.
#pragma once

#include <QDialog>

#include <vector>

#include "actions/UiServices.h"

class QPushButton;

namespace pagora {

class TQtColorPicker : public QDialog {
  Q_OBJECT

public:
  explicit TQtColorPicker(const TPGColorPickerModel& model, QWidget* parent = nullptr);
  // The colour chosen when it closed with one.
  [[nodiscard]] TColor Chosen() const noexcept { return chosen_; }
  // Button number (see the core layout) of the highlight, for the keyboard and tests.
  [[nodiscard]] int Highlighted() const noexcept { return highlighted_; }
  [[nodiscard]] QPushButton* Button(int number) const { return buttons_[static_cast<std::size_t>(number)]; }

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void Choose(TColor color);
  void Highlight(int number);
  void MoreColors();

  TPGColorPickerModel model_;
  std::vector<QPushButton*> buttons_;
  std::vector<TColor> colors_;
  int highlighted_ = 0;
  TColor chosen_ = clNone;
};

// Shows the picker and waits for it; true with model.Chosen when a colour was chosen.
bool ShowColorPicker(TPGColorPickerModel& model, QWidget* parent);

}  // namespace pagora
