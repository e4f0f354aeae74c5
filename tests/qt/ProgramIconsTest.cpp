// The program's icons on a desktop without an icon theme: every name the program asks for has
// a bundled picture, and the main window's tool buttons show pictures, not only their text.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <string>

#include "actions/LanguageRegistration.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/Icons.h"
#include "app/MainWindow.h"

namespace pagora {
namespace {

// Pixels that are not fully transparent.
int PaintedPixels(const QIcon& icon, int size) {
  const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
  int painted = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
  return painted;
}

class ProgramIcons : public ::testing::Test {
protected:
  ProgramIcons() : theme_(QIcon::themeName()) {
    QIcon::setThemeName(QString());  // a bare desktop: no theme to find anything in
    RegisterLanguages();
  }
  ~ProgramIcons() override {
    QIcon::setThemeName(theme_);
    SelectLanguage("English (US)");
    SetUiServices(nullptr);
  }

  // Every icon name the program asks for: its actions' and its window's.
  std::set<QString> UsedNames() {
    std::set<QString> names{QStringLiteral("pagora")};
    for (const auto& action : actions_.List().Actions()) {
      const std::string name = actions_.IconName(action->ImageIndex());
      if (!name.empty()) names.insert(QString::fromStdString(name));
    }
    return names;
  }

  QString theme_;
  app::TActionsModule actions_;
};

TEST_F(ProgramIcons, EveryNameTheProgramUsesIsBundledAndPaints) {
  const std::set<QString> names = UsedNames();
  EXPECT_GT(names.size(), 20u);  // the set came from the actions, not an empty list
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QIcon icon = app::ProgramIcon(name);
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 24}) EXPECT_GT(PaintedPixels(icon, size), size) << size << " px";
  }
}

TEST_F(ProgramIcons, UnknownNamesHaveNoIcon) {
  for (const char* name : {"", "no-such-icon", "../share/pagora", "icons.qrc"})
    EXPECT_TRUE(app::ProgramIcon(QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(ProgramIcons, MainWindowToolButtonsShowPictures) {
  app::TMainWindow window(actions_);
  int buttons = 0;
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) {
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      if (!button || action->isSeparator()) continue;
      SCOPED_TRACE(action->objectName().toStdString() + " " + action->text().toStdString());
      ++buttons;
      EXPECT_FALSE(action->icon().isNull());
      EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }
  }
  EXPECT_GT(buttons, 10);
  EXPECT_FALSE(window.windowIcon().isNull());
}

}  // namespace
}  // namespace pagora
