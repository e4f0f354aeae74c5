// Tables written as RTF rows: row and cell definitions with the sizes, borders, colours and
// spans that read back into the same grid, then each cell's content.
#pragma once

#include <functional>

#include "model/StyleTypes.h"
#include "platform/Colors.h"

namespace pagora {

class IPGRTFWriteContext;
class TPGTableItemInfo;

// Writes every row of the table at the writer's nesting level (above 0: as a nested table);
// alignment is that of the table item's paragraph. Cells go through WriteHeldDocument one
// level deeper; a cell being edited in place is written from its cell editor.
void WriteTableRTF(IPGRTFWriteContext& writer, const TPGTableItemInfo& table, TPGAlignment alignment);
// The colours the table's rows and cells write, for the colour table: border and cell
// colours, and those of the tables and breaks inside its cells (clNone never).
void CollectTableColors(const TPGTableItemInfo& table, const std::function<void(TColor)>& add);

}  // namespace pagora
