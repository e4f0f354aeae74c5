// The text style actions and the conversion protocol they share.
#include "actions/TextStyleActions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "actions/ControlPanel.h"
#include "actions/UiServices.h"
#include "model/PGStyle.h"
#include "platform/IntMath.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

// Puts a conversion handler on every editor of the in-place chain and the old ones back when
// it goes, also after an error: the editor forwards the conversion to its innermost editor.
class TConversionHandlers {
public:
  // Walks from editor through each InplaceEditor() until it returns null, saving every editor's
  // current handler before putting handler in its place, so whichever editor of the chain ends up
  // doing the conversion calls it.
  TConversionHandlers(TCustomPagoraEdit& editor, const TCustomPagoraEdit::TStyleConversionEvent& handler) {
    for (TCustomPagoraEdit* e = &editor; e; e = e->InplaceEditor()) {
      saved_.push_back({e, e->OnStyleConversion});
      e->OnStyleConversion = handler;
    }
  }
  // Puts every saved handler back by move. Because this runs when the object leaves scope,
  // handlers are restored also when the conversion throws.
  ~TConversionHandlers() {
    for (auto& [editor, handler] : saved_) editor->OnStyleConversion = std::move(handler);
  }
  TConversionHandlers(const TConversionHandlers&) = delete;
  TConversionHandlers& operator=(const TConversionHandlers&) = delete;

private:
  // Each editor of the chain with the handler it had before. The pointers are not owned, so the
  // editors must outlive this object.
  std::vector<std::pair<TCustomPagoraEdit*, TCustomPagoraEdit::TStyleConversionEvent>> saved_;
};

// The caret's text style in the innermost editor. Null when there is no editor, no style sheet, or
// the active style number is not a valid index.
const TFontInfo* CurrentTextStyle(TCustomPagoraEdit* root) {
  TCustomPagoraEdit* editor = TpgAction::InnermostOf(root);
  if (!editor || !editor->Style) return nullptr;
  const int style = editor->ActiveTextStyleNo();
  return editor->Style->TextStyles.IsValidIndex(style) ? &editor->Style->TextStyles[style] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the conversion

void TpgActionTextStyles::ExecuteTarget(TCustomPagora* target) {
  // Nothing happens without an editor; userData is always 0 from here.
  if (TCustomPagoraEdit* editor = GetControl(target)) ApplyTextConversion(*editor, 0);
}

// The handler captures sender and change by reference. This holds only because the handlers object
// below removes the handler before this function returns.
void RunTextStyleConversion(TpgAction& sender, TCustomPagoraEdit& editor, int userData,
                            const TPGTextStyleChange& change) {
  auto handler = [&sender, &change](TCustomPagoraEdit& edit, int styleNo, int data, bool appliedToText,
                                    int& newStyleNo) {
    TPGStyle* sheet = edit.Style;
    // For a style it cannot look up, the handler leaves newStyleNo as the editor passed it, so
    // that text keeps its style.
    if (!sheet || !sheet->TextStyles.IsValidIndex(styleNo)) return;
    const TFontInfo& original = sheet->TextStyles[styleNo];
    // Protected styles stay as they are; the style for typing also when it must not switch.
    if (original.Protection.Contains(pgprStyleProtect)) return;
    if (!appliedToText && original.Protection.Contains(pgprDoNotAutoSwitch)) return;
    // The change is made on a copy, never on the sheet's style. FindLike then looks for a style
    // equal in every text style property, so turning on bold in style 3 yields style 7 when 7 is
    // already that bold version.
    TFontInfo wanted;
    wanted.Assign(original);
    change(wanted, data, styleNo);
    const int found = sheet->TextStyles.FindLike(styleNo, wanted, kAllTextStyleProperties);
    if (found >= 0) {
      newStyleNo = found;
      return;
    }
    // No equal style exists, so the changed copy is appended. It is marked as not standard and
    // reported through OnAddStyle with the action as sender.
    newStyleNo = sheet->TextStyles.AppendCopy(wanted);
    TCustomPGInfo& added = sheet->TextStyles.Info(newStyleNo);
    added.Standard = false;
    if (ActionEvents().OnAddStyle) ActionEvents().OnAddStyle(sender, added);
  };
  // Installed only for the call below. Every selected text style goes through handler while it is
  // in place.
  const TConversionHandlers handlers(editor, handler);
  editor.ConvertTextStyleOfSelection(userData);
}

void TpgActionTextStyles::ApplyTextConversion(TCustomPagoraEdit& editor, int userData) {
  // The change is this action's ConvertTextStyle for the same editor, so subclasses only say how
  // one style changes.
  RunTextStyleConversion(*this, editor, userData, [this, &editor](TFontInfo& t, int data, int styleNo) {
    ConvertTextStyle(editor, t, data, styleNo);
  });
}

// ---------------------------------------------------------------- toggles

TpgActionFontStyle::TpgActionFontStyle(TPGActionList* owner, TFontStyle bit, std::uint16_t message)
    : TpgActionTextStyles(owner), Bit(bit) {
  MessageIndex = message;
}

void TpgActionTextStyles::UpdateToggle(TCustomPagora* target, const std::function<bool(const TFontInfo&)>& isOn) {
  // Enabled only when actions are on, this one is not Disabled, and a current style exists.
  // Checked depends on Enabled(), so isOn never sees a null style. Any exception leaves the action
  // disabled and unchecked.
  try {
    const TFontInfo* current = CurrentTextStyle(GetControl(target));
    SetEnabled(ActionSettings().ActionsEnabled && !Disabled && current);
    SetChecked(Enabled() && isOn(*current));
  } catch (const std::exception&) {
    SetEnabled(false);
    SetChecked(false);
  }
}

void TpgActionFontStyle::UpdateTarget(TCustomPagora* target) {
  // Checked when the caret's style has Bit among its basic style bits.
  UpdateToggle(target, [this](const TFontInfo& f) { return f.Style.Contains(Bit); });
}

// With the caret in bold text, Checked() is true, so Bit is cleared from every selected style,
// also from those that were not bold.
void TpgActionFontStyle::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& styleInfo, int, int) {
  // Decided once from the caret's style, so every selected item gets the same change.
  styleInfo.Style.Set(Bit, !Checked());
}

