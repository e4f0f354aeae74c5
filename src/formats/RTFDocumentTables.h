// The tables an RTF header defines: fonts, colours and the style sheet.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "formats/RTFProperties.h"
#include "platform/Colors.h"

namespace pagora {

struct TPGRTFFont {
  int Number = 0;
  int Family = 0;   // 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech, 7 bidi
  int Charset = 0;  // 0..255 (values of 256 or more read as 77)
  // Without \fcharset a font's 8-bit text is in the document's code page.
  bool CharsetGiven = false;
  std::string Name;
};

class TPGRTFFontList {
public:
  // Adds a font, or gives the one of that number already defined; nullptr when full.
  TPGRTFFont* Define(int number);
  [[nodiscard]] int IndexOf(int number) const;  // -1 when not defined
  [[nodiscard]] const TPGRTFFont* At(int index) const;
  [[nodiscard]] TPGRTFFont* At(int index);
  [[nodiscard]] int Count() const noexcept { return static_cast<int>(fonts_.size()); }
  // Drops the charset suffix (" Cyr", " CE", ...) from names whose charset it names.
  void StripCharsetSuffixes();
  void Clear();

private:
  std::vector<TPGRTFFont> fonts_;
  std::unordered_map<int, int> indexByNumber_;
};

// Entry 0 is usually the automatic colour (clWindowText).
using TPGRTFColorList = std::vector<TColor>;

enum class TPGRTFStyleKind { Character, Paragraph, Section };

struct TPGRTFStyleSheetEntry {
  int Number = 0;
  TPGRTFStyleKind Kind = TPGRTFStyleKind::Paragraph;
  int BasedOn = -1;  // -1 none (the file's 222)
  int Next = -1;
  bool Additive = false, Hidden = false;
  std::string Name;
  TPGRTFCharProperties Char;
  TPGRTFParaProperties Para;
};
using TPGRTFStyleSheet = std::vector<TPGRTFStyleSheetEntry>;

}  // namespace pagora
