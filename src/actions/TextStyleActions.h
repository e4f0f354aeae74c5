// The text style actions: font, size, style bits, capitals, overline and direction of the
// selection (or of the text typed next). They never change the document themselves: the
// editor converts each text style through them, and they answer with an equal existing style
// or a new one, so that every change is undoable and the sheet keeps no duplicates.
#pragma once

#include "actions/Action.h"
#include "actions/FontFormModel.h"
#include "model/FontInfo.h"

namespace pagora {

// The text style conversion of the selection in editor: change makes each style (a copy of
// style styleNo) into what the action means; an equal existing style is used, else one is
// appended (and announced as sender's). The handler sits on every editor of the in-place
// chain for the duration.
using TPGTextStyleChange = std::function<void(TFontInfo& styleInfo, int userData, int styleNo)>;
void RunTextStyleConversion(TpgAction& sender, TCustomPagoraEdit& editor, int userData,
                            const TPGTextStyleChange& change);

class TpgActionTextStyles : public TpgAction {
public:
  using TpgAction::TpgAction;
  [[nodiscard]] const char* ClassName() const override { return "TpgActionTextStyles"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // Changes styleInfo (a copy of style styleNo) as the action means.
  virtual void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) = 0;

  // The conversion with this action's ConvertTextStyle.
  void ApplyTextConversion(TCustomPagoraEdit& editor, int userData);

protected:
  // The toggles' state: enabled with a style sheet, checked when the current text style is on.
  void UpdateToggle(TCustomPagora* target, const std::function<bool(const TFontInfo&)>& isOn);
};

// Bold, italic, underline, strike-out: on when the current style lacks the bit, else off.
class TpgActionFontStyle : public TpgActionTextStyles {
public:
  TpgActionFontStyle(TPGActionList* owner, TFontStyle bit, std::uint16_t message);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontStyle"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  const TFontStyle Bit;
};

class TpgActionFontBold : public TpgActionFontStyle {
public:
  explicit TpgActionFontBold(TPGActionList* owner) : TpgActionFontStyle(owner, fsBold, 157) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontBold"; }
};
class TpgActionFontItalic : public TpgActionFontStyle {
public:
  explicit TpgActionFontItalic(TPGActionList* owner) : TpgActionFontStyle(owner, fsItalic, 159) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontItalic"; }
};
class TpgActionFontUnderline : public TpgActionFontStyle {
public:
  explicit TpgActionFontUnderline(TPGActionList* owner) : TpgActionFontStyle(owner, fsUnderline, 161) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontUnderline"; }
};
class TpgActionFontStrikeout : public TpgActionFontStyle {
public:
  explicit TpgActionFontStrikeout(TPGActionList* owner) : TpgActionFontStyle(owner, fsStrikeOut, 163) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontStrikeout"; }
};

// All capitals and overline, the extended style bits.
class TpgActionFontStyleEx : public TpgActionTextStyles {
public:
  TpgActionFontStyleEx(TPGActionList* owner, TPGFontStyle bit, std::uint16_t message);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontStyleEx"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  const TPGFontStyle Bit;
};

class TpgActionFontAllCaps : public TpgActionFontStyleEx {
public:
  explicit TpgActionFontAllCaps(TPGActionList* owner) : TpgActionFontStyleEx(owner, pgfsAllCaps, 173) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontAllCaps"; }
};
class TpgActionFontOverline : public TpgActionFontStyleEx {
public:
  explicit TpgActionFontOverline(TPGActionList* owner) : TpgActionFontStyleEx(owner, pgfsOverline, 175) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontOverline"; }
};

// Text direction of the selection.
class TpgActionTextBiDi : public TpgActionTextStyles {
public:
  TpgActionTextBiDi(TPGActionList* owner, TPGBiDiMode mode, std::uint16_t message);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionTextBiDi"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  const TPGBiDiMode Mode;
};

class TpgActionTextLTR : public TpgActionTextBiDi {
public:
  explicit TpgActionTextLTR(TPGActionList* owner) : TpgActionTextBiDi(owner, pgbdLeftToRight, 189) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionTextLTR"; }
};
class TpgActionTextRTL : public TpgActionTextBiDi {
public:
  explicit TpgActionTextRTL(TPGActionList* owner) : TpgActionTextBiDi(owner, pgbdRightToLeft, 191) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionTextRTL"; }
};

// The font of the selection from the font dialog (or, without one, from Font as set).
class TpgActionFonts : public TpgActionTextStyles {
public:
  explicit TpgActionFonts(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFonts"; }
  void ExecuteTarget(TCustomPagora* target) override;
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;

  bool UserInterface = true;
  TPGFontDesc Font;

protected:
  // What the dialog changed: only that is applied, so that a selection of several fonts keeps
  // what the user left alone. Without a dialog, the whole Font is applied.
  std::optional<TPGFontExProperties> changed_;
};

// The advanced font: every property of the font form, mixed values included.
class TpgActionFontEx : public TpgActionFonts {
public:
  explicit TpgActionFontEx(TPGActionList* owner) : TpgActionFonts(owner) {}
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontEx"; }
  void ExecuteTarget(TCustomPagora* target) override;
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;

  TPGFontExProperties ValidProperties = kAllFontExProperties;
  TPGFontStyles StyleEx;
  int VShift = 0;
  int CharScale = 100;
  int CharSpacing = 0;

  // The values of the selection, each property valid where the selection agrees on it.
  void GatherSelection(TCustomPagoraEdit& editor);

protected:
  void ProcessItem(TCustomPGData& data, int itemNo, int& state, TCustomPagoraEdit& editor) override;
  [[nodiscard]] bool ContinueScan(int state) override;
};

// Grow or shrink the font by a percentage.
class TpgActionFontShrinkGrow : public TpgActionTextStyles {
public:
  using TpgActionTextStyles::TpgActionTextStyles;
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontShrinkGrow"; }
  int Percent = 10;
};

class TpgActionFontGrow : public TpgActionFontShrinkGrow {
public:
  explicit TpgActionFontGrow(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontGrow"; }
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  int MaxSize = 100;
};

class TpgActionFontShrink : public TpgActionFontShrinkGrow {
public:
  explicit TpgActionFontShrink(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontShrink"; }
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  int MinSize = 1;
};

class TpgActionFontGrowOnePoint : public TpgActionTextStyles {
public:
  explicit TpgActionFontGrowOnePoint(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontGrowOnePoint"; }
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  int MaxSize = 100;
};

class TpgActionFontShrinkOnePoint : public TpgActionTextStyles {
public:
  explicit TpgActionFontShrinkOnePoint(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontShrinkOnePoint"; }
  void ConvertTextStyle(TCustomPagoraEdit& editor, TFontInfo& styleInfo, int userData, int styleNo) override;
  int MinSize = 1;
};

// The size rules, for the actions and their tests.
[[nodiscard]] int GrownFontSize(int size, int percent, int maxSize);
[[nodiscard]] int ShrunkFontSize(int size, int percent, int minSize);
[[nodiscard]] int GrownByOnePoint(int size, int maxSize);
[[nodiscard]] int ShrunkByOnePoint(int size, int minSize);

}  // namespace pagora
