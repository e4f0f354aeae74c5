/*
 * A dialog that edits a font form model. The constructor builds a font tab (name, size, character
 * set, colour button, tri-state style and effect checks, a sample) and a layout tab (spacing,
 * offset and scaling spin boxes with direction radio buttons). Load puts the model's values into
 * the controls, showing each property not in Valid as an empty or greyed control. Store reads the
 * controls back and rebuilds Valid from what is still determined. The colour is kept in
 * chosenColor_ and colorChosen_, since the button only shows a swatch, and UpdateSample redraws
 * the preview as fields change.
 */
#include "qt/QtFontForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "actions/LanguageCharsets.h"
#include "actions/Localization.h"
#include "qt/QtSystemColors.h"

namespace pagora {

namespace {

// The localized text of a message number, as a QString for the controls.
QString Message(std::uint16_t n) { return QString::fromStdString(LanguageMessage(n)); }

// The character sets a style may name; "(Default)" first.
constexpr std::pair<TFontCharset, const char*> kCharsets[] = {
    {DEFAULT_CHARSET, nullptr},
    {ANSI_CHARSET, "Western"},
    {EASTEUROPE_CHARSET, "Central European"},
    {RUSSIAN_CHARSET, "Cyrillic"},
    {GREEK_CHARSET, "Greek"},
    {TURKISH_CHARSET, "Turkish"},
    {BALTIC_CHARSET, "Baltic"},
    {HEBREW_CHARSET, "Hebrew"},
    {ARABIC_CHARSET, "Arabic"},
    {VIETNAMESE_CHARSET, "Vietnamese"},
    {THAI_CHARSET, "Thai"},
    {SHIFTJIS_CHARSET, "Japanese"},
    {HANGEUL_CHARSET, "Korean"},
    {GB2312_CHARSET, "Chinese (Simplified)"},
    {CHINESEBIG5_CHARSET, "Chinese (Traditional)"},
    {SYMBOL_CHARSET, "Symbol"},
    {OEM_CHARSET, "OEM"},
};

// A spin box that may be empty: its lowest value shows as nothing and means undetermined.
QSpinBox* EmptiableSpin(int min, int max, const QString& suffix) {
  auto* spin = new QSpinBox;
  // The range starts one below min so that min-1, QSpinBox's minimum, shows the special text " "
  // and stands for undetermined. For example, EmptiableSpin(20, 500) gives 19..500, and 19 shows
  // blank.
  spin->setRange(min - 1, max);
  spin->setSpecialValueText(QStringLiteral(" "));
  spin->setSuffix(suffix);
  return spin;
}

// The third, partial state is what marks a style or effect as undetermined.
QCheckBox* TriState(std::uint16_t message) {
  auto* box = new QCheckBox(Message(message));
  box->setTristate(true);
  return box;
}

void LoadCheck(QCheckBox* box, bool valid, bool on) {
  // An undetermined property shows partially checked whatever on says.
  box->setCheckState(!valid ? Qt::PartiallyChecked : on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

TQtFontForm::TQtFontForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Message(296));
  // The dialog's layout is mirrored when the current language reads right to left.
  if (CurrentLanguageIsRightToLeft()) setLayoutDirection(Qt::RightToLeft);
  auto* tabs = new QTabWidget;

  auto* fontPage = new QWidget;
  auto* fontLayout = new QVBoxLayout(fontPage);
  auto* fields = new QFormLayout;
  name_ = new QFontComboBox;
  name_->setEditable(true);
  size_ = new QComboBox;
  size_->setEditable(true);
  // The list only offers common sizes: the box is editable, and Store and UpdateSample read its
  // text, so any typed size is taken.
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) size_->addItem(QString::number(s));
  charset_ = new QComboBox;
  // Each entry carries its charset as item data, which Load finds with findData and Store reads
  // with currentData. The DEFAULT_CHARSET entry, with no name, is labelled with localized message
  // 306.
  for (const auto& [charset, name] : kCharsets)
    charset_->addItem(name ? QString::fromUtf8(name) : Message(306), charset);
  color_ = new QPushButton;
  connect(color_, &QPushButton::clicked, this, &TQtFontForm::ChooseColor);
  auto addRow = [&](std::uint16_t message, QWidget* field) {
    auto* label = new QLabel(Message(message));
    // The buddy lets the label's mnemonic move focus to its field.
    label->setBuddy(field);
    fields->addRow(label, field);
  };
  addRow(299, name_);
  addRow(300, size_);
  addRow(304, charset_);
  addRow(305, color_);
  fontLayout->addLayout(fields);
  auto* styles = new QGroupBox(Message(301));
  auto* styleLayout = new QHBoxLayout(styles);
  bold_ = TriState(302);
  italic_ = TriState(303);
  styleLayout->addWidget(bold_);
  styleLayout->addWidget(italic_);
  fontLayout->addWidget(styles);
  auto* effects = new QGroupBox(Message(307));
  auto* effectLayout = new QHBoxLayout(effects);
  underline_ = TriState(308);
  overline_ = TriState(309);
  strikeOut_ = TriState(310);
  allCaps_ = TriState(311);
  for (QCheckBox* box : {underline_, overline_, strikeOut_, allCaps_}) effectLayout->addWidget(box);
  fontLayout->addWidget(effects);
  auto* sampleBox = new QGroupBox(Message(312));
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sample_ = new QLabel(Message(313));
  sample_->setMinimumHeight(48);
  sample_->setAlignment(Qt::AlignCenter);
  sampleLayout->addWidget(sample_);
  fontLayout->addWidget(sampleBox);
  tabs->addTab(fontPage, Message(297));

