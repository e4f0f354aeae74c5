/*
 * Implements the shared behaviour of document items and the factory that makes them. The base
 * class keeps a paragraph style number, flags whose break kinds exclude one another, and an
 * optional one-line hint. Text items add a text style that may defer to the paragraph, and
 * non-text and rectangle items add removal, spacing and vertical placement fields. Each subclass's
 * CopyPropertiesFrom calls its parent first and copies its own fields only when the source is of
 * its class, which CopyItem relies on after CreateEmpty. CreateItem chooses the class from the
 * style number: the replaceable text factory for 0 and above, built-in classes for known negative
 * numbers, and a registry for the rest.
 */
#include "model/PGItem.h"

#include <map>

#include "model/BreakItem.h"
#include "model/BulletItems.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/ImagePrintInfo.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "model/PrintDrawItem.h"
#include "platform/PagoraError.h"

namespace pagora {

TCustomPGItemInfo::TCustomPGItemInfo(TCustomPGData*) {}
TCustomPGItemInfo::~TCustomPGItemInfo() = default;

// With no hint stored, a reference to a function-local static empty string is returned, so callers
// get a valid reference without the item holding a string.
const std::string& TCustomPGItemInfo::Hint() const noexcept {
  static const std::string none;
  return hint_ ? *hint_ : none;
}

void TCustomPGItemInfo::SetHint(std::string_view hint) {
  // An empty hint frees the storage rather than keeping an empty string, so a cleared hint reads
  // the same as one never set.
  if (hint.empty()) {
    hint_.reset();
    return;
  }
  hint_ = std::make_unique<std::string>(hint);
  // Each CR and each LF becomes its own space: "a\r\nb" turns into "a  b" with two spaces.
  for (char& c : *hint_)
    if (c == '\r' || c == '\n') c = ' ';
}

void TCustomPGItemInfo::SetFlag(TPGItemFlag f, bool on) {
  // Turning a flag off never touches the other flags.
  if (!on) {
    flags_.Exclude(f);
    return;
  }
  switch (f) {
    // Turning one of the three break kinds on first removes the other two, so this call leaves at
    // most one of them set.
    case pgifContinuesPara: flags_.Exclude(pgifPageBreakBefore).Exclude(pgifLineBreakBefore); break;
    case pgifPageBreakBefore: flags_.Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore); break;
    case pgifLineBreakBefore:
      // Full-width items ignore a request for a line break before them, and their flags stay as
      // they were.
      if (QueryTrait(pgitFullWidth)) return;
      flags_.Exclude(pgifContinuesPara).Exclude(pgifPageBreakBefore);
      break;
    case pgifUnicode: break;
  }
  flags_.Include(f);
}

void TCustomPGItemInfo::SetFlags(TPGItemFlags flags) {
  // Clearing first and going through SetFlag keeps the exclusions: with both continues-paragraph
  // and page break in the argument, only continues-paragraph ends up set. Only these four flags
  // are read from the argument.
  flags_ = TPGItemFlags{};
  SetFlag(pgifUnicode, flags.Contains(pgifUnicode));
  if (flags.Contains(pgifContinuesPara)) SetFlag(pgifContinuesPara, true);
  else if (flags.Contains(pgifPageBreakBefore)) SetFlag(pgifPageBreakBefore, true);
  else if (flags.Contains(pgifLineBreakBefore)) SetFlag(pgifLineBreakBefore, true);
}

bool TCustomPGItemInfo::QueryTrait(TPGItemTrait trait) const {
  // Answers by the order of the trait enumeration: pgitValid, pgitReadsPGFLines and every trait
  // declared after pgitHTMLBlock are true; subclasses add their own traits before deferring here.
  return trait == pgitValid || trait == pgitReadsPGFLines || trait > pgitHTMLBlock;
}

bool TCustomPGItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle*) const {
  return trait == pgstPrintViaBitmap;
}

int TCustomPGItemInfo::GetMinWidth(const TPGDeviceScale* scale, ICanvas*, TCustomPGData*) const {
  // Without a scale the 20 is returned as it is; with one it goes through the horizontal scale.
  return scale ? scale->ScaleX(20) : 20;
}

