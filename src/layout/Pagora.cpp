// The viewer control: its document, properties, formatting, embedded controls, the
// selection operations and scrolling. Painting, the mouse, the keyboard, events, copying and
// files have files of their own (Viewer*.cpp).
#include "layout/Pagora.h"

#include <algorithm>

#include "model/ControlItem.h"
#include "model/PGItem.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "platform/Canvas.h"
#include "platform/PagoraError.h"

namespace pagora {

// ---------------------------------------------------------------- the viewer's document

TPagoraPGData::TPagoraPGData(TCustomPagora& control) : TCustomPGFormattedData(&control), control_(control) {}

// settings_ is refilled on every call and returned by reference, so each call overwrites what an
// earlier caller holds. With the page view on, only AreaWidth changes: it becomes the page's text
// width plus the control's margins.
const TPGLayoutSettings& TPagoraPGData::LayoutSettings() const {
  const TCustomPagora& c = control_;
  const TSize client = c.ClientSize();
  settings_.LeftMargin = c.LeftMargin;
  settings_.RightMargin = c.RightMargin;
  settings_.TopMargin = c.TopMargin;
  settings_.BottomMargin = c.BottomMargin;
  settings_.MinTextWidth = c.MinTextWidth;
  settings_.MaxTextWidth = c.MaxTextWidth;
  settings_.AreaWidth = client.cx;
  if (c.pageView_.On) {
    // As wide as the page's text area with the document's own margins beside it, scaled as
    // the formatting scales them.
    TPGDeviceScale scale;
    // Built from ScreenPpi and the formatting canvas's resolution. Without a host there is no
    // canvas, and ScreenPpi is used for both.
    scale.ScreenPpiX = ClampPpi(c.ScreenPpi);
    const ICanvas* canvas = FormattingCanvas();
    scale.DevicePpiX = ClampPpi(canvas ? canvas->PixelsPerInchX() : c.ScreenPpi);
    const auto pixels = [&scale](int length) { return ClampCoord(scale.ScaleX(ClampSize(length))); };
    settings_.AreaWidth = CoordSum(pixels(c.pageView_.TextWidth()), pixels(c.LeftMargin), pixels(c.RightMargin));
  }
  settings_.AreaHeight = client.cy;
  settings_.OwnerFlags = c.OwnerFlags;
  settings_.ScreenPpi = c.ScreenPpi;
  return settings_;
}

ICanvas* TPagoraPGData::FormattingCanvas() const {
  return control_.Host() ? &control_.Host()->MeasureCanvas() : nullptr;
}

// In page view the scrolled area is the whole desk, not the document. The step is chosen anew only
// while choosingStep_ is set, which happens inside Format.
void TPagoraPGData::SetScrollSizes(int width, int height) {
  if (control_.pageView_.On) {
    const TPGPageFrame frame = control_.PageFrame();
    width = frame.ScrollWidth;
    height = frame.ScrollHeight;
  }
  control_.SetScrollSizes(width, height, control_.choosingStep_);
}

int TPagoraPGData::VerticalScrollPosition() const { return control_.DocumentTopInWindow(); }

// Adding VAlignOffset turns the document y into the scroll coordinate that ScrollToY expects.
void TPagoraPGData::ScrollToPosition(int y) { control_.ScrollToY(y + control_.VAlignOffset()); }

// ---------------------------------------------------------------- the control

TCustomPagora::TCustomPagora() : data_(std::make_unique<TPagoraPGData>(*this)) {}

// An empty factory, a null result and a document bound to another control all throw.
TCustomPagora::TCustomPagora(const TPGDataFactory& makeData) {
  if (makeData) data_ = makeData(*this);
  // Everything here reads the document through data_, and the document reads its layout
  // settings from its control: one made for another control would format for that one.
  if (!data_ || &data_->Control() != this) throw EPagoraError("The document must be made for this control");
}

// Leaving the sheet's user list first keeps the sheet from calling StyleSheetDestroyed during
// teardown. The timers are stopped only when a host remains.
TCustomPagora::~TCustomPagora() {
  destroying_ = true;
  if (Style) Style->RemoveUser(this);
  if (Host()) {
    Host()->StopTimer(kAutoScrollTimerId);
    Host()->StopTimer(kPrimarySelectionTimerId);
  }
  data_->Clear();
}

void TCustomPagora::WindowCreated() {
  // A new window has no caret and saw no clicks.
  caretPlaced_ = caretShown_ = false;
  tripleClick_.Reset();
  // An empty document gets a scroll area exactly the size of the window, so nothing scrolls.
  // chooseStep false keeps the step that AttachHost set.
  if (data_->CountItems() > 0) FormatKeepingPosition();
  else SetScrollSizes(ClientSize().cx, ClientSize().cy, false);
}

void TCustomPagora::Beep() {
  if (Host()) Host()->Beep();
  TPGDocumentSettings::Beep();
}

TColor TCustomPagora::EffectiveColor() const {
  if (Color != clNone) return Color;
  return Style ? Style->Color : clWindow;
}

// The control leaves the old sheet before joining the new one, so it is on at most one sheet's
// user list.
void TCustomPagora::SetStyle(TPGStyle* style) {
  if (Style) Style->RemoveUser(this);
  Style = style;
  if (Style) Style->AddUser(this);
  if (Options.Contains(pgoFormatInvalidate) && Host()) Host()->InvalidateAll();
}

void TCustomPagora::StyleSheetDestroyed(TPGStyle& sheet) {
  // The destruction of any other sheet is ignored.
  if (Style != &sheet) return;
  // The layout refers to the sheet's styles: what was formatted goes with it.
  Style = nullptr;
  data_->ClearFormatting();
  ResetMouseState();
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagora::ResetMouseState() {
  hoverJump_ = pressedJump_ = focusedJump_ = -1;
  hoverActive_ = selecting_ = lineSelecting_ = false;
  selectingInfo_.reset();
}

void TCustomPagora::SetBiDiMode(TPGBiDiMode mode) {
  if (BiDiMode == mode) return;
  BiDiMode = mode;
  Format();
}

void TCustomPagora::SetBackgroundStyle(TBackgroundStyle style) {
  background_.Style = style;
  if (Options.Contains(pgoFormatInvalidate) && Host()) Host()->InvalidateAll();
}

void TCustomPagora::SetBackgroundBitmap(std::unique_ptr<TGraphic> picture) {
  background_.Picture = std::move(picture);
  if (Options.Contains(pgoFormatInvalidate) && Host()) Host()->InvalidateAll();
}

bool TCustomPagora::FullRedrawOnScroll() const {
  const TGraphic* picture = background_.Picture.get();
  // Pixel scrolling fits only a background that moves with the content: no picture, an empty one,
  // bsNoBitmap or bsTiledAndScrolled. Any other style keeps the picture fixed to the window, so
  // every scroll repaints.
  if (!picture || picture->Empty()) return false;
  return background_.Style != bsNoBitmap && background_.Style != bsTiledAndScrolled;
}

// ---------------------------------------------------------------- formatting

void TCustomPagora::Format() {
  if (!HasWindow()) return;
  choosingStep_ = true;
  // choosingStep_ is reset on the exception path as well, so a later FormatKeepingPosition cannot
  // change the step.
  try {
    data_->Format(true, true);
  } catch (...) {
    choosingStep_ = false;
    throw;
  }
  choosingStep_ = false;
  LayoutChanged();
  if (Options.Contains(pgoFormatInvalidate)) {
    Host()->InvalidateAll();
    // The whole window is already invalidated. Taking the rows the format recorded clears them.
    int top = 0, bottom = 0;
    data_->TakeChangedRows(top, bottom);  // repainted already
  }
}

void TCustomPagora::FormatKeepingPosition() {
  if (!HasWindow()) return;
  data_->FormatKeepingPosition(false);
  LayoutChanged();
}

void TCustomPagora::LayoutChanged() {
  // Word and line modes of a selection in progress hold drawing positions of the old layout;
  // it goes on by characters from the converted anchor.
  selectingInfo_.reset();
  // The controls are placed before LaidOutAnew, so descendants run with the embedded controls at
  // their new places.
  lineSelecting_ = false;
  PlaceControls();
  LaidOutAnew();
}

void TCustomPagora::PlaceControls() {
  controls_.clear();
  // While printing or before formatting, controls_ stays empty and no control is moved.
  if (OwnerFlags.Contains(pgofPrinting) || !data_->IsFormatted()) return;
  for (int i = 0; i < data_->CountItems(); ++i) {
    if (data_->ItemAt(i).StyleNo != pgsComponent) continue;
    const auto* item = dynamic_cast<const TPGControlItemInfo*>(&data_->ItemAt(i));
    if (!item || !item->Control) continue;
    // A control sits at its item's first drawing item, and an item with no drawing item is
    // skipped.
    const int d = data_->FirstDrawItemOf(i);
    if (d < 0) continue;
    const TPGDrawLineInfo di = data_->DrawItem(d);
    const int s = item->Spacing();
    // A control fitted to the width takes the width its drawing item was given.
    const bool fitted = item->WidthPercent >= 1 && item->WidthPercent <= 100;
    // A fitted control in a drawing item 200 wide with spacing 4 gets width 192, never below zero.
    const int width = fitted ? std::max(0, di.Width - 2 * ClampSize(s)) : item->Control->Width();
    controls_.push_back({item->Control.get(), Bounds(di.Left + s, di.Top + s, width, item->Control->Height())});
  }
  MoveControls();
}

void TCustomPagora::MoveControls() {
  // Far-off controls are parked near the window, as window systems limit coordinates.
  constexpr int kFarAway = 10000;
  // Stored document bounds are turned into client coordinates on each call. A control at client y
  // 20000 is parked at y 10000.
  for (const TPlacedControl& c : controls_) {
    const TPoint p = DocumentToClient({c.Bounds.Left, c.Bounds.Top});
    c.Control->SetBounds(Bounds(std::clamp(p.X, -kFarAway, kFarAway), std::clamp(p.Y, -kFarAway, kFarAway),
                                c.Bounds.Width(), c.Bounds.Height()));
    c.Control->SetVisible(true);
  }
}

void TCustomPagora::Resized() {
  // Formatting comes first, so the scroll bars are set for the new layout.
  FormatKeepingPosition();
  UpdateScrollBars();
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagora::Clear() {
  controls_.clear();
  data_->Clear();
  ResetMouseState();
  // offered_ is emptied, so the next selection is offered even if it has the same range as the
  // last.
  offered_ = {};
  lastReportedCheckpoint_ = nullptr;
  checkpointReported_ = false;
}

// ---------------------------------------------------------------- page view and zoom

namespace {

// The usual zoom levels, as percentages.
constexpr int kZoomLevels[] = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};

}  // namespace

void TCustomPagora::SetPageView(const TPGPageView& view) {
  // Without a window the view is only stored. WindowCreated formats with it later, since
  // LayoutSettings reads pageView_.
  if (view == pageView_) return;
  pageView_ = view;
  if (!HasWindow()) return;
  // The text width changes with the view, so the layout is made anew, the caret kept in view.
  data_->FormatKeepingPosition(true);
  LayoutChanged();
  UpdateScrollBars();
  Host()->InvalidateAll();
}

TPGPageFrame TCustomPagora::PageFrame() const {
  if (!pageView_.On) return {};
  return ComputePageFrame(pageView_, data_->DeviceScale(), ClientSize().cx, data_->DocumentWidth(),
                          data_->DocumentHeight(), data_->LeftMarginPixels(), data_->TopMargin(),
                          data_->BottomMargin());
}

int TCustomPagora::ZoomedPpi() const noexcept {
  // ScreenPpi 96 at zoom 150 gives 144. The product is taken in 64 bits before the division.
  return ClampPpi(static_cast<int>(std::int64_t{ClampPpi(ScreenPpi)} * zoom_ / 100));
}

void TCustomPagora::SetZoom(int percent) {
  // OnZoomChange fires on every real change, whether or not there is a window.
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;
  zoom_ = percent;
  if (IHost* host = Host()) {
    host->SetCanvasResolution(ZoomedPpi());
    if (HasWindow()) {
      // Every font and length is another size now, whatever the window's width.
      data_->FormatKeepingPosition(true);
      LayoutChanged();
      UpdateScrollBars();
      host->InvalidateAll();
    }
  }
  if (OnZoomChange) OnZoomChange(*this);
}

void TCustomPagora::ZoomBy(int steps) {
  int level = zoom_;
  for (; steps > 0; --steps) {
    // Levels between list entries snap to the list: from 120, one step up gives 125 and one step
    // down gives 110. Past either end the level stays at kMaxZoom or kMinZoom.
    const int* next = std::upper_bound(std::begin(kZoomLevels), std::end(kZoomLevels), level);
    level = next == std::end(kZoomLevels) ? kMaxZoom : *next;
  }
  for (; steps < 0; ++steps) {
    const int* at = std::lower_bound(std::begin(kZoomLevels), std::end(kZoomLevels), level);
    level = at == std::begin(kZoomLevels) ? kMinZoom : *(at - 1);
  }
  SetZoom(level);
}

// ---------------------------------------------------------------- coordinates

int TCustomPagora::VAlignOffset() const {
  // Outside the page view, only a formatted document shorter than the window moves down. A
  // 400-pixel document in a 600-pixel window sits 100 pixels lower when centred, or 200 at the
  // bottom.
  if (pageView_.On) return PageFrame().OriginY;
  if (VAlign == tlTop || !data_->IsFormatted()) return 0;
  const int free = ClientSize().cy - data_->DocumentHeight();
  if (free <= 0) return 0;
  return VAlign == tlCenter ? free / 2 : free;
}

int TCustomPagora::HAlignOffset() const { return pageView_.On ? PageFrame().OriginX : 0; }

// VPos 30 at step 10 with offset 100 gives 200. At VPos 0 it gives -100: the document starts 100
// pixels below the window's top.
int TCustomPagora::DocumentTopInWindow() const { return VPos() * VStep() - VAlignOffset(); }

int TCustomPagora::DocumentLeftInWindow() const { return HPos() - HAlignOffset(); }

TPoint TCustomPagora::ClientToDocument(TPoint p) const {
  return {p.X + DocumentLeftInWindow(), p.Y + DocumentTopInWindow()};
}

TPoint TCustomPagora::DocumentToClient(TPoint p) const {
  return {p.X - DocumentLeftInWindow(), p.Y - DocumentTopInWindow()};
}

void TCustomPagora::InvalidateDocumentRows(int top, int bottom) {
  IHost* host = Host();
  if (!host || top >= bottom) return;
  const std::int64_t shown = DocumentTopInWindow();
  const TSize client = ClientSize();
  // The subtraction runs in 64 bits and the band is clipped to the window. Rows 250 to 400, with
  // 200 at the top of a 300-high window, repaint client rows 50 to 200; rows wholly off screen
  // give an empty band.
  const auto y0 = static_cast<int>(std::clamp<std::int64_t>(top - shown, 0, client.cy));
  const auto y1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{bottom} - shown, 0, client.cy));
  if (y0 < y1) host->Invalidate({0, y0, client.cx, y1});
}

