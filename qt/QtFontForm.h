// The advanced font form on Qt: loads a font form model into its controls and stores them
// back. An undetermined property shows as an empty box, a greyed check box or an empty spin
// box, and stays undetermined unless the user sets it.
#pragma once

#include <QDialog>

#include "actions/FontFormModel.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pagora {

class TQtFontForm : public QDialog {
  Q_OBJECT

public:
  explicit TQtFontForm(QWidget* parent = nullptr);

  void Load(const TPGFontFormModel& model);
  void Store(TPGFontFormModel& model) const;

private:
  void ChooseColor();
  void ShowColor();
  void UpdateSample();

  QFontComboBox* name_;
  QComboBox* size_;
  QComboBox* charset_;
  QPushButton* color_;
  QCheckBox *bold_, *italic_, *underline_, *overline_, *strikeOut_, *allCaps_;
  QLabel* sample_;
  QSpinBox *spacing_, *offset_, *scaling_;
  QRadioButton *expanded_, *condensed_, *up_, *down_;
  TColor chosenColor_ = clWindowText;
  bool colorChosen_ = false;
};

}  // namespace pagora