int TCustomPGItemInfo::ContentWidth(const TPGStyle*) const { return 0; }
int TCustomPGItemInfo::ContentHeight(const TPGStyle*) const { return 0; }

void TCustomPGItemInfo::PaintObject(int, int, int, const TPGItemPaint&) const {}
void TCustomPGItemInfo::PaintAcross(int, int, int, const TPGItemPaint&) const {}
TPGFitResult TCustomPGItemInfo::FitToWidth(int, const TPGDeviceScale*, const TCustomPGData*, ICanvas*, bool) const {
  return {};
}

void TCustomPGItemInfo::BeforeInsert(TCustomPGData* container, std::string& text, bool) {
  // The text goes by reference into the container's pgiaInserting action, so a handler may change
  // what is inserted; with no container nothing is raised.
  if (container) container->RaiseItemAction(pgiaInserting, this, text);
}

void TCustomPGItemInfo::AfterInsert(TCustomPGData* container, int) {
  if (container) {
    // The inserted action carries no text, so an empty string is passed.
    std::string none;
    container->RaiseItemAction(pgiaInserted, this, none);
  }
}

void TCustomPGItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  StyleNo = source.StyleNo;
  ParaNo = source.ParaNo;
  // Flags are copied as a set, not through SetFlag, so the copy keeps the source's exact
  // combination; the hint goes through SetHint, giving the copy its own string.
  flags_ = source.flags_;
  SetHint(source.Hint());
}

bool TCustomPGItemInfo::HoldsControl(const IEmbeddedControl*) const { return false; }

std::string TCustomPGItemInfo::AsText(int, TCustomPGData*, const std::string&, const std::string&, bool, bool) const {
  return {};
}

void TCustomPGItemInfo::MarkUsedStyles(TPGStyleUsage& usage) const { TPGStyleUsage::Mark(usage.Para, ParaNo); }

void TCustomPGItemInfo::RenumberStyles(const TPGStyleRenumbering& r) {
  ParaNo = TPGStyleRenumbering::Apply(r.Para, ParaNo);
}

bool TCustomPGItemInfo::SetIntProp(TPGItemIntProp, int) { return false; }
bool TCustomPGItemInfo::GetIntProp(TPGItemIntProp, int&) const { return false; }

// The hint is the only string property the base knows; any other returns false so callers can tell
// the property is not handled.
bool TCustomPGItemInfo::SetStrProp(TPGItemStrProp prop, const std::string& value) {
  if (prop != pgspHint) return false;
  SetHint(value);
  return true;
}

bool TCustomPGItemInfo::GetStrProp(TPGItemStrProp prop, std::string& value) const {
  if (prop != pgspHint) return false;
  value = Hint();
  return true;
}

void TCustomPGItemInfo::SetCustomProp(const std::string&, const std::string&) {}

// ---- text items

int TPGTextItemInfo::ActualStyleNo(const TPGStyle* style) const {
  // A real text style number is returned unchanged; only the paragraph-default marker is resolved.
  // Example: with the marker and a paragraph DefStyleNo of 4 the result is 4; with -1, or with no
  // style, it is 0.
  if (StyleNo != kDefaultTextStyleOfPara) return StyleNo;
  if (!style) return 0;
  const int def = style->ParaStyles[ParaNo].DefStyleNo;
  return def < 0 ? 0 : def;
}

bool TPGTextItemInfo::QueryStyledTrait(TPGItemStyledTrait trait, const TPGStyle* style) const {
  // With no style, links cannot be known, so only the base answer for printing via bitmap remains.
  if (!style) return trait == pgstPrintViaBitmap;
  const int s = ActualStyleNo(style);
  switch (trait) {
    case pgstJump:
    case pgstFocusable:
    case pgstShowsJumpCursor: return style->TextStyles[s].Jump;
    case pgstHoverSensitive: return style->TextStyles[s].Jump && const_cast<TPGStyle*>(style)->NeedsHoverRepaint(s);
    default: return TCustomPGItemInfo::QueryStyledTrait(trait, style);
  }
}

