/*
 * Implements the item that shows an embedded control inline in the text. Its box is the control's
 * own width and height plus spacing on both sides, each clamped by ClampSize. When WidthPercent is
 * 1..100, FitToWidth instead derives the content width from the available width, and the item
 * drops its minimum to a small floor. Inserting hides the control and attaches it only for an
 * unsafe insert into a real container. Text export is left entirely to the owner's
 * SaveComponentToFile.
 */
#include "model/ControlItem.h"

#include <algorithm>

#include "model/CPGData.h"
#include "model/ValueRanges.h"
#include "platform/EmbeddedControl.h"

namespace pagora {

TPGControlItemInfo::TPGControlItemInfo(TCustomPGData* container) : TPGRectItemInfo(container) {
  StyleNo = pgsComponent;
}
TPGControlItemInfo::~TPGControlItemInfo() = default;

bool TPGControlItemInfo::QueryTrait(TPGItemTrait trait) const {
  switch (trait) {
    // An item whose control has been taken away reports itself invalid, and its content sizes
    // become 0.
    case pgitValid: return Control != nullptr;
    case pgitChoosable:
    case pgitTabNavigable:
    case pgitResizeControl: return true;
    // A percentage-width control gets its width from FitToWidth, so it reports not resizable even
    // when Resizable is set.
    case pgitResizable: return Resizable && WidthPercent == 0;
    default: return TPGRectItemInfo::QueryTrait(trait);
  }
}

bool TPGControlItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const {
  // The style is not consulted: focus depends only on a present control that can itself take
  // focus.
  if (trait == pgstFocusable) return Control && Control->CanFocus();
  return TPGRectItemInfo::QueryStyledTrait(trait, style);
}

int TPGControlItemInfo::GetMinWidth(const TPGDeviceScale* scale, ICanvas*, TCustomPGData*) const {
  // A percentage-width control may shrink to a floor of 20 px, while a fixed one needs its whole
  // box; the result is then scaled, e.g. 20 at 96 screen ppi and 192 device ppi gives 40.
  const int w = WidthPercent >= 1 && WidthPercent <= 100 ? 20 : BoxWidth();
  return scale ? scale->ScaleX(w) : w;
}

int TPGControlItemInfo::ContentWidth(const TPGStyle*) const { return Control ? Control->Width() : 0; }
int TPGControlItemInfo::ContentHeight(const TPGStyle*) const { return Control ? Control->Height() : 0; }
// Each side gets the spacing, e.g. a 100 px control with spacing 5 gives a box of 110.
int TPGControlItemInfo::BoxWidth() const { return ClampSize(ContentWidth(nullptr)) + 2 * ClampSize(Spacing()); }
int TPGControlItemInfo::BoxHeight() const { return ClampSize(ContentHeight(nullptr)) + 2 * ClampSize(Spacing()); }

TPGFitResult TPGControlItemInfo::FitToWidth(int availableWidth, const TPGDeviceScale*, const TCustomPGData*, ICanvas*,
                                            bool) const {
  // Fixed-width and control-less items leave ContentWidth at 0.
  TPGFitResult fit{ClampSize(Spacing()), 0};
  if (Control && WidthPercent >= 1 && WidthPercent <= 100) {
    // The product is taken in 64 bits so that large widths cannot overflow int, e.g. 600 at 50%
    // gives 300 - 2 = 298; a tiny width such as 3 at 10% gives -2 and is floored to 0.
    const int width = static_cast<int>(static_cast<std::int64_t>(availableWidth) * WidthPercent / 100) - 2;
    fit.ContentWidth = std::max(width, 0);
  }
  return fit;
}

void TPGControlItemInfo::BeforeInsert(TCustomPGData* container, std::string& text, bool safe) {
  if (Control) {
    // The control is hidden before the base insert runs, and it stays detached when the insert is
    // safe or there is no container.
    Control->SetVisible(false);
    Control->SetAttached(!safe && container != nullptr);
  }
  TPGRectItemInfo::BeforeInsert(container, text, safe);
}

void TPGControlItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGRectItemInfo::CopyPropertiesFrom(source);
  // Control-specific fields are copied only from another control item; the control object itself
  // is never copied.
  if (const auto* s = dynamic_cast<const TPGControlItemInfo*>(&source)) {
    Resizable = s->Resizable;
    WidthPercent = s->WidthPercent;
  }
}

bool TPGControlItemInfo::HoldsControl(const IEmbeddedControl* control) const {
  // Rejecting null keeps a control-less item from matching a null query.
  return control != nullptr && Control.get() == control;
}

std::string TPGControlItemInfo::AsText(int, TCustomPGData* container, const std::string&, const std::string& path, bool,
                                       bool) const {
  std::string out;
  // The output is empty without a container or control; otherwise it is whatever the owner's
  // handler writes in text format. The line width, text and flags are ignored.
  if (container && Control) container->SaveComponentToFile(path, Control.get(), pgsfText, out);
  return out;
}

bool TPGControlItemInfo::SetIntProp(TPGItemIntProp prop, int value) {
  switch (prop) {
    // Any nonzero value counts as true, so a stored 5 reads back as 1 through GetIntProp.
    case pgipResizable: Resizable = value != 0; return true;
    // The value is stored as given, with no range check.
    case pgipMinHeightOnPage: MinHeightOnPage = value; return true;
    default: return TPGRectItemInfo::SetIntProp(prop, value);
  }
}

bool TPGControlItemInfo::GetIntProp(TPGItemIntProp prop, int& value) const {
  switch (prop) {
    case pgipResizable: value = Resizable ? 1 : 0; return true;
    case pgipMinHeightOnPage: value = MinHeightOnPage; return true;
    default: return TPGRectItemInfo::GetIntProp(prop, value);
  }
}

std::unique_ptr<TCustomPGItemInfo> TPGControlItemInfo::CreateEmpty(TCustomPGData* container) const {
  // The new item holds no control and has default Resizable and WidthPercent.
  return std::make_unique<TPGControlItemInfo>(container);
}

}  // namespace pagora
