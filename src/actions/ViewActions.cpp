// The view actions.
#include "actions/ViewActions.h"

#include "actions/ControlPanel.h"
#include "editing/PagoraEdit.h"
#include "printing/PGPrint.h"

namespace pagora {

namespace {

// Each action's MessageIndex, the number the message tables share, which picks the action's texts.
constexpr std::uint16_t kMsgWebLayout = 588, kMsgZoomIn = 590, kMsgZoomOut = 592, kMsgActualSize = 594;

// The page is the print component's screen page at the editor's resolution; without a component it
// is a default TPGPageView, the same value ExecuteTarget uses to turn the view off.
TPGPageView PageViewFor(const TCustomPagora& editor) {
  const TPGPrint* print = ActionSettings().PGPrint;
  if (!print) return {};
  return print->ScreenPageView(editor.ScreenPpi);
}

}  // namespace

void RefreshPageView(TCustomPagora& editor) {
  // Only a view that is on is replaced, so refreshing after the paper or the margins changed never
  // takes an editor out of web layout.
  if (editor.PageView().On && ActionSettings().PGPrint) editor.SetPageView(PageViewFor(editor));
}

TpgActionWebLayout::TpgActionWebLayout(TPGActionList* owner) : TpgAction(owner) { MessageIndex = kMsgWebLayout; }

void TpgActionWebLayout::UpdateTarget(TCustomPagora* target) {
  // A page needs its paper: without a print component there is only the window's width.
  UpdateWhen(target, [](TCustomPagoraEdit&) { return ActionSettings().PGPrint != nullptr; });
  // Checked means web layout, that is, page view off; a disabled action, or one with no editor,
  // shows unchecked.
  const TCustomPagoraEdit* editor = Enabled() ? GetControl(target) : nullptr;
  SetChecked(editor && !editor->PageView().On);
}

void TpgActionWebLayout::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // A toggle: on goes to the default (off) view, off takes the print component's page.
  editor->SetPageView(editor->PageView().On ? TPGPageView{} : PageViewFor(*editor));
}

TpgActionZoom::TpgActionZoom(TPGActionList* owner, int steps, std::uint16_t message) : TpgAction(owner), Steps(steps) {
  MessageIndex = message;
}

void TpgActionZoom::UpdateTarget(TCustomPagora* target) {
  // Zoom in is enabled below the maximum, zoom out above the minimum, and actual size whenever the
  // zoom is not already 100.
  UpdateWhen(target, [this](TCustomPagoraEdit& e) {
    if (Steps > 0) return e.Zoom() < TCustomPagora::kMaxZoom;
    if (Steps < 0) return e.Zoom() > TCustomPagora::kMinZoom;
    return e.Zoom() != 100;
  });
}

void TpgActionZoom::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // Steps 0 jumps straight to 100; otherwise ZoomBy moves that many levels (1 for zoom in, -1 for
  // zoom out).
  if (Steps == 0) editor->SetZoom(100);
  else editor->ZoomBy(Steps);
}

TpgActionZoomIn::TpgActionZoomIn(TPGActionList* owner) : TpgActionZoom(owner, 1, kMsgZoomIn) {}
TpgActionZoomOut::TpgActionZoomOut(TPGActionList* owner) : TpgActionZoom(owner, -1, kMsgZoomOut) {}
TpgActionZoomActualSize::TpgActionZoomActualSize(TPGActionList* owner) : TpgActionZoom(owner, 0, kMsgActualSize) {}

}  // namespace pagora