void TPGTextItemInfo::MarkUsedStyles(TPGStyleUsage& usage) const {
  TCustomPGItemInfo::MarkUsedStyles(usage);
  // The paragraph-default marker is not a real text style number, so it is neither marked nor
  // renumbered.
  if (StyleNo != kDefaultTextStyleOfPara) TPGStyleUsage::Mark(usage.Text, StyleNo);
}

void TPGTextItemInfo::RenumberStyles(const TPGStyleRenumbering& r) {
  TCustomPGItemInfo::RenumberStyles(r);
  if (StyleNo != kDefaultTextStyleOfPara) StyleNo = TPGStyleRenumbering::Apply(r.Text, StyleNo);
}

std::unique_ptr<TCustomPGItemInfo> TPGTextItemInfo::CreateEmpty(TCustomPGData* container) const {
  return std::make_unique<TPGTextItemInfo>(container);
}

// ---- non-text items

void TPGNonTextItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TCustomPGItemInfo::CopyPropertiesFrom(source);
  // Unremovable is copied only from another non-text item; a text source leaves the copy's value
  // as it was.
  if (const auto* s = dynamic_cast<const TPGNonTextItemInfo*>(&source)) Unremovable = s->Unremovable;
}

bool TPGNonTextItemInfo::SetIntProp(TPGItemIntProp prop, int value) {
  if (prop != pgipUnremovable) return TCustomPGItemInfo::SetIntProp(prop, value);
  Unremovable = value != 0;
  return true;
}

bool TPGNonTextItemInfo::GetIntProp(TPGItemIntProp prop, int& value) const {
  if (prop != pgipUnremovable) return TCustomPGItemInfo::GetIntProp(prop, value);
  value = Unremovable ? 1 : 0;
  return true;
}

bool TPGFullLineItemInfo::QueryTrait(TPGItemTrait trait) const {
  // Answering pgitFullWidth is what makes SetFlag refuse the line-break flag for these items.
  return trait == pgitFullWidth || TPGNonTextItemInfo::QueryTrait(trait);
}

void TPGRectItemInfo::CopyPropertiesFrom(const TCustomPGItemInfo& source) {
  TPGNonTextItemInfo::CopyPropertiesFrom(source);
  if (const auto* s = dynamic_cast<const TPGRectItemInfo*>(&source)) {
    MinHeightOnPage = s->MinHeightOnPage;
    VAlign = s->VAlign;
    VShift = s->VShift;
    VShiftAbs = s->VShiftAbs;
    // Spacing is copied directly; the source's value has already been clamped by SetSpacing.
    spacing_ = s->spacing_;
  }
}

bool TPGRectItemInfo::SetIntProp(TPGItemIntProp prop, int value) {
  switch (prop) {
    case pgipVShift: VShift = value; return true;
    case pgipVShiftAbs: VShiftAbs = value != 0; return true;
    // Goes through SetSpacing, so a negative value is stored as 0.
    case pgipSpacing: SetSpacing(value); return true;
    default: return TPGNonTextItemInfo::SetIntProp(prop, value);
  }
}

bool TPGRectItemInfo::GetIntProp(TPGItemIntProp prop, int& value) const {
  switch (prop) {
    case pgipVShift: value = VShift; return true;
    case pgipVShiftAbs: value = VShiftAbs ? 1 : 0; return true;
    case pgipSpacing: value = spacing_; return true;
    default: return TPGNonTextItemInfo::GetIntProp(prop, value);
  }
}

// ---- creation and the registry of item classes

namespace {

// The class is kept to tell a repeated registration from a conflicting one; the factory is what
// CreateItem calls.
struct RegisteredType {
  std::type_index Class;
  TPGItemFactory Factory;
};

std::map<int, RegisteredType>& ItemRegistry() {
  // A function-local static is built on first use, so registering from another static initialiser
  // does not depend on initialisation order.
  static std::map<int, RegisteredType> registry;
  return registry;
}

TPGItemFactory& TextItemFactory() {
  static TPGItemFactory factory = [](TCustomPGData* c) { return std::make_unique<TPGTextItemInfo>(c); };
  return factory;
}

}  // namespace

