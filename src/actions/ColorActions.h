// The colour actions: a colour applied as it is, chosen in the colour dialog, or chosen in the
// colour picker; and the text and text background colours built on them.
#pragma once

#include "actions/TextStyleActions.h"

namespace pagora {

enum TpgaColorInterface : std::uint8_t { pgacNone, pgacColorDialog, pgacAdvanced };

class TpgActionCustomColor : public TpgAction {
public:
  TpgActionCustomColor(TPGActionList* owner, TColor defaultColor);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionCustomColor"; }
  void ExecuteTarget(TCustomPagora* target) override;
  // The caption, and the hint with the colour's name when the colour is applied as it is.
  void Localize() override;

  [[nodiscard]] TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  TpgaColorInterface UserInterface = pgacAdvanced;
  std::function<void(TpgCustomAction&)> OnShowColorPicker, OnHideColorPicker;
  // Where the picker opens, in screen pixels; unset: at the mouse.
  bool HasCallerRect = false;
  int CallerLeft = 0, CallerTop = 0, CallerRight = 0, CallerBottom = 0;
  // The colour of the picker's wide button.
  const TColor DefaultColor;

  virtual void ApplyColor(TCustomPagoraEdit& editor, int userData) = 0;
  [[nodiscard]] virtual TColor GetCurrentColor(TCustomPagoraEdit& editor) = 0;

private:
  TColor color_;
};

class TpgActionFontCustomColor : public TpgActionCustomColor {
public:
  using TpgActionCustomColor::TpgActionCustomColor;
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontCustomColor"; }
  void ApplyColor(TCustomPagoraEdit& editor, int userData) override;
  virtual void SetStyleColor(TFontInfo& styleInfo) = 0;
};

class TpgActionFontColor : public TpgActionFontCustomColor {
public:
  explicit TpgActionFontColor(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontColor"; }
  [[nodiscard]] TColor GetCurrentColor(TCustomPagoraEdit& editor) override;
  void SetStyleColor(TFontInfo& styleInfo) override;
};

class TpgActionFontBackColor : public TpgActionFontCustomColor {
public:
  explicit TpgActionFontBackColor(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionFontBackColor"; }
  [[nodiscard]] TColor GetCurrentColor(TCustomPagoraEdit& editor) override;
  // A link whose background is its hover background keeps them equal.
  void SetStyleColor(TFontInfo& styleInfo) override;
};

}  // namespace pagora
