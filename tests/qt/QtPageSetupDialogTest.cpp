// The page setup dialog on Qt: it shows what the page setup form's model holds, stores what
// the user set back into it, and shows the header's and footer's fonts at 8 points.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "actions/LanguageCharsets.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "qt/QtPageSetupDialog.h"
#include "support/FakeUiServices.h"

namespace pagora {
namespace {

// A font dialog whose user picks Courier New, 14 points, bold.
class FontChoosingUi : public test::FakeUiServices {
public:
  // Stands in for the user's font dialog. It counts each call in FontDialogs, then overwrites the
  // name, size and bold flag of the font passed in and returns true, as if the user accepted.
  // StoresWhatTheUserSet relies on the size 14 differing from the 8 points the dialog shows.
  bool FontDialog(TFontInfo& font) override {
    ++FontDialogs;
    font.FontName = "Courier New";
    font.Size = 14;
    font.Style.Set(fsBold, true);
    return true;
  }
};

// The fixture builds a page setup model with a different value in each field, so each check can
// tell which model field a control was loaded from.
class QtPageSetupDialog : public ::testing::Test {
protected:
  QtPageSetupDialog() {
    RegisterLanguages();
    SetUiServices(&ui_);
    // Of the three paper sizes, index 1 is selected, so ShowsTheModel expects "Letter" as the
    // combo's current text rather than the first entry.
    model_.PaperSizes = {{"A4", 9}, {"Letter", 1}, {"A5", 11}};
    model_.PaperSizeIndex = 1;
    model_.PaperSources = {{"Auto", 15}, {"Manual", 4}};
    model_.PaperSourceIndex = 0;
    model_.Orientation = TPrinterOrientation::Landscape;
    model_.LeftMarginMM = 11;
    model_.TopMarginMM = 12;
    model_.RightMarginMM = 13;
    model_.BottomMarginMM = 14;
    model_.MirrorMargins = true;
    // The fields are text, first-page flag, alignment and font, in that order. The header is
    // right-aligned and skips the first page, while the footer below is left-aligned and prints on
    // it, so swapping the two sections would fail the checks.
    model_.Header = {"- &p -", false, taRightJustify, TFontInfo{}};
    model_.Header.Font.FontName = "Times New Roman";
    model_.Header.Font.Size = 20;
    model_.Footer = {"&d", true, taLeftJustify, TFontInfo{}};
    model_.StartFrom = 5;
  }
  // Restores English (US) because RightToLeftLanguagesMirrorIt selects Persian, so a language
  // chosen by one test does not carry into the next.
  ~QtPageSetupDialog() override {
    SetUiServices(nullptr);
    SelectLanguage("English (US)");
  }

  FontChoosingUi ui_;
  TfrmPGPageSetup model_;
};

TEST_F(QtPageSetupDialog, ShowsTheModel) {
  // Building the dialog loads its controls from the model. No Store call is made here, so this
  // test checks only the loading direction.
  const TQtPageSetupDialog dialog(model_);
  EXPECT_EQ(dialog.windowTitle().toStdString(), TfrmPGPageSetup::Text(TPageSetupText::Caption));
  ASSERT_EQ(dialog.PaperSizes().count(), 3);
  EXPECT_EQ(dialog.PaperSizes().currentText(), QStringLiteral("Letter"));
  EXPECT_EQ(dialog.PaperSources().currentText(), QStringLiteral("Auto"));
  EXPECT_TRUE(dialog.Landscape().isChecked());
  const int margins[] = {11, 12, 13, 14};
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(dialog.Margin(side).value(), margins[side]) << "side " << side;
    // Every margin spin box is capped at 100, in the same unit as the model's MM fields.
    EXPECT_EQ(dialog.Margin(side).maximum(), 100);
  }
  EXPECT_TRUE(dialog.MirrorMargins().isChecked());
  EXPECT_EQ(dialog.StartFrom().value(), 5);

  const auto& header = dialog.HeaderControls();
  EXPECT_EQ(header.Text->text(), QStringLiteral("- &p -"));
  EXPECT_TRUE(header.Right->isChecked());
  EXPECT_FALSE(header.OnFirstPage->isChecked());
  EXPECT_EQ(header.Text->font().family(), QStringLiteral("Times New Roman"));
  // The header's family comes from the model, but its point size is 8 rather than the model's 20.
  EXPECT_EQ(header.Text->font().pointSize(), 8) << "fonts show at 8 points";
  const auto& footer = dialog.FooterControls();
  EXPECT_EQ(footer.Text->text(), QStringLiteral("&d"));
  EXPECT_TRUE(footer.Left->isChecked());
  EXPECT_TRUE(footer.OnFirstPage->isChecked());

