// The rules of paragraph structure (see the header).
#include "model/ParagraphRules.h"

#include <algorithm>

#include "model/CPGData.h"
#include "model/ItemTypes.h"
#include "model/PGItem.h"

namespace pagora {

bool IsListMarker(const TCustomPGItemInfo& item) { return item.StyleNo == pgsListMarker; }

// An item must start a paragraph when nothing precedes it, when it or the item before it is full
// width, or when it is a list marker.
bool MustStartPara(const TCustomPGItemInfo* prev, const TCustomPGItemInfo& item) {
  return !prev || prev->QueryTrait(pgitFullWidth) || item.QueryTrait(pgitFullWidth) || IsListMarker(item);
}

bool ContinuesAfter(const TCustomPGItemInfo* prev, const TCustomPGItemInfo& item) {
  return item.ParaNo == -1 && !MustStartPara(prev, item);
}

bool MarkerStandsAlone(const TCustomPGItemInfo& item, const TCustomPGItemInfo* next) {
  return IsListMarker(item) && (!next || next->StartsPara());
}

// An item without a paragraph (-1) that may continue joins the previous item's paragraph.
// Otherwise it gets a style number, and its line-break flag is cleared where a paragraph must
// start anyway.
void PlaceAfter(const TCustomPGItemInfo* prev, TCustomPGItemInfo& item, bool pageBreaks) {
  if (ContinuesAfter(prev, item)) {
    item.SetFlag(pgifContinuesPara, true);
    item.ParaNo = prev->ParaNo;
  } else {
    // A new paragraph with no style number takes 0, except a list marker that follows an item,
    // which takes that item's style.
    if (item.ParaNo == -1) item.ParaNo = IsListMarker(item) && prev ? prev->ParaNo : 0;
    item.SetFlag(pgifContinuesPara, false);
    if (MustStartPara(prev, item)) item.SetFlag(pgifLineBreakBefore, false);
    if (item.HasFlag(pgifLineBreakBefore)) item.ParaNo = prev->ParaNo;  // a line inside keeps the style
  }
  if (!pageBreaks) item.SetFlag(pgifPageBreakBefore, false);
}

// The range is clamped to [0, count). The first pass clears the continue and line-break flags of
// items that are required to start a paragraph. The second pass copies the previous item's style
// to items that continue. It runs past last while items still continue, so a paragraph's tail
// outside the range follows a changed start.
void NormaliseParaStructure(TCustomPGData& data, int first, int last) {
  const int count = data.CountItems();
  first = std::max(first, 0);
  last = std::min(last, count);
  for (int i = first; i < last; ++i) {
    const TCustomPGItemInfo& item = data.ItemAt(i);
    if (!item.StartsPara() && MustStartPara(i > 0 ? &data.ItemAt(i - 1) : nullptr, item)) {
      TPGItemProps props = data.PropsOf(i);
      props.Flags.Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore);
      data.SetItemProps(i, props);
    }
  }
  // Item 0 always starts a paragraph, so every item that does not has one before it.
  for (int i = std::max(first, 1); i < count && (i < last || !data.ItemAt(i).StartsPara()); ++i) {
    if (data.ItemAt(i).StartsPara() || data.ItemAt(i).ParaNo == data.ItemAt(i - 1).ParaNo) continue;
    TPGItemProps props = data.PropsOf(i);
    props.ParaNo = data.ItemAt(i - 1).ParaNo;
    data.SetItemProps(i, props);
  }
}

}  // namespace pagora