  auto* layoutPage = new QWidget;
  auto* pageLayout = new QVBoxLayout(layoutPage);
  // One group box per layout setting: caption, spin box and up to two radio buttons that give the
  // value's sign.
  auto group = [&](std::uint16_t title, std::uint16_t label, QSpinBox* spin, QRadioButton* a, QRadioButton* b) {
    auto* box = new QGroupBox(Message(title));
    auto* row = new QHBoxLayout(box);
    auto* caption = new QLabel(Message(label));
    caption->setBuddy(spin);
    row->addWidget(caption);
    row->addWidget(spin);
    if (a) row->addWidget(a);
    if (b) row->addWidget(b);
    pageLayout->addWidget(box);
  };
  // Empty values are -1 for spacing and offset and 19 for scaling, one below each range.
  spacing_ = EmptiableSpin(0, 100, QString());
  expanded_ = new QRadioButton(Message(316));
  condensed_ = new QRadioButton(Message(317));
  group(314, 315, spacing_, expanded_, condensed_);
  offset_ = EmptiableSpin(0, 500, QStringLiteral(" %"));
  up_ = new QRadioButton(Message(321));
  down_ = new QRadioButton(Message(320));
  group(318, 319, offset_, up_, down_);
  scaling_ = EmptiableSpin(20, 500, QStringLiteral(" %"));
  group(322, 323, scaling_, nullptr, nullptr);
  pageLayout->addStretch();
  tabs->addTab(layoutPage, Message(298));

  auto* buttons = new QDialogButtonBox;
  buttons->addButton(Message(195), QDialogButtonBox::AcceptRole);
  buttons->addButton(Message(196), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs);
  main->addWidget(buttons);