TpgActionFontStyleEx::TpgActionFontStyleEx(TPGActionList* owner, TPGFontStyle bit, std::uint16_t message)
    : TpgActionTextStyles(owner), Bit(bit) {
  MessageIndex = message;
}

void TpgActionFontStyleEx::UpdateTarget(TCustomPagora* target) {
  // Checked when the caret's style has Bit among its extended style bits.
  UpdateToggle(target, [this](const TFontInfo& f) { return f.StyleEx.Contains(Bit); });
}

void TpgActionFontStyleEx::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& styleInfo, int, int) {
  styleInfo.StyleEx.Set(Bit, !Checked());
}

TpgActionTextBiDi::TpgActionTextBiDi(TPGActionList* owner, TPGBiDiMode mode, std::uint16_t message)
    : TpgActionTextStyles(owner), Mode(mode) {
  MessageIndex = message;
}

void TpgActionTextBiDi::UpdateTarget(TCustomPagora* target) {
  // Checked when the caret's direction equals Mode. The conversion always sets Mode; it does not
  // toggle.
  UpdateToggle(target, [this](const TFontInfo& f) { return f.BiDiMode == Mode; });
}

void TpgActionTextBiDi::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& styleInfo, int, int) {
  styleInfo.BiDiMode = Mode;
}

// ---------------------------------------------------------------- fonts

TpgActionFonts::TpgActionFonts(TPGActionList* owner) : TpgActionTextStyles(owner) { MessageIndex = 155; }

