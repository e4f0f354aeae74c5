// The viewer control: one document shown in a scrolling window, with a background,
// hypertext, mouse selection, copying and events. It is read-only; the editor derives
// from it. Its window is a host (the window-system layer, or a fake in tests) that turns
// window events into the input calls below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/CPGFData.h"
#include "layout/PGScroll.h"
#include "layout/PageView.h"
#include "layout/TripleClick.h"
#include "layout/ViewerMessages.h"
#include "model/DataOwner.h"
#include "model/DocumentPath.h"
#include "model/PGFFormat.h"
#include "model/PGFTypes.h"
#include "model/PGStyle.h"
#include "model/PlainText.h"
#include "platform/Clipboard.h"
#include "platform/InputTypes.h"

namespace pagora {

class ICanvas;
class TCustomPagora;

enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
enum TBorderStyle : std::uint8_t { bsNone, bsSingle };
enum TPGTabNavigationType : std::uint8_t { pgtnNone, pgtnTab, pgtnCtrlTab };
enum TCPEventKind : std::uint8_t { cpeNone, cpeAsSectionStart, cpeWhenVisible };
enum TPGPaletteAction : std::uint8_t { pgpaDoNothing, pgpaAssignPalette, pgpaCreateCopies, pgpaCreateCopiesEx };

// The document of a viewer: answers the formatting queries from its control.
class TPagoraPGData : public TCustomPGFormattedData {
public:
  explicit TPagoraPGData(TCustomPagora& control);
  [[nodiscard]] TCustomPagora& Control() const noexcept { return control_; }

  [[nodiscard]] const TPGLayoutSettings& LayoutSettings() const override;
  [[nodiscard]] ICanvas* FormattingCanvas() const override;
  void SetScrollSizes(int width, int height) override;
  [[nodiscard]] int VerticalScrollPosition() const override;
  void ScrollToPosition(int y) override;

private:
  TCustomPagora& control_;
  mutable TPGLayoutSettings settings_;
};

// How a word-wise or paragraph-wise mouse selection is going (see the selection modes).
struct TPGSelectingInfo {
  int AnchorDraw = -1, AnchorOffset = 0;       // where the press was
  int AnchorWordStart = 0, AnchorWordEnd = 0;  // draw offsets of the anchor's word, if any
  bool AnchorInWord = false;
  bool AnchorSnapped = false;                              // the anchor moved to its word's far edge
  int EndWordDraw = -1, EndWordStart = 0, EndWordEnd = 0;  // the word the moving end snapped to
  bool EndSnapped = false;
  bool EndByChars = false;            // moved back inside that word: characters until the next word
  int LastDraw = -1, LastOffset = 0;  // where the point was on the last move
};

// A word found at a point: its text, where it lies, and the style that tells what it is
// (a text style, or the negative item type of another item).
struct TPGClickedWord {
  std::u16string Word;
  int Style = 0;
  TCustomPGFormattedData* Data = nullptr;
  int ItemNo = -1;
  int Offset = 0;  // 1-based offset of the word in its item
  [[nodiscard]] bool Found() const noexcept { return Data != nullptr; }
};

// Makes a control's document, bound to that control. A descendant with a container of its
// own (the editor's) passes one to the constructor.
using TPGDataFactory = std::function<std::unique_ptr<TPagoraPGData>(TCustomPagora&)>;

class TCustomPagora : public TPGScroller, public TPGDocumentSettings, public IPGStyleUser {
public:
  TCustomPagora();
  ~TCustomPagora() override;
  TCustomPagora(const TCustomPagora&) = delete;
  TCustomPagora& operator=(const TCustomPagora&) = delete;

  // A token that lives as long as this control: whoever keeps a reference to the control
  // without owning it (actions, panels) watches it to forget the control when it goes.
  [[nodiscard]] std::weak_ptr<const void> AliveToken() const noexcept { return aliveToken_; }

  [[nodiscard]] TPagoraPGData& PGData() noexcept { return *data_; }
  [[nodiscard]] const TPagoraPGData& PGData() const noexcept { return *data_; }

