// The fifteen languages and their charsets, in registration order. One explicit function
// rather than a static constructor per table, whose order across files is undefined.
#include "actions/LanguageRegistration.h"

#include "actions/messages/MessageTables.h"

namespace pagora {

void RegisterLanguages(TPGLanguageRegistry& registry) {
  using namespace messages;
  // The names are the keys that stored settings and callers select by; readers see the
  // native names, each in its own script.
  const auto add = [&registry](const char* name, TFontCharset charset, const TPGMessageTable& messages,
                               const char* locale, const char* native) {
    registry.AddLanguage({.Name = name,
                          .Charset = charset,
                          .Messages = &messages,
                          .HelpFile = {},
                          .LocaleName = locale,
                          .NativeName = native});
  };
  add("Ukrainian", RUSSIAN_CHARSET, Ukrainian(), "uk_UA", "Українська");
  add("Spanish", ANSI_CHARSET, Spanish(), "es_ES", "Español");
  add("Lithuanian", BALTIC_CHARSET, Lithuanian(), "lt_LT", "Lietuvių");
  add("Persian", ARABIC_CHARSET, Persian(), "fa_IR", "فارسی");
  add("Slovak", EASTEUROPE_CHARSET, Slovak(), "sk_SK", "Slovenčina");
  add("Dutch (NL)", ANSI_CHARSET, DutchNL(), "nl_NL", "Nederlands");
  add("Czech", EASTEUROPE_CHARSET, Czech(), "cs_CZ", "Čeština");
  add("Portuguese (Brazilian)", ANSI_CHARSET, PortugueseBrazilian(), "pt_BR", "Português (Brasil)");
  add("Francais", ANSI_CHARSET, French(), "fr_FR", "Français");
  add("Italian", ANSI_CHARSET, Italian(), "it_IT", "Italiano");
  add("German", ANSI_CHARSET, German(), "de_DE", "Deutsch");
  add("Norsk (Bokmål)", ANSI_CHARSET, NorwegianBokmal(), "nb_NO", "Norsk bokmål");
  add("Svenska", ANSI_CHARSET, Swedish(), "sv_SE", "Svenska");
  add("Russian", RUSSIAN_CHARSET, Russian(), "ru_RU", "Русский");
  add("English (US)", ANSI_CHARSET, EnglishUS(), "en_US", "English (US)");
  registry.SelectLanguage("English (US)");
}

void RegisterLanguages() {
  TPGLanguageRegistry& registry = LanguageRegistry();
  if (registry.Languages().empty()) RegisterLanguages(registry);
}

}  // namespace pagora
