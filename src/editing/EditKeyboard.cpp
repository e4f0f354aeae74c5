// The editor's keyboard: the key map, typed characters, input-method compositions, and
// what an input method may read around the caret.
#include <algorithm>
#include <vector>

#include "editing/PagoraEdit.h"
#include "platform/Canvas.h"

namespace pagora {

namespace {

bool IsNavigationKey(int vk) {
  return vk == VK_PRIOR || vk == VK_NEXT || vk == VK_END || vk == VK_HOME || vk == VK_LEFT || vk == VK_UP ||
         vk == VK_RIGHT || vk == VK_DOWN;
}

// Keys that leave the selection as it is (modifiers, locks, function keys, keys an input
// method is using).
bool LeavesSelection(int vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_PAUSE || vk == VK_CAPITAL || vk == VK_ESCAPE ||
         vk == VK_SNAPSHOT || vk == VK_LWIN || vk == VK_RWIN || vk == VK_APPS || (vk >= VK_F1 && vk <= VK_F24) ||
         vk == VK_NUMLOCK || vk == VK_SCROLL || (vk >= 160 && vk <= 183) || vk == VK_PROCESSKEY ||
         (vk >= 246 && vk <= 255);
}

bool IsCopyKey(int vk, TShiftState shift) {
  return shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && !shift.Contains(ssShift) &&
         (vk == VK_C || vk == VK_INSERT);
}
bool IsCutKey(int vk, TShiftState shift) {
  return (shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && vk == VK_X) ||
         (shift.Contains(ssShift) && !shift.Contains(ssCtrl) && vk == VK_DELETE);
}
bool IsPasteKey(int vk, TShiftState shift) {
  return (shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && vk == VK_V) ||
         (shift.Contains(ssShift) && !shift.Contains(ssCtrl) && vk == VK_INSERT);
}
bool IsUndoRedoKey(int vk, TShiftState shift) {
  return (vk == VK_Z && shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) || (vk == VK_BACK && shift.Contains(ssAlt));
}

}  // namespace

bool TCustomPagoraEdit::WantsKey(int vk, TShiftState shift) const {
  // A cell being edited takes Tab to move between cells.
  if (const TCustomPagoraEdit* inner = InplaceEditor()) return inner->WantsKey(vk, shift);
  if (vk == VK_TAB) return EditorOptions().Contains(pgoWantTabs) || shift.Contains(ssCtrl);
  // Ctrl+Enter and Alt+Enter stay the application's (a page break, an object's properties);
  // without a shortcut of its own they reach the editor as Enter.
  if (vk == VK_RETURN)
    return !EditorOptions().Contains(pgoDoNotWantReturns) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  // Editing keys come here before the application's shortcuts.
  return IsNavigationKey(vk) || vk == VK_BACK || vk == VK_DELETE || vk == VK_INSERT || IsUndoRedoKey(vk, shift) ||
         IsCopyKey(vk, shift) || IsCutKey(vk, shift) || IsPasteKey(vk, shift) || TCustomPagora::WantsKey(vk, shift);
}

bool TCustomPagoraEdit::KeyDown(int vk, TShiftState shift) {
  if (!inplace_ && ItemAtCaretTakesKey(vk, shift)) return true;
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) {
    // Undo and redo go through the whole chain from here: a cell's steps first, then this
    // document's, which may close the cell editor (never from inside its own key handling).
    if (IsUndoRedoKey(vk, shift)) {
      if (shift.Contains(ssShift)) RedoLastGroup();
      else UndoLastGroup();
      return true;
    }
    const bool used = e.KeyDown(vk, shift);
    if (inplace_) inplace_->RunPending();
    return used;
  }
  TPGEditPGData& data = EditData();
  data.EnsureDocumentNotEmpty();
  const bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt), withShift = shift.Contains(ssShift);
  if (vk == VK_RETURN && EditorOptions().Contains(pgoDoNotWantReturns)) return true;
  if (IsUndoRedoKey(vk, shift)) {
    if (withShift) RedoLastGroup();
    else UndoLastGroup();
    return true;
  }
  if (IsCopyKey(vk, shift)) {
    CopySelection();
    return true;
  }
  // First pass: what the key does to a selection.
  if ((vk == VK_BACK || vk == VK_DELETE) && data.HasSelection()) {
    if (vk == VK_DELETE && withShift && !ctrl) CutSelection();
    else DeleteSelected();
    return true;
  }
  if (vk == VK_CONTROL && EditorOptions().Contains(pgoCtrlJumps) && !HypertextActive()) {
    ctrlJumps_ = true;
    SetHypertextActive(true);
  }
  if (LeavesSelection(vk)) return false;
  // Keys act where the caret is: a selection made in a table cell gives way.
  ForgetChosenSubDocument();
  if (!IsNavigationKey(vk)) {
    if (IsCutKey(vk, shift)) {
      CutSelection();
      return true;
    }
    if (IsPasteKey(vk, shift)) {
      PasteClipboard();
      return true;
    }
  }
  // Second pass: the key's own work.
  switch (vk) {
    case VK_BACK:
      if (CanEditNow()) data.DeleteBackward(ctrl);
      return true;
    case VK_DELETE:
      if (CanEditNow()) data.DeleteForward(ctrl);
      return true;
    case VK_TAB:
      // Ctrl+Tab types a tab even where Tab moves the focus.
      if (ctrl && !alt) {
        InsertTab();
        return true;
      }
      // Where list paragraphs begin, Tab moves them a level deeper and Shift+Tab back;
      // elsewhere Tab types through its text.
      if (!ctrl && !alt) {
        const std::vector<int> paragraphs = data.ListParagraphsAtTab();
        if (paragraphs.empty()) return false;
        if (CanEditNow()) data.ChangeListLevels(withShift ? -1 : 1, paragraphs);
        return true;
      }
      return false;
    case VK_RETURN:
      if (withShift && EditorOptions().Contains(pgoDoNotWantShiftReturns)) return true;
      if (CanEditNow()) data.SplitParagraph(withShift);
      return true;
    default: return Navigate(vk, shift);
  }
}

