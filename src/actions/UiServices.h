// How actions and dialogs reach the user: message boxes, file dialogs, the font and colour
// dialogs, the program's own forms as plain models in and out, and a few desktop services.
// The window system implements it; tests script it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actions/FontFormModel.h"
#include "model/FontInfo.h"
#include "platform/Colors.h"
#include "platform/PrinterDevice.h"

namespace pagora {

class TfrmPGPageSetup;
class TfrmPGPreview;

enum class TPGMessageKind : std::uint8_t { Information, Warning, Error, Confirmation };
// Buttons of a message box, and the answer.
enum class TPGMessageButtons : std::uint8_t { Ok, OkCancel, YesNo, YesNoCancel };
enum class TPGMessageResult : std::uint8_t { Ok, Cancel, Yes, No };

struct TPGFileDialogArgs {
  std::string Title;
  std::vector<std::string> Filters;  // "description|mask;mask" lines, in order
  int FilterIndex = 1;               // 1-based, as chosen (in and out)
  std::string FileName;              // proposed, and chosen
  std::string DefaultExt;
  std::string InitialDir;
};

// The list form: a caption, a label, entries each with a code; the chosen entry (in and out).
// The colour picker: the wide button's colour (none: "Transparent", else "Auto" with it), the
// current colour shown pressed, and the colour chosen (out).
struct TPGColorPickerModel {
  TColor DefaultColor = clNone;
  TColor Current = clNone;
  TColor Chosen = clNone;
  bool UnderCaller = false;  // placed under the control that opened it, else at the mouse
  int CallerLeft = 0, CallerTop = 0, CallerRight = 0, CallerBottom = 0;  // screen pixels
};

// The print dialog: the pages that may be chosen, and the range, copies and collation
// chosen (in and out). AllPages false prints FromPage..ToPage.
struct TPGPrintDialogArgs {
  int MinPage = 1, MaxPage = 1;
  int FromPage = 1, ToPage = 1;
  bool AllPages = true;
  int Copies = 1;
  bool Collate = false;
};

struct TPGListFormModel {
  std::string Caption;
  std::string Label;
  std::vector<std::string> Entries;
  std::vector<int> Codes;
  int Selected = 0;
};

// The progress of a long task that the user may stop, shown while the object lives. The window
// system shows it only once the task lasts long enough to need it.
class IPGProgress {
public:
  virtual ~IPGProgress() = default;
  // done of total steps are done; text says what is under way. False once the user asked to
  // stop.
  virtual bool Update(int done, int total, const std::string& text) = 0;
};

class IPGUiServices {
public:
  virtual ~IPGUiServices() = default;

  // Texts are UTF-8 and already localized; "\r" line breaks are the caller's to keep.
  virtual TPGMessageResult MessageBox(const std::string& caption, const std::string& text, TPGMessageKind kind,
                                      TPGMessageButtons buttons) = 0;
  virtual bool OpenFileDialog(TPGFileDialogArgs& args) = 0;
  virtual bool SaveFileDialog(TPGFileDialogArgs& args) = 0;
  virtual bool FontDialog(TFontInfo& font) = 0;
  virtual bool ColorDialog(TColor& color) = 0;
  virtual bool ListForm(TPGListFormModel& model) = 0;
  // The program's own forms, added with the actions that open them; a service without one
  // answers as if the user cancelled.
  virtual bool FontForm(TPGFontFormModel& /*model*/) { return false; }
  virtual bool ColorPicker(TPGColorPickerModel& /*model*/) { return false; }
  virtual void Beep() = 0;
  // While on, the pointer shows that the program is busy.
  virtual void SetBusy(bool on) = 0;
  virtual bool OpenURL(const std::string& url) = 0;
  // The progress of a task under caption; none: the task runs without one and cannot be stopped.
  [[nodiscard]] virtual std::unique_ptr<IPGProgress> BeginProgress(const std::string& /*caption*/) { return nullptr; }
  // Seconds since the epoch, for dates and times in headers and footers.
  [[nodiscard]] virtual std::int64_t Now() const = 0;
  // A moment in the user's short date and time formats; the core knows no locale, so
  // the default is ISO in local time ("2026-12-13", "14:05").
  [[nodiscard]] virtual std::string FormatShortDate(std::int64_t secondsSinceEpoch) const;
  [[nodiscard]] virtual std::string FormatShortTime(std::int64_t secondsSinceEpoch) const;

  // ---- printing; a service without a printer prints nowhere and answers "cancelled"
  // The current printer (stays the service's), or none.
  [[nodiscard]] virtual IPrinterDevice* Printer() { return nullptr; }
  [[nodiscard]] virtual bool PrinterInstalled() { return Printer() != nullptr; }
  // A printer that writes a PDF file, with the paper and orientation of like when given.
  [[nodiscard]] virtual std::unique_ptr<IPrinterDevice> PdfPrinter(const std::string& /*fileName*/,
                                                                   const IPrinterDevice* /*like*/) {
    return nullptr;
  }
  virtual bool PrintDialog(TPGPrintDialogArgs& /*args*/) { return false; }
  virtual bool PageSetupForm(TfrmPGPageSetup& /*form*/) { return false; }
  virtual bool PreviewForm(TfrmPGPreview& /*form*/) { return false; }
};

// The default short formats, in local time.
[[nodiscard]] std::string IsoDate(std::int64_t secondsSinceEpoch);
[[nodiscard]] std::string IsoTime(std::int64_t secondsSinceEpoch);

// The services actions use: set by the program at start-up (and by tests).
[[nodiscard]] IPGUiServices* UiServices() noexcept;
void SetUiServices(IPGUiServices* services) noexcept;

}  // namespace pagora
