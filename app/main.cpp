// pagora [FILE]: the word processor. Start-up runs in a fixed order: the languages (English
// current), the action settings and picture classes, then the application, the actions and
// the main window (in the language chosen before, else the desktop's) with its recovery
// records (work a crash or a killed run left is offered first), which opens FILE or the read-me.
#include <QApplication>
#include <QSettings>

#include <iostream>
#include <string>
#include <vector>

#include "actions/ControlPanel.h"
#include "actions/LanguageRegistration.h"
#include "actions/UiServices.h"
#include "app/ActionsModule.h"
#include "app/CommandLine.h"
#include "app/DocumentSafety.h"
#include "app/FileIdentity.h"
#include "app/MainWindow.h"
#include "app/ReadmeLocation.h"
#include "graphics/Pictures.h"
#include "qt/QtSystemColors.h"
#include "tables/TableRegistration.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pagora;
  // Help and version need no display, so they are answered before the application starts.
  {
    const app::TCommandLine early = app::ParseCommandLine(Arguments(argc, argv));
    if (early.Help) {
      std::cout << app::UsageText();
      return 0;
    }
    if (early.Version) {
      std::cout << "pagora " << PAGORA_VERSION << '\n';
      return 0;
    }
  }

  RegisterLanguages();
  ResetActionSettings();
  // The library's picture classes and the GIF and PNG ones, so documents keep their pictures.
  RegisterAllGraphicClasses();
  RegisterTableItemType();

  QApplication application(argc, argv);  // takes Qt's own options out of argv
  QApplication::setOrganizationName(QStringLiteral("Pagora"));
  QApplication::setApplicationName(QStringLiteral("Pagora"));
  QApplication::setApplicationVersion(QStringLiteral(PAGORA_VERSION));
  LoadSystemColors(application.palette());

  const app::TCommandLine line = app::ParseCommandLine(Arguments(argc, argv));
  if (!line.Error.empty()) {
    std::cerr << "pagora: " << line.Error << '\n' << app::UsageText();
    return 2;
  }

  app::TActionsModule actions;
  QSettings placement;
  app::TMainWindow window(actions, &placement);
  window.show();
  app::TDocumentSafety safety(window);
  safety.CatchEndSignals();

  if (safety.OfferRecovery()) {
    // The recovered work stays in the one editor; other files named on the command line wait
    // (the recovered document's own file is the one the user asked for).
    std::string rest;
    for (const std::string& file : line.Files)
      if (!app::SameFile(file, safety.RecoveredFileName())) rest += "\r" + file;
    if (!rest.empty()) {
      if (IPGUiServices* ui = UiServices())
        ui->MessageBox("Pagora", "The recovered document is open; these files were not opened:" + rest,
                       TPGMessageKind::Information, TPGMessageButtons::Ok);
    }
  } else if (line.Files.empty()) {
    const QString readme = app::ReadmePath(QCoreApplication::applicationDirPath(), QStringLiteral(PAGORA_DATA_DIR));
    window.OpenReadme(readme.toStdString());
  } else {
    window.OpenDocument(line.Files.front());
    if (line.Files.size() > 1) {
      std::string rest;
      for (std::size_t i = 1; i < line.Files.size(); ++i) rest += "\r" + line.Files[i];
      if (IPGUiServices* ui = UiServices())
        ui->MessageBox("Pagora", "One window holds one document; these files were not opened:" + rest,
                       TPGMessageKind::Information, TPGMessageButtons::Ok);
    }
  }
  return QApplication::exec();
}
