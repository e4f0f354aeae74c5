#include "GuiSession.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>

namespace pagora::cli {

namespace {

// Qt's own messages go to stderr, but not the notice that a headless session has no
// runtime folder, which says nothing about the document.
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths:"))) return;
  (void)type;
  (void)context;
  std::cerr << message.toStdString() << '\n';
}

}  // namespace

TGuiSession::TGuiSession() {
  qInstallMessageHandler(FilterQtMessages);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

TGuiSession::~TGuiSession() = default;

}  // namespace pagora::cli