namespace {

// Compares byte by byte with std::tolower, so "Arial" and "ARIAL" match. The cast to unsigned char
// keeps bytes above 127 valid arguments to tolower. Names of different lengths never match.
bool SameFontName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// What the font form changed: a property it now sets that was mixed in the selection, or one
// whose value it changed.
TPGFontExProperties ChangedFontFormProperties(const TPGFontFormModel& before, const TPGFontFormModel& after) {
  // A property counts only when after marks it valid, and either before did not (it was mixed) or
  // its value differs. A mixed font name that is now set counts even if its text equals before's;
  // size 10 in both, valid in both, does not.
  TPGFontExProperties changed;
  const auto mark = [&](TPGFontExProperty p, bool differs) {
    if (after.Valid.Contains(p) && (!before.Valid.Contains(p) || differs)) changed.Include(p);
  };
  mark(pgfeFontName, !SameFontName(before.FontName, after.FontName));
  mark(pgfeSize, before.Size != after.Size);
  mark(pgfeCharset, before.Charset != after.Charset);
  mark(pgfeColor, before.Color != after.Color);
  mark(pgfeBold, before.Style.Contains(fsBold) != after.Style.Contains(fsBold));
  mark(pgfeItalic, before.Style.Contains(fsItalic) != after.Style.Contains(fsItalic));
  mark(pgfeUnderline, before.Style.Contains(fsUnderline) != after.Style.Contains(fsUnderline));
  mark(pgfeStrikeOut, before.Style.Contains(fsStrikeOut) != after.Style.Contains(fsStrikeOut));
  mark(pgfeOverline, before.StyleEx.Contains(pgfsOverline) != after.StyleEx.Contains(pgfsOverline));
  mark(pgfeAllCaps, before.StyleEx.Contains(pgfsAllCaps) != after.StyleEx.Contains(pgfsAllCaps));
  mark(pgfeVShift, before.VShift != after.VShift);
  mark(pgfeCharScale, before.CharScale != after.CharScale);
  mark(pgfeCharSpacing, before.CharSpacing != after.CharSpacing);
  return changed;
}

// The standard dialog's font as the font form holds it, every property it shows set.
TPGFontFormModel FormOf(const TPGFontDesc& font) {
  TPGFontFormModel form;
  // Only the eight properties the standard dialog shows are marked valid. Overline, all capitals,
  // shift, scale and spacing stay invalid, so they are never reported as changed on the dialog
  // path.
  form.Valid = {pgfeFontName, pgfeSize, pgfeCharset, pgfeColor, pgfeBold, pgfeItalic, pgfeUnderline, pgfeStrikeOut};
  form.FontName = font.Name;
  form.Size = font.Size;
  form.Charset = font.Charset;
  form.Color = font.Color;
  form.Style = font.Style;
  return form;
}

}  // namespace

void TpgActionFonts::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // Cleared first, so that without the dialog ConvertTextStyle applies the whole Font.
  changed_.reset();
  if (UserInterface) {
    IPGUiServices* ui = UiServices();
    const TFontInfo* current = CurrentTextStyle(editor);
    // Without services or a current style nothing is applied.
    if (!ui || !current) return;
    TFontInfo chosen;
    chosen.Assign(*current);
    // The caret's font before the dialog, kept because the dialog edits chosen in place.
    const TPGFontDesc before{chosen.FontName, chosen.Size, chosen.Color, chosen.Style, chosen.Charset};
    if (!ui->FontDialog(chosen)) return;
    // Font takes the dialog's result even when nothing differs; only the conversion is skipped
    // then.
    Font = {chosen.FontName, chosen.Size, chosen.Color, chosen.Style, chosen.Charset};
    // OK without a change changes nothing, and adds no step to undo.
    changed_ = ChangedFontFormProperties(FormOf(before), FormOf(Font));
    if (changed_->Empty()) return;
  }
  ApplyTextConversion(*editor, 0);
}

// Without changed_, the whole Font replaces the style's font. Otherwise only the changed
// properties are written, bit by bit for the styles. So if text of 10 and 12 points only gets
// bold, both sizes stay.
void TpgActionFonts::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& styleInfo, int, int) {
  if (!changed_) {
    styleInfo.AssignFont(Font);
    return;
  }
  const TPGFontExProperties v = *changed_;
  if (v.Contains(pgfeFontName)) styleInfo.FontName = Font.Name;
  if (v.Contains(pgfeSize)) styleInfo.Size = Font.Size;
  if (v.Contains(pgfeCharset)) styleInfo.Charset = Font.Charset;
  if (v.Contains(pgfeColor)) styleInfo.Color = Font.Color;
  for (const auto& [property, bit] : {std::pair{pgfeBold, fsBold}, std::pair{pgfeItalic, fsItalic},
                                      std::pair{pgfeUnderline, fsUnderline}, std::pair{pgfeStrikeOut, fsStrikeOut}})
    if (v.Contains(property)) styleInfo.Style.Set(bit, Font.Style.Contains(bit));
}