  // The codes are explained with single ampersands.
  const auto* codes = dialog.findChild<QLabel*>(QStringLiteral("lblCodes"));
  // The label explaining the codes is found by its object name, so renaming lblCodes breaks this
  // lookup.
  ASSERT_NE(codes, nullptr);
  EXPECT_TRUE(codes->text().contains(QStringLiteral("&p - page number")));
  // No doubled ampersand may appear anywhere in the explanation.
  EXPECT_FALSE(codes->text().contains(QStringLiteral("&&")));
}

TEST_F(QtPageSetupDialog, StoresWhatTheUserSet) {
  TQtPageSetupDialog dialog(model_);
  // Index 2 is "A5". The model's PaperSizeIndex changes only when Store runs below.
  dialog.PaperSizes().setCurrentIndex(2);
  dialog.PaperSources().setCurrentIndex(1);
  dialog.Portrait().setChecked(true);
  for (int side = 0; side < 4; ++side) dialog.Margin(side).setValue(30 + side);
  dialog.MirrorMargins().setChecked(false);
  dialog.HeaderControls().Text->setText(QStringLiteral("Page &p of &P"));
  dialog.HeaderControls().Center->setChecked(true);
  dialog.HeaderControls().OnFirstPage->setChecked(true);
  dialog.FooterControls().Right->setChecked(true);
  // Clicking the header's font button calls FontChoosingUi::FontDialog, which picks Courier New,
  // 14 points, bold.
  dialog.HeaderControls().Font->click();
  dialog.StartFrom().setValue(7);
  // The header's alignment left the footer's alone.
  EXPECT_TRUE(dialog.FooterControls().Right->isChecked());
  EXPECT_EQ(dialog.HeaderControls().Text->font().family(), QStringLiteral("Courier New"));
  // Bold carries over to the preview, but the chosen 14 points does not: the text still shows at
  // 8.
  EXPECT_EQ(dialog.HeaderControls().Text->font().pointSize(), 8);
  EXPECT_TRUE(dialog.HeaderControls().Text->font().bold());
  EXPECT_EQ(model_.Header.Font.FontName, "Times New Roman") << "the model's font changes only on Store";

  // Store copies the controls back into model_. Before this call, only the dialog's controls had
  // changed.
  dialog.Store();
  EXPECT_EQ(model_.PaperSizeIndex, 2);
  EXPECT_EQ(model_.PaperSourceIndex, 1);
  EXPECT_EQ(model_.Orientation, TPrinterOrientation::Portrait);
  EXPECT_EQ(model_.LeftMarginMM, 30);
  EXPECT_EQ(model_.TopMarginMM, 31);
  EXPECT_EQ(model_.RightMarginMM, 32);
  EXPECT_EQ(model_.BottomMarginMM, 33);
  EXPECT_FALSE(model_.MirrorMargins);
  EXPECT_EQ(model_.Header.Text, "Page &p of &P");
  EXPECT_EQ(model_.Header.Alignment, taCenter);
  EXPECT_TRUE(model_.Header.PrintOnFirstPage);
  EXPECT_EQ(model_.Header.Font.FontName, "Courier New");
  // The dialog keeps the chosen font apart from the 8-point font it displays.
  EXPECT_EQ(model_.Header.Font.Size, 14) << "the chosen size, not the 8 points shown";
  EXPECT_EQ(model_.Footer.Alignment, taRightJustify);
  // The footer text was never edited, so it stays as the model had it.
  EXPECT_EQ(model_.Footer.Text, "&d");
  EXPECT_EQ(model_.StartFrom, 7);
}

TEST_F(QtPageSetupDialog, RightToLeftLanguagesMirrorIt) {
  // Persian is registered by RegisterLanguages in the fixture. The assertion makes sure it counts
  // as right-to-left before the layout direction is checked.
  SelectLanguage("Persian");
  ASSERT_TRUE(CurrentLanguageIsRightToLeft());
  const TQtPageSetupDialog dialog(model_);
  EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(dialog.windowTitle().toStdString(), TfrmPGPageSetup::Text(TPageSetupText::Caption));
}

}  // namespace
}  // namespace pagora
