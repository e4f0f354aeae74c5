/*
 * Bullet and hot spot items, each showing one image from a shared image list. QueryTrait, the size
 * methods and the integer-property hooks answer for their own cases and pass every other case to
 * TPGRectItemInfo. A copy is made in two steps: CreateEmpty builds a blank item of the same class
 * in a given container, and CopyPropertiesFrom fills it, base fields first. The hot spot adds one
 * field, the hover image index, and reports itself as a focusable jump.
 */
#include "model/BulletItems.h"

#include "graphics/ImageList.h"
#include "model/ValueRanges.h"

namespace pagora {

// An item without an image list is reported as invalid. A bullet can always be chosen, and every
// other trait is answered by the rectangle base.
bool TPGBulletItemInfo::QueryTrait(TPGItemTrait trait) const {
  switch (trait) {
    case pgitValid: return ImageList != nullptr;
    case pgitChoosable: return true;
    default: return TPGRectItemInfo::QueryTrait(trait);
  }
}

// The minimum width is the whole box, scaled horizontally for the device when a scale is given.
// Without a scale it is the unscaled box width. The canvas and container are not used.
int TPGBulletItemInfo::GetMinWidth(const TPGDeviceScale* scale, ICanvas*, TCustomPGData*) const {
  const int w = BoxWidth();
  return scale ? scale->ScaleX(w) : w;
}

// Both content sizes are zero while ImageList is null, and they ignore the style argument.
int TPGBulletItemInfo::ContentWidth(const TPGStyle*) const { return ImageList ? ImageList->Width() : 0; }
int TPGBulletItemInfo::ContentHeight(const TPGStyle*) const { return ImageList ? ImageList->Height() : 0; }
// The box is the clamped content plus the clamped spacing on both sides. For example, with a
// 16-pixel image and a spacing of 2 that ClampSize leaves as they are, the box is 16 + 2*2 = 20.
int TPGBulletItemInfo::BoxWidth() const { return ClampSize(ContentWidth(nullptr)) + 2 * ClampSize(Spacing()); }
int TPGBulletItemInfo::BoxHeight() const { return ClampSize(ContentHeight(nullptr)) + 2 * ClampSize(Spacing()); }

// Base properties are copied first. The image fields are copied only when the source is a bullet,
// including a hot spot. The list pointer itself is copied, so both items then refer to the same
// list.
void TPGBulletItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGRectItemInfo::CopyPropertiesFrom(source);
  if (const auto* s = dynamic_cast<const TPGBulletItemInfo*>(&source)) {
    ImageList = s->ImageList;
    ImageIndex = s->ImageIndex;
    NoHTMLSize = s->NoHTMLSize;
  }
}

// Only pgipNoHTMLSize is handled here, and any nonzero value sets it. Every other property goes to
// the base, whose result is returned.
bool TPGBulletItemInfo::SetIntProp(TPGItemIntProp prop, int value) {
  if (prop != pgipNoHTMLSize) return TPGRectItemInfo::SetIntProp(prop, value);
  NoHTMLSize = value != 0;
  return true;
}

// The flag is read back as exactly 0 or 1.
bool TPGBulletItemInfo::GetIntProp(TPGItemIntProp prop, int& value) const {
  if (prop != pgipNoHTMLSize) return TPGRectItemInfo::GetIntProp(prop, value);
  value = NoHTMLSize ? 1 : 0;
  return true;
}

// The result is blank and has no properties of this item. Pair it with CopyPropertiesFrom to clone
// an item of the same class.
std::unique_ptr<TCustomPGItemInfo> TPGBulletItemInfo::CreateEmpty(TCustomPGData* container) const {
  return std::make_unique<TPGBulletItemInfo>(container);
}

// A hot spot is always a jump that takes focus and shows the jump cursor. It reacts to hovering
// only when its hover image differs from its normal one.
bool TPGHotspotItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const {
  switch (trait) {
    case pgstJump:
    case pgstFocusable:
    case pgstShowsJumpCursor: return true;
    case pgstHoverSensitive: return HoverImageIndex != ImageIndex;
    default: return TPGBulletItemInfo::QueryStyledTrait(trait, style);
  }
}

// A plain bullet as the source leaves HoverImageIndex as it was.
void TPGHotspotItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGBulletItemInfo::CopyPropertiesFrom(source);
  if (const auto* s = dynamic_cast<const TPGHotspotItemInfo*>(&source)) HoverImageIndex = s->HoverImageIndex;
}

// Returning the derived class keeps a cloned hot spot from turning into a plain bullet.
std::unique_ptr<TCustomPGItemInfo> TPGHotspotItemInfo::CreateEmpty(TCustomPGData* container) const {
  return std::make_unique<TPGHotspotItemInfo>(container);
}

}  // namespace pagora
