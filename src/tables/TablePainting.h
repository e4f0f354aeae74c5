// Painting a laid-out table: background, rules, borders, grid lines and cells, within the
// clip rectangle.
#pragma once

#include "model/ItemPaint.h"
#include "platform/Canvas.h"

namespace pagora {

class TPGTableItemInfo;

// Paints the table with its top-left corner at (x, y) of paint.Canvas, touching only what
// paint.Clip (and the canvas's own clip) needs.
void PaintTable(const TPGTableItemInfo& table, int x, int y, const TPGItemPaint& paint);

// The pen style of the grid lines that editors show where a table has no visible border.
// One setting for every table of the process: initially dotted; Clear hides all grid lines.
void SetTableGridPenStyle(TPenStyle style) noexcept;
[[nodiscard]] TPenStyle TableGridPenStyle() noexcept;

}  // namespace pagora
