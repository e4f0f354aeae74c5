// The Qt dialogs and desktop services behind the user-interface services.
#include "qt/QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "actions/HintsAndFilters.h"
#include "actions/LanguageCharsets.h"
#include "actions/Localization.h"
#include "actions/PreviewForm.h"
#include "qt/QtColorPicker.h"
#include "qt/QtFontForm.h"
#include "qt/QtPageSetupDialog.h"
#include "qt/QtPreviewForm.h"
#include "qt/QtPrintServices.h"
#include "qt/QtPrinterDevice.h"
#include "qt/QtProgress.h"
#include "qt/QtSystemColors.h"

namespace pagora {

namespace {

constexpr std::uint16_t kOkCaption = 195;
constexpr std::uint16_t kCancelCaption = 196;
// Font sizes the dialogs hand back, in points.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 1638;

QString QStringOf(const std::string& utf8) { return QString::fromStdString(utf8); }

// Messages break lines with "\r" (and at times "\r\n").
QString MessageText(const std::string& utf8) {
  QString text = QStringOf(utf8);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// A button caption of the current language, or Qt's own when the table has none.
void Localize(QAbstractButton* button, std::uint16_t message) {
  const std::string caption = LanguageMessage(message);
  if (button && !caption.empty()) button->setText(QStringOf(caption));
}

// The OK and Cancel of a Qt dialog built from a button box (a native one keeps its own).
void LocalizeButtons(QWidget& dialog) {
  for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
    Localize(buttons->button(QDialogButtonBox::Ok), kOkCaption);
    Localize(buttons->button(QDialogButtonBox::Cancel), kCancelCaption);
  }
}

void PrepareDialog(QWidget& dialog) {
  dialog.setLayoutDirection(CurrentLanguageIsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

// The list form: a label naming the list, the list, OK and Cancel; a double click chooses.
class TListFormDialog : public QDialog {
public:
  TListFormDialog(const TPGListFormModel& model, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ListForm"));
    setWindowTitle(QStringOf(model.Caption));
    auto* layout = new QVBoxLayout(this);
    // With the list as its buddy the label's '&' is a mnemonic, as in the table.
    auto* label = new QLabel(QStringOf(model.Label), this);
    list_ = new QListWidget(this);
    label->setBuddy(list_);
    for (const std::string& entry : model.Entries) list_->addItem(QStringOf(entry));
    if (list_->count() > 0)
      list_->setCurrentRow(model.Selected >= 0 && model.Selected < list_->count() ? model.Selected : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    LocalizeButtons(*this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  }

  [[nodiscard]] int Chosen() const { return list_->currentRow(); }

private:
  QListWidget* list_ = nullptr;
};

QMessageBox::Icon IconOf(TPGMessageKind kind) {
  switch (kind) {
    case TPGMessageKind::Information: return QMessageBox::Information;
    case TPGMessageKind::Warning: return QMessageBox::Warning;
    case TPGMessageKind::Error: return QMessageBox::Critical;
    case TPGMessageKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(TPGMessageButtons buttons) {
  switch (buttons) {
    case TPGMessageButtons::Ok: return QMessageBox::Ok;
    case TPGMessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case TPGMessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case TPGMessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Closing the box (Escape, the title bar) is the most cautious answer it offers.
TPGMessageResult ResultOf(int button, TPGMessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return TPGMessageResult::Ok;
    case QMessageBox::Yes: return TPGMessageResult::Yes;
    case QMessageBox::No: return TPGMessageResult::No;
    case QMessageBox::Cancel: return TPGMessageResult::Cancel;
    default: break;
  }
  switch (buttons) {
    case TPGMessageButtons::Ok: return TPGMessageResult::Ok;
    case TPGMessageButtons::YesNo: return TPGMessageResult::No;
    default: return TPGMessageResult::Cancel;
  }
}

}  // namespace

TQtUiServices::TQtUiServices(QWidget* parent) : parent_(parent) {}

TQtUiServices::~TQtUiServices() {
  while (busy_ > 0) SetBusy(false);
}

QWidget* TQtUiServices::DialogParent() const {
  // A dialog opened from a modal one (page setup from the preview) goes over that one.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return parent_ ? parent_.data() : QApplication::activeWindow();
}

TPGMessageResult TQtUiServices::MessageBox(const std::string& caption, const std::string& text, TPGMessageKind kind,
                                           TPGMessageButtons buttons) {
  QMessageBox box(IconOf(kind), QStringOf(caption), MessageText(text), ButtonsOf(buttons), DialogParent());
  // Plain text: a file name in a message is never read as markup.
  box.setTextFormat(Qt::PlainText);
  PrepareDialog(box);
  Localize(box.button(QMessageBox::Ok), kOkCaption);
  Localize(box.button(QMessageBox::Cancel), kCancelCaption);
  if (buttons == TPGMessageButtons::YesNoCancel || buttons == TPGMessageButtons::OkCancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons == TPGMessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  box.exec();
  return ResultOf(box.result(), buttons);
}

bool TQtUiServices::FileDialog(TPGFileDialogArgs& args, bool save) {
  QFileDialog dialog(DialogParent(), QStringOf(args.Title), QStringOf(args.InitialDir));
  dialog.setObjectName(save ? QStringLiteral("SaveFileDialog") : QStringLiteral("OpenFileDialog"));
  PrepareDialog(dialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const std::string cancel = LanguageMessage(kCancelCaption);
  if (!cancel.empty()) dialog.setLabelText(QFileDialog::Reject, QStringOf(cancel));
  QStringList filters;
  for (const std::string& line : args.Filters) filters.append(QStringOf(NameFilterText(ParseFileFilter(line))));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = args.FilterIndex >= 1 && args.FilterIndex <= filters.size() ? args.FilterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!args.DefaultExt.empty()) dialog.setDefaultSuffix(QStringOf(args.DefaultExt));
  if (!args.FileName.empty()) dialog.selectFile(QStringOf(args.FileName));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  args.FileName = chosen.front().toStdString();
  if (!filters.isEmpty()) {
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    if (index >= 0) args.FilterIndex = static_cast<int>(index) + 1;
  }
  return true;
}

bool TQtUiServices::OpenFileDialog(TPGFileDialogArgs& args) { return FileDialog(args, false); }

bool TQtUiServices::SaveFileDialog(TPGFileDialogArgs& args) { return FileDialog(args, true); }

bool TQtUiServices::FontDialog(TFontInfo& font) {
  // A name the desktop knows by a substitute ("Arial" drawn as Liberation Sans) is shown as
  // the family that draws it: the dialog lists installed families only, and would otherwise
  // show, and on OK apply, some other one.
  const QString drawnFamily = QFontInfo(QFont(QStringOf(font.FontName))).family();
  QFont initial(drawnFamily);
  initial.setPointSize(std::clamp(font.Size, kMinFontSize, kMaxFontSize));
  initial.setBold(font.Style.Contains(fsBold));
  initial.setItalic(font.Style.Contains(fsItalic));
  initial.setUnderline(font.Style.Contains(fsUnderline));
  initial.setStrikeOut(font.Style.Contains(fsStrikeOut));
  QFontDialog dialog(initial, DialogParent());
  PrepareDialog(dialog);
  LocalizeButtons(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  // The colour and the character set stay: the dialog offers neither.
  // The family left as shown keeps the document's own name for it.
  if (chosen.family() != drawnFamily) font.FontName = chosen.family().toStdString();
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / 96.0;
  font.Size = std::clamp(static_cast<int>(std::lround(points)), kMinFontSize, kMaxFontSize);
  font.Style.Set(fsBold, chosen.bold());
  font.Style.Set(fsItalic, chosen.italic());
  font.Style.Set(fsUnderline, chosen.underline());
  font.Style.Set(fsStrikeOut, chosen.strikeOut());
  return true;
}

bool TQtUiServices::ColorDialog(TColor& color) {
  // No colour (clNone) starts from black, as a fresh colour dialog does.
  const QColor initial = color == clNone ? QColor(Qt::black) : ToQColor(color);
  QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), DialogParent());
  PrepareDialog(dialog);
  LocalizeButtons(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  color = FromQColor(dialog.selectedColor());
  return true;
}

bool TQtUiServices::FontForm(TPGFontFormModel& model) {
  TQtFontForm form(DialogParent());
  PrepareDialog(form);
  form.Load(model);
  if (form.exec() != QDialog::Accepted) return false;
  form.Store(model);
  return true;
}

bool TQtUiServices::ColorPicker(TPGColorPickerModel& model) { return ShowColorPicker(model, DialogParent()); }

bool TQtUiServices::ListForm(TPGListFormModel& model) {
  TListFormDialog dialog(model, DialogParent());
  PrepareDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Accepting an empty list chooses nothing.
  const int chosen = dialog.Chosen();
  if (chosen < 0) return false;
  model.Selected = chosen;
  return true;
}

void TQtUiServices::Beep() { QApplication::beep(); }

void TQtUiServices::SetBusy(bool on) {
  if (on) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
  } else if (busy_ > 0) {
    // Only our own cursors are taken back, never one another part of the program set.
    QGuiApplication::restoreOverrideCursor();
    --busy_;
  }
}

QUrl DesktopUrlOf(const std::string& target) {
  const QString text = QStringOf(target);
  if (text.trimmed().isEmpty()) return {};
  // A scheme is a letter and then letters, digits, "+", "-" or "." before the colon; a path
  // has none, and QUrl would take "docs/a b.pgf" as a relative URL the desktop cannot open.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
  if (scheme.match(text).hasMatch()) return QUrl(text, QUrl::StrictMode);
  return QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(text)));
}

bool TQtUiServices::OpenURL(const std::string& url) {
  const QUrl address = DesktopUrlOf(url);
  if (!address.isValid() || address.isEmpty()) return false;
  return QDesktopServices::openUrl(address);
}

std::unique_ptr<IPGProgress> TQtUiServices::BeginProgress(const std::string& caption) {
  return std::make_unique<TQtProgress>(caption, DialogParent());
}

std::int64_t TQtUiServices::Now() const { return QDateTime::currentSecsSinceEpoch(); }

std::string TQtUiServices::FormatShortDate(std::int64_t secondsSinceEpoch) const {
  return QLocale::system()
      .toString(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).date(), QLocale::ShortFormat)
      .toStdString();
}

std::string TQtUiServices::FormatShortTime(std::int64_t secondsSinceEpoch) const {
  return QLocale::system()
      .toString(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).time(), QLocale::ShortFormat)
      .toStdString();
}

// ---------------------------------------------------------------- printing

IPrinterDevice* TQtUiServices::Printer() {
  if (!printer_) printer_ = MakeCurrentPrinter();
  return printer_.get();
}

bool TQtUiServices::PrinterInstalled() {
  // PDF output counts: preview, page setup and export work without a printer.
  const IPrinterDevice* printer = Printer();
  return printer && printer->Available();
}

std::unique_ptr<IPrinterDevice> TQtUiServices::PdfPrinter(const std::string& fileName, const IPrinterDevice* like) {
  return MakePdfPrinter(fileName, like);
}

bool TQtUiServices::PrintDialog(TPGPrintDialogArgs& args) {
  if (!Printer()) return false;
  return RunPrintDialog(*printer_, args, DialogParent());
}

bool TQtUiServices::PageSetupForm(TfrmPGPageSetup& form) {
  TQtPageSetupDialog dialog(form, DialogParent());
  LocalizeButtons(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Store();
  return true;
}

bool TQtUiServices::PreviewForm(TfrmPGPreview& form) {
  TQtPreviewForm window(form, DialogParent());
  window.exec();
  return true;
}

}  // namespace pagora
