/*
 * Builds the page setup dialog's two tabs, fills every control from the page setup form's model in
 * the constructor, and writes them back into the model when Store is called. The header and footer
 * boxes come from one builder, whose flag picks the member set of controls and the texts. The font
 * buttons work on the dialog's own copies of the model's header and footer tabs. Store takes the
 * fonts from those copies and everything else from the widgets.
 */
#include "qt/QtPageSetupDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "actions/LanguageCharsets.h"
#include "actions/Localization.h"

namespace pagora {

namespace {

using T = TPageSetupText;
// Message numbers passed to LanguageMessage for the OK and Cancel captions.
constexpr std::uint16_t kMsgOk = 195, kMsgCancel = 196;

// The form's texts and the model's strings are UTF-8, so both helpers go through fromStdString.
QString Text(T which) { return QString::fromStdString(TfrmPGPageSetup::Text(which)); }
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// A label whose accelerator focuses field.
QLabel* LabelFor(T which, QWidget* field) {
  // The label has no parent yet; adding it to a layout reparents it to that layout's widget, which
  // then owns it.
  auto* label = new QLabel(Text(which));
  label->setBuddy(field);
  return label;
}

QFont QFontOf(const TFontInfo& font) {
  QFont q(Q(font.FontName));
  // Qt ignores point sizes of 0 or less, so a model size of 0 becomes a 1-point font instead.
  q.setPointSize(std::max(font.Size, 1));
  q.setBold(font.Style.Contains(fsBold));
  q.setItalic(font.Style.Contains(fsItalic));
  q.setUnderline(font.Style.Contains(fsUnderline));
  q.setStrikeOut(font.Style.Contains(fsStrikeOut));
  return q;
}

}  // namespace

// The tab copies are made from the model before any widget exists; Load runs last because it needs
// every control the tab builders create.
TQtPageSetupDialog::TQtPageSetupDialog(TfrmPGPageSetup& model, QWidget* parent)
    : QDialog(parent), model_(model), headerTab_(model.Header), footerTab_(model.Footer) {
  setObjectName(QStringLiteral("frmPGPageSetup"));
  setWindowTitle(Text(T::Caption));
  setLayoutDirection(CurrentLanguageIsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  tabs->addTab(PageTab(), Text(T::PageTab));
  tabs->addTab(HeaderFooterTab(), Text(T::HeaderFooterTab));
  layout->addWidget(tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // A number whose message is empty leaves Qt's own caption on that button.
  for (const auto& [button, message] :
       {std::pair{QDialogButtonBox::Ok, kMsgOk}, {QDialogButtonBox::Cancel, kMsgCancel}})
    if (const std::string caption = LanguageMessage(message); !caption.empty())
      buttons->button(button)->setText(Q(caption));
  // Accepting or rejecting only closes the dialog; neither writes the model, which is Store's
  // separate call.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Load();
}

QWidget* TQtPageSetupDialog::PageTab() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);

  auto* margins = new QGroupBox(Text(T::Margins));
  auto* marginGrid = new QGridLayout(margins);
  const T labels[4] = {T::MarginLeft, T::MarginTop, T::MarginRight, T::MarginBottom};
  for (int side = 0; side < 4; ++side) {
    auto* spin = new QSpinBox;
    // QSpinBox clamps on setValue, so a model margin above kMaxMarginMM shows as the maximum after
    // Load.
    spin->setRange(0, TfrmPGPageSetup::kMaxMarginMM);
    spin->setSingleStep(1);
    margins_[side] = spin;
    // Left and top in the first column pair, right and bottom in the second.
    const int row = side % 2, column = side / 2 * 2;
    // For example, side 2 (right) gets row 0 and column 2, so its spin box sits in column 3, level
    // with left's in column 1.
    marginGrid->addWidget(LabelFor(labels[side], spin), row, column);
    marginGrid->addWidget(spin, row, column + 1);
  }
  mirror_ = new QCheckBox(Text(T::MirrorMargins));
  marginGrid->addWidget(mirror_, 2, 0, 1, 4);
  layout->addWidget(margins, 0, 0);

  auto* orientation = new QGroupBox(Text(T::Orientation));
  auto* orientationLayout = new QVBoxLayout(orientation);
  portrait_ = new QRadioButton(Text(T::Portrait));
  landscape_ = new QRadioButton(Text(T::Landscape));
  orientationLayout->addWidget(portrait_);
  orientationLayout->addWidget(landscape_);
  layout->addWidget(orientation, 0, 1);

  auto* paper = new QGroupBox(Text(T::Paper));
  auto* paperGrid = new QGridLayout(paper);
  paperSize_ = new QComboBox;
  paperSource_ = new QComboBox;
  paperGrid->addWidget(LabelFor(T::PaperSize, paperSize_), 0, 0);
  paperGrid->addWidget(paperSize_, 0, 1);
  paperGrid->addWidget(LabelFor(T::PaperSource, paperSource_), 1, 0);
  paperGrid->addWidget(paperSource_, 1, 1);
  paperGrid->setColumnStretch(1, 1);
  // The paper group spans both columns below margins and orientation; the stretch on row 2 keeps
  // the groups at the top.
  layout->addWidget(paper, 1, 0, 1, 2);
  layout->setRowStretch(2, 1);
  return page;
}

QWidget* TQtPageSetupDialog::HeaderFooterBox(bool header) {
  // The pointers stored through c are the ones LoadTab, StoreTab, ChooseFont and the control
  // accessors read later.
  THFControls& c = header ? header_ : footer_;
  auto* box = new QGroupBox(Text(header ? T::Header : T::Footer));
  auto* grid = new QGridLayout(box);
  c.Text = new QLineEdit;
  c.Font = new QPushButton(Text(header ? T::HeaderFont : T::FooterFont));
  // The captured flag lets one ChooseFont serve both boxes.
  connect(c.Font, &QPushButton::clicked, this, [this, header] { ChooseFont(header); });
  grid->addWidget(LabelFor(header ? T::HeaderText : T::FooterText, c.Text), 0, 0);
  grid->addWidget(c.Text, 0, 1, 1, 3);
  grid->addWidget(c.Font, 0, 4);
  c.Left = new QRadioButton(Text(header ? T::HeaderLeft : T::FooterLeft));
  c.Center = new QRadioButton(Text(header ? T::HeaderCenter : T::FooterCenter));
  c.Right = new QRadioButton(Text(header ? T::HeaderRight : T::FooterRight));
  // Each box's three placements exclude one another, not the other box's.
  auto* group = new QButtonGroup(box);
  // The group is parented to the box, so it lives as long as the radio buttons it ties together.
  for (QRadioButton* radio : {c.Left, c.Center, c.Right}) group->addButton(radio);
  grid->addWidget(c.Left, 1, 1);
  grid->addWidget(c.Center, 1, 2);
  grid->addWidget(c.Right, 1, 3);
  c.OnFirstPage = new QCheckBox(Text(header ? T::HeaderOnFirstPage : T::FooterOnFirstPage));
  grid->addWidget(c.OnFirstPage, 2, 1, 1, 4);
  grid->setColumnStretch(1, 1);
  return box;
}

QWidget* TQtPageSetupDialog::HeaderFooterTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(HeaderFooterBox(true));
  layout->addWidget(HeaderFooterBox(false));
  auto* numbers = new QGroupBox(Text(T::PageNumbers));
  auto* numbersLayout = new QHBoxLayout(numbers);
  startFrom_ = new QSpinBox;
  startFrom_->setRange(TfrmPGPageSetup::kMinStartFrom, TfrmPGPageSetup::kMaxStartFrom);
  numbersLayout->addWidget(LabelFor(T::StartFrom, startFrom_));
  numbersLayout->addWidget(startFrom_);
  numbersLayout->addStretch(1);
  layout->addWidget(numbers);
  auto* codes = new QLabel(Text(T::Codes));
  codes->setObjectName(QStringLiteral("lblCodes"));
  // Plain text keeps the codes' text from ever being read as rich-text markup.
  codes->setTextFormat(Qt::PlainText);
  codes->setWordWrap(true);
  layout->addWidget(codes);
  layout->addStretch(1);
  return page;
}

