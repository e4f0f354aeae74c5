// The language registry: the registered languages with their message tables, and the one
// that is current, whose messages every caption, hint and dialog text is taken from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actions/MessageTable.h"
#include "platform/Charsets.h"

namespace pagora {

struct TPGALanguageInfo {
  std::string Name;  // UTF-8; also the key it is selected by, compared exactly
  TFontCharset Charset = ANSI_CHARSET;
  const TPGMessageTable* Messages = nullptr;  // never null; tables live for the whole run
  std::string HelpFile;                       // relative to the program's folder; empty when there is none
  // The locale its texts are written for, POSIX style ("pt_BR"): what a desktop's locale is
  // matched against, and whose translations Qt's own texts take. Empty when unknown.
  std::string LocaleName;
  // What a reader of the language calls it ("Deutsch"); empty to show Name. Name stays the
  // key, since stored settings and callers select by it.
  std::string NativeName;

  [[nodiscard]] const std::string& ShownName() const noexcept { return NativeName.empty() ? Name : NativeName; }
};

// Languages are only ever added, so a language's record and table outlive every reader.
class TPGLanguageRegistry {
public:
  // The first language added becomes current.
  void AddLanguage(std::string_view name, TFontCharset charset, const TPGMessageTable& messages,
                   std::string_view helpFile = {});
  // The same with the locale and the native name; Messages must not be null.
  void AddLanguage(TPGALanguageInfo language);
  // Makes the first language of this name current; throws EPagoraError "Invalid language: "
  // followed by the name when there is none, and the current language stays.
  void SelectLanguage(std::string_view name);

  [[nodiscard]] const std::vector<TPGALanguageInfo>& Languages() const noexcept { return languages_; }
  // Null while no language is current.
  [[nodiscard]] const TPGALanguageInfo* Current() const noexcept;

  [[nodiscard]] std::string CurrentLanguageName() const;
  // DEFAULT_CHARSET while no language is current.
  [[nodiscard]] TFontCharset CurrentLanguageCharset() const noexcept;
  [[nodiscard]] std::string CurrentLanguageHelpFile() const;

  // A number outside the table, or no current language, gives the empty message: the
  // numbers come from callers' constants and stored settings, and a wrong one must not crash.
  [[nodiscard]] const char* LanguageMessagePChar(std::uint16_t number) const noexcept;
  [[nodiscard]] std::string LanguageMessage(std::uint16_t number) const { return LanguageMessagePChar(number); }
  // For frame and tab captions: at most the first 255 characters, with a space on each side
  // so that the frame line does not touch the text.
  [[nodiscard]] std::string LanguageMessagePadded(std::uint16_t number) const;

  // Clears the list and fills it with the names in registration order.
  void ListLanguages(std::vector<std::string>& strings) const;

private:
  std::vector<TPGALanguageInfo> languages_;
  int current_ = -1;
};

// The process-wide registry that the functions below work on (filled by RegisterLanguages).
[[nodiscard]] TPGLanguageRegistry& LanguageRegistry() noexcept;

void AddLanguage(std::string_view name, TFontCharset charset, const TPGMessageTable& messages,
                 std::string_view helpFile = {});
void SelectLanguage(std::string_view name);
[[nodiscard]] std::string CurrentLanguageName();
[[nodiscard]] TFontCharset CurrentLanguageCharset() noexcept;
[[nodiscard]] std::string CurrentLanguageHelpFile();
[[nodiscard]] std::string LanguageMessage(std::uint16_t number);
[[nodiscard]] std::string LanguageMessagePadded(std::uint16_t number);
// Points into constant data that lives for the whole run: it stays valid when the language
// changes, and keeps showing the message of the language it was taken from.
[[nodiscard]] const char* LanguageMessagePChar(std::uint16_t number) noexcept;
void ListLanguages(std::vector<std::string>& strings);

}  // namespace pagora
