// The page setup dialog on Qt: paper, source, orientation and margins on one tab, the page
// header and footer and the first page's number on the other, loaded from the page setup
// form's model and stored back into it when the user accepts.
#pragma once

#include <QDialog>

#include "actions/PageSetupForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pagora {

class TQtPageSetupDialog : public QDialog {
  Q_OBJECT

public:
  // Shows what model holds; the model stays the caller's and must outlive the dialog.
  explicit TQtPageSetupDialog(TfrmPGPageSetup& model, QWidget* parent = nullptr);

  // Writes what the dialog shows into the model.
  void Store() const;

  // The controls of a header or footer tab.
  struct THFControls {
    QLineEdit* Text = nullptr;
    QRadioButton *Left = nullptr, *Center = nullptr, *Right = nullptr;
    QCheckBox* OnFirstPage = nullptr;
    QPushButton* Font = nullptr;
  };
  [[nodiscard]] const THFControls& HeaderControls() const noexcept { return header_; }
  [[nodiscard]] const THFControls& FooterControls() const noexcept { return footer_; }
  [[nodiscard]] QComboBox& PaperSizes() const noexcept { return *paperSize_; }
  [[nodiscard]] QComboBox& PaperSources() const noexcept { return *paperSource_; }
  // Left, top, right, bottom.
  [[nodiscard]] QSpinBox& Margin(int side) const { return *margins_[side]; }
  [[nodiscard]] QCheckBox& MirrorMargins() const noexcept { return *mirror_; }
  [[nodiscard]] QRadioButton& Portrait() const noexcept { return *portrait_; }
  [[nodiscard]] QRadioButton& Landscape() const noexcept { return *landscape_; }
  [[nodiscard]] QSpinBox& StartFrom() const noexcept { return *startFrom_; }

private:
  [[nodiscard]] QWidget* PageTab();
  [[nodiscard]] QWidget* HeaderFooterTab();
  [[nodiscard]] QWidget* HeaderFooterBox(bool header);
  void Load();
  void LoadTab(const TfrmPGPageSetup::THFTab& tab, const THFControls& controls);
  void StoreTab(const THFControls& controls, const TfrmPGPageSetup::THFTab& loaded, TfrmPGPageSetup::THFTab& tab) const;
  // The font dialog on a tab's font copy; the text box shows the font chosen.
  void ChooseFont(bool header);

  TfrmPGPageSetup& model_;
  // The fonts as the font buttons left them (the model's until one is chosen).
  TfrmPGPageSetup::THFTab headerTab_, footerTab_;
  QComboBox* paperSize_ = nullptr;
  QComboBox* paperSource_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QSpinBox* margins_[4] = {};
  QCheckBox* mirror_ = nullptr;
  THFControls header_, footer_;
  QSpinBox* startFrom_ = nullptr;
};

}  // namespace pagora
