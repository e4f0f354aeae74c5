// The table in the component stream: the root object "TPGTableSW" holding the table's
// properties as "T.*", the cells list "C" and the rows' alignments "RowVAlign".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pagora {

class TPGTableItemInfo;
struct TClassInfo;

// The published properties of tables and of cells, in their stored order, as the stream
// writes and reads them (and as setters by name find them).
[[nodiscard]] const TClassInfo& TableClassInfo() noexcept;
[[nodiscard]] const TClassInfo& CellClassInfo() noexcept;

// The component stream of the table with the given rows (all rows when empty).
[[nodiscard]] std::string WriteTableStream(const TPGTableItemInfo& table, const std::vector<int>& rows = {});

// Reads a component stream into the table. A damaged stream stops the read where the damage
// is: the table keeps what was read (its grid always whole) and the reason goes to error.
// False only when the stream stopped early.
bool ReadTableStream(TPGTableItemInfo& table, std::string_view bytes, std::string* error = nullptr);

}  // namespace pagora
