// The language a start begins in: locale names as the C library writes them, the desktop's
// environment read in its order of precedence, and the choice among the registered languages.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "actions/LanguageMatching.h"
#include "actions/LanguageRegistration.h"
#include "platform/TextEncoding.h"

namespace pagora {
namespace {

// Built on the first call and kept in a function-local static, so the returned reference stays
// valid for the whole run and every test sees the same list.
const std::vector<TPGALanguageInfo>& Registered() {
  static const TPGLanguageRegistry registry = [] {
    TPGLanguageRegistry r;
    RegisterLanguages(r);
    return r;
  }();
  return registry.Languages();
}

// Gives the matched language's Name, or "(none)" when FindLanguageForLocale returns null, so the
// cases can write both outcomes as text.
std::string Found(std::string_view locale, std::span<const TPGALanguageInfo> languages) {
  const TPGALanguageInfo* language = FindLanguageForLocale(locale, languages);
  return language ? language->Name : "(none)";
}

// The cases require the following: the language is lowercased and the territory uppercased, and
// '_' and '-' both act as separators. The codeset after '.' and the modifier after '@' are
// dropped. A script part such as "Hant" is skipped, and "1996" is no territory while the
// three-digit "419" is. A language containing a digit or a path character, or seven letters long,
// is rejected whole.
TEST(LanguageMatching, ParsesLocaleNamesIntoLanguageAndTerritory) {
  const struct {
    const char* name;
    const char* language;
    const char* territory;
  } cases[] = {
      {"de_DE.UTF-8", "de", "DE"},
      {"de_AT.UTF-8@euro", "de", "AT"},
      {"pt_BR", "pt", "BR"},
      {"pt-BR", "pt", "BR"},
      {"fa", "fa", ""},
      {"EN_us.utf8", "en", "US"},
      {"sr_RS@latin", "sr", "RS"},
      {"ast_ES.UTF-8", "ast", "ES"},
      {"es_419", "es", "419"},
      {"zh-Hant-TW", "zh", "TW"},
      {"de-1996", "de", ""},
      // No language at all: the C library's own locales, and what is no locale name.
      {"C", "", ""},
      {"C.UTF-8", "", ""},
      {"POSIX", "", ""},
      {"", "", ""},
      {"english", "", ""},
      {"d1_DE", "", ""},
      {"../de_DE", "", ""},
  };
  for (const auto& c : cases) {
    const TPGLocaleParts parts = ParseLocaleName(c.name);
    EXPECT_EQ(parts.Language, c.language) << c.name;
    EXPECT_EQ(parts.Territory, c.territory) << c.name;
  }
}

// Only one Portuguese and one Norwegian entry are registered, so pt_PT lands on the first and nb,
// no and nn on the second. The territory never matches by itself. ja and sr have no entry, and C,
// POSIX and the empty name carry no language.
TEST(LanguageMatching, FindsTheRegisteredLanguageOfALocaleByLanguageBeforeTerritory) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"de_DE.UTF-8", "German"},
      {"de_AT.UTF-8", "German"},
      {"de-CH", "German"},
      {"pt_BR", "Portuguese (Brazilian)"},
      {"pt_PT.UTF-8", "Portuguese (Brazilian)"},
      {"fa_IR", "Persian"},
      {"fa_AF.UTF-8", "Persian"},
      {"fr_CA.utf8", "Francais"},
      {"nl_BE.UTF-8", "Dutch (NL)"},
      {"en_GB.UTF-8", "English (US)"},
      {"sv_FI", "Svenska"},
      {"nb_NO.UTF-8", "Norsk (Bokmål)"},
      {"no_NO", "Norsk (Bokmål)"},
      {"nn_NO.UTF-8", "Norsk (Bokmål)"},
      // A Russian reader in Ukraine reads Russian: the territory alone never decides.
      {"ru_UA.UTF-8", "Russian"},
      {"uk_UA.UTF-8", "Ukrainian"},
      {"cs_CZ", "Czech"},
      {"sk_SK", "Slovak"},
      {"lt_LT", "Lithuanian"},
      {"es_MX", "Spanish"},
      {"it_CH", "Italian"},
      {"ja_JP.UTF-8", "(none)"},
      {"sr_RS@latin", "(none)"},
      {"C", "(none)"},
      {"C.UTF-8", "(none)"},
      {"POSIX", "(none)"},
      {"", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.locale, Registered()), c.language) << c.locale;
}

