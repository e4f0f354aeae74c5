// The visual order of a line in a paragraph with a writing direction: runs reordered by
// the direction of their ends, and the first-line indent moved to the right in
// right-to-left paragraphs.
#pragma once

#include <functional>
#include <string>

#include "layout/ParagraphBlocks.h"
#include "model/DeviceScale.h"
#include "model/StyleTypes.h"

namespace pagora {

class TCustomPGFormattedData;
class TPGStyle;

// The display text of an item, as the caller keeps it converted: a long item has a
// drawing item on every line, and converting it for each would cost the item's length.
using TItemTextSource = std::function<const std::u16string&(int itemNo)>;

// Reorders drawing items first..last (block-relative) of a line of the paragraph whose
// first item is paraFirst.
void ReorderBidi(TCustomPGFormattedData& data, const TPGStyle* style, TPGParaBlock& block, int paraFirst, int first,
                 int last, TPGBiDiMode mode, const TPGDeviceScale& scale, const TItemTextSource& textOf);

}  // namespace pagora
