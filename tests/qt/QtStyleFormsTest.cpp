// The font form and the colour picker on Qt: loading a model, storing it back with the
// undetermined properties kept undetermined, and choosing colours with the keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "actions/ColorPalette.h"
#include "actions/ColorPickerLayout.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "qt/QtColorPicker.h"
#include "qt/QtFontForm.h"

namespace pagora {
namespace {

// Size, bold and character spacing are taken out of Valid, so the form has to show them as
// undetermined. The other fields get non-zero values, so a round trip that drops one of them fails
// a check.
TPGFontFormModel Mixed() {
  TPGFontFormModel m;
  m.Valid = kAllFontExProperties;
  m.Valid.Exclude(pgfeSize).Exclude(pgfeBold).Exclude(pgfeCharSpacing);
  m.FontName = "DejaVu Sans";
  m.Style = {fsItalic};
  m.VShift = -30;
  m.CharScale = 150;
  return m;
}

// With no edit between Load and Store, Valid must come back unchanged: properties left out of the
// model stay out rather than being stored from whatever the widgets default to.
TEST(QtFontForm, StoresWhatItLoadedAndKeepsMixedPropertiesUndetermined) {
  RegisterLanguages();
  TQtFontForm form;
  form.Load(Mixed());
  TPGFontFormModel back;
  form.Store(back);
  EXPECT_EQ(back.Valid, Mixed().Valid);
  EXPECT_EQ(back.FontName, "DejaVu Sans");
  EXPECT_TRUE(back.Style.Contains(fsItalic));
  EXPECT_EQ(back.VShift, -30) << "Down gives a negative offset";
  EXPECT_EQ(back.CharScale, 150);
  // findChildren lists the bold box first. It must be in the third, partial state because pgfeBold
  // was left out of Valid.
  EXPECT_EQ(form.findChildren<QCheckBox*>().front()->checkState(), Qt::PartiallyChecked);
}

// Each property the user touches goes back into Valid together with its value, even when the value
// typed can't be read.
TEST(QtFontForm, WhatTheUserSetsBecomesDetermined) {
  RegisterLanguages();
  TQtFontForm form;
  form.Load(Mixed());
  auto boxes = form.findChildren<QCheckBox*>();
  boxes.front()->setCheckState(Qt::Checked);  // bold
  // The second combo box is the size box, and it takes free text.
  auto* size = form.findChildren<QComboBox*>().at(1);
  size->setEditText(QStringLiteral("big"));
  // The radio button is found by its caption through LanguageMessage, so the lookup follows the
  // registered language.
  for (QRadioButton* r : form.findChildren<QRadioButton*>())
    if (r->text() == QString::fromStdString(LanguageMessage(317))) r->setChecked(true);  // condensed
  // A value of 3 with the condensed button chosen is stored as -3, so the direction turns into the
  // sign of CharSpacing.
  form.findChildren<QSpinBox*>().front()->setValue(3);
  TPGFontFormModel back;
  form.Store(back);
  EXPECT_TRUE(back.Valid.Contains(pgfeBold));
  EXPECT_TRUE(back.Style.Contains(fsBold));
  EXPECT_TRUE(back.Valid.Contains(pgfeSize));
  EXPECT_EQ(back.Size, 10) << "a size that is not a number reads as 10";
  EXPECT_TRUE(back.Valid.Contains(pgfeCharSpacing));
  EXPECT_EQ(back.CharSpacing, -3);
}

TEST(QtColorPicker, ShowsTheCurrentColourAndChoosesWithTheKeyboard) {
  RegisterLanguages();
  using L = TPGColorPickerLayout;
  TPGColorPickerModel model;
  model.DefaultColor = clWindowText;
  // Palette entry 9 as the current colour should check its button and no neighbour's button.
  model.Current = ColorPalette()[9].Color;
  TQtColorPicker picker(model);
  EXPECT_EQ(picker.Button(L::kWideButton)->text(), QString::fromStdString(LanguageMessage(273)));
  EXPECT_TRUE(picker.Button(L::kFirstPalette + 9)->isChecked());
  EXPECT_FALSE(picker.Button(L::kFirstPalette + 8)->isChecked());
  EXPECT_EQ(picker.Button(L::kFirstPalette + 1)->toolTip(), QString::fromStdString(LanguageMessage(233)));
  picker.show();
  QTest::keyClick(&picker, Qt::Key_Down);  // the palette's first colour
  QTest::keyClick(&picker, Qt::Key_Down);  // the second row
  QTest::keyClick(&picker, Qt::Key_Right);
  // The first Down enters the palette at index 0, the second moves one row, and Right moves one
  // column. Landing on 9 means a row holds eight colours.
  EXPECT_EQ(picker.Highlighted(), L::kFirstPalette + 9);
  // Return accepts the dialog, and Chosen gives the highlighted palette colour.
  QTest::keyClick(&picker, Qt::Key_Return);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.Chosen(), ColorPalette()[9].Color);

  // A default-constructed model gets a different wide-button caption than one with a default
  // colour. Escape closes the picker as rejected.
  TQtColorPicker transparent(TPGColorPickerModel{});
  EXPECT_EQ(transparent.Button(L::kWideButton)->text(), QString::fromStdString(LanguageMessage(272)));
  transparent.show();
  QTest::keyClick(&transparent, Qt::Key_Escape);
  EXPECT_EQ(transparent.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace pagora
