// The print preview window on Qt: a tool bar (print, page setup, zoom box, page buttons and
// page box, close) over the preview widget, all driven by the preview form's model.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QToolBar;

namespace pagora {

class TfrmPGPreview;
class TQtPrintPreviewWidget;

class TQtPreviewForm : public QDialog {
  Q_OBJECT

public:
  // The model stays the caller's and must outlive the window.
  explicit TQtPreviewForm(TfrmPGPreview& form, QWidget* parent = nullptr);
  ~TQtPreviewForm() override;
  TQtPreviewForm(const TQtPreviewForm&) = delete;
  TQtPreviewForm& operator=(const TQtPreviewForm&) = delete;

  [[nodiscard]] TQtPrintPreviewWidget& PreviewWidget() const noexcept { return *preview_; }
  [[nodiscard]] QComboBox& ZoomBox() const noexcept { return *zoom_; }
  [[nodiscard]] QLineEdit& PageBox() const noexcept { return *page_; }
  [[nodiscard]] QLabel& PageCountLabel() const noexcept { return *pageCount_; }
  // The buttons by the model's names: "Print", "PageSetup", "First", "Prior", "Next", "Last", "Close".
  [[nodiscard]] QToolButton* Button(const QString& name) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildToolBar();
  // Shows what the model says: the zoom text, the page, the number of pages, the buttons.
  void ShowState();
  void ApplyZoomText(const QString& text, bool typed);
  void GoToTypedPage();

  TfrmPGPreview& form_;
  QToolBar* bar_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QLineEdit* page_ = nullptr;
  QLabel* pageCount_ = nullptr;
  TQtPrintPreviewWidget* preview_ = nullptr;
  bool applying_ = false;  // a zoom text is being applied (its warning takes the focus)
};

}  // namespace pagora
