// The viewer's keyboard and focus: keys and the text they type, copying and scrolling keys,
// and moving through the links with Tab.
#include "layout/Pagora.h"
#include "model/PGStyle.h"

namespace pagora {

// ---------------------------------------------------------------- keyboard and focus

namespace {

// Alt never makes Tab a navigation key. pgtnTab takes Tab or Shift+Tab without Ctrl, pgtnCtrlTab
// needs Ctrl, and every other type takes none.
bool IsTabNavigationKey(TPGTabNavigationType type, int vk, TShiftState shift) {
  if (vk != VK_TAB || shift.Contains(ssAlt)) return false;
  if (type == pgtnTab) return !shift.Contains(ssCtrl);
  if (type == pgtnCtrlTab) return shift.Contains(ssCtrl);
  return false;
}

}  // namespace

// While a link has the focus, every key is wanted so that Return and Tab reach KeyDown. The arrow
// keys are always wanted for scrolling.
bool TCustomPagora::WantsKey(int vk, TShiftState shift) const {
  if (focusedJump_ >= 0) return true;
  if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) return true;
  return IsTabNavigationKey(TabNavigation, vk, shift);
}

// A key's text is typed only when KeyDown did not use the key and KeyTypesText accepts the shift
// state.
bool TCustomPagora::PressKey(int vk, TShiftState shift, std::u16string_view text) {
  const bool used = vk != 0 && KeyDown(vk, shift);
  if (used || text.empty() || !KeyTypesText(shift)) return used;
  return InputText(text);
}

bool TCustomPagora::KeyDown(int vk, TShiftState shift) {
  // Ctrl+C and Ctrl+Insert are used up even when nothing gets copied.
  if (!shift.Contains(ssAlt) && shift.Contains(ssCtrl) && (vk == VK_C || vk == VK_INSERT)) {
    CopySelection();
    return true;
  }
  if (IsTabNavigationKey(TabNavigation, vk, shift)) {
    MoveLinkFocus(shift.Contains(ssShift));
    return true;
  }
  if (vk == VK_RETURN && focusedJump_ >= 0) {
    // The id passed to OnJump is the focused link's index plus FirstJumpNo.
    if (OnJump) OnJump(*this, focusedJump_ + FirstJumpNo);
    return true;
  }
  return KeyboardScroll(vk);
}

// Each hot area of the link is repainted, grown by 5 pixels on every side.
void TCustomPagora::InvalidateJump(int jump) {
  if (jump < 0 || !Host()) return;
  for (const TPGJumpInfo& j : data_->JumpAreas(jump)) {
    const TPoint p = DocumentToClient({j.Left, j.Top});
    TRect r = Bounds(p.X, p.Y, j.Width, j.Height);
    r.Inflate(5, 5);
    Host()->Invalidate(r);
  }
}

void TCustomPagora::SetCaretLinkItem(int itemNo) {
  if (itemNo == caretLinkItem_) return;
  caretLinkItem_ = itemNo;
  // Item numbers of the old highlight may have moved with an edit: repaint it all.
  if (Host()) Host()->InvalidateAll();
}

void TCustomPagora::MoveLinkFocus(bool backwards) {
  const int count = data_->IsFormatted() ? data_->JumpCount() : 0;
  const int old = focusedJump_;
  // With no focused link, moving forward starts at 0 and moving back starts at the last link. With
  // 3 links, moving forward from link 2 gives 3, which becomes -1, and the focus passes to the
  // next control.
  int next = old < 0 ? (backwards ? count - 1 : 0) : old + (backwards ? -1 : 1);
  if (count == 0 || next < 0 || next >= count) next = -1;
  focusedJump_ = next;
  InvalidateJump(old);
  if (next < 0) {
    if (Host()) Host()->FocusNextControl(backwards);
    return;
  }
  // Bring the link into view.
  for (const TPGJumpInfo& j : data_->JumpAreas(next)) {
    const int top = DocumentTopInWindow();
    // Only the link's first hot area counts, and the view scrolls only when that area is not
    // wholly inside the window.
    if (j.Top < top || j.Top + j.Height > top + ClientSize().cy) ScrollToY(j.Top + VAlignOffset());
    break;
  }
  InvalidateJump(next);
}

void TCustomPagora::FocusIn(bool backwards, bool byTab) {
  // Coming in by Tab focuses the first link, or the last link when moving backwards.
  if (byTab && TabNavigation != pgtnNone && data_->IsFormatted() && data_->JumpCount() > 0) {
    focusedJump_ = backwards ? data_->JumpCount() - 1 : 0;
    InvalidateJump(focusedJump_);
  }
  // The whole control is repainted only when the active and inactive selection colours differ.
  if (Style && Style->SelColor != Style->InactiveSelColor && Host()) Host()->InvalidateAll();
  CaretFocusChanged(true);
}

void TCustomPagora::FocusOut() {
  if (focusedJump_ >= 0) {
    InvalidateJump(focusedJump_);
    focusedJump_ = -1;
  }
  if (Style && Style->SelColor != Style->InactiveSelColor && Host()) Host()->InvalidateAll();
  CaretFocusChanged(false);
}

}  // namespace pagora
