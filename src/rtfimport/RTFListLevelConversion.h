// Turns one RTF numbering level (a \listtable level, or old-style \pn numbering) into a
// list level, and says when an existing list level is the one a file describes.
#pragma once

#include <string>

#include "formats/RTFDocumentTables.h"
#include "formats/RTFLists.h"
#include "formats/RTFProperties.h"
#include "model/ListInfo.h"

namespace pagora {

// A converted level with the second spelling its number format may have in a style sheet
// ("%0:s" where the conversion writes "%s" for the level's own number).
struct TPGRTFConvertedLevel {
  TPGListLevel Level;
  std::string AlternativeFormat;
};

// The number format of a level text (its length character first): level placeholders
// become "%s" (level 0) and "%n:s", a literal "%" becomes "%%".
[[nodiscard]] std::string RTFLevelFormatString(const std::string& levelText, std::string* alternative = nullptr);

// font: the font-table entry the level names, or null when it names none; then the
// marker is drawn, as word processors draw it, in the font of its paragraph's text:
// textFont. With neither an 8-bit bullet is in "Symbol", other markers in the model's
// marker font.
[[nodiscard]] TPGRTFConvertedLevel ConvertRTFListLevel(const TPGRTFListLevel97& level, const TPGRTFFont* font,
                                                       const TPGRTFFont* textFont, double pixelsPerTwip);

// Old-style numbering of a paragraph (level 1 to 11). font: the \pnf entry or null; a
// number without one is in textFont, a bullet in "Symbol"; color: the \pncf colour;
// fallbackSize: the marker size in points when \pnfs gives none.
[[nodiscard]] TPGRTFConvertedLevel ConvertRTFOldStyleLevel(const TPGRTFMarkerProperties& numbering,
                                                           const TPGRTFParaProperties& para, const TPGRTFFont* font,
                                                           const TPGRTFFont* textFont, TColor color, int fallbackSize,
                                                           double pixelsPerTwip);

// An existing level shows what the converted one asks for: type, start, alignment,
// indents, reset and legal options, the font's style, colour, size and name, and format.
[[nodiscard]] bool SameAsRTFLevel(const TPGListLevel& existing, const TPGRTFConvertedLevel& wanted);

// The same for old-style numbering, which has no start or options of its own.
[[nodiscard]] bool SameAsRTFOldStyleLevel(const TPGListLevel& existing, const TPGRTFConvertedLevel& wanted);

}  // namespace pagora
