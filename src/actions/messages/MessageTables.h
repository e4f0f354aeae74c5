// The fifteen message tables, one file each, numbered alike: the number is the contract
// between the tables and everything that shows a message.
#pragma once

#include "actions/MessageTable.h"

namespace pagora::messages {

const TPGMessageTable& Ukrainian();
const TPGMessageTable& Spanish();
const TPGMessageTable& Lithuanian();
const TPGMessageTable& Persian();
const TPGMessageTable& Slovak();
const TPGMessageTable& DutchNL();
const TPGMessageTable& Czech();
const TPGMessageTable& PortugueseBrazilian();
const TPGMessageTable& French();
const TPGMessageTable& Italian();
const TPGMessageTable& German();
const TPGMessageTable& NorwegianBokmal();
const TPGMessageTable& Swedish();
const TPGMessageTable& Russian();
const TPGMessageTable& EnglishUS();

}  // namespace pagora::messages
