// A place in a document in item coordinates, as carets, selections and undo groups keep it.
#pragma once

#include <compare>

namespace pagora {

// An item and an offset in it (1 before the first character of a text item, length + 1
// after the last; 0 before and 1 after any other item).
struct TPGItemPosition {
  int Item = 0;
  int Offset = 0;
  friend bool operator==(const TPGItemPosition&, const TPGItemPosition&) = default;
  friend auto operator<=>(const TPGItemPosition&, const TPGItemPosition&) = default;
};

}  // namespace pagora