// Called by the scan for each item. state holds the last text style seen, -1 at the start.
// Non-text items and runs of the same style are skipped. The first style supplies the values; each
// later one drops the properties it disagrees on from ValidProperties, while the values stay those
// of the first.
void TpgActionFontEx::ProcessItem(TCustomPGData& data, int itemNo, int& state, TCustomPagoraEdit& editor) {
  if (!data.ItemAt(itemNo).IsText() || !editor.Style) return;
  const int styleNo = data.EffectiveStyleOf(itemNo);
  if (styleNo == state || !editor.Style->TextStyles.IsValidIndex(styleNo)) return;
  const TFontInfo& f = editor.Style->TextStyles[styleNo];
  if (state == -1) {
    Font = {f.FontName, f.Size, f.Color, f.Style, f.Charset};
    StyleEx = f.StyleEx;
    VShift = f.VShift;
    CharScale = f.CharScale;
    CharSpacing = f.CharSpacing;
  } else {
    auto differs = [&](TPGFontExProperty p, bool d) {
      if (d) ValidProperties.Exclude(p);
    };
    differs(pgfeFontName, !SameFontName(Font.Name, f.FontName));
    differs(pgfeSize, Font.Size != f.Size);
    differs(pgfeCharset, Font.Charset != f.Charset);
    differs(pgfeColor, Font.Color != f.Color);
    differs(pgfeBold, Font.Style.Contains(fsBold) != f.Style.Contains(fsBold));
    differs(pgfeItalic, Font.Style.Contains(fsItalic) != f.Style.Contains(fsItalic));
    differs(pgfeUnderline, Font.Style.Contains(fsUnderline) != f.Style.Contains(fsUnderline));
    differs(pgfeStrikeOut, Font.Style.Contains(fsStrikeOut) != f.Style.Contains(fsStrikeOut));
    differs(pgfeOverline, StyleEx.Contains(pgfsOverline) != f.StyleEx.Contains(pgfsOverline));
    differs(pgfeAllCaps, StyleEx.Contains(pgfsAllCaps) != f.StyleEx.Contains(pgfsAllCaps));
    differs(pgfeVShift, VShift != f.VShift);
    differs(pgfeCharScale, CharScale != f.CharScale);
    differs(pgfeCharSpacing, CharSpacing != f.CharSpacing);
  }
  state = styleNo;
}

// Once every property is mixed, further items cannot change the result, so the scan stops.
bool TpgActionFontEx::ContinueScan(int /*state*/) { return !ValidProperties.Empty(); }

void TpgActionFontEx::GatherSelection(TCustomPagoraEdit& editor) {
  // Reset to all properties before each scan; otherwise a mix found earlier would stay marked as
  // mixed.
  ValidProperties = kAllFontExProperties;
  TCustomPagoraEdit& inner = *InnermostOf(&editor);
  int first = 0, last = 0;
  SelectionScanRange(inner, first, last);
  int state = -1;
  ScanSelection(inner.EditData(), inner, state, last, first);
}

// With the form, the selection's values and agreement are gathered. After OK, ValidProperties is
// cut down to what the form changed, and only that is applied. Without the form, ValidProperties
// and the values are applied as the caller set them.
void TpgActionFontEx::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  if (UserInterface) {
    IPGUiServices* ui = UiServices();
    if (!ui) return;
    GatherSelection(*editor);
    TPGFontFormModel form;
    form.Valid = ValidProperties;
    form.FontName = Font.Name;
    form.Size = Font.Size;
    form.Charset = Font.Charset;
    form.Color = Font.Color;
    form.Style = Font.Style;
    form.StyleEx = StyleEx;
    form.VShift = VShift;
    form.CharScale = CharScale;
    form.CharSpacing = CharSpacing;
    std::u16string sample = InnermostOf(editor)->GetSelectionTextW();
    // The sample is the selection's first line: "ab\r\ncd" becomes "ab".
    if (const auto end = sample.find_first_of(u"\r\n"); end != std::u16string::npos) sample.resize(end);
    form.SampleText = UTF16ToUTF8(sample);
    // A copy made before the form edits form, for the comparison after OK.
    const TPGFontFormModel gathered = form;
    if (!ui->FontForm(form)) return;
    ValidProperties = ChangedFontFormProperties(gathered, form);
    // OK without a change changes nothing, and adds no step to undo.
    if (ValidProperties.Empty()) return;
    Font = {form.FontName, form.Size, form.Color, form.Style, form.Charset};
    StyleEx = form.StyleEx;
    VShift = form.VShift;
    CharScale = form.CharScale;
    CharSpacing = form.CharSpacing;
  }
  ApplyTextConversion(*editor, 0);
}