// en_US finds the US entry even though the UK one is listed first, because its territory matches.
// en_AU and plain en match no territory and fall back to the first English entry in list order;
// pt_AO likewise gets the first Portuguese. The entry with an empty locale has no language, so "C"
// finds nothing.
TEST(LanguageMatching, PrefersTheSameTerritoryAmongLanguagesThatShareALanguage) {
  // A bare entry with only a display name and a locale; every other field keeps its default.
  const auto language = [](const char* name, const char* locale) {
    TPGALanguageInfo info;
    info.Name = name;
    info.LocaleName = locale;
    return info;
  };
  const std::vector<TPGALanguageInfo> languages = {
      language("English (UK)", "en_GB"),       language("Português", "pt_PT"), language("English (US)", "en_US"),
      language("Português (Brasil)", "pt_BR"), language("No locale", ""),
  };
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"en_US.UTF-8", "English (US)"}, {"en_GB.UTF-8", "English (UK)"},
      {"en_AU.UTF-8", "English (UK)"},  // the first of its language
      {"en", "English (UK)"},          {"pt_BR", "Português (Brasil)"},
      {"pt_AO", "Português"},          {"C", "(none)"},  // never the language without a locale
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.locale, languages), c.language) << c.locale;
}

// A round trip over every registered language: its own locale must find it and not another entry.
// All ShownName values must differ, so fifteen languages leave fifteen names in the set.
TEST(LanguageMatching, EveryRegisteredLanguageIsFoundByItsOwnLocaleAndShowsANativeName) {
  std::set<std::string> shown;
  for (const TPGALanguageInfo& language : Registered()) {
    EXPECT_EQ(Found(language.LocaleName, Registered()), language.Name) << language.LocaleName;
    EXPECT_FALSE(language.NativeName.empty()) << language.Name;
    EXPECT_TRUE(IsValidUTF8(language.NativeName)) << language.Name;
    EXPECT_TRUE(shown.insert(language.ShownName()).second) << "shown twice: " << language.ShownName();
  }
  EXPECT_EQ(shown.size(), 15u);
}

// The cases require this precedence: LC_ALL, then LC_MESSAGES, then LANG, with an empty value
// counting as unset. LANGUAGE is a colon list whose empty entries are skipped, and it comes before
// that locale. It is ignored when the locale is C or when no locale is set.
TEST(LanguageMatching, ReadsTheDesktopsMessageLocalesInTheCLibrarysOrder) {
  using TEnvironment = std::map<std::string, std::string>;
  const struct {
    const char* what;
    TEnvironment environment;
    std::vector<std::string> locales;
  } cases[] = {
      {"nothing set", {}, {}},
      {"LANG", {{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
      {"LC_MESSAGES over LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
      {"LC_ALL over both", {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, {"it_IT"}},
      {"an empty variable is unset", {{"LC_ALL", ""}, {"LANG", "de_DE"}}, {"de_DE"}},
      {"LANGUAGE first", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fa:en_US"}}, {"fa", "en_US", "de_DE.UTF-8"}},
      {"empty LANGUAGE entries", {{"LANG", "de_DE"}, {"LANGUAGE", "::fr::"}}, {"fr", "de_DE"}},
      {"LANGUAGE under C", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {"C.UTF-8"}},
      {"LANGUAGE under LC_ALL=C", {{"LANG", "de_DE"}, {"LC_ALL", "C"}, {"LANGUAGE", "de"}}, {"C"}},
      {"LANGUAGE without a locale", {{"LANGUAGE", "de"}}, {}},
  };
  for (const auto& c : cases) {
    // Stands in for the process environment, so each case supplies its own variables. Like
    // std::getenv, it returns null for a missing name.
    const auto getenv = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DesktopMessageLocales(getenv), c.locales) << c.what;
  }
}

// The stored name wins only if it is exactly a registered name. Otherwise the desktop locales are
// tried in order, and the first that finds any language decides, so pt_PT ends the search before
// fr_FR is reached. Failing both, the result is English (US).
TEST(LanguageMatching, StartsInTheStoredChoiceElseTheDesktopsLanguageElseEnglish) {
  const struct {
    const char* stored;
    std::vector<std::string> desktop;
    const char* language;
  } cases[] = {
      {"German", {"fa_IR.UTF-8"}, "German"},
      {"", {"fa_IR.UTF-8"}, "Persian"},
      {"", {"pt_PT.UTF-8"}, "Portuguese (Brazilian)"},
      {"", {"ja_JP", "de_DE"}, "German"},                  // the first the program speaks
      {"", {"pt_PT", "fr_FR"}, "Portuguese (Brazilian)"},  // its language before the next locale
      {"Klingon", {"ru_RU"}, "Russian"},                   // a stored name no longer registered is no choice
      {"german", {}, "English (US)"},                      // names are compared exactly
      {"", {"C.UTF-8"}, "English (US)"},
      {"", {}, "English (US)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartLanguage(c.stored, c.desktop, Registered()), c.language) << "stored '" << c.stored << "'";
}

}  // namespace
}  // namespace pagora
