// The process-wide action settings and events, and the panel that shows them.
#include "actions/ControlPanel.h"

#include "actions/Localization.h"

namespace pagora {

namespace {
// Function-local statics, created on first use and shared by every caller in the process.
TPGASettings& SettingsInstance() {
  static TPGASettings settings;
  return settings;
}
TPGAEvents& EventsInstance() {
  static TPGAEvents events;
  return events;
}
}  // namespace

TPGASettings& ActionSettings() noexcept { return SettingsInstance(); }
TPGAEvents& ActionEvents() noexcept { return EventsInstance(); }

void ResetActionSettings() {
  // Fresh defaults are assigned into the same objects, so references already taken stay valid.
  SettingsInstance() = TPGASettings{};
  EventsInstance() = TPGAEvents{};
}

// Because the settings are shared, destroying any one panel clears these fields for every panel
// and action.
TPGAControlPanel::~TPGAControlPanel() {
  TPGASettings& s = Settings();
  s.DefaultControl = nullptr;
  s.ColorDialog = nullptr;
  s.PGPrint = nullptr;
  s.PGXML = nullptr;
  s.PGHTMLImporter = nullptr;
}

std::string TPGAControlPanel::Language() const { return CurrentLanguageName(); }

void TPGAControlPanel::SetLanguage(const std::string& name) { SelectLanguage(name); }

}  // namespace pagora
