// Locale names read the way the C library reads them, and matched against the languages.
#include "actions/LanguageMatching.h"

#include <algorithm>
#include <cstdlib>

namespace pagora {

namespace {

// ASCII-only tests, independent of the C locale that std::isalpha would consult.
bool IsAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool AllOf(std::string_view s, bool (*test)(char) noexcept) { return std::all_of(s.begin(), s.end(), test); }

std::string Cased(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// "no" is Norwegian's old code, still found in locale names; it means Bokmål.
std::string Canonical(std::string language) { return language == "no" ? "nb" : language; }

// Norwegian's two written forms: a Nynorsk reader reads Bokmål far better than English.
bool Related(std::string_view a, std::string_view b) noexcept {
  const auto norwegian = [](std::string_view l) { return l == "nb" || l == "nn"; };
  return norwegian(a) && norwegian(b);
}

}  // namespace

// The modifier is cut before the code set, since "@" follows "."; "de_AT.UTF-8@euro" becomes
// "de_AT".
TPGLocaleParts ParseLocaleName(std::string_view name) {
  // language[_territory][.codeset][@modifier], or a BCP 47 tag such as "zh-Hant-TW".
  name = name.substr(0, name.find('@'));
  name = name.substr(0, name.find('.'));
  std::vector<std::string_view> parts;
  while (true) {
    // Splits at '_' and '-' alike, so "zh-Hant-TW" gives {"zh", "Hant", "TW"}; an empty name gives
    // one empty part.
    const std::size_t cut = name.find_first_of("_-");
    parts.push_back(name.substr(0, cut));
    if (cut == std::string_view::npos) break;
    name.remove_prefix(cut + 1);
  }
  // "C" and "POSIX" fail here too: one letter, five letters.
  const std::string_view language = parts.front();
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsAsciiLetter)) return {};
  TPGLocaleParts result{Cased(language, false), {}};
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // The first territory found ends the scan; anything after it is ignored.
    const bool territory = (part.size() == 2 && AllOf(part, IsAsciiLetter)) ||  // "BR"
                           (part.size() == 3 && AllOf(part, IsAsciiDigit));     // "419"
    if (territory) {
      result.Territory = Cased(part, true);
      break;
    }
    if (!(part.size() == 4 && AllOf(part, IsAsciiLetter))) break;  // only a script may come before it
  }
  return result;
}

const TPGALanguageInfo* FindLanguageForLocale(std::string_view localeName,
                                              std::span<const TPGALanguageInfo> languages) {
  // An exact language and territory match wins at once; otherwise the first candidate of the same
  // language, then the first Norwegian relative. For "pt_BR" against "pt_PT", "pt_BR", the second
  // is returned; for plain "pt", "pt_PT".
  const TPGLocaleParts wanted = ParseLocaleName(localeName);
  if (wanted.Language.empty()) return nullptr;
  const std::string language = Canonical(wanted.Language);
  const TPGALanguageInfo *sameLanguage = nullptr, *related = nullptr;
  for (const TPGALanguageInfo& candidate : languages) {
    const TPGLocaleParts offered = ParseLocaleName(candidate.LocaleName);
    const std::string offeredLanguage = Canonical(offered.Language);
    // Candidates whose LocaleName does not parse are skipped rather than matched as empty.
    if (offeredLanguage.empty()) continue;
    if (offeredLanguage == language) {
      if (!wanted.Territory.empty() && offered.Territory == wanted.Territory) return &candidate;
      if (!sameLanguage) sameLanguage = &candidate;
    } else if (!related && Related(offeredLanguage, language)) {
      related = &candidate;
    }
  }
  return sameLanguage ? sameLanguage : related;
}

std::vector<std::string> DesktopMessageLocales(const std::function<const char*(const char*)>& getenv) {
  // An unset variable and an empty one are treated alike.
  const auto value = [&getenv](const char* name) -> std::string_view {
    const char* text = getenv(name);
    return text ? text : "";
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> locales;
  // LANGUAGE is read only when the chosen locale names a language, so "C", "POSIX" or no locale at
  // all leave it unused.
  if (!ParseLocaleName(locale).Language.empty()) {
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      // Empty entries, as in "fr::de", are skipped.
      if (!entry.empty()) locales.emplace_back(entry);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  // The locale itself comes last, even "C": LANGUAGE="fr:de" with LANG="en_GB.UTF-8" gives {"fr",
  // "de", "en_GB.UTF-8"}.
  if (!locale.empty()) locales.emplace_back(locale);
  return locales;
}

std::vector<std::string> DesktopMessageLocales() {
  return DesktopMessageLocales([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

std::string StartLanguage(std::string_view stored, std::span<const std::string> desktopLocales,
                          std::span<const TPGALanguageInfo> languages) {
  // The stored name must equal a registered Name exactly, letter case included.
  const bool registered = std::any_of(languages.begin(), languages.end(),
                                      [stored](const TPGALanguageInfo& language) { return language.Name == stored; });
  if (!stored.empty() && registered) return std::string(stored);
  // Locales are tried in order and the first that finds any language wins, so an earlier locale's
  // same-language match beats a later exact one.
  for (const std::string& locale : desktopLocales)
    if (const TPGALanguageInfo* language = FindLanguageForLocale(locale, languages)) return language->Name;
  // The fallback name is returned as is, without looking it up in languages.
  return std::string(kFallbackLanguage);
}

}  // namespace pagora