void SetTextItemClass(TPGItemFactory factory) {
  // An empty factory restores the built-in text item class instead of leaving CreateItem with
  // nothing to call.
  TextItemFactory() = factory ? std::move(factory)
                              : [](TCustomPGData* c) { return std::make_unique<TPGTextItemInfo>(c); };
}

void RegisterItemType(int styleNo, std::type_index itemClass, TPGItemFactory factory) {
  if (styleNo >= -9) throw EPagoraError(msg::CantRegisterItemType);
  auto& registry = ItemRegistry();
  const auto it = registry.find(styleNo);
  if (it != registry.end()) {
    // Registering the same class for the same number again returns without replacing the stored
    // factory.
    if (it->second.Class == itemClass) return;
    throw EPagoraError(msg::CantRegisterItemType);
  }
  registry.emplace(styleNo, RegisteredType{itemClass, std::move(factory)});
}

bool IsItemTypeRegistered(int styleNo) { return ItemRegistry().count(styleNo) != 0; }

std::unique_ptr<TCustomPGItemInfo> CreateItem(int styleNo, TCustomPGData* container) {
  std::unique_ptr<TCustomPGItemInfo> item;
  if (styleNo >= 0) {
    item = TextItemFactory()(container);
  } else {
    switch (styleNo) {
      case pgsBreak: item = std::make_unique<TPGBreakItemInfo>(container); break;
      case pgsPicture: item = std::make_unique<TPGGraphicItemInfo>(container); break;
      case pgsHotspot: item = std::make_unique<TPGHotspotItemInfo>(container); break;
      case pgsComponent: item = std::make_unique<TPGControlItemInfo>(container); break;
      case pgsBullet: item = std::make_unique<TPGBulletItemInfo>(container); break;
      case pgsHotPicture: item = std::make_unique<TPGHotGraphicItemInfo>(container); break;
      case pgsListMarker: item = std::make_unique<TPGMarkerItemInfo>(container); break;
      default: {
        // A number that neither a built-in case nor the registry knows leaves item empty, and the
        // caller gets nullptr.
        const auto it = ItemRegistry().find(styleNo);
        if (it != ItemRegistry().end()) item = it->second.Factory(container);
        break;
      }
    }
  }
  // StyleNo is set after construction, overriding what the class's constructor set; the guard also
  // covers a registered factory that returns nullptr.
  if (item) item->StyleNo = styleNo;
  return item;
}

std::unique_ptr<TCustomPGItemInfo> CopyItem(const TCustomPGItemInfo& item, TCustomPGData* container,
                                            bool copyCheckpoint) {
  // CreateEmpty gives an item of the source's own class, so every CopyPropertiesFrom in the chain
  // sees a matching source and copies its fields.
  std::unique_ptr<TCustomPGItemInfo> copy = item.CreateEmpty(container);
  copy->StyleNo = item.StyleNo;
  copy->CopyPropertiesFrom(item);
  if (copyCheckpoint && item.Checkpoint) {
    copy->Checkpoint = std::make_unique<TPGCPInfo>();
    copy->Checkpoint->CopyFrom(*item.Checkpoint);
    // The copied checkpoint is pointed at the new item; otherwise it would still name the
    // original.
    copy->Checkpoint->Item = copy.get();
  }
  // The tag is copied here because CopyPropertiesFrom never copies it.
  copy->Tag = item.Tag;
  return copy;
}

std::unique_ptr<TPGMultiDrawItemInfo> TCustomPGItemInfo::CreatePrintDrawItem(const TCustomPGData&,
                                                                             const TPGDeviceScale&, int, int) const {
  return nullptr;
}

std::unique_ptr<TPGMultiDrawItemInfo> TPGRectItemInfo::CreatePrintDrawItem(const TCustomPGData&,
                                                                           const TPGDeviceScale& scale, int width,
                                                                           int height) const {
  // Only items with a least height per page get a record that pagination may cut; with 0 or less
  // they print whole.
  if (MinHeightOnPage <= 0) return nullptr;
  return std::make_unique<TPGMultiImagePrintInfo>(*this, scale, width, height);
}

}  // namespace pagora
