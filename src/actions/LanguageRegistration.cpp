// The fifteen languages and their charsets, in registration order. One explicit function
// rather than a static constructor per table, whose order across files is undefined.
#include "actions/LanguageRegistration.h"

#include "actions/messages/MessageTables.h"

namespace pagora {

void RegisterLanguages(TPGLanguageRegistry& registry) {
  using namespace messages;
  registry.AddLanguage("Ukrainian", RUSSIAN_CHARSET, Ukrainian());
  registry.AddLanguage("Spanish", ANSI_CHARSET, Spanish());
  registry.AddLanguage("Lithuanian", BALTIC_CHARSET, Lithuanian());
  registry.AddLanguage("Persian", ARABIC_CHARSET, Persian());
  registry.AddLanguage("Slovak", EASTEUROPE_CHARSET, Slovak());
  registry.AddLanguage("Dutch (NL)", ANSI_CHARSET, DutchNL());
  registry.AddLanguage("Czech", EASTEUROPE_CHARSET, Czech());
  registry.AddLanguage("Portuguese (Brazilian)", ANSI_CHARSET, PortugueseBrazilian());
  registry.AddLanguage("Francais", ANSI_CHARSET, French());
  registry.AddLanguage("Italian", ANSI_CHARSET, Italian());
  registry.AddLanguage("German", ANSI_CHARSET, German());
  registry.AddLanguage("Norsk (Bokmål)", ANSI_CHARSET, NorwegianBokmal());
  registry.AddLanguage("Svenska", ANSI_CHARSET, Swedish());
  registry.AddLanguage("Russian", RUSSIAN_CHARSET, Russian());
  registry.AddLanguage("English (US)", ANSI_CHARSET, EnglishUS());
  registry.SelectLanguage("English (US)");
}

void RegisterLanguages() {
  TPGLanguageRegistry& registry = LanguageRegistry();
  if (registry.Languages().empty()) RegisterLanguages(registry);
}

}  // namespace pagora