void TQtPageSetupDialog::Load() {
  // Each item carries the entry's Number as data, but Store keeps only the index, so list order
  // must match the model's.
  for (const TfrmPGPageSetup::TEntry& paper : model_.PaperSizes) paperSize_->addItem(Q(paper.Name), paper.Number);
  paperSize_->setCurrentIndex(model_.PaperSizeIndex);
  for (const TfrmPGPageSetup::TEntry& source : model_.PaperSources)
    paperSource_->addItem(Q(source.Name), source.Number);
  paperSource_->setCurrentIndex(model_.PaperSourceIndex);
  (model_.Orientation == TPrinterOrientation::Landscape ? landscape_ : portrait_)->setChecked(true);
  // The order left, top, right, bottom matches margins_ and Store's indices 0 to 3.
  const int margins[4] = {model_.LeftMarginMM, model_.TopMarginMM, model_.RightMarginMM, model_.BottomMarginMM};
  for (int side = 0; side < 4; ++side) margins_[side]->setValue(margins[side]);
  mirror_->setChecked(model_.MirrorMargins);
  LoadTab(model_.Header, header_);
  LoadTab(model_.Footer, footer_);
  startFrom_->setValue(model_.StartFrom);
}

void TQtPageSetupDialog::LoadTab(const TfrmPGPageSetup::THFTab& tab, const THFControls& controls) {
  controls.Text->setText(Q(tab.Text));
  controls.Text->setFont(QFontOf(TfrmPGPageSetup::SampleFont(tab)));
  controls.OnFirstPage->setChecked(tab.PrintOnFirstPage);
  // Anything other than left or right justification shows as center, taCenter included.
  QRadioButton* alignment = tab.Alignment == taLeftJustify    ? controls.Left
                            : tab.Alignment == taRightJustify ? controls.Right
                                                              : controls.Center;
  alignment->setChecked(true);
}

