// The counts of what is selected in an editor: text in its document or in a table cell
// being edited, or a table's selected cells.
#pragma once

#include <optional>

#include "counting/TextCounts.h"

namespace pagora {

class TCustomPagoraEdit;
class TPGDocumentCounter;

// Nothing when nothing is selected. documentCounter, when it counts the editor's own
// document, serves a selection there from what it keeps (a selection of a long document
// then costs no more than its partly selected paragraphs).
[[nodiscard]] std::optional<TPGTextCounts> CountSelection(TCustomPagoraEdit& editor,
                                                          TPGDocumentCounter* documentCounter = nullptr);

}  // namespace pagora
