// The settings all actions share, and the events through which the application takes part.
// Every control panel reads and writes the one process-wide set: the last value written wins.
#pragma once

#include <functional>
#include <string>

#include "editing/PagoraEdit.h"
#include "layout/ControlRef.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace pagora {

class TCustomPagoraEdit;
class TCustomPGInfo;
class TPGPrint;
class TpgAction;

enum TPGAFileOperation : std::uint8_t { pgafoOpen, pgafoSave, pgafoExport, pgafoInsert };

// The companions of the actions (print, XML, HTML import, downloads) come with their issues:
// until then the settings hold them as opaque, non-owned pointers.
struct TPGASettings {
  TPGControlRef<TCustomPagoraEdit> DefaultControl;
  bool ActionsEnabled = true;
  void* ColorDialog = nullptr;
  std::string DialogFontName = "MS Sans Serif";
  bool UseXPThemes = true;
  bool UseHelpFiles = true;
  TPenStyle TableGridStyle = TPenStyle::Dot;
  std::string PGFFilter = "Pagora Files (*.pgf)|*.pgf";
  bool PGFLocalizable = true;
  std::string XMLFilter = "XML Files (*.xml)|*.xml";
  bool XMLLocalizable = true;
  std::string DefaultExt = "pgf";
  std::string PGFormatTitle = "Pagora Format";
  std::string DefaultFileName = "Untitled.pgf";
  int DefaultMargin = 5;
  TColor DefaultColor = clWindow;
  bool AutoDeleteUnusedStyles = true;
  bool ShowSoftPageBreaks = true;
  bool AddColorNameToHints = true;
  TPGPrint* PGPrint = nullptr;  // the print component print actions use (not owned)
  void* PGXML = nullptr;
  void* PGHTMLImporter = nullptr;
  void* IdHTTP = nullptr;
  // Headers and footers count pages from here (the page setup dialog sets it).
  int FirstPageNumber = 1;
};

// The events of the panel (process-wide too).
struct TPGAEvents {
  std::function<void(TpgAction& sender, TCustomPGInfo& style)> OnAddStyle;
  std::function<void(TpgAction& sender, TCustomPagoraEdit& edit)> OnMarginsChanged;
  std::function<void(TpgAction& sender, TCustomPagoraEdit& edit, const std::string& fileName,
                     TPGAFileOperation operation, int& saveFormat, int& customFilterIndex, bool& success)>
      OnCustomFileOperation;
  std::function<void(TpgAction& sender, const std::string& source)> OnDownload;
};

// The one set of settings and events; fresh values come with ResetActionSettings.
[[nodiscard]] TPGASettings& ActionSettings() noexcept;
[[nodiscard]] TPGAEvents& ActionEvents() noexcept;
void ResetActionSettings();

// A panel is a view of the shared settings; destroying one clears the references it may
// have set (the default editor and the companions; the HTTP client stays).
class TPGAControlPanel {
public:
  TPGAControlPanel() = default;
  ~TPGAControlPanel();
  TPGAControlPanel(const TPGAControlPanel&) = delete;
  TPGAControlPanel& operator=(const TPGAControlPanel&) = delete;

  [[nodiscard]] TPGASettings& Settings() const noexcept { return ActionSettings(); }
  [[nodiscard]] TPGAEvents& Events() const noexcept { return ActionEvents(); }

  [[nodiscard]] TCustomPagoraEdit* DefaultControl() const noexcept { return Settings().DefaultControl.Get(); }
  void SetDefaultControl(TCustomPagoraEdit* editor) { Settings().DefaultControl = editor; }
  // The current language's name ("" when none is registered); setting an unknown one
  // raises "Invalid language: " and the name.
  [[nodiscard]] std::string Language() const;
  void SetLanguage(const std::string& name);
};

}  // namespace pagora
