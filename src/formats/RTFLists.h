// List definitions (\listtable) and list overrides (\listoverridetable) as an RTF file
// declares them; turning them into list styles is the import mapping's business.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "formats/RTFProperties.h"

namespace pagora {

struct TPGRTFListLevel97 {
  int StartAt = 1;
  int NumberFormat = 0;  // \levelnfc
  int Justification = 0;
  bool Old = false;
  int Indent = 0, Space = 0;
  int Follow = 0;  // 0 tab, 1 space, 2 nothing
  bool Legal = false, NoRestart = false;
  // The level text: a length character followed by that many characters.
  std::string Text;
  std::u16string UnicodeText;  // empty unless the text held \u characters
  bool HasUnicodeText = false;
  // The positions (1-based, one byte each) of the level numbers in the level text.
  std::string Numbers;
  TPGRTFCharProperties Char;
  bool SizeGiven = false;  // the level set its own marker size (\fs)
  bool FontGiven = false;  // the level named its marker font (\f); else Char has the group's
  int LeftIndent = 0, FirstIndent = 0;
  int Tab = 0;
};

struct TPGRTFList97 {
  int Id = 0;
  bool Simple = false;
  std::string Name;
  std::vector<TPGRTFListLevel97> Levels;  // at most kMaxRTFListLevels
};
using TPGRTFListTable97 = std::vector<TPGRTFList97>;

struct TPGRTFListOverrideLevel97 {
  bool HasStartAt = false;
  int StartAt = 1;
};

struct TPGRTFListOverride97 {
  int ListId = 0;
  int Number = 0;  // what paragraphs name with \ls
  int OverrideCount = 0;
  std::vector<TPGRTFListOverrideLevel97> Levels;  // at most kMaxRTFListLevels
};
using TPGRTFListOverrideTable97 = std::vector<TPGRTFListOverride97>;

// Cuts a level text to its length character and that many characters after it.
template <typename String>
void CutToCountedLength(String& text) {
  if (text.empty()) return;
  const auto n = static_cast<std::size_t>(static_cast<std::make_unsigned_t<typename String::value_type>>(text[0]));
  if (text.size() > n + 1) text.resize(n + 1);
}

}  // namespace pagora
