// The program's languages, registered in one place and in a fixed order at start-up.
#pragma once

#include "actions/Localization.h"

namespace pagora {

// Adds the fifteen languages in their fixed order, with their charsets and no help files,
// and selects English (US), which registers last.
void RegisterLanguages(TPGLanguageRegistry& registry);

// The same on the process-wide registry; whoever starts the program calls it first. A
// second call does nothing, so the names are never listed twice.
void RegisterLanguages();

}  // namespace pagora
