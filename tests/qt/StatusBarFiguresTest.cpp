// The word processor's status bar figures in the main window, offscreen: once the window is
// idle its labels show the caret's page, the words and the characters; typing changes them
// a moment later; a selection shows its share; another language relabels them.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "QtViewerWindow.h"
#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/MainWindow.h"
#include "app/StatusBarFigures.h"
#include "editing/PagoraEdit.h"
#include "qt/QtPagoraWidget.h"

namespace pagora {
namespace {

using app::TMainWindow;

class StatusBarFiguresTest : public ::testing::Test {
protected:
  StatusBarFiguresTest() {
    RegisterLanguages();
    ResetActionSettings();
    window_ = std::make_unique<TMainWindow>(actions_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  ~StatusBarFiguresTest() override {
    window_.reset();
    SelectLanguage("English (US)");
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    SetUiServices(nullptr);
  }

  [[nodiscard]] QLabel& Label(const char* name) const {
    auto* label = window_->statusBar()->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return *label;
  }
  [[nodiscard]] std::string Text(const char* name) const { return Label(name).text().toStdString(); }
  // Lets the event loop run until the condition holds, for at most a few seconds.
  bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
      if (waited.elapsed() > 10000) return false;
      QTest::qWait(50);
    }
    return true;
  }

  app::TActionsModule actions_;
  std::unique_ptr<TMainWindow> window_;
};

TEST_F(StatusBarFiguresTest, TheLabelsShowTheFiguresOnceTheWindowIsIdle) {
  // Latin, Arabic, CJK (a word per ideograph) and an emoji (a character of no word).
  test::LoadText(window_->Editor(), "Two words\n\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xE4\xBD\xA0\xE5\xA5\xBD "
                                    "\xF0\x9F\x91\x8D");
  ASSERT_TRUE(WaitFor([&] { return Text("StatusWords") == "Words: 5"; })) << Text("StatusWords");
  EXPECT_EQ(Text("StatusCharacters"), "Characters: 19");
  EXPECT_TRUE(Label("StatusWords").isVisible());
  ASSERT_TRUE(WaitFor([&] { return Text("StatusPage") == "Page 1 of 1"; })) << Text("StatusPage");

  // Typing: counted again a moment later.
  window_->Editor().EditData().SetCaret(0, 1);
  window_->Editor().InputText(u"Three ");
  ASSERT_TRUE(WaitFor([&] { return Text("StatusWords") == "Words: 6"; })) << Text("StatusWords");

  // A selection shows its share of the document.
  window_->Editor().SelectRange(0, 1, 0, 6);
  ASSERT_TRUE(WaitFor([&] { return Text("StatusWords") == "Words: 1 of 6"; })) << Text("StatusWords");
  EXPECT_EQ(Text("StatusCharacters"), "Characters: 5 of 25");

  // Another language.
  SelectLanguage("Svenska");
  window_->Localize();
  EXPECT_EQ(Text("StatusWords"), "Ord: 1 av 6");
  EXPECT_EQ(Text("StatusPage"), "Sida 1 av 1");
}

}  // namespace
}  // namespace pagora
