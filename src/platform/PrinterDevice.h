// A printer as the printing core sees it: its resolution and geometry in device pixels, the
// paper, and the jobs it is sent page by page. The window-system layer implements it on its
// print support (any CUPS printer, or a PDF file); tests use a fake that records the pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagora {

class ICanvas;

enum class TPrinterOrientation : unsigned char { Portrait, Landscape };

// Device capabilities, all in device pixels except the resolution.
struct TPrinterGeometry {
  int PpiX = 600;
  int PpiY = 600;
  // The printable area's corner measured from the paper's corner.
  int OffsetX = 0;
  int OffsetY = 0;
  // The whole sheet, and the printable area on it.
  int PaperWidth = 0;
  int PaperHeight = 0;
  int PageWidth = 0;
  int PageHeight = 0;
};

// A paper the printer knows: its name, its number (the platform's paper number, 0 when it
// has none) and its size in millimetres (portrait).
struct TPrinterPaper {
  std::string Name;
  int Number = 0;
  double WidthMM = 0;
  double HeightMM = 0;
};

// A paper source (tray, bin) by name and number.
struct TPrinterPaperSource {
  std::string Name;
  int Number = 0;
};

class IPrinterDevice {
public:
  virtual ~IPrinterDevice() = default;

  // False when no device context can be made (no printer selected or installed).
  [[nodiscard]] virtual bool Available() const = 0;
  [[nodiscard]] virtual TPrinterGeometry Geometry() const = 0;
  // A canvas that measures with the printer's fonts at its resolution, for formatting
  // outside a job; nullptr when not Available. Valid until the device changes.
  [[nodiscard]] virtual ICanvas* MeasuringCanvas() = 0;

  // The paper by its name ("A4", "Letter", ...): false for a name the printer lacks.
  [[nodiscard]] virtual std::string PaperName() const = 0;
  virtual bool SetPaperName(std::string_view name) = 0;
  [[nodiscard]] virtual TPrinterOrientation Orientation() const = 0;
  virtual void SetOrientation(TPrinterOrientation orientation) = 0;
  // The papers and sources the printer offers (none when it does not say), and the source
  // in use (-1 unknown).
  [[nodiscard]] virtual std::vector<TPrinterPaper> Papers() const { return {}; }
  [[nodiscard]] virtual std::vector<TPrinterPaperSource> PaperSources() const { return {}; }
  [[nodiscard]] virtual int PaperSource() const { return -1; }
  virtual bool SetPaperSource(int /*number*/) { return false; }

  // The printer writes a file and none is named yet (PDF output standing in for a
  // printer): a job needs the user to choose one first.
  [[nodiscard]] virtual bool NeedsOutputFile() const { return false; }

  // ---- a job
  virtual void SetTitle(std::string_view title) = 0;
  // How copies the printer makes come out: whole sets in order, or each page repeated.
  // Asked before SupportsMultipleCopies, which may depend on it.
  virtual void SetCollate(bool /*collate*/) {}
  // The printer makes copies itself (else the pages are sent again for each copy).
  [[nodiscard]] virtual bool SupportsMultipleCopies() const = 0;
  [[nodiscard]] virtual int Copies() const = 0;
  virtual void SetCopies(int copies) = 0;
  // Starts the job; the canvas draws on its first page (origin at the printable area's
  // corner), nullptr when the job cannot start.
  virtual ICanvas* BeginDoc() = 0;
  // Ends the current page and starts the next one on the same canvas.
  virtual bool NewPage() = 0;
  // Finishes the job; false when it failed (the spooler or the file refused it).
  virtual bool EndDoc() = 0;
  // Ends a job that was stopped part way: the printer drops it where it can. A printer that
  // cannot has it end as EndDoc would, with the pages sent so far.
  virtual void AbortDoc() { (void)EndDoc(); }
};

}  // namespace pagora