bool TCustomPagoraEdit::Navigate(int vk, TShiftState shift) {
  if (!IsNavigationKey(vk)) return false;
  TPGEditPGData& data = EditData();
  const bool ctrl = shift.Contains(ssCtrl), withShift = shift.Contains(ssShift);
  TPGDirection left = pgdNone;
  if (!withShift && !ctrl && EnterItemByKey(vk)) return true;
  const TPGItemPosition from = data.Caret();
  const int fromX = data.CaretRect().Left + DocumentLeftInWindow();
  switch (vk) {
    case VK_PRIOR: left = data.MoveCaretPageUp(withShift); break;
    case VK_NEXT: left = data.MoveCaretPageDown(withShift); break;
    case VK_HOME: left = data.MoveCaretHome(withShift, ctrl); break;
    case VK_END: left = data.MoveCaretEnd(withShift, ctrl); break;
    case VK_LEFT:
    case VK_RIGHT: {
      // A right-to-left control swaps the two.
      const bool towardsEnd = (vk == VK_RIGHT) != (BiDiMode == pgbdRightToLeft);
      left = towardsEnd ? data.MoveCaretRight(withShift, ctrl) : data.MoveCaretLeft(withShift, ctrl);
      break;
    }
    case VK_UP: left = data.MoveCaretUp(withShift); break;
    case VK_DOWN: left = data.MoveCaretDown(withShift); break;
    default: break;
  }
  // Up or Down onto an item that takes the caret (a table opens the cell under it).
  if (!withShift && (vk == VK_UP || vk == VK_DOWN) && data.Caret().Item != from.Item && data.HasSelection() == false) {
    const int item = data.Caret().Item;
    const TPGCaretArrival arrival = vk == VK_DOWN ? TPGCaretArrival::FromAbove : TPGCaretArrival::FromBelow;
    if (!data.ItemAt(item).IsText() && data.MutableItemAt(item).TakeCaret(*this, item, arrival, fromX)) return true;
  }
  if (Host()) Host()->InvalidateAll();
  if (left != pgdNone) CaretLeftDocument(left);
  return true;
}

bool TCustomPagoraEdit::ItemAtCaretTakesKey(int vk, TShiftState shift) {
  TPGEditPGData& data = EditData();
  if (data.HasSelection() || data.CountItems() == 0) return false;
  const int item = data.Caret().Item;
  if (item < 0 || item >= data.CountItems() || data.ItemAt(item).IsText()) return false;
  return data.MutableItemAt(item).HandleKey(*this, item, vk, shift);
}

bool TCustomPagoraEdit::ItemAtCaretStyles(TPGSelectionStyling kind, int userData) {
  TPGEditPGData& data = EditData();
  if (data.HasSelection() || data.CountItems() == 0) return false;
  const int item = data.Caret().Item;
  if (item < 0 || item >= data.CountItems() || data.ItemAt(item).IsText()) return false;
  return data.MutableItemAt(item).ApplyStyling(*this, kind, userData);
}

