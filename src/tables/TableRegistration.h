// Makes readers create tables: registers the table item class for its type number.
#pragma once

namespace pagora {

// Registers type -60 as the table item class; calling it again does nothing.
void RegisterTableItemType();

}  // namespace pagora
