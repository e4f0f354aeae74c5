// An embedded control: a window-system control placed inline in the text.
#pragma once

#include <memory>

#include "model/PGItem.h"

namespace pagora {

// An inline item that owns one window-system control; sizing, focus, resizing and text export all
// depend on whether Control is set.
class TPGControlItemInfo : public TPGRectItemInfo {
public:
  explicit TPGControlItemInfo(TCustomPGData* container = nullptr);
  ~TPGControlItemInfo() override;

  // Owned by the item; null makes the item invalid and its content sizes 0.
  std::unique_ptr<IEmbeddedControl> Control;
  // Takes effect only while WidthPercent is 0; see QueryTrait.
  bool Resizable = false;
  int WidthPercent = 0;  // 1..100: that share of the available width minus 2; 0: fixed width

  [[nodiscard]] bool QueryTrait(TPGItemTrait trait) const override;
  [[nodiscard]] bool QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const override;
  // The canvas and container are unused; only the scale is applied to the result.
  [[nodiscard]] int GetMinWidth(const TPGDeviceScale* scale, ICanvas* canvas, TCustomPGData* container) const override;
  void PaintObject(int x, int y, int baseline, const TPGItemPaint& paint) const override;
  [[nodiscard]] int ContentWidth(const TPGStyle* style) const override;
  [[nodiscard]] int ContentHeight(const TPGStyle* style) const override;
  [[nodiscard]] int BoxWidth() const override;
  [[nodiscard]] int BoxHeight() const override;
  [[nodiscard]] TPGFitResult FitToWidth(int availableWidth, const TPGDeviceScale* scale, const TCustomPGData* container,
                                        ICanvas* canvas, bool fullReformat) const override;
  void BeforeInsert(TCustomPGData* container, std::string& text, bool safe) override;
  void CopyPropertiesFrom(const TCustomPGItemInfo& source) override;
  // True only for the very same non-null control object this item holds.
  [[nodiscard]] bool HoldsControl(const IEmbeddedControl* control) const override;
  // What the application's OnSaveComponentToFile gives for the control.
  [[nodiscard]] std::string AsText(int lineWidth, TCustomPGData* container, const std::string& text,
                                   const std::string& path, bool textOnly, bool unicode) const override;
  // Handles Resizable and MinHeightOnPage here; every other property goes to the base class.
  bool SetIntProp(TPGItemIntProp prop, int value) override;
  bool GetIntProp(TPGItemIntProp prop, int& value) const override;
  void PGFPropertyLines(std::vector<std::string>& lines) const override;
  void WritePGFRecord(TPGFWriter& writer, int itemNo, int paraNo, const std::string& name) const override;
  bool ParsePGFHeaderExtras(TPGFHeaderFields& fields, TPGFReadContext& context) override;
  bool ParsePGFRecordLine(std::string_view line, int lineNo, int lineCount, TPGFReadContext& context,
                          std::string& name) override;
  // Returns a fresh control item of the same class, with no control attached.
  [[nodiscard]] std::unique_ptr<TCustomPGItemInfo> CreateEmpty(TCustomPGData* container) const override;

private:
  std::string className_;  // of the control being read, until its data comes
};

}  // namespace pagora
