// The colour actions: how the colour is chosen, its name in the hint, and the text colours.
#include "actions/ColorActions.h"

#include "actions/ColorPalette.h"
#include "actions/ControlPanel.h"
#include "actions/HintsAndFilters.h"
#include "actions/Localization.h"
#include "actions/UiServices.h"
#include "model/PGStyle.h"

namespace pagora {

// The stored colour starts as the default colour, so an action applied before any choice uses
// DefaultColor.
TpgActionCustomColor::TpgActionCustomColor(TPGActionList* owner, TColor defaultColor)
    : TpgAction(owner), DefaultColor(defaultColor), color_(defaultColor) {}

void TpgActionCustomColor::SetColor(TColor color) {
  color_ = color;
  // Localize rebuilds the hint so that it names the new colour; with names off in hints, there is
  // nothing in the hint to refresh.
  if (ActionSettings().AddColorNameToHints) Localize();
}

void TpgActionCustomColor::Localize() {
  // MessageIndex 0 means the action has no messages; otherwise the caption is message MessageIndex
  // and the hint is MessageIndex + 1, for example 177 and 178 for the text colour.
  if (MessageIndex == 0) return;
  SetCaption(LanguageMessage(MessageIndex));
  const std::string hint = LanguageMessage(static_cast<std::uint16_t>(MessageIndex + 1));
  // The name goes in only for pgacNone; with a dialog or picker, the plain hint is used.
  if (!ActionSettings().AddColorNameToHints || UserInterface != pgacNone) {
    SetHint(hint);
    return;
  }
  const THintParts parts = SplitHint(hint);
  // Example: a short part "Text Color" with no colour becomes "Text Color (Transparent)|",
  // followed by the long part.
  SetHint(parts.Short + " (" + ColorName(color_) + ")|" + parts.Long);
}

void TpgActionCustomColor::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // pgacNone skips all UI and applies the stored colour at once.
  if (UserInterface == pgacNone) {
    ApplyColor(*editor, 0);
    return;
  }
  IPGUiServices* ui = UiServices();
  // Without UI services nothing happens, and neither the show event nor the hide event fires.
  if (!ui) return;
  // The current colour is read before the show event and is the starting point of the dialog or
  // picker.
  const TColor current = GetCurrentColor(*editor);
  if (OnShowColorPicker) OnShowColorPicker(*this);
  bool chosen = false;
  TColor color = clNone;
  if (UserInterface == pgacColorDialog) {
    // Yellow when there is no colour to start from.
    color = current == clNone ? TColor{0x00FFFF} : current;
    chosen = ui->ColorDialog(color);
  } else {
    TPGColorPickerModel picker;
    picker.DefaultColor = DefaultColor;
    picker.Current = current;
    picker.UnderCaller = HasCallerRect;
    picker.CallerLeft = CallerLeft;
    picker.CallerTop = CallerTop;
    picker.CallerRight = CallerRight;
    picker.CallerBottom = CallerBottom;
    chosen = ui->ColorPicker(picker);
    color = picker.Chosen;
  }
  // The editor may have gone while the dialog was open.
  const TPGControlRef<TCustomPagoraEdit> still(editor);
  // A chosen colour is stored even when the editor has gone, but it is applied only to an editor
  // still alive; the hide event fires whether the user chose or cancelled.
  if (chosen) {
    SetColor(color);
    if (TCustomPagoraEdit* e = still.Get()) ApplyColor(*e, 0);
  }
  if (OnHideColorPicker) OnHideColorPicker(*this);
}

void TpgActionFontCustomColor::ApplyColor(TCustomPagoraEdit& editor, int userData) {
  // The conversion hands each affected text style to SetStyleColor; the two int arguments of the
  // callback are ignored.
  RunTextStyleConversion(*this, editor, userData, [this](TFontInfo& t, int, int) { SetStyleColor(t); });
}

namespace {
const TFontInfo* CurrentStyle(TCustomPagoraEdit& editor) {
  // Reads from the innermost editor; with no style sheet or an invalid active style number, the
  // result is null and both colour getters return clNone.
  TCustomPagoraEdit& inner = editor.InnermostEditor();
  const int style = inner.ActiveTextStyleNo();
  return inner.Style && inner.Style->TextStyles.IsValidIndex(style) ? &inner.Style->TextStyles[style] : nullptr;
}
}  // namespace

TpgActionFontColor::TpgActionFontColor(TPGActionList* owner) : TpgActionFontCustomColor(owner, clWindowText) {
  MessageIndex = 177;
}

TColor TpgActionFontColor::GetCurrentColor(TCustomPagoraEdit& editor) {
  const TFontInfo* f = CurrentStyle(editor);
  return f ? f->Color : clNone;
}

void TpgActionFontColor::SetStyleColor(TFontInfo& t) { t.Color = Color(); }

TpgActionFontBackColor::TpgActionFontBackColor(TPGActionList* owner) : TpgActionFontCustomColor(owner, clNone) {
  MessageIndex = 179;
}

TColor TpgActionFontBackColor::GetCurrentColor(TCustomPagoraEdit& editor) {
  const TFontInfo* f = CurrentStyle(editor);
  return f ? f->BackColor : clNone;
}

void TpgActionFontBackColor::SetStyleColor(TFontInfo& t) {
  // A link whose background equals its hover background keeps them equal: both clNone becomes both
  // the new colour, while a link whose colours differ keeps its hover colour.
  if (t.Jump && t.BackColor == t.HoverBackColor) t.HoverBackColor = Color();
  t.BackColor = Color();
}

}  // namespace pagora