  // UpdateSample draws only these four effects, the name and the size, so only they trigger it.
  // ChooseColor redraws after a colour is picked.
  for (QCheckBox* box : {bold_, italic_, underline_, strikeOut_})
    connect(box, &QCheckBox::stateChanged, this, &TQtFontForm::UpdateSample);
  connect(name_, &QFontComboBox::currentTextChanged, this, &TQtFontForm::UpdateSample);
  connect(size_, &QComboBox::currentTextChanged, this, &TQtFontForm::UpdateSample);
}

void TQtFontForm::Load(const TPGFontFormModel& m) {
  const TPGFontExProperties v = m.Valid;
  name_->setEditText(v.Contains(pgfeFontName) ? QString::fromStdString(m.FontName) : QString());
  size_->setEditText(v.Contains(pgfeSize) ? QString::number(m.Size) : QString());
  // findData gives -1 for a charset not in kCharsets, which leaves the box empty as if
  // undetermined.
  charset_->setCurrentIndex(v.Contains(pgfeCharset) ? charset_->findData(m.Charset) : -1);
  colorChosen_ = v.Contains(pgfeColor);
  chosenColor_ = m.Color;
  ShowColor();
  LoadCheck(bold_, v.Contains(pgfeBold), m.Style.Contains(fsBold));
  LoadCheck(italic_, v.Contains(pgfeItalic), m.Style.Contains(fsItalic));
  LoadCheck(underline_, v.Contains(pgfeUnderline), m.Style.Contains(fsUnderline));
  LoadCheck(strikeOut_, v.Contains(pgfeStrikeOut), m.Style.Contains(fsStrikeOut));
  LoadCheck(overline_, v.Contains(pgfeOverline), m.StyleEx.Contains(pgfsOverline));
  LoadCheck(allCaps_, v.Contains(pgfeAllCaps), m.StyleEx.Contains(pgfsAllCaps));
  // The spin box holds the magnitude and the radio buttons the sign: a CharSpacing of -3 shows 3
  // with condensed checked. A radio button is checked even when the value is undetermined,
  // expanded for zero.
  spacing_->setValue(v.Contains(pgfeCharSpacing) ? std::abs(m.CharSpacing) : spacing_->minimum());
  (m.CharSpacing < 0 ? condensed_ : expanded_)->setChecked(true);
  offset_->setValue(v.Contains(pgfeVShift) ? std::abs(m.VShift) : offset_->minimum());
  (m.VShift < 0 ? down_ : up_)->setChecked(true);
  scaling_->setValue(v.Contains(pgfeCharScale) ? m.CharScale : scaling_->minimum());
  // Without sample text in the model the sample keeps its current text, initially message 313.
  if (!m.SampleText.empty()) sample_->setText(QString::fromStdString(m.SampleText));
  UpdateSample();
}

void TQtFontForm::Store(TPGFontFormModel& m) const {
  // Valid is built from scratch, so any property left out of it leaves that model field as it was.
  TPGFontExProperties v;
  if (!name_->currentText().trimmed().isEmpty()) {
    v.Include(pgfeFontName);
    m.FontName = name_->currentText().trimmed().toStdString();
  }
  if (!size_->currentText().trimmed().isEmpty()) {
    v.Include(pgfeSize);
    bool number = false;
    const int size = size_->currentText().trimmed().toInt(&number);
    // Unlike the sample, no range applies here: "300" stores 300.
    m.Size = number ? size : 10;  // what is not a number reads as 10
  }
  // An index of -1 means the box was left empty.
  if (charset_->currentIndex() >= 0) {
    v.Include(pgfeCharset);
    m.Charset = static_cast<TFontCharset>(charset_->currentData().toInt());
  }
  if (colorChosen_) {
    v.Include(pgfeColor);
    m.Color = chosenColor_;
  }
  // A greyed box leaves its property out of Valid; a checked or cleared one includes it and sets
  // or clears the style bit.
  auto check = [&](QCheckBox* box, TPGFontExProperty p, auto&& set) {
    if (box->checkState() == Qt::PartiallyChecked) return;
    v.Include(p);
    set(box->checkState() == Qt::Checked);
  };
  check(bold_, pgfeBold, [&](bool on) { m.Style.Set(fsBold, on); });
  check(italic_, pgfeItalic, [&](bool on) { m.Style.Set(fsItalic, on); });
  check(underline_, pgfeUnderline, [&](bool on) { m.Style.Set(fsUnderline, on); });
  check(strikeOut_, pgfeStrikeOut, [&](bool on) { m.Style.Set(fsStrikeOut, on); });
  check(overline_, pgfeOverline, [&](bool on) { m.StyleEx.Set(pgfsOverline, on); });
  check(allCaps_, pgfeAllCaps, [&](bool on) { m.StyleEx.Set(pgfsAllCaps, on); });
  // Any value of 0 or more is above the empty value -1. For example, 3 with condensed checked
  // stores -3.
  if (spacing_->value() >= 0) {
    v.Include(pgfeCharSpacing);
    m.CharSpacing = condensed_->isChecked() ? -spacing_->value() : spacing_->value();
  }
  if (offset_->value() >= 0) {
    v.Include(pgfeVShift);
    m.VShift = down_->isChecked() ? -offset_->value() : offset_->value();
  }
  // The empty value is 19, so only 20..500 counts.
  if (scaling_->value() >= scaling_->minimum() + 1) {
    v.Include(pgfeCharScale);
    m.CharScale = scaling_->value();
  }
  m.Valid = v;
}

void TQtFontForm::ChooseColor() {
  // The dialog opens on the chosen colour, or on the window text colour when none is chosen yet. A
  // cancelled dialog returns an invalid QColor and changes nothing.
  const QColor chosen = QColorDialog::getColor(ToQColor(colorChosen_ ? chosenColor_ : clWindowText), this);
  if (!chosen.isValid()) return;
  chosenColor_ = FromQColor(chosen);
  colorChosen_ = true;
  ShowColor();
  UpdateSample();
}

void TQtFontForm::ShowColor() {
  QPixmap swatch(32, 14);
  // An undetermined colour shows as a transparent 32×14 swatch.
  swatch.fill(colorChosen_ ? ToQColor(chosenColor_) : QColor(Qt::transparent));
  color_->setIcon(QIcon(swatch));
}

void TQtFontForm::UpdateSample() {
  // The sample's own font is the starting point, so an empty name or an unusable size keeps its
  // current family or size.
  QFont font = sample_->font();
  if (!name_->currentText().trimmed().isEmpty()) font.setFamily(name_->currentText().trimmed());
  bool number = false;
  const int size = size_->currentText().trimmed().toInt(&number);
  // Only sizes from 1 to 200 are applied to the sample; "abc" or "0" leave its size alone.
  if (number && size > 0 && size <= 200) font.setPointSize(size);
  // A greyed check counts as off in the sample.
  font.setBold(bold_->checkState() == Qt::Checked);
  font.setItalic(italic_->checkState() == Qt::Checked);
  font.setUnderline(underline_->checkState() == Qt::Checked);
  font.setStrikeOut(strikeOut_->checkState() == Qt::Checked);
  sample_->setFont(font);
  QPalette palette = sample_->palette();
  if (colorChosen_) palette.setColor(QPalette::WindowText, ToQColor(chosenColor_));
  sample_->setPalette(palette);
}

}  // namespace pagora
