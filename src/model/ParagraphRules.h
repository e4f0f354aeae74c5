// The rules of paragraph structure, written once for the container, the readers and the
// checker: which item starts a paragraph, which goes on in one, where line breaks may stand.
#pragma once

namespace pagora {

class TCustomPGData;
class TCustomPGItemInfo;

[[nodiscard]] bool IsListMarker(const TCustomPGItemInfo& item);

// The item must start a paragraph after prev (null: it comes first). Items that occupy
// whole lines and the item after one always do, and a list marker does: it is the first
// item of its paragraph. Such an item never carries the line-break flag either.
[[nodiscard]] bool MustStartPara(const TCustomPGItemInfo* prev, const TCustomPGItemInfo& item);

// A new item asks to continue the paragraph before it with ParaNo -1; the answer.
[[nodiscard]] bool ContinuesAfter(const TCustomPGItemInfo* prev, const TCustomPGItemInfo& item);

// A list marker with nothing of its paragraph after it (next is null at the end): the
// container and the readers put an empty text item after it.
[[nodiscard]] bool MarkerStandsAlone(const TCustomPGItemInfo& item, const TCustomPGItemInfo* next);

// Settles the flags and paragraph style of a new item placed after prev. It continues
// prev's paragraph when ContinuesAfter says so; otherwise it starts a paragraph, or a line
// in prev's paragraph (taking its style) when it carries the line-break flag and may. A
// marker asked to continue begins a paragraph in the style it was to continue; any other
// ParaNo -1 left becomes 0. Without page breaks the page-break flag goes.
void PlaceAfter(const TCustomPGItemInfo* prev, TCustomPGItemInfo& item, bool pageBreaks);

// After items [first, last) of a document were placed, moved up or joined: each of them
// that must start a paragraph does, and every item that goes on in a paragraph, from
// first to where the next paragraph starts, takes its paragraph's style.
void NormaliseParaStructure(TCustomPGData& data, int first, int last);

}  // namespace pagora