  // ---- properties (Style, Options, BiDiMode, Delimiters and the document events are
  // inherited from the document settings)
  std::string Name = "Pagora1";
  int LeftMargin = 5, RightMargin = 5, TopMargin = 5, BottomMargin = 5;
  int MinTextWidth = 0, MaxTextWidth = 0;
  TTextLayout VAlign = tlTop;
  TColor Color = clNone;  // clNone: the style sheet's colour
  TBorderStyle BorderStyle = bsSingle;
  TCursorId Cursor = kCursorDefault;
  int FirstJumpNo = 0;
  TPGTabNavigationType TabNavigation = pgtnTab;
  TCPEventKind CPEventKind = cpeNone;
  TPGPaletteAction DoInPaletteMode = pgpaCreateCopies;  // displays are true-colour: no effect
  bool UseXPThemes = true;
  TPGOwnerFlags OwnerFlags = kViewerOwnerFlags;
  int ScreenPpi = 96;

  // Use this rather than assigning Style: the control is told when the sheet is destroyed.
  void SetStyle(TPGStyle* style);
  void StyleSheetDestroyed(TPGStyle& sheet) override;
  void SetBiDiMode(TPGBiDiMode mode);
  void SetBackgroundStyle(TBackgroundStyle style);
  void SetBackgroundBitmap(std::unique_ptr<TGraphic> picture);
  [[nodiscard]] const TPGBackground& Background() const noexcept { return background_; }
  [[nodiscard]] TPGBackground& Background() noexcept { return background_; }
  [[nodiscard]] bool AllowSelection() const { return Options.Contains(pgoAllowSelection); }
  void SetAllowSelection(bool on) { Options.Set(pgoAllowSelection, on); }
  [[nodiscard]] bool SingleClick() const { return Options.Contains(pgoSingleClick); }
  void SetSingleClick(bool on) { Options.Set(pgoSingleClick, on); }
  // The colour the background is filled with: the control's, else the style sheet's.
  [[nodiscard]] TColor EffectiveColor() const;

  // ---- display operations
  void Format();
  void FormatKeepingPosition();
  void Clear();
  virtual void Deselect();
  virtual void SelectAll();
  [[nodiscard]] bool HasSelection() const;
  // Items and offsets as the container counts them (1-based in text, 0 and 1 around others).
  virtual void SelectRange(int firstItem, int firstOffset, int lastItem, int lastOffset);
  // Whether links react to the mouse: a viewer's always do; an editor's only while it is
  // read-only or Ctrl is held.
  [[nodiscard]] bool HypertextActive() const noexcept { return OwnerFlags.Contains(pgofHypertext); }
  void SetHypertextActive(bool on);
  [[nodiscard]] std::string GetSelectionText() const;  // 8-bit, in the system code page
  [[nodiscard]] std::u16string GetSelectionTextW() const;
  [[nodiscard]] const TGraphic* GetSelectionPicture() const;  // the one selected picture
  // Copies the selection in the formats the options ask for; false when nothing was copied.
  bool CopySelection();
  void SetClipboard(IClipboard* clipboard) noexcept { clipboard_ = clipboard; }
  [[nodiscard]] IClipboard* Clipboard() const noexcept { return clipboard_; }
  // Offers the selection's text as the clipboard's primary selection, now: a selection
  // made with the mouse is offered when the button goes up, one made otherwise once it has
  // settled (a timer). Nothing when it is empty or the one offered last; true when offered.
  bool OfferPrimarySelection();

  // ---- reading and writing, with the control's layout, colour and background where the
  // format keeps them. Loading replaces the document and deselects (the caller formats);
  // when the data cannot be read, the document, its styles and the layout stay as they were.
  bool LoadPGF(const std::string& fileName, std::string* error = nullptr);
  bool LoadPGFFromStream(std::string_view stream, std::string* error = nullptr);
  bool SavePGF(const std::string& fileName, bool selectionOnly, std::string* error = nullptr);
  bool SavePGFToStream(std::string& stream, bool selectionOnly);
  // Plain text: adds to the document, found to be UTF-16, UTF-8 or 8-bit.
  bool LoadText(const std::string& fileName, int textStyle, int paraStyle, std::string* error = nullptr);
  bool SaveText(const std::string& fileName, int lineWidth, bool unicode, std::string* error = nullptr);
  [[nodiscard]] TPGLayoutInfo LayoutInfo() const;
  void ApplyLayoutInfo(const TPGLayoutInfo& layout);

