// A document formatted for pages: a second layout of a document's items (shared with an
// editor, or owned by a report) at a device's resolution, cut into pages, and drawn page by
// page on a printer or any other canvas.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "layout/CPGFData.h"
#include "model/PrintDrawItem.h"
#include "platform/Geometry.h"

namespace pagora {

class ICanvas;
struct TPGBackground;
class TPGDrawWalk;

// One page of a pagination.
struct TPGPageInfo {
  int StartY = 0;         // document y (device pixels) at which the page starts
  int StartDrawItem = 0;  // the first drawing item on the page
  int StartPart = 0;      // 0: the page starts at a drawing item; k >= 1: with part k of a split one
  int PartStartY = 0;     // after that part, the document y from which the rest of the page continues
  friend bool operator==(const TPGPageInfo&, const TPGPageInfo&) = default;
};
using TPGPageCollection = std::vector<TPGPageInfo>;

enum TPGPrintingStep : std::uint8_t { pgpsStarting, pgpsProceeding, pgpsFinished };

// Where a page starts in item coordinates: PartPosition is -1 when the page starts at a
// drawing item, else the split record's position (a table's first row).
struct TPGPageStart {
  int ItemNo = 0;
  int Offset = 0;
  int PartPosition = -1;
};

// What of the document a page shows, in item coordinates: offsets are 1-based character
// positions in text items (FirstOffset before the first character, LastOffset after the
// last), 0 before and 1 after any other item.
struct TPGPageItemRange {
  int FirstItem = 0;
  int FirstOffset = 0;
  int LastItem = 0;
  int LastOffset = 0;
};

// How a page is drawn: the canvas, its offsets and the hooks around its content.
struct TPGPageDrawing {
  explicit TPGPageDrawing(ICanvas& canvas) : Canvas(canvas) {}
  ICanvas& Canvas;
  bool Preview = false;
  bool PreviewCorrection = false;
  TPGColorMode ColorMode = pgcmPrinterColor;
  bool TransparentBackground = false;
  bool ClipMargins = false;
  // The document's background: its colour (clNone: nothing), and a picture when it has one.
  TColor BackgroundColor = clNone;
  const TPGBackground* Background = nullptr;
  // Raised with the whole page and the print area (device pixels).
  std::function<void(int pageNo, ICanvas&canvas, const TRect&pageRect, const TRect&printArea)> Prepaint, Postpaint;
  // A hypertext item about to be drawn: the document holding it, its item number and its
  // rectangle on the page.
  std::function<void(const TCustomPGData& data, int itemNo, const TRect& r)> Hyperlink;
};

// A formatted container that draws itself page by page. It lays out with its own settings
// and canvas, so that sharing another document's items leaves that document's layout alone.
class TCustomPrintablePGData : public TCustomPGFormattedData {
public:
  explicit TCustomPrintablePGData(IPGDataOwner* owner);
  ~TCustomPrintablePGData() override;

  [[nodiscard]] const TPGLayoutSettings& LayoutSettings() const override { return Layout; }
  [[nodiscard]] ICanvas* FormattingCanvas() const override { return Canvas; }

  // The split record of drawing item d, made when pagination first asks; none for items
  // that are never cut.
  [[nodiscard]] TPGMultiDrawItemInfo* SplitRecord(int d);
  void ClearSplitRecords();

protected:
  void ItemsChanged(const TPGDocumentChange& change) override;
  void ItemListReplaced() override;

private:
  std::unordered_map<int, std::unique_ptr<TPGMultiDrawItemInfo>> records_;
  std::vector<bool> recordAsked_;
};

// A printable container with a page list and the page offsets: the pagination itself.
class TCustomMainPtblPGData : public TCustomPrintablePGData {
public:
  explicit TCustomMainPtblPGData(IPGDataOwner* owner);

  // ---- page geometry, device pixels
  int LeftPx = 0, TopPx = 0, RightPx = 0, BottomPx = 0;
  int MirrorLeftPx = 0;
  int DocTopPx = 0, DocBottomPx = 0;
  bool MirrorMargins = false;
  // The print area (the layout's width by the page's room), device pixels.
  int PrintAreaWidth = 0, PrintAreaHeight = 0;

  TPGPageCollection Pages;
  int StartOffset = 0;     // the first page's start offset (0 here)
  int LastPageHeight = 0;  // used height of the last page

  // ---- pagination, a page at a time (the print component runs it to the end; a report
  // chooses each page's height)
  void ResetPagination();
  // Lays out the current page with room pixels (the page's height less the document's
  // margins) and starts the next one; false when every drawing item was already placed.
  bool PaginateOnePage(int room);
  void PaginateAll(int room, const std::function<void(int pages)>& pageStarted = {});
  [[nodiscard]] bool PaginationDone() const;

  // ---- pages
  [[nodiscard]] int PageCount() const { return static_cast<int>(Pages.size()); }
  [[nodiscard]] TPGPageStart GetPageStart(int page) const;
  // The items page (1-based) shows.
  [[nodiscard]] TPGPageItemRange PageItemRange(int page) const;
  // The left of the print area on a page (mirrored on even pages).
  [[nodiscard]] int PageLeft(int page) const;
  // Draws page (1-based) with its origin at the printable area's corner; a page outside
  // the pagination draws nothing. Throws without a style sheet.
  void DrawPage(int page, const TPGPageDrawing& drawing);
  // The soft page breaks of this pagination, one per page after the first.
  [[nodiscard]] std::vector<TPGSoftPageBreakInfo> SoftPageBreaks() const;

private:
  struct TState {
    int I = 0;   // the current drawing item
    int Y0 = 0;  // the document y at which the current page starts
    int Q = 0;   // start offset
    int R = 0;   // room left for a split record
    int PrevRoom = 0;
    bool Split = false;
    bool Started = false;
  } st_;
  [[nodiscard]] int SpaceBefore(int paraNo) const;
  [[nodiscard]] int SpaceAfter(int paraNo) const;
  [[nodiscard]] bool HasParaOption(int paraNo, TPGParaOption option) const;
  [[nodiscard]] int ChooseBreak(TPGDrawWalk& walk, int i) const;
  [[nodiscard]] int KeepOneLine(TPGDrawWalk& walk, int n, int i) const;
  void FinishLastPage(TPGDrawWalk& walk);
};

}  // namespace pagora