bool TCustomPagoraEdit::EnterItemByKey(int vk) {
  if (vk != VK_LEFT && vk != VK_RIGHT) return false;
  TPGEditPGData& data = EditData();
  if (data.HasSelection() || data.CountItems() == 0) return false;
  const TPGItemPosition caret = data.Caret();
  if (data.ItemAt(caret.Item).IsText()) return false;
  const bool towardsEnd = (vk == VK_RIGHT) != (BiDiMode == pgbdRightToLeft);
  // Before the item moving on, or after it moving back.
  if (towardsEnd ? caret.Offset != 0 : caret.Offset != 1) return false;
  return data.MutableItemAt(caret.Item)
      .TakeCaret(*this, caret.Item, towardsEnd ? TPGCaretArrival::FromBefore : TPGCaretArrival::FromAfter, 0);
}

void TCustomPagoraEdit::CaretLeftDocument(TPGDirection direction) {
  if (OnCaretGetOut) OnCaretGetOut(DocumentOwnerEditor(), direction);
}

void TCustomPagoraEdit::KeyUp(int vk, TShiftState /*shift*/) {
  if (vk == VK_CONTROL && ctrlJumps_) {
    ctrlJumps_ = false;
    if (!readOnly_) SetHypertextActive(false);
  }
}

bool TCustomPagoraEdit::InputText(std::u16string_view text) {
  if (!inplace_ && !text.empty() && ItemAtCaretTakesKey(0, {})) return true;
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) {
    const bool used = e.InputText(text);
    if (inplace_) inplace_->RunPending();
    return used;
  }
  ForgetChosenSubDocument();
  bool used = false;
  // Characters one by one, as keystrokes type them; a pair of surrogates is one character.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      n = 2;
    used = TypeCharacter(text.substr(i, n)) || used;
    i += n;
  }
  return used;
}

bool TCustomPagoraEdit::TypeCharacter(std::u16string_view character) {
  const char16_t c = character.front();
  if (c == u'\r' || c == u'\n') {
    if (EditorOptions().Contains(pgoDoNotWantReturns)) {
      Beep();
      return true;
    }
    return false;  // Enter arrives as a key
  }
  if (c == u'\t') {
    if (!CanEditNow()) return true;
    return InsertTab();
  }
  if (c < 0x20 || c == 0x7F) return false;
  if (!CanEditNow()) return true;
  PrepareForUnicode(character);
  EditData().TypeText(character);
  return true;
}

bool TCustomPagoraEdit::InsertTab() {
  TCustomPagoraEdit& e = InnermostEditor();
  if (!e.CanEditNow()) return false;
  const int spaces = Style ? std::max<int>(Style->SpacesInTab, 0) : 8;
  if (spaces == 0) return true;
  return e.EditData().InsertTextAtCaretW(std::u16string(static_cast<std::size_t>(spaces), u' '));
}

// ---------------------------------------------------------------- input methods

void TCustomPagoraEdit::SetComposition(std::u16string_view text, int cursor) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) {
    e.SetComposition(text, cursor);
    return;
  }
  if (readOnly_ && !text.empty()) return;
  composition_.assign(text);
  compositionCursor_ = std::clamp(cursor, 0, static_cast<int>(composition_.size()));
  PlaceCompositionCaret();
  if (Host()) Host()->InvalidateAll();
}

bool TCustomPagoraEdit::CommitComposition(std::u16string_view text) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) return e.CommitComposition(text);
  composition_.clear();
  compositionCursor_ = 0;
  if (Host()) Host()->InvalidateAll();
  if (text.empty()) {
    EditData().UpdateCaret(false, true);
    return true;
  }
  // What an input method composed goes in as one step, whatever its length.
  std::u16string clean;
  for (char16_t c : text)
    if (c >= 0x20 && c != 0x7F) clean += c;
  if (clean.empty()) return true;
  return InsertPlainTextW(clean);
}

bool TCustomPagoraEdit::ReplaceAroundCaret(int from, int length, std::u16string_view text) {
  TCustomPagoraEdit& e = InnermostEditor();
  if (&e != this) return e.ReplaceAroundCaret(from, length, text);
  if (!CanEditNow()) return false;
  EditData().SelectAroundCaret(from, length);
  if (text.empty()) {
    if (EditData().HasSelection()) EditData().DeleteSelectedContent();
    return true;
  }
  return CommitComposition(text);
}

