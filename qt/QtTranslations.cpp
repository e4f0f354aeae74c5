// Qt's translations, switched with the interface's language.
#include "qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pagora {

TQtTranslations::TQtTranslations() = default;

TQtTranslations::~TQtTranslations() { Remove(); }

bool TQtTranslations::Apply(const std::string& localeName) {
  Remove();
  if (localeName.empty()) return false;
  auto translator = std::make_unique<QTranslator>();
  // Tries "pt_BR", then "pt": the closest file Qt installed.
  if (!translator->load(QLocale(QString::fromStdString(localeName)), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  // Installing sends every widget a LanguageChange; key names are looked up afresh whenever a
  // shortcut is shown, so menus show them in the new language.
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  return true;
}

QString TQtTranslations::FilePath() const { return translator_ ? translator_->filePath() : QString(); }

void TQtTranslations::Remove() {
  if (!translator_) return;
  QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
}

}  // namespace pagora
