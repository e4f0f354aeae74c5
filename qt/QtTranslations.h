// Qt's own texts in the interface's language: the names of keys in shortcuts ("Strg+S"),
// standard buttons and Qt's dialogs, from the translations Qt installs (qtbase_xx.qm).
#pragma once

#include <QString>

#include <memory>
#include <string>

class QTranslator;

namespace pagora {

// One translator on the application, replaced as the language changes; it goes with this.
class TQtTranslations {
public:
  TQtTranslations();
  ~TQtTranslations();
  TQtTranslations(const TQtTranslations&) = delete;
  TQtTranslations& operator=(const TQtTranslations&) = delete;

  // Qt's texts for a locale ("de_DE", "pt_BR"); false, leaving Qt's English, when Qt has no
  // translation for that language (or the locale is empty).
  bool Apply(const std::string& localeName);
  // The translation file in use; empty while Qt speaks English.
  [[nodiscard]] QString FilePath() const;

private:
  void Remove();

  std::unique_ptr<QTranslator> translator_;
};

}  // namespace pagora
