/*
 * Prints an editor's document through a second copy that shares the editor's items but is laid out
 * at the printer's resolution. AssignSource ties the copy to an editor. FormatPages reads the
 * printer's geometry, turns the millimetre margins into device pixels, formats the copy and cuts
 * it into pages. DrawPage, DrawPreview and PrintPages then draw those pages through the data's own
 * DrawPage. Each of them first calls BeforeDrawing, which paginates again when the editor's
 * document revision or style sheet has moved on since the last formatting.
 */
#include "printing/PGPrint.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "layout/Pagora.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/IntMath.h"
#include "platform/PrinterDevice.h"

namespace pagora {

namespace {

// Millimetres to device pixels at ppi pixels per inch.
int MMToPixels(int mm, int ppi) { return SaturatingMulDiv(mm, 5 * std::clamp(ppi, INT_MIN / 5, INT_MAX / 5), 127); }

// What the printable copy must not show on paper: marks meant for the screen.
TPGOptions PrintOptionsOf(TPGOptions options) {
  // The options arrive by value, so the editor's own options keep these screen marks.
  options.Exclude(pgoShowPageBreaks);
  options.Exclude(pgoShowCheckpoints);
  options.Exclude(pgoShowSpecialCharacters);
  return options;
}

}  // namespace

// ---------------------------------------------------------------- TCustomPGPrint

TCustomPGPrint::TCustomPGPrint() = default;

// Moving the list and then clearing the member leaves the member empty. A notice that calls
// RemoveDestroyNotice during the loop then erases from that empty member, not from the list being
// walked.
TCustomPGPrint::~TCustomPGPrint() {
  // A notice may remove others (or itself): take the list first.
  auto notices = std::move(destroyNotices_);
  destroyNotices_.clear();
  for (auto& [id, notice] : notices)
    if (notice) notice();
}

// Ids count up from 0 and are never reused, so removing a stale id cannot drop a newer notice.
int TCustomPGPrint::AddDestroyNotice(std::function<void()> notice) {
  destroyNotices_.emplace_back(nextNotice_, std::move(notice));
  return nextNotice_++;
}

// An unknown id matches nothing and is ignored.
void TCustomPGPrint::RemoveDestroyNotice(int id) {
  std::erase_if(destroyNotices_, [id](const auto& entry) { return entry.first == id; });
}

// The number stays in 0..9999: after 9999 it wraps to 0.
void TCustomPGPrint::CountFormatting() { formattingNumber_ = formattingNumber_ >= 9999 ? 0 : formattingNumber_ + 1; }

// The whole page is the print area plus both side margins, all in device pixels.
int TCustomPGPrint::PageWidthPx() const {
  const TCustomMainPtblPGData& d = Data();
  return CoordSum(d.PrintAreaWidth, d.LeftPx, d.RightPx);
}

int TCustomPGPrint::PageHeightPx() const {
  const TCustomMainPtblPGData& d = Data();
  return CoordSum(d.PrintAreaHeight, d.TopPx, d.BottomPx);
}

// The left edge comes from the data's PageLeft for this page. The top edge is the same on every
// page.
TRect TCustomPGPrint::PrintAreaRect(int page) const {
  const TCustomMainPtblPGData& d = Data();
  const int x = d.PageLeft(page);
  return {x, d.TopPx, CoordSum(x, d.PrintAreaWidth), CoordSum(d.TopPx, d.PrintAreaHeight)};
}

// BeforeDrawing runs first so a stale pagination is redone before the page list is read.
// MirrorMargins is copied on every draw, so a change to the property since formatting still takes
// effect.
void TCustomPGPrint::DrawPage(int page, ICanvas& canvas, bool previewCorrection, bool preview) {
  BeforeDrawing();
  TCustomMainPtblPGData& d = Data();
  d.MirrorMargins = MirrorMargins;
  TPGPageDrawing drawing(canvas);
  drawing.Preview = preview;
  drawing.PreviewCorrection = previewCorrection;
  drawing.ColorMode = ColorMode;
  drawing.TransparentBackground = TransparentBackground;
  drawing.ClipMargins = ClipMargins;
  drawing.BackgroundColor = BackgroundColor();
  drawing.Background = BackgroundPicture();
  // These hooks capture this and preview by reference, which stays valid while d.DrawPage runs
  // within this call.
  if (OnPagePrepaint)
    drawing.Prepaint = [&](int p, ICanvas& c, const TRect& pageRect, const TRect& area) {
      OnPagePrepaint(*this, p, c, preview, pageRect, area);
    };
  if (OnPagePostpaint)
    drawing.Postpaint = [&](int p, ICanvas& c, const TRect& pageRect, const TRect& area) {
      OnPagePostpaint(*this, p, c, preview, pageRect, area);
    };
  if (ReportsHyperlinks())
    drawing.Hyperlink = [this](const TCustomPGData& data, int itemNo, const TRect& r) {
      HyperlinkDrawn(data, itemNo, r);
    };
  d.DrawPage(page, drawing);
}

// The white fill is drawn even when the page has no size yet. Save and Restore undo the clip and
// the mapping.
void TCustomPGPrint::DrawPreview(int page, ICanvas& canvas, const TRect& rect) {
  canvas.SetBrush({clWhite, TBrushStyle::Solid});
  canvas.FillRect(rect);
  const int w = PageWidthPx(), h = PageHeightPx();
  if (w <= 0 || h <= 0) return;
  canvas.Save();
  canvas.IntersectClip(rect);
  // The page's text keeps the size it was laid out with at the printer's resolution.
  if (canvas.MapRect({0, 0, w, h}, rect)) canvas.SetFontPixelsPerInch(ClampPpi(Data().DeviceScale().DevicePpiY));
  DrawPage(page, canvas, PreviewCorrection, true);
  canvas.Restore();
}

// Each coordinate is scaled from page pixels into rect. For example, with a page 4960 wide, a rect
// 496 wide and a print area starting at 472, the left edge lands about 47 pixels into rect.
void TCustomPGPrint::DrawMarginsRect(ICanvas& canvas, const TRect& rect, int page) {
  const int w = PageWidthPx(), h = PageHeightPx();
  if (w <= 0 || h <= 0) return;
  const TRect area = PrintAreaRect(page);
  auto sx = [&](int v) { return CoordSum(rect.Left, SaturatingMulDiv(v, rect.Width(), w)); };
  auto sy = [&](int v) { return CoordSum(rect.Top, SaturatingMulDiv(v, rect.Height(), h)); };
  // A clear brush makes the rectangle an outline only.
  canvas.SetBrush({clNone, TBrushStyle::Clear});
  canvas.Rectangle({sx(area.Left), sy(area.Top), sx(area.Right), sy(area.Bottom)});
}

// ---------------------------------------------------------------- TPGPrint

TPGPrint::TPGPrint(IPrinterDevice* printer)
    : printer_(printer), data_(std::make_unique<TPrintablePGData>(&settings_)) {}

TPGPrint::~TPGPrint() = default;

// The pagination was made for the old printer's resolution, so it is dropped. A new one is only
// made by FormatPages.
void TPGPrint::SetPrinter(IPrinterDevice* printer) {
  printer_ = printer;
  data_->ResetPagination();
  data_->ClearFormatting();
}

void TPGPrint::AssignSource(TCustomPagora& editor) {
  data_->ResetPagination();
  data_->ClearFormatting();
  data_->ShareItemsOf(&editor.PGData());
  source_ = &editor;
  sourceData_ = &editor.PGData();
  // An all-ones revision makes SourceChanged true until FormatPages records a real revision.
  formattedRevision_ = ~std::uint64_t{0};
  TakeSourceSettings();
  // Drawing paginates again only after FormatPages, because BeforeDrawing does nothing while
  // unformatted.
  SetFormatted(false);
}

// Top and bottom margins are kept in screen pixels and converted in ComputeGeometry. Left and
// right margins stay in screen pixels because MaxTextWidth is measured in them.
void TPGPrint::TakeSourceSettings() {
  const TCustomPagora& editor = *source_;
  settings_.Style = editor.GetStyle();
  settings_.Options = PrintOptionsOf(editor.GetOptions());
  settings_.BiDiMode = editor.GetBiDiMode();
  settings_.Delimiters = editor.GetDelimiters();
  data_->Layout.LeftMargin = editor.LeftMargin;
  data_->Layout.RightMargin = editor.RightMargin;
  sourceTopMargin_ = editor.TopMargin;
  sourceBottomMargin_ = editor.BottomMargin;
  backgroundColor_ = editor.EffectiveColor();
  background_ = &editor.Background();
  data_->Layout.ScreenPpi = editor.PGData().LayoutSettings().ScreenPpi;
}

// The copy must still share the exact document it was given. A different or missing shared source
// counts as gone.
bool TPGPrint::SourceAlive() const { return source_ && data_->SharedSource() == sourceData_; }

bool TPGPrint::SourceChanged() const { return !SourceAlive() || sourceData_->Revision() != formattedRevision_; }

void TPGPrint::BeforeDrawing() {
  // Pages of another document (or of a style sheet the editor no longer has) would read
  // what may be gone: paginate again.
  if (!IsFormatted()) return;
  // A changed style sheet alone also forces a new pagination.
  if (SourceChanged() || (SourceAlive() && source_->GetStyle() != settings_.Style)) FormatPages();
}

TPGPageView TPGPrint::ScreenPageView(int screenPpi) const {
  TPrinterGeometry g;
  if (printer_ && printer_->Available()) g = printer_->Geometry();
  const int s = ClampPpi(screenPpi);
  TPGPageView view;
  view.On = true;
  // Without usable printer geometry, the page is A4 at the screen's resolution. MMToPixels
  // computes mm*5*ppi/127, which is mm*ppi/25.4: 210 mm at 96 ppi gives about 794 pixels.
  if (g.PpiX <= 0 || g.PpiY <= 0 || g.PaperWidth <= 0 || g.PaperHeight <= 0) {
    // A4 portrait, as the printer would most likely have it.
    constexpr int kA4WidthMM = 210, kA4HeightMM = 297;
    view.PaperWidth = MMToPixels(kA4WidthMM, s);
    view.PaperHeight = MMToPixels(kA4HeightMM, s);
    view.LeftMargin = MMToPixels(LeftMarginMM, s);
    view.RightMargin = MMToPixels(RightMarginMM, s);
    view.TopMargin = MMToPixels(TopMarginMM, s);
    view.BottomMargin = MMToPixels(BottomMarginMM, s);
    return view;
  }
  // The text's edges on the paper where printing puts them: a margin inside the part the
  // printer cannot reach is widened to its edge.
  const auto screenX = [&](std::int64_t px) { return SaturatingMulDiv(SaturateToInt(px), s, g.PpiX); };
  const auto screenY = [&](std::int64_t px) { return SaturatingMulDiv(SaturateToInt(px), s, g.PpiY); };
  // OffsetX is the strip the printer cannot reach on the left. PaperWidth-OffsetX-PageWidth is the
  // strip on the right. With paper 4960, offset 100 and page 4760, a 20 mm margin at 600 ppi
  // (about 472) is wider than both strips, so it wins.
  const int left = std::max(MMToPixels(LeftMarginMM, g.PpiX), g.OffsetX);
  const int right = std::max<int>(MMToPixels(RightMarginMM, g.PpiX),
                                  SaturateToInt(std::int64_t{g.PaperWidth} - g.OffsetX - g.PageWidth));
  const int top = std::max(MMToPixels(TopMarginMM, g.PpiY), g.OffsetY);
  const int bottom = std::max<int>(MMToPixels(BottomMarginMM, g.PpiY),
                                   SaturateToInt(std::int64_t{g.PaperHeight} - g.OffsetY - g.PageHeight));
  view.PaperWidth = screenX(g.PaperWidth);
  view.PaperHeight = screenY(g.PaperHeight);
  view.LeftMargin = screenX(left);
  view.RightMargin = screenX(right);
  view.TopMargin = screenY(top);
  view.BottomMargin = screenY(bottom);
  return view;
}

void TPGPrint::ComputeGeometry(const TPrinterGeometry& g) {
  TCustomMainPtblPGData& d = *data_;
  const int screenPpi = std::max(1, data_->Layout.ScreenPpi);
  // Screen pixels become printer pixels: 10 at 96 ppi becomes about 62 at 600 ppi.
  d.DocTopPx = SaturatingMulDiv(std::max(0, sourceTopMargin_), g.PpiY, screenPpi);
  d.DocBottomPx = SaturatingMulDiv(std::max(0, sourceBottomMargin_), g.PpiY, screenPpi);
  // In 64 bits: a driver or a settings file can hand over any geometry and margins.
  using i64 = std::int64_t;
  const auto px = [](i64 v) { return std::max(0, SaturateToInt(v)); };
  // The device origin is the printable corner, so the offset is subtracted. A margin of 472 with
  // an offset of 100 gives 372, and a margin inside the offset gives 0.
  d.LeftPx = px(i64{MMToPixels(LeftMarginMM, g.PpiX)} - g.OffsetX);
  d.TopPx = px(i64{MMToPixels(TopMarginMM, g.PpiY)} - g.OffsetY);
  d.RightPx = px(i64{MMToPixels(RightMarginMM, g.PpiX)} + g.OffsetX + g.PageWidth - g.PaperWidth);
  d.BottomPx = px(i64{MMToPixels(BottomMarginMM, g.PpiY)} + g.OffsetY + g.PageHeight - g.PaperHeight);
  // Mirrored pages put the right margin on the left.
  d.MirrorLeftPx = px(i64{MMToPixels(RightMarginMM, g.PpiX)} - g.OffsetX);
  d.MirrorMargins = MirrorMargins;
  // Margins wider than the paper leave a print area of one pixel, never a negative one.
  d.PrintAreaWidth = std::max(1, SaturateToInt(i64{g.PageWidth} - d.LeftPx - d.RightPx));
  d.PrintAreaHeight = std::max(1, SaturateToInt(i64{g.PageHeight} - d.TopPx - d.BottomPx));
}

bool TPGPrint::FormatPages() {
  // The counter and the formatted flag are set even when formatting then fails for want of a
  // canvas.
  CountFormatting();
  SetFormatted(true);
  if (OnFormatting) OnFormatting(*this, 0, pgpsStarting);
  TCustomMainPtblPGData& d = *data_;
  d.ResetPagination();
  ICanvas* canvas = printer_ && printer_->Available() && SourceAlive() ? printer_->MeasuringCanvas() : nullptr;
  if (!canvas) {
    d.ClearFormatting();
    // The revision is recorded so BeforeDrawing does not keep retrying.
    formattedRevision_ = SourceAlive() ? sourceData_->Revision() : 0;
    return false;
  }
  // The editor's style sheet, margins or background may have changed since it was assigned.
  TakeSourceSettings();
  const TPrinterGeometry g = printer_->Geometry();
  ComputeGeometry(g);
  const int screenPpi = std::max(1, d.Layout.ScreenPpi);
  // The area is the print area on the device; the text width is in screen pixels, as the
  // editor's margins are.
  d.Layout.AreaWidth = d.PrintAreaWidth;
  d.Layout.AreaHeight = d.PrintAreaHeight;
  // The print area in screen pixels, less the editor's margins: 4016 device pixels at 600 ppi is
  // about 642 at 96 ppi.
  d.Layout.MaxTextWidth = std::max(1, SaturatingMulDiv(d.PrintAreaWidth, screenPpi, std::max(1, g.PpiX)) -
                                          d.Layout.LeftMargin - d.Layout.RightMargin);
  d.Layout.MinTextWidth = 0;
  d.Canvas = canvas;
  d.Format(true, true);
  d.Canvas = nullptr;
  formattedRevision_ = sourceData_->Revision();

  // The room is the height left for text after the document's own top and bottom margins, never
  // below 1.
  const int room = std::max(1, d.PrintAreaHeight - d.DocTopPx - d.DocBottomPx);
  if (d.DrawItemCount() > 0) {
    if (OnFormatting) OnFormatting(*this, 0, pgpsProceeding);
    d.PaginateAll(room, [this](int pages) {
      if (OnFormatting) OnFormatting(*this, pages, pgpsProceeding);
    });
    if (OnFormatting) OnFormatting(*this, d.PageCount(), pgpsFinished);
  }
  return true;
}

bool TPGPrint::PrintPages(int first, int last, std::string_view title, int copies, bool collate) {
  abortRequested_ = aborted_ = false;
  // This returns before the printer is checked. The clamp below then turns, say, pages 0..5 of a
  // 3-page document into 1..3.
  if (last < first) return true;
  BeforeDrawing();
  if (!printer_ || !printer_->Available()) return false;
  first = std::max(first, 1);
  last = std::min(last, PageCount());
  if (last < first) return true;
  copies = std::max(copies, 1);
  Data().StartOffset = 0;
  if (OnSendingToPrinter) OnSendingToPrinter(*this, 0, pgpsStarting);
  printer_->SetTitle(title);
  const int savedCopies = printer_->Copies();
  // A printer that makes copies itself gets the pages once.
  printer_->SetCollate(collate);
  const bool deviceCopies = printer_->SupportsMultipleCopies();
  printer_->SetCopies(deviceCopies ? copies : 1);
  const int repeat = deviceCopies ? 1 : copies;
  std::vector<int> order;
  // With pages 1..2 and 2 copies, collating gives 1,2,1,2 and not collating gives 1,1,2,2.
  if (collate) {
    for (int c = 0; c < repeat; ++c)
      for (int p = first; p <= last; ++p) order.push_back(p);
  } else {
    for (int p = first; p <= last; ++p)
      for (int c = 0; c < repeat; ++c) order.push_back(p);
  }
  // Stopped already while starting: no job is begun at all.
  ICanvas* canvas = abortRequested_ ? nullptr : printer_->BeginDoc();
  bool ok = canvas != nullptr;
  for (std::size_t k = 0; ok && !abortRequested_ && k < order.size(); ++k) {
    // The first page comes with BeginDoc; every later one needs NewPage.
    if (k > 0) ok = printer_->NewPage();
    if (!ok) break;
    DrawPage(order[k], *canvas, false, false);
    if (OnSendingToPrinter) OnSendingToPrinter(*this, order[k], pgpsProceeding);
  }
  aborted_ = abortRequested_;
  // An aborted job is dropped without EndDoc. Otherwise EndDoc's result also decides ok.
  if (canvas && aborted_) printer_->AbortDoc();
  else if (canvas) ok = printer_->EndDoc() && ok;
  // The caller's copy count is restored whatever happened.
  printer_->SetCopies(savedCopies);
  if (OnSendingToPrinter) OnSendingToPrinter(*this, 0, pgpsFinished);
  return ok && !aborted_;
}

void TPGPrint::SetSoftPageBreaks() {
  // Breaks are only handed over when the pages describe the editor's current document.
  if (!SourceAlive() || SourceChanged()) return;
  source_->PGData().SoftPageBreaks = data_->SoftPageBreaks();
  if (source_->Options.Contains(pgoShowPageBreaks) && source_->Host()) source_->Host()->InvalidateAll();
}

// The colour and picture come from the editor, so they are used only while its document is still
// shared.
TColor TPGPrint::BackgroundColor() const { return SourceAlive() ? backgroundColor_ : clNone; }

const TPGBackground* TPGPrint::BackgroundPicture() const { return SourceAlive() ? background_ : nullptr; }

}  // namespace pagora
