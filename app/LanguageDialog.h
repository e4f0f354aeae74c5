// The language choice: a small dialog listing the interface's languages, each by the name its
// readers give it, with its own texts in the current language.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "actions/Localization.h"

class QListWidget;

namespace pagora::app {

// Messages: the status bar's button, the dialog's caption and its list's label.
inline constexpr std::uint16_t kMsgLanguageButton = 583, kMsgChooseLanguage = 584, kMsgLanguageLabel = 585;

struct TLanguageEntry {
  std::string Name;   // the registered name, the key it is selected by
  std::string Shown;  // its native name
};

// Sorted by shown name in one fixed order whatever the current language (Latin names, then
// Cyrillic, then Arabic), so a reader finds a language where it was before.
[[nodiscard]] std::vector<TLanguageEntry> SortedLanguages(std::span<const TPGALanguageInfo> languages);

class TLanguageDialog : public QDialog {
public:
  // The registered languages, the current one selected.
  explicit TLanguageDialog(QWidget* parent = nullptr);

  [[nodiscard]] QListWidget& List() const noexcept { return *list_; }
  // The registered name of the selected language; empty when none is selected.
  [[nodiscard]] std::string Chosen() const;

private:
  QListWidget* list_ = nullptr;
};

// Shows the dialog; the chosen language's registered name, or none when cancelled.
[[nodiscard]] std::optional<std::string> ChooseLanguage(QWidget* parent);

}  // namespace pagora::app
