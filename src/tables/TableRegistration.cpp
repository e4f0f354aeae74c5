// Registration of the table item class with the item registry.
#include "tables/TableRegistration.h"

#include "model/ItemTypes.h"
#include "tables/TableItem.h"

namespace pagora {

void RegisterTableItemType() { RegisterItemType<TPGTableItemInfo>(pgsTable); }

}  // namespace pagora
