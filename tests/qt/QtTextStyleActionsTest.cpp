// The text style actions in a window: Ctrl+B on a selection and the check mark following the
// caret, the advanced font through the real font form, and a colour from the real picker.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <map>
#include <string>

#include "QtActionWindow.h"
#include "actions/ColorActions.h"
#include "actions/ColorPalette.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/TextStyleActions.h"
#include "editing/EditScript.h"
#include "model/PGStyle.h"
#include "qt/QtActions.h"
#include "qt/QtColorPicker.h"
#include "qt/QtFontForm.h"
#include "qt/QtUiServices.h"

namespace pagora {
namespace {

// Builds a window holding "Hello world" and binds the bold, advanced-font and font-colour actions
// to it through TQtActions, with the Qt UI services in place so the actions open the real form and
// picker.
class QtTextStyleActions : public ::testing::Test {
protected:
  QtTextStyleActions() {
    RegisterLanguages();
    ResetActionSettings();
    SetUiServices(&ui_);
    auto& bold = list_.Add<TpgActionFontBold>();
    bold.SetShortCut({'B', TShiftState{ssCtrl}});
    bold_ = actions_.Bind(bold, &window_.Window());
    // Only bold is added to the window, because a QAction's shortcut responds only once the action
    // belongs to a widget.
    window_.Window().addAction(bold_);
    fontEx_ = actions_.Bind(list_.Add<TpgActionFontEx>(), &window_.Window());
    color_ = actions_.Bind(list_.Add<TpgActionFontColor>(), &window_.Window());
    LocalizeActions(list_);
    // The first update pass sets check marks from the initial caret before any test reads them.
    Idle();
  }
  ~QtTextStyleActions() override { SetUiServices(nullptr); }

  // The program's idle time after a change the test made without input events.
  void Idle() {
    // The update is requested and then several event passes run, so events posted while updating
    // are also handled before the test checks state.
    actions_.RequestUpdate();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  const TFontInfo& StyleOfItem(int item) {
    // An item's StyleNo indexes the style's TextStyles, so this gives the formatting that item is
    // drawn with.
    return window_.Edit().Style->TextStyles[window_.Data().ItemAt(item).StyleNo];
  }

  test::TActionWindow window_{"Hello world"};
  TQtUiServices ui_;
  TPGActionList list_;
  TQtActions actions_;
  QAction* bold_ = nullptr;
  QAction* fontEx_ = nullptr;
  QAction* color_ = nullptr;
};

TEST_F(QtTextStyleActions, CtrlBMakesTheSelectionBoldAndTheCheckMarkFollowsTheCaret) {
  ASSERT_TRUE(RunEditScript(window_.Edit(), "select 0 1 0 6").Ok);
  Idle();
  EXPECT_FALSE(bold_->isChecked());
  // The key goes to the editor widget. Reaching the action through the window's shortcut proves
  // the shortcut works while the editor has focus.
  QTest::keyClick(&window_.Widget(), Qt::Key_B, Qt::ControlModifier);
  Idle();
  // Applying bold splits the text: the selected part becomes item 0 and the rest stays unbolded as
  // item 1.
  EXPECT_TRUE(StyleOfItem(0).Style.Contains(fsBold));
  EXPECT_FALSE(StyleOfItem(1).Style.Contains(fsBold));
  EXPECT_TRUE(bold_->isChecked()) << "the caret stands in the bold text";
  EXPECT_EQ(window_.Text(), "Hello world") << "the key typed nothing";
  // Moving the caret into the plain item must clear the check mark on the next idle pass.
  ASSERT_TRUE(RunEditScript(window_.Edit(), "caret 1 3").Ok);
  Idle();
  EXPECT_FALSE(bold_->isChecked());
}

TEST_F(QtTextStyleActions, TheAdvancedFontGoesThroughTheRealForm) {
  ASSERT_TRUE(RunEditScript(window_.Edit(), "selectall").Ok);
  Idle();
  // The zero-delay timer fires inside the form's own modal loop, which starts when trigger blocks.
  // So the form is found as the active modal widget, and its second combo box is the size.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TQtFontForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->findChildren<QComboBox*>().at(1)->setEditText(QStringLiteral("24"));
    form->accept();
  });
  fontEx_->trigger();
  Idle();
  EXPECT_EQ(StyleOfItem(0).Size, 24);
}

TEST_F(QtTextStyleActions, AColourChosenInThePickerColoursTheSelection) {
  ASSERT_TRUE(RunEditScript(window_.Edit(), "select 0 1 0 6").Ok);
  Idle();
  QTimer::singleShot(0, [] {
    // The picker opens as a popup rather than a modal dialog, so it is looked up as the active
    // popup widget.
    auto* picker = qobject_cast<TQtColorPicker*>(QApplication::activePopupWidget());
    ASSERT_NE(picker, nullptr);
    QTest::keyClick(picker, Qt::Key_Down);   // the palette's first colour: black
    QTest::keyClick(picker, Qt::Key_Right);  // brown
    QTest::keyClick(picker, Qt::Key_Return);
  });
  color_->trigger();
  Idle();
  // Down then Right lands on palette entry 1, which must now be the colour of the selected item.
  EXPECT_EQ(StyleOfItem(0).Color, ColorPalette()[1].Color);
}

}  // namespace
}  // namespace pagora