TCustomPGFormattedData::TPosition TCustomPagora::FindDrawItemAtClientPoint(int x, int y, bool strict) {
  const TPoint p = ClientToDocument({x, y});
  return data_->FindDrawItemAtPoint(p.X, p.Y, strict);
}

int TCustomPagora::FindItemAtClientPoint(int x, int y) const {
  const TPoint p = ClientToDocument({x, y});
  const int d = data_->FindDrawItemUnderPoint(p.X, p.Y);
  return d < 0 ? -1 : data_->DrawItem(d).ItemNo;
}

// ---------------------------------------------------------------- selection operations

void TCustomPagora::Deselect() {
  // The held document is deselected before its path is forgotten, because afterwards SelectionData
  // leads to the main document.
  SelectionData().Deselect();
  chosenPath_ = {};
  data_->Deselect();
  selectingInfo_.reset();
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagora::SelectAll() {
  // An empty path chooses the main document.
  ChooseSelectionData({});
  data_->SelectAll();
  if (Host()) Host()->InvalidateAll();
  SelectionSettling();
}

bool TCustomPagora::HasSelection() const { return SelectionData().SelectionExists(); }

void TCustomPagora::SelectRange(int firstItem, int firstOffset, int lastItem, int lastOffset) {
  ChooseSelectionData({});
  int ad = -1, ao = 0, ed = -1, eo = 0;
  // If either end has no drawing position, the selection is dropped instead of set halfway.
  if (data_->ItemToDrawPosition(firstItem, firstOffset, ad, ao) &&
      data_->ItemToDrawPosition(lastItem, lastOffset, ed, eo))
    data_->SetSelectionBounds(ad, ao, ed, eo);
  else data_->Deselect();
  if (Host()) Host()->InvalidateAll();
  SelectionSettling();
}

const TGraphic* TCustomPagora::GetSelectionPicture() const {
  TPGTextRange r;
  const TCustomPGFormattedData& sel = SelectionData();
  if (!sel.SelectionAsItemRange(r)) return nullptr;
  // Only one whole non-text item, from offset 0 to 1, can be a selected picture.
  if (r.FirstItem != r.LastItem || r.FirstOffs != 0 || r.LastOffs != 1) return nullptr;
  const TCustomPGItemInfo& item = sel.ItemAt(r.FirstItem);
  if (item.StyleNo != pgsPicture && item.StyleNo != pgsHotPicture) return nullptr;
  return item.GetGraphic();
}

// ---------------------------------------------------------------- scrolling

void TCustomPagora::HoverAtCursor() {
  if (!Host()) return;
  const TPoint p = Host()->CursorPos();
  const TSize c = ClientSize();
  // Only a cursor inside the client area replays a move, with the keys held now.
  if (p.X >= 0 && p.Y >= 0 && p.X < c.cx && p.Y < c.cy) MouseMove(Host()->KeyboardState(), p.X, p.Y);
}

void TCustomPagora::AfterVScroll() {
  // Embedded controls move before the event is raised. Checkpoint events follow only vertical
  // scrolls.
  MoveControls();
  if (OnVScrolled) OnVScrolled(*this);
  HoverAtCursor();
  CheckpointEvents();
}

void TCustomPagora::AfterHScroll() {
  MoveControls();
  if (OnHScrolled) OnHScrolled(*this);
  HoverAtCursor();
}

}  // namespace pagora
