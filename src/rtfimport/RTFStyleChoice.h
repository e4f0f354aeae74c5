// Chooses the text and paragraph styles that imported RTF formatting goes into: a fixed
// style, the most similar existing style, or an equal style added when missing.
#pragma once

#include <functional>

#include "formats/RTFDocumentTables.h"
#include "formats/RTFProperties.h"
#include "model/FontInfo.h"
#include "model/ParaInfo.h"

namespace pagora {

class TPGStyle;

enum TPGReaderStyleMode { pgrsUseSpecified, pgrsUseClosest, pgrsAddIfNeeded };

// Given a style number and whether it is a text style: false refuses it as a candidate
// of the closest-style searches.
using TPGRTFStyleFilter = std::function<bool(int styleNo, bool textStyle)>;

// An RTF paragraph's formatting in pixels and the paragraph style model's terms.
struct TPGRTFConvertedPara {
  int Left = 0, Right = 0, First = 0, Before = 0, After = 0;
  TPGAlignment Alignment = pgaLeft;
  bool KeepTogether = false, KeepWithNext = false;
  bool MultipleSpacing = false;
  int SpacingTwips = 240;  // \sl
  TColor Background = clNone;
  bool HasBorder = false;
  TPGBorder Border;  // with its colour, visible sides and offsets when HasBorder
};

class TPGRTFStyleChooser {
public:
  TPGRTFStyleChooser(TPGStyle& sheet, double pixelsPerTwip, TPGRTFStyleFilter filter);

  // The text style a run asks for. font may be null (no font table entry); runPage is the
  // code page the run's 8-bit text was read in.
  [[nodiscard]] TFontInfo TextTemplate(const TPGRTFCharProperties& run, const TPGRTFFont* font, bool unicode, bool jump,
                                       TPGCodePage runPage) const;
  // An equal style, else the template appended.
  int FindOrAddTextStyle(const TFontInfo& templ);
  // The existing style most like the template among those of its Unicode kind; inside a
  // link only jump styles, outside only ordinary ones unless hypertext styles are allowed.
  [[nodiscard]] int ClosestTextStyle(const TFontInfo& templ, bool insideLink, bool useHypertextStyles) const;

  [[nodiscard]] TPGRTFConvertedPara ConvertPara(const TPGRTFParaProperties& para) const;
  int FindOrAddParaStyle(const TPGRTFParaProperties& para);
  [[nodiscard]] int ClosestParaStyle(const TPGRTFParaProperties& para) const;
  // Style 0 when it has no indents and the alignment; else such a copy of it, found or added.
  int FindOrAddPlainParaStyle(TPGAlignment alignment);

private:
  [[nodiscard]] bool Admits(int styleNo, bool textStyle) const { return !filter_ || filter_(styleNo, textStyle); }

  TPGStyle& sheet_;
  double ppt_;
  TPGRTFStyleFilter filter_;
};

}  // namespace pagora