  // ---- page view and zoom
  // With the page view on, the document is as wide as the page's text area and shows on a
  // sheet centred on a desk; off, it fills the window.
  void SetPageView(const TPGPageView& view);
  [[nodiscard]] const TPGPageView& PageView() const noexcept { return pageView_; }
  // The sheet's place now (all zero with the page view off).
  [[nodiscard]] TPGPageFrame PageFrame() const;
  // The document is laid out and painted for a screen of ScreenPpi × Zoom / 100 pixels per
  // inch, so that text is drawn at its size at every zoom rather than scaled.
  static constexpr int kMinZoom = 25, kMaxZoom = 500;
  [[nodiscard]] int Zoom() const noexcept { return zoom_; }
  // Clamped to kMinZoom..kMaxZoom; the caret's line (else the top line) stays in view.
  void SetZoom(int percent);
  // steps of the usual zoom levels up (positive) or down.
  void ZoomBy(int steps);
  // The resolution the window's canvases lay the document out for.
  [[nodiscard]] int ZoomedPpi() const noexcept;
  std::function<void(TCustomPagora& sender)> OnZoomChange;

  // Window and document coordinates. Scroll coordinates are the document's moved by the
  // document's place in the scrolled area: below the window's top when a short document is
  // aligned lower (VAlign), or on the sheet of the page view.
  [[nodiscard]] int VAlignOffset() const;
  [[nodiscard]] int HAlignOffset() const;
  [[nodiscard]] int DocumentTopInWindow() const;   // VPos × step − VAlignOffset
  [[nodiscard]] int DocumentLeftInWindow() const;  // HPos − HAlignOffset
  [[nodiscard]] TPoint ClientToDocument(TPoint p) const;
  [[nodiscard]] TPoint DocumentToClient(TPoint p) const;
  // Repaints the document rows top..bottom (document y) where they show.
  void InvalidateDocumentRows(int top, int bottom);
  // Hit tests at a window point.
  [[nodiscard]] TCustomPGFormattedData::TPosition FindDrawItemAtClientPoint(int x, int y, bool strict);
  [[nodiscard]] int FindItemAtClientPoint(int x, int y) const;  // the item under the point, or -1
  // The word under a window point.
  [[nodiscard]] TPGClickedWord WordAtClientPoint(int x, int y);

  // The document the selection is in: a document held in an item (a table cell) chosen by
  // a click in it, else the main document.
  [[nodiscard]] TCustomPGFormattedData& SelectionData() const;
  [[nodiscard]] bool SubDocumentChosen() const { return &SelectionData() != data_.get(); }

  // ---- state the painting and tests read
  [[nodiscard]] int HoveredJump() const noexcept { return hoverJump_; }  // hypertext number or -1
  [[nodiscard]] bool HoverActive() const noexcept { return hoverActive_; }
  [[nodiscard]] bool Selecting() const noexcept { return selecting_; }
  [[nodiscard]] int FocusedJump() const noexcept { return focusedJump_; }  // tab navigation, or -1
  // The link item shown as hovered because an editor's caret stands in it, or -1.
  [[nodiscard]] int CaretLinkItem() const noexcept { return caretLinkItem_; }
  void SetCaretLinkItem(int itemNo);
  [[nodiscard]] bool FullRedraw() const { return FullRedrawOnScroll(); }

