// The language registry and the process-wide instance the program's texts come from.
#include "actions/Localization.h"

#include <algorithm>
#include <utility>

#include "platform/PagoraError.h"

namespace pagora {

namespace {

// PrefixBytes counts this cap in characters, not bytes, so a padded caption of 255 Cyrillic
// letters keeps all 510 of its bytes.
constexpr std::size_t kMaxPaddedCharacters = 255;

// The length in bytes of the first maxCharacters characters of UTF-8 text, so that a cut
// never splits a character (continuation bytes are 10xxxxxx).
std::size_t PrefixBytes(std::string_view utf8, std::size_t maxCharacters) noexcept {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    // characters is compared before it is incremented, so it holds the number of character starts
    // already passed; when it equals maxCharacters, the byte at i begins the next character and is
    // where the cut goes. Example: "Ключ" (8 bytes, starts at 0, 2, 4, 6) with maxCharacters 2
    // returns 4 and keeps "Кл"; with maxCharacters 0 the first start returns 0.
    if (startsCharacter && characters++ == maxCharacters) return i;
  }
  // Text with no more than maxCharacters characters is kept whole.
  return utf8.size();
}

}  // namespace

// Leaves LocaleName and NativeName empty, so ShownName falls back to Name; the null-table check
// happens in the overload it forwards to.
void TPGLanguageRegistry::AddLanguage(std::string_view name, TFontCharset charset, const TPGMessageTable& messages,
                                      std::string_view helpFile) {
  TPGALanguageInfo language;
  language.Name = name;
  language.Charset = charset;
  language.Messages = &messages;
  language.HelpFile = helpFile;
  AddLanguage(std::move(language));
}

void TPGLanguageRegistry::AddLanguage(TPGALanguageInfo language) {
  // Checked before push_back, so a rejected language changes neither the list nor current_;
  // LanguageMessagePChar dereferences Messages without a check.
  if (!language.Messages) throw EPagoraError("A language needs a message table");
  languages_.push_back(std::move(language));
  // Only the first language added becomes current; later additions leave current_ alone, and
  // because languages are never removed the index stays valid.
  if (current_ < 0) current_ = static_cast<int>(languages_.size()) - 1;
}

void TPGLanguageRegistry::SelectLanguage(std::string_view name) {
  // Linear search with exact byte comparison of the UTF-8 names; with duplicate names the earliest
  // registered one wins.
  const auto it = std::find_if(languages_.begin(), languages_.end(),
                               [name](const TPGALanguageInfo& language) { return language.Name == name; });
  if (it == languages_.end()) throw EPagoraError("Invalid language: " + std::string(name));
  // current_ is assigned only after the throw above, so a failed selection leaves it unchanged.
  current_ = static_cast<int>(it - languages_.begin());
}

const TPGALanguageInfo* TPGLanguageRegistry::Current() const noexcept {
  // current_ is -1 until the first AddLanguage and a valid index into languages_ after it.
  return current_ < 0 ? nullptr : &languages_[static_cast<std::size_t>(current_)];
}

std::string TPGLanguageRegistry::CurrentLanguageName() const {
  const TPGALanguageInfo* language = Current();
  return language ? language->Name : std::string();
}

TFontCharset TPGLanguageRegistry::CurrentLanguageCharset() const noexcept {
  const TPGALanguageInfo* language = Current();
  return language ? language->Charset : DEFAULT_CHARSET;
}

std::string TPGLanguageRegistry::CurrentLanguageHelpFile() const {
  const TPGALanguageInfo* language = Current();
  return language ? language->HelpFile : std::string();
}

const char* TPGLanguageRegistry::LanguageMessagePChar(std::uint16_t number) const noexcept {
  const TPGALanguageInfo* language = Current();
  // The bound against kMessageCount keeps any uint16_t number inside the array; a null entry in
  // the table also reads as the empty string.
  if (!language || number >= kMessageCount) return "";
  const char* message = (*language->Messages)[number];
  return message ? message : "";
}

std::string TPGLanguageRegistry::LanguageMessagePadded(std::uint16_t number) const {
  const std::string_view message = LanguageMessagePChar(number);
  // Example: a 300-character message gives a space, its first 255 characters and a space, 257
  // characters in all.
  return ' ' + std::string(message.substr(0, PrefixBytes(message, kMaxPaddedCharacters))) + ' ';
}

void TPGLanguageRegistry::ListLanguages(std::vector<std::string>& strings) const {
  // Clearing first means names left in a reused vector never remain alongside the new list.
  strings.clear();
  for (const TPGALanguageInfo& language : languages_) strings.push_back(language.Name);
}

TPGLanguageRegistry& LanguageRegistry() noexcept {
  // A function-local static is constructed on its first call, so the registry exists whenever it
  // is first asked for, whatever the order of static initialization across files.
  static TPGLanguageRegistry registry;
  return registry;
}

void AddLanguage(std::string_view name, TFontCharset charset, const TPGMessageTable& messages,
                 std::string_view helpFile) {
  // These free functions all forward to the one process-wide registry, so they share its languages
  // and its current language.
  LanguageRegistry().AddLanguage(name, charset, messages, helpFile);
}
void SelectLanguage(std::string_view name) { LanguageRegistry().SelectLanguage(name); }
std::string CurrentLanguageName() { return LanguageRegistry().CurrentLanguageName(); }
TFontCharset CurrentLanguageCharset() noexcept { return LanguageRegistry().CurrentLanguageCharset(); }
std::string CurrentLanguageHelpFile() { return LanguageRegistry().CurrentLanguageHelpFile(); }
std::string LanguageMessage(std::uint16_t number) { return LanguageRegistry().LanguageMessage(number); }
std::string LanguageMessagePadded(std::uint16_t number) { return LanguageRegistry().LanguageMessagePadded(number); }
const char* LanguageMessagePChar(std::uint16_t number) noexcept {
  return LanguageRegistry().LanguageMessagePChar(number);
}
void ListLanguages(std::vector<std::string>& strings) { LanguageRegistry().ListLanguages(strings); }

}  // namespace pagora
