// The table of control words the RTF reader knows, sorted once and searched by binary
// search (ordinal, case-sensitive).
#pragma once

#include <span>
#include <string_view>

#include "formats/RTFWords.h"

namespace pagora {

enum class TRTFWordKind {
  Character,         // Handler: the character code (10 paragraph end, 13 line break)
  UnicodeCharacter,  // Default: the UTF-16 code; Handler: its 8-bit fallback
  Destination,       // Handler: the TRTFWord of the destination (SkipDestination for ignored ones)
  Property,          // Handler: the TRTFWord; the value is the parameter or Default
  Special,           // \bin and \*
};

// Whether a property word changes the character or the paragraph formatting.
enum class TRTFPropertyClass { None, Character, Paragraph };

// Which handler takes a property word.
enum class TRTFWordGroup {
  None,
  Destination,
  Text,
  Char,
  Para,
  Border,
  Section,
  Document,
  Font,
  Color,
  Style,
  Picture,
  Object,
  Numbering,
  List,
  Table,
};

struct TRTFControlWord {
  std::string_view Name;
  int Default = 0;
  bool ForceDefault = false;
  TRTFWordKind Kind = TRTFWordKind::Property;
  int Handler = 0;
  TRTFPropertyClass Class = TRTFPropertyClass::None;
  TRTFWordGroup Group = TRTFWordGroup::None;

  [[nodiscard]] TRTFWord Word() const noexcept { return static_cast<TRTFWord>(Handler); }
  // The value a use of the word gives: the parameter, or the default.
  [[nodiscard]] int Value(bool hasParam, int param) const noexcept {
    return hasParam && !ForceDefault ? param : Default;
  }
};

// nullptr for an unknown word.
[[nodiscard]] const TRTFControlWord* FindControlWord(std::string_view name) noexcept;
// The whole table, sorted by name.
[[nodiscard]] std::span<const TRTFControlWord> ControlWordTable() noexcept;

}  // namespace pagora