  // ---- input from the window
  void Paint(ICanvas& canvas, const TRect& clip);
  void Resized();
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DoubleClick(TShiftState shift, int x, int y);
  // A third press soon after a double click, near it (MousePress tells): selects the
  // paragraph; the next release keeps it.
  virtual void TripleClick(TShiftState shift, int x, int y);
  void MouseLeave();
  // Presses as the window reports them, with their time in milliseconds: the core counts
  // the clicks (a third left press soon after a double click, near it, is a triple click)
  // by the host's interval and distance.
  void MousePress(TMouseButton button, TShiftState shift, int x, int y, std::uint64_t timeMs);
  void MouseDoublePress(TMouseButton button, TShiftState shift, int x, int y, std::uint64_t timeMs);
  // A key as the window reports it: its virtual key (0 when it has none), the keys held, and
  // the text the keyboard's layout makes of it. KeyDown runs first; the text goes in when
  // the key was not used and the keys held let it type (KeyTypesText). True when used.
  bool PressKey(int vk, TShiftState shift, std::u16string_view text);
  // True when the key was used.
  virtual bool KeyDown(int vk, TShiftState shift);
  virtual void KeyUp(int /*vk*/, TShiftState /*shift*/) {}
  // The text a keystroke committed (after KeyDown when that did not use the key). The
  // viewer takes no text; true when the text was used.
  virtual bool InputText(std::u16string_view /*text*/) { return false; }
  // An input method's composition: the text being composed, shown at the caret but not yet
  // in the document, with the cursor's place in it; empty text ends it. Committed text
  // arrives through CommitComposition and becomes one undoable step.
  virtual void SetComposition(std::u16string_view /*text*/, int /*cursor*/) {}
  virtual bool CommitComposition(std::u16string_view /*text*/) { return false; }
  // An input method replacing length characters from `from` (relative to the caret, in
  // UTF-16 units, within the caret's paragraph) by text, as one step.
  virtual bool ReplaceAroundCaret(int /*from*/, int /*length*/, std::u16string_view /*text*/) { return false; }
  // What an input method may read around the caret: the caret's paragraph text and the
  // caret's position in it (UTF-16 units); the viewer offers none.
  [[nodiscard]] virtual std::u16string SurroundingText(int& cursor) const {
    cursor = 0;
    return {};
  }
  // The font an input method should compose in (the active text style's in an editor).
  [[nodiscard]] virtual const TFontInfo* CompositionFont() const { return nullptr; }
  // Which keys the window should route here rather than to dialog navigation or shortcuts.
  [[nodiscard]] virtual bool WantsKey(int vk, TShiftState shift) const;
  // byTab: the focus came by Tab (backwards: Shift+Tab), which focuses the first (last) link.
  virtual void FocusIn(bool backwards, bool byTab);
  void FocusOut();
  void TimerFired(int id);
  // A message posted through the host, back on the window's thread.
  void Deliver(std::unique_ptr<IPostedMessage> message);
  // Posts one of the deferred events to this control.
  void PostEvent(std::unique_ptr<TPGMessageData> message);

  // ---- events (the control is the first argument)
  std::function<void(TCustomPagora&, int id)> OnJump;
  std::function<void(TCustomPagora&, int id)> OnPGMouseMove;
  std::function<void(TCustomPagora&, TMouseButton, TShiftState, int itemNo, int x, int y)> OnPGMouseDown;
  std::function<void(TCustomPagora&, TMouseButton, TShiftState, int itemNo, int x, int y)> OnPGMouseUp;
  std::function<void(TCustomPagora&, const std::u16string& word, int style)> OnPGDblClick;
  std::function<void(TCustomPagora&, const std::u16string& word, int style, int x, int y)> OnPGRightClick;
  std::function<void(TCustomPagora&)> OnSelect;
  std::function<void(TCustomPagora&)> OnCopy;
  // The RTF writer plugs in here (it lies above this layer): the selection as RTF into rtf;
  // false when it could not be written. Unset, copies carry no RTF.
  std::function<bool(TCustomPagora& viewer, std::string& rtf)> RTFSelectionWriter;
  std::function<void(TCustomPagora&, const TPGCPInfo* checkpoint)> OnCheckpointVisible;
  std::function<void(TCustomPagora&, ICanvas&, bool prepaint)> OnPaint;
  std::function<void(TCustomPagora&, TCustomPGData&, int itemNo, std::string& hintText)> OnItemHint;
  std::function<void(TCustomPagora&)> OnVScrolled;
  std::function<void(TCustomPagora&)> OnHScrolled;
  std::function<void(TCustomPagora&, int dropX, int dropY)> OnDragDrop;
  std::function<void(TCustomPagora&, int x, int y)> OnEndDrag;
  std::function<void(TCustomPagora&)> OnClick;
  std::function<void(TCustomPagora&)> OnDblClick;
  std::function<void(TCustomPagora&, TShiftState, int x, int y)> OnMouseMove;

