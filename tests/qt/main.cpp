#include <gtest/gtest.h>

#include <QApplication>

#include "graphics/Pictures.h"
#include "tables/TableRegistration.h"

// Fonts and painting need a running application, and the widgets a widget one; tests draw
// into images, so the window-system plugin can be the offscreen one.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A window with settings starts in the desktop's language: tests start in English whatever
  // the developer's desktop speaks, and those about languages set the locale they need.
  qputenv("LC_ALL", "C.UTF-8");
  qunsetenv("LANGUAGE");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // As the programs do: the read-me holds a table and pictures.
  pagora::RegisterTableItemType();
  pagora::RegisterAllGraphicClasses();
  return RUN_ALL_TESTS();
}
