// Which registered language a start begins in: the one the user chose before, else the one
// that suits the desktop's locale.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/Localization.h"

namespace pagora {

// What a locale name says about language: "de_AT.UTF-8@euro" and "de-AT" give "de" and
// "AT". "C", "POSIX" (with any code set), "" and text that is no locale name give both empty.
struct TPGLocaleParts {
  std::string Language;   // lower case, two or three letters
  std::string Territory;  // upper case; empty when the name has none
};
[[nodiscard]] TPGLocaleParts ParseLocaleName(std::string_view name);

// The language a locale asks for, by each language's LocaleName: the first of the same
// language and territory, else the first of the same language; null when none speaks it.
[[nodiscard]] const TPGALanguageInfo* FindLanguageForLocale(std::string_view localeName,
                                                            std::span<const TPGALanguageInfo> languages);

// Where nothing else decides.
inline constexpr std::string_view kFallbackLanguage = "English (US)";

// The locales the desktop wants messages in, most wanted first, as the C library reads its
// environment: the first non-empty of LC_ALL, LC_MESSAGES and LANG, preceded by the entries
// of GNU's LANGUAGE list unless that locale is C or POSIX (where LANGUAGE is ignored).
// getenv answers null for a variable that is not set.
[[nodiscard]] std::vector<std::string> DesktopMessageLocales(const std::function<const char*(const char*)>& getenv);
// The same from this process's environment.
[[nodiscard]] std::vector<std::string> DesktopMessageLocales();

// The name of the language to start in: the stored one when a language of that name is
// registered (an old or damaged setting is no choice), else the language of the first desktop
// locale that one speaks, else English (US).
[[nodiscard]] std::string StartLanguage(std::string_view stored, std::span<const std::string> desktopLocales,
                                        std::span<const TPGALanguageInfo> languages);

}  // namespace pagora