  void Beep() override;

protected:
  // A control on its own document: makeData must return a container bound to this control.
  explicit TCustomPagora(const TPGDataFactory& makeData);

  // The caret, for descendants that show one: a client rectangle whose width and height
  // make its shape. It shows while the control has the focus, and input methods compose
  // beside it.
  void PlaceCaret(const TRect& caret);
  void RemoveCaret();
  // The window's frame for this control moved (a cell being edited moved with its table):
  // the next placing sends the caret's position again.
  void CaretFrameMoved() noexcept { caretFrameMoved_ = true; }
  [[nodiscard]] bool CaretPlaced() const noexcept { return caretPlaced_; }
  // The selection goes back to the main document: a selection in a table cell is dropped.
  void ForgetChosenSubDocument();

  [[nodiscard]] bool FullRedrawOnScroll() const override;
  void WindowCreated() override;
  void AfterVScroll() override;
  void AfterHScroll() override;
  // The document was formatted anew (Format, a resize): descendants place what follows the
  // layout (the caret).
  virtual void LaidOutAnew() {}
  // The desk and the sheet of the page view, with the text area's corners.
  void PaintPageSheet(ICanvas& canvas, const TRect& clip);
  // Descendants paint their own marks (the caret, drop marks) after the document.
  virtual void PaintOverlay(ICanvas& /*canvas*/) {}
  // Dragging the selection elsewhere comes with drag and drop; until a descendant offers
  // it, a press inside the selection starts a new one.
  [[nodiscard]] virtual bool CanDragSelection() const { return false; }
  virtual void StartSelectionDrag() {}
  // The mouse changed the selection (in drawing items): repaint; an editor takes it over.
  virtual void SelectionChanged();
  // The selection changed other than by a held mouse button (keys, commands): once no
  // change follows for a moment, it is offered as the primary selection.
  void SelectionSettling();
  // The control whose selection this window offers (an editor's open cell editor).
  [[nodiscard]] virtual TCustomPagora& PrimarySelectionSource() { return *this; }

private:
  friend class TPagoraPGData;
  // Mouse selection.
  void MoveSelectionEnd(int x, int y);
  void ApplySelectionModes(TCustomPGFormattedData::TPosition at);
  void SelectLines(int anchorDraw, int endDraw);
  void UpdateHover(TShiftState shift, int x, int y);
  void SetHoveredJump(int jump);
  void InvalidateJump(int jump);
  [[nodiscard]] int JumpAtDocumentPoint(TPoint p) const;
  void RaiseSelect();
  [[nodiscard]] bool InsideSelection(int drawItem, int offset) const;
  [[nodiscard]] bool BeforeSelection(TCustomPGFormattedData::TPosition p) const;
  [[nodiscard]] bool AfterSelection(TCustomPGFormattedData::TPosition p) const;
  bool SelectWordAt(int x, int y);
  // Word bounds (draw offsets) around a position in a text run; false when the position
  // touches a delimiter on either side.
  bool WordAround(const TCustomPGFormattedData& d, int drawItem, int offset, int& start, int& end) const;
  [[nodiscard]] bool IsDelimiter(char16_t c) const;
  // Checkpoint events after a vertical scroll.
  void CheckpointEvents();
  void PaintDocument(ICanvas& canvas, const TRect& clip);
  void PaintBackground(ICanvas& canvas, const TRect& clip);
  void PaintNoStyleNotice(ICanvas& canvas, const TRect& clip);
  void PaintFocusMark(ICanvas& canvas);
  void LayoutChanged();
  // Hover, link focus and a selection in progress refer to the layout that went.
  void ResetMouseState();
  // Embedded controls sit over their drawing items and move with the content.
  void PlaceControls();
  void MoveControls();
  // After scrolling: the mouse is over other content now.
  void HoverAtCursor();
  [[nodiscard]] bool SelectionHasUnicodeText(const TPGTextRange& range) const;
  // The innermost held document under a document point and the path to it; the main
  // document (and an empty path) when the point is in no held document.
  [[nodiscard]] TCustomPGFormattedData& DocumentAtPoint(TPoint p, TPGDocumentPath& path) const;
  // Makes the document at the end of the path the one the selection is in, deselecting
  // the one before.
  void ChooseSelectionData(TPGDocumentPath path);
  // A position in the selection document under a window point.
  [[nodiscard]] TCustomPGFormattedData::TPosition SelectionPositionAtClientPoint(int x, int y, bool strict);
  [[nodiscard]] TPGFSaveArgs SaveArgs(const TPGTextRange* selection, TPGLayoutInfo& layout) const;
  void MoveLinkFocus(bool backwards);
  // Shows the placed caret while focused, hides it otherwise.
  void CaretFocusChanged(bool focused);

