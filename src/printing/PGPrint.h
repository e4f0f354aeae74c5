// The print component: an editor's document formatted a second time for the printer, cut
// into pages with margins, and printed or drawn page by page (for a preview, a PDF file).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/PageView.h"
#include "model/DataOwner.h"
#include "printing/PrintableData.h"

namespace pagora {

class TCustomPagora;
class IPrinterDevice;
struct TPrinterGeometry;
class TCustomPGPrint;

// The printable container of the print component: its geometry comes from the printer.
class TPrintablePGData : public TCustomMainPtblPGData {
public:
  explicit TPrintablePGData(IPGDataOwner* owner) : TCustomMainPtblPGData(owner) {}
};

// What pagination and printing share with the report helper: the page list, drawing, the
// events and the formatting counter.
class TCustomPGPrint {
public:
  TCustomPGPrint();
  virtual ~TCustomPGPrint();
  TCustomPGPrint(const TCustomPGPrint&) = delete;
  TCustomPGPrint& operator=(const TCustomPGPrint&) = delete;

  bool ClipMargins = false;
  bool MirrorMargins = false;
  bool PreviewCorrection = true;
  bool TransparentBackground = false;
  TPGColorMode ColorMode = pgcmPrinterColor;

  std::function<void(TCustomPGPrint&sender, int pageCompleted, TPGPrintingStep step)> OnFormatting, OnSendingToPrinter;
  std::function<void(TCustomPGPrint&sender, int pageNo, ICanvas&canvas, bool preview, const TRect&pageRect,
                     const TRect&printAreaRect)>
      OnPagePrepaint, OnPagePostpaint;

  [[nodiscard]] int PageCount() const { return Data().PageCount(); }
  [[nodiscard]] int LastPageHeight() const { return Data().LastPageHeight; }
  [[nodiscard]] int FormattingNumber() const noexcept { return formattingNumber_; }
  [[nodiscard]] bool IsFormatted() const noexcept { return formatted_; }
  [[nodiscard]] TPGPageStart GetPageStart(int page) const { return Data().GetPageStart(page); }
  [[nodiscard]] const TPGPageCollection& Pages() const { return Data().Pages; }

  // The whole page (print area and margins) in device pixels.
  [[nodiscard]] int PageWidthPx() const;
  [[nodiscard]] int PageHeightPx() const;
  // The print area of a page inside the page (mirrored on even pages).
  [[nodiscard]] TRect PrintAreaRect(int page) const;

  // Draws page (1-based) on a canvas whose origin is the printable area's corner.
  void DrawPage(int page, ICanvas& canvas, bool previewCorrection, bool preview);
  // Draws the whole page scaled into rect (white behind it) for a preview.
  void DrawPreview(int page, ICanvas& canvas, const TRect& rect);
  // The print area's rectangle scaled into rect.
  void DrawMarginsRect(ICanvas& canvas, const TRect& rect, int page);

  [[nodiscard]] virtual TCustomMainPtblPGData& Data() = 0;
  [[nodiscard]] virtual const TCustomMainPtblPGData& Data() const = 0;

  // Told once when the component is destroyed, so that what shows its pages lets go.
  [[nodiscard]] int AddDestroyNotice(std::function<void()> notice);
  void RemoveDestroyNotice(int id);

protected:
  // Before a page is drawn or printed: a pagination of a changed document is made again.
  virtual void BeforeDrawing() {}
  void CountFormatting();
  void SetFormatted(bool on) noexcept { formatted_ = on; }
  // What draws the document's background on pages.
  [[nodiscard]] virtual TColor BackgroundColor() const { return clNone; }
  [[nodiscard]] virtual const TPGBackground* BackgroundPicture() const { return nullptr; }
  // Reports of hypertext items while a page is drawn (the report helper's).
  virtual void HyperlinkDrawn(const TCustomPGData&, int, const TRect&) {}
  [[nodiscard]] virtual bool ReportsHyperlinks() const { return false; }

private:
  int formattingNumber_ = 0;
  bool formatted_ = false;
  std::vector<std::pair<int, std::function<void()>>> destroyNotices_;
  int nextNotice_ = 0;
};

// Prints an editor's document: the printable copy shares the editor's items and formats
// them again at the printer's resolution; the editor's layout, caret, selection and undo
// stay as they are.
class TPGPrint : public TCustomPGPrint {
public:
  // The printer stays the caller's; nullptr prints nowhere (no pages).
  explicit TPGPrint(IPrinterDevice* printer = nullptr);
  ~TPGPrint() override;

  int LeftMarginMM = 20, RightMarginMM = 20, TopMarginMM = 20, BottomMarginMM = 20;
  int HeaderYMM = 10, FooterYMM = 10;

  [[nodiscard]] IPrinterDevice* Printer() const noexcept { return printer_; }
  void SetPrinter(IPrinterDevice* printer);

  // The printable copy takes the editor's items, margins, style sheet and background. The
  // copy notices later changes of the editor's document and takes them again.
  void AssignSource(TCustomPagora& editor);
  [[nodiscard]] TCustomPagora* Source() const noexcept { return source_; }
  // Formats for the printer and cuts into pages; false (and no pages) without a printer.
  bool FormatPages();
  // The source changed since the last FormatPages (its pages describe another document).
  [[nodiscard]] bool SourceChanged() const;

  // Prints pages first..last (1-based); false when the printer refused the job. Nothing
  // happens (true) when last < first.
  bool PrintPages(int first, int last, std::string_view title, int copies, bool collate);
  bool PrintAll(std::string_view title, int copies, bool collate) {
    return PrintPages(1, PageCount(), title, copies, collate);
  }
  // Stops the printing under way (asked from OnSendingToPrinter): no further page is drawn,
  // the printer drops the job, and PrintPages answers false with Aborted() true.
  void Abort() noexcept { abortRequested_ = true; }
  // The last PrintPages stopped at Abort.
  [[nodiscard]] bool Aborted() const noexcept { return aborted_; }
  // Gives the source editor this pagination's soft page breaks (shown with pgoShowPageBreaks).
  void SetSoftPageBreaks();
  // The page as an editor's page view shows it, in screen pixels at screenPpi: the printer's
  // paper with these margins (an A4 sheet without a printer), so that lines break on screen
  // about where they break on paper.
  [[nodiscard]] TPGPageView ScreenPageView(int screenPpi) const;

  [[nodiscard]] TCustomMainPtblPGData& Data() override { return *data_; }
  [[nodiscard]] const TCustomMainPtblPGData& Data() const override { return *data_; }

protected:
  void BeforeDrawing() override;
  [[nodiscard]] TColor BackgroundColor() const override;
  [[nodiscard]] const TPGBackground* BackgroundPicture() const override;

private:
  // The source's document still exists (the copy stops sharing when it goes).
  [[nodiscard]] bool SourceAlive() const;
  // The source's style sheet, options, margins and background, as they are now.
  void TakeSourceSettings();
  void ComputeGeometry(const TPrinterGeometry& geometry);

  IPrinterDevice* printer_ = nullptr;
  TCustomPagora* source_ = nullptr;
  const TCustomPGData* sourceData_ = nullptr;
  std::uint64_t formattedRevision_ = 0;  // the source's revision the pages describe
  bool abortRequested_ = false, aborted_ = false;
  int sourceTopMargin_ = 0, sourceBottomMargin_ = 0;
  TColor backgroundColor_ = clNone;
  const TPGBackground* background_ = nullptr;
  TPGDocumentSettings settings_;
  std::unique_ptr<TPrintablePGData> data_;
};

}  // namespace pagora
