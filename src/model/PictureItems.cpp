/*
 * Picture items of a document: a plain picture and a hot picture that also reports itself as a
 * jump. The item's size is the shown width and height when set, else the held graphic's size, and
 * its box adds spacing on each side. Own traits and properties are answered here; every other key
 * goes to the rectangle base. Transparency properties work only on a bitmap; for other graphics
 * both setting and getting them report false.
 */
#include "model/PictureItems.h"

#include "graphics/Graphic.h"
#include "model/ValueRanges.h"

namespace pagora {

TPGGraphicItemInfo::TPGGraphicItemInfo(TCustomPGData* container) : TPGRectItemInfo(container) { StyleNo = pgsPicture; }
TPGGraphicItemInfo::~TPGGraphicItemInfo() = default;

// A shown size above zero overrides the graphic's size, and with neither the result is 0. E.g.
// ShownWidth 0 with a 64-pixel-wide image gives 64, while ShownWidth 100 gives 100 whatever the
// image.
int TPGGraphicItemInfo::ImageWidth() const { return ShownWidth > 0 ? ShownWidth : (Image ? Image->Width() : 0); }
int TPGGraphicItemInfo::ImageHeight() const { return ShownHeight > 0 ? ShownHeight : (Image ? Image->Height() : 0); }

// Valid only with a non-empty graphic. Only an icon refuses resizing, so an item with no graphic
// still counts as resizable.
bool TPGGraphicItemInfo::QueryTrait(TPGItemTrait trait) const {
  switch (trait) {
    case pgitValid: return Image != nullptr && !Image->Empty();
    case pgitChoosable:
    case pgitChangesCanvasFont: return true;
    case pgitResizable: return !(Image && Image->IsIcon());
    default: return TPGRectItemInfo::QueryTrait(trait);
  }
}

bool TPGGraphicItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle*) const {
  // Printing goes through a bitmap unless the graphic is a metafile, and also when there is no
  // graphic. Every other styled trait is false here and is not passed to the base.
  if (trait == pgstPrintViaBitmap) return !(Image && Image->IsMetafile());
  return false;
}

// The narrowest the item can be is its whole box, scaled to the device only when a scale is given.
int TPGGraphicItemInfo::GetMinWidth(const TPGDeviceScale* scale, ICanvas*, TCustomPGData*) const {
  const int w = BoxWidth();
  return scale ? scale->ScaleX(w) : w;
}

int TPGGraphicItemInfo::ContentWidth(const TPGStyle*) const { return ImageWidth(); }
int TPGGraphicItemInfo::ContentHeight(const TPGStyle*) const { return ImageHeight(); }
// Both terms pass through ClampSize before adding. E.g. a 100-pixel image with spacing 5 gives 110
// when both lie in its range.
int TPGGraphicItemInfo::BoxWidth() const { return ClampSize(ImageWidth()) + 2 * ClampSize(Spacing()); }
int TPGGraphicItemInfo::BoxHeight() const { return ClampSize(ImageHeight()) + 2 * ClampSize(Spacing()); }

void TPGGraphicItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGRectItemInfo::CopyPropertiesFrom(source);
  // Picture fields are copied only from another picture. The graphic comes from the source's
  // Clone(), or is null when the source has none.
  if (const auto* s = dynamic_cast<const TPGGraphicItemInfo*>(&source)) {
    Image = s->Image ? s->Image->Clone() : nullptr;
    ShownWidth = s->ShownWidth;
    ShownHeight = s->ShownHeight;
    NoHTMLSize = s->NoHTMLSize;
    Alt = s->Alt;
    FileName = s->FileName;
  }
}

// Size, page and HTML keys always succeed. The transparency keys leave the item unchanged and
// return false without a bitmap. A mode of 1 means fixed; any other value means automatic.
bool TPGGraphicItemInfo::SetIntProp(TPGItemIntProp prop, int value) {
  const bool bitmap = Image && Image->IsBitmap();
  switch (prop) {
    case pgipImageWidth: ShownWidth = value; return true;
    case pgipImageHeight: ShownHeight = value; return true;
    case pgipMinHeightOnPage: MinHeightOnPage = value; return true;
    case pgipNoHTMLSize: NoHTMLSize = value != 0; return true;
    case pgipTransparent:
      if (!bitmap) return false;
      Image->SetTransparent(value != 0);
      return true;
    case pgipTransparentMode:
      if (!bitmap) return false;
      Image->SetTransparentMode(value == 1 ? TTransparentMode::tmFixed : TTransparentMode::tmAuto);
      return true;
    case pgipTransparentColor:
      if (!bitmap) return false;
      Image->SetTransparentColor(static_cast<TColor>(value));
      return true;
    default: return TPGRectItemInfo::SetIntProp(prop, value);
  }
}

// Fixed mode reads back as 1 and automatic as 0, so a mode set to 2 reads back as 0.
bool TPGGraphicItemInfo::GetIntProp(TPGItemIntProp prop, int& value) const {
  const bool bitmap = Image && Image->IsBitmap();
  switch (prop) {
    case pgipImageWidth: value = ShownWidth; return true;
    case pgipImageHeight: value = ShownHeight; return true;
    case pgipMinHeightOnPage: value = MinHeightOnPage; return true;
    case pgipNoHTMLSize: value = NoHTMLSize ? 1 : 0; return true;
    case pgipTransparent:
      if (!bitmap) return false;
      value = Image->Transparent() ? 1 : 0;
      return true;
    case pgipTransparentMode:
      if (!bitmap) return false;
      value = Image->TransparentMode() == TTransparentMode::tmFixed ? 1 : 0;
      return true;
    case pgipTransparentColor:
      if (!bitmap) return false;
      value = static_cast<int>(Image->TransparentColor());
      return true;
    default: return TPGRectItemInfo::GetIntProp(prop, value);
  }
}

bool TPGGraphicItemInfo::SetStrProp(TPGItemStrProp prop, const std::string& value) {
  switch (prop) {
    case pgspAlt: Alt = value; return true;
    case pgspFileName: FileName = value; return true;
    default: return TPGRectItemInfo::SetStrProp(prop, value);
  }
}

bool TPGGraphicItemInfo::GetStrProp(TPGItemStrProp prop, std::string& value) const {
  switch (prop) {
    case pgspAlt: value = Alt; return true;
    case pgspFileName: value = FileName; return true;
    default: return TPGRectItemInfo::GetStrProp(prop, value);
  }
}

// Each class returns a blank item of its own kind, so the hot picture's blank copy stays hot.
std::unique_ptr<TCustomPGItemInfo> TPGGraphicItemInfo::CreateEmpty(TCustomPGData* container) const {
  return std::make_unique<TPGGraphicItemInfo>(container);
}

// Jump, focusable and jump-cursor traits are true; the rest are answered as for a plain picture.
bool TPGHotGraphicItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const {
  switch (trait) {
    case pgstJump:
    case pgstFocusable:
    case pgstShowsJumpCursor: return true;
    default: return TPGGraphicItemInfo::QueryStyledTrait(trait, style);
  }
}

std::unique_ptr<TCustomPGItemInfo> TPGHotGraphicItemInfo::CreateEmpty(TCustomPGData* container) const {
  return std::make_unique<TPGHotGraphicItemInfo>(container);
}

}  // namespace pagora