  struct TPlacedControl {
    IEmbeddedControl* Control;
    TRect Bounds;  // in document coordinates
  };
  std::vector<TPlacedControl> controls_;
  std::unique_ptr<TPagoraPGData> data_;
  TPGBackground background_;
  IClipboard* clipboard_ = nullptr;
  // The selection offered last as the primary selection: its document, range and the
  // revision of its text, so that a selection is made into text once however often the
  // caret reports it.
  struct TOfferedSelection {
    const TCustomPGData* Data = nullptr;
    TPGTextRange Range;
    std::uint64_t Revision = 0;
    [[nodiscard]] bool Same(const TOfferedSelection& o) const noexcept {
      return Data == o.Data && Revision == o.Revision && Range.FirstItem == o.Range.FirstItem &&
             Range.FirstOffs == o.Range.FirstOffs && Range.LastItem == o.Range.LastItem &&
             Range.LastOffs == o.Range.LastOffs;
    }
  } offered_;
  // Mouse state.
  bool selecting_ = false;
  bool lineSelecting_ = false;
  bool ignoreNextRelease_ = false;  // a double click selected a word
  std::unique_ptr<TPGSelectingInfo> selectingInfo_;
  // The chosen held document, found again by its path on every use, so a cell removed
  // since is never touched.
  mutable TPGDocumentPath chosenPath_;
  // The document the path led to, while the main document's revision is the one it was
  // found at: a cell can only go through a change the main document hears of.
  mutable TCustomPGFormattedData* chosenData_ = nullptr;
  mutable std::uint64_t chosenRevision_ = 0;
  int pressedJump_ = -1;
  int hoverJump_ = -1;
  bool hoverActive_ = false;
  int autoScrollX_ = 0, autoScrollY_ = 0;
  int focusedJump_ = -1;
  int caretLinkItem_ = -1;
  std::shared_ptr<const void> aliveToken_ = std::make_shared<int>(0);
  // Checkpoint events: the last one reported.
  const TPGCPInfo* lastReportedCheckpoint_ = nullptr;
  bool checkpointReported_ = false;
  bool destroying_ = false;
  bool choosingStep_ = false;  // a full format: the scroll step is chosen anew
  TPGPageView pageView_;
  int zoom_ = 100;
  TTripleClickDetector tripleClick_;
  // The caret as the host was last told.
  TRect caret_;
  bool caretPlaced_ = false;
  bool caretFrameMoved_ = false;
  bool caretShown_ = false;
};

// The control with its properties published; applications use this one.
class TPagora : public TCustomPagora {};

inline constexpr int kAutoScrollTimerId = 1;
inline constexpr int kAutoScrollInterval = 100;  // milliseconds
// A selection made by keys is offered as the primary selection once it stays this long:
// holding Shift+Down over a long document makes its text once, not at every line.
inline constexpr int kPrimarySelectionTimerId = 2;
inline constexpr int kPrimarySelectionSettleMs = 300;

// Whether a key held with these keys types its text: not with Ctrl or Alt alone (commands
// and menu keys), but with both, which is how AltGr reaches the controls.
[[nodiscard]] constexpr bool KeyTypesText(TShiftState shift) noexcept {
  return shift.Contains(ssCtrl) == shift.Contains(ssAlt);
}

}  // namespace pagora