void TQtPageSetupDialog::ChooseFont(bool header) {
  TfrmPGPageSetup::THFTab& tab = header ? headerTab_ : footerTab_;
  // When the model's chooser returns false, the text box keeps the font it had and the copy is the
  // chooser's to have left as it was.
  if (!model_.ChooseFont(tab)) return;
  (header ? header_ : footer_).Text->setFont(QFontOf(TfrmPGPageSetup::SampleFont(tab)));
}

void TQtPageSetupDialog::StoreTab(const THFControls& controls, const TfrmPGPageSetup::THFTab& loaded,
                                  TfrmPGPageSetup::THFTab& tab) const {
  tab.Text = controls.Text->text().toStdString();
  tab.PrintOnFirstPage = controls.OnFirstPage->isChecked();
  // Neither left nor right checked stores taCenter; LoadTab always checks one of the three.
  tab.Alignment = controls.Left->isChecked() ? taLeftJustify : controls.Right->isChecked() ? taRightJustify : taCenter;
  // Only the font comes from the copy: it holds what the font buttons chose, while the widgets
  // hold every other field.
  tab.Font = loaded.Font;
}

void TQtPageSetupDialog::Store() const {
  // currentIndex is -1 when the box has no items, and that is what the model receives.
  model_.PaperSizeIndex = paperSize_->currentIndex();
  model_.PaperSourceIndex = paperSource_->currentIndex();
  model_.Orientation = landscape_->isChecked() ? TPrinterOrientation::Landscape : TPrinterOrientation::Portrait;
  model_.LeftMarginMM = margins_[0]->value();
  model_.TopMarginMM = margins_[1]->value();
  model_.RightMarginMM = margins_[2]->value();
  model_.BottomMarginMM = margins_[3]->value();
  model_.MirrorMargins = mirror_->isChecked();
  // Each call pairs a box's controls with that box's font copy and writes into the matching model
  // tab.
  StoreTab(header_, headerTab_, model_.Header);
  StoreTab(footer_, footerTab_, model_.Footer);
  model_.StartFrom = startFrom_->value();
}

}  // namespace pagora