void TCustomPagoraEdit::PlaceCompositionCaret() {
  TRect caret = EditData().CaretRect();
  if (!composition_.empty() && Style && Host()) {
    ICanvas& canvas = Host()->MeasureCanvas();
    Style->ApplyFontToCanvas(canvas, EditData().ActiveTextStyleNo(), BiDiMode);
    const int dx =
        canvas.TextExtent(std::u16string_view(composition_).substr(0, static_cast<std::size_t>(compositionCursor_))).cx;
    caret.Left += dx;
    caret.Right += dx;
  }
  if (Host()) PlaceCaret(caret);
}

void TCustomPagoraEdit::PaintOverlay(ICanvas& canvas) { PaintCompositionAt(canvas, {0, 0}); }

void TCustomPagoraEdit::PaintCompositionAt(ICanvas& canvas, TPoint origin) {
  // The text being composed in a cell is the cell editor's.
  if (inplace_) {
    const TPoint o = inplace_->OriginInHost();
    return inplace_->Editor().PaintCompositionAt(canvas, {origin.X + o.X, origin.Y + o.Y});
  }
  if (composition_.empty() || !Style) return;
  const int style = EditData().ActiveTextStyleNo();
  if (!Style->TextStyles.IsValidIndex(style)) return;
  TRect caret = EditData().CaretRect();
  caret.Offset(origin.X, origin.Y);
  Style->ApplyFontToCanvas(canvas, style, BiDiMode);
  const TSize size = canvas.TextExtent(composition_);
  // Shown over the text after the caret, on the window's colour, underlined: not yet text.
  const TColor back = EffectiveColor();
  canvas.SetBrush({back == clNone ? clWindow : back, TBrushStyle::Solid});
  canvas.FillRect({caret.Left, caret.Top, caret.Left + size.cx, caret.Top + size.cy});
  canvas.SetBrush({clNone, TBrushStyle::Clear});
  const TColor text = Style->TextStyles[style].Color;
  canvas.SetTextColor(text == clNone ? clWindowText : text);
  canvas.TextOut(caret.Left, caret.Top, composition_);
  canvas.SetPen({canvas.TextColor(), 1, TPenStyle::Solid});
  canvas.MoveTo(caret.Left, caret.Top + size.cy - 1);
  canvas.LineTo(caret.Left + size.cx, caret.Top + size.cy - 1);
}

std::u16string TCustomPagoraEdit::SurroundingText(int& cursor) const {
  if (const TCustomPagoraEdit* inner = InplaceEditor()) return inner->SurroundingText(cursor);
  cursor = 0;
  const TPGEditPGData& data = EditData();
  if (data.CountItems() == 0) return {};
  const TPGItemPosition caret = data.Caret();
  const int first = data.ParaFirstItem(caret.Item), last = data.ParaLastItem(caret.Item);
  // The caret's paragraph, bounded: an input method needs the words around the caret only.
  constexpr int kMaxItems = 64;
  const int from = std::max(first, caret.Item - kMaxItems), to = std::min(last, caret.Item + kMaxItems);
  std::u16string text;
  for (int i = from; i <= to; ++i) {
    if (i == caret.Item) cursor = static_cast<int>(text.size()) + std::max(0, caret.Offset - data.FirstOffset(i));
    if (data.ItemAt(i).IsText()) text += data.TextOfW(i);
    else text += u'\xFFFC';
  }
  return text;
}

const TFontInfo* TCustomPagoraEdit::CompositionFont() const {
  if (const TCustomPagoraEdit* inner = InplaceEditor()) return inner->CompositionFont();
  const int style = EditData().ActiveTextStyleNo();
  return Style && Style->TextStyles.IsValidIndex(style) ? &Style->TextStyles[style] : nullptr;
}

void TCustomPagoraEdit::FocusIn(bool backwards, bool byTab) {
  TCustomPagora::FocusIn(backwards, byTab);
  FocusReceived();
}

void TCustomPagoraEdit::AfterVScroll() {
  TCustomPagora::AfterVScroll();
  PlaceInnermostCaret();
}

void TCustomPagoraEdit::AfterHScroll() {
  TCustomPagora::AfterHScroll();
  PlaceInnermostCaret();
}

void TCustomPagoraEdit::FocusReceived() {
  if (inplace_) {
    PlaceInnermostCaret();
    if (Host()) Host()->InvalidateAll();
    return;
  }
  EditData().EnsureDocumentNotEmpty();
  EditData().UpdateCaret(false, true);
  if (Host()) Host()->InvalidateAll();
}

}  // namespace pagora
