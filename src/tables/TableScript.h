// Editing scripts learn the table operations (inserting a table, editing a cell, selecting,
// merging and splitting cells, inserting and deleting rows and columns).
#pragma once

namespace pagora {

// Adds the table operations to editing scripts; once is enough, more is harmless.
void RegisterTableScriptOperations();

}  // namespace pagora