// Writes only the properties in ValidProperties. changed_ plays no part for this action.
void TpgActionFontEx::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& t, int, int) {
  const TPGFontExProperties v = ValidProperties;
  if (v.Contains(pgfeFontName)) t.FontName = Font.Name;
  if (v.Contains(pgfeSize)) t.Size = Font.Size;
  if (v.Contains(pgfeCharset)) t.Charset = Font.Charset;
  if (v.Contains(pgfeColor)) t.Color = Font.Color;
  if (v.Contains(pgfeBold)) t.Style.Set(fsBold, Font.Style.Contains(fsBold));
  if (v.Contains(pgfeItalic)) t.Style.Set(fsItalic, Font.Style.Contains(fsItalic));
  if (v.Contains(pgfeUnderline)) t.Style.Set(fsUnderline, Font.Style.Contains(fsUnderline));
  if (v.Contains(pgfeStrikeOut)) t.Style.Set(fsStrikeOut, Font.Style.Contains(fsStrikeOut));
  if (v.Contains(pgfeOverline)) t.StyleEx.Set(pgfsOverline, StyleEx.Contains(pgfsOverline));
  if (v.Contains(pgfeAllCaps)) t.StyleEx.Set(pgfsAllCaps, StyleEx.Contains(pgfsAllCaps));
  if (v.Contains(pgfeVShift)) t.VShift = VShift;
  if (v.Contains(pgfeCharScale)) t.CharScale = CharScale;
  if (v.Contains(pgfeCharSpacing)) t.CharSpacing = CharSpacing;
}

// ---------------------------------------------------------------- sizes

int GrownFontSize(int size, int percent, int maxSize) {
  // Size 20 at 10% gives 22. Size 3 gives 3.3, which rounds to 3, equal to size, so 4. Size -3
  // gives -3.3, which rounds to -3, so -4. The cap applies from above, so a negative result is
  // never raised to maxSize: 95 gives 104.5, capped at 100.
  auto n = static_cast<int>(Round(static_cast<double>(size) * (percent + 100) / 100.0));
  if (n == size) n = n <= 0 ? size - 1 : size + 1;
  return std::min(n, maxSize);
}

int ShrunkFontSize(int size, int percent, int minSize) {
  // Size 10 at 10% gives 9. Size 3 gives 2.7, which rounds to 3, equal, so 2. A positive result
  // below minSize is raised to it. Size -1 gives -0.9, which rounds to -1, equal, so 0, which
  // becomes 1.
  auto n = static_cast<int>(Round(static_cast<double>(100 - percent) * size / 100.0));
  if (n == size) n = n <= 0 ? size + 1 : size - 1;
  if (n > 0 && n < minSize) n = minSize;
  if (n == 0) n = 1;
  return n;
}

// Positive sizes grow by one up to |maxSize|. Others step down by one, stopped at -|maxSize|: -100
// with a maximum of 100 stays -100.
int GrownByOnePoint(int size, int maxSize) {
  const int limit = std::abs(maxSize);
  if (size > 0) return std::min(size + 1, limit);
  const int n = size - 1;
  return std::abs(n) > limit ? -limit : n;
}

// Positive sizes shrink by one, never below |minSize|: 1 stays 1 with a minimum of 1. Others step
// up by one, but a magnitude below the limit becomes -|minSize|: -1 gives 0, which becomes -1.
int ShrunkByOnePoint(int size, int minSize) {
  const int limit = std::abs(minSize);
  if (size > 0) return std::max(size - 1, limit);
  const int n = size + 1;
  return std::abs(n) < limit ? -limit : n;
}

TpgActionFontGrow::TpgActionFontGrow(TPGActionList* owner) : TpgActionFontShrinkGrow(owner) { MessageIndex = 165; }
void TpgActionFontGrow::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& t, int, int) {
  t.Size = GrownFontSize(t.Size, Percent, MaxSize);
}

TpgActionFontShrink::TpgActionFontShrink(TPGActionList* owner) : TpgActionFontShrinkGrow(owner) { MessageIndex = 167; }
void TpgActionFontShrink::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& t, int, int) {
  t.Size = ShrunkFontSize(t.Size, Percent, MinSize);
}

TpgActionFontGrowOnePoint::TpgActionFontGrowOnePoint(TPGActionList* owner) : TpgActionTextStyles(owner) {
  MessageIndex = 169;
}
void TpgActionFontGrowOnePoint::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& t, int, int) {
  t.Size = GrownByOnePoint(t.Size, MaxSize);
}

TpgActionFontShrinkOnePoint::TpgActionFontShrinkOnePoint(TPGActionList* owner) : TpgActionTextStyles(owner) {
  MessageIndex = 171;
}
void TpgActionFontShrinkOnePoint::ConvertTextStyle(TCustomPagoraEdit&, TFontInfo& t, int, int) {
  t.Size = ShrunkByOnePoint(t.Size, MinSize);
}

}  // namespace pagora
