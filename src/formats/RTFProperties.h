// The formatting an RTF group carries: character, paragraph, section, document and table
// row properties, as the reader's events expose them. Lengths are in twips.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Colors.h"

namespace pagora {

struct TPGRTFCharProperties {
  int FontIndex = -1;           // into the font table; -1 before the table is known
  int Size = 12;                // points
  TColor Color = clWindowText;  // automatic
  TColor BackColor = clNone;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool AllCaps = false;
  int HScale = 100;  // percent
  int VShift = 0;    // 0 normal, 1 subscript, 2 superscript
  int Spacing = 0;
  bool Hidden = false;
  int Language = 0;
  int StyleNo = -1;  // character style (\cs), -1 none

  void Reset(int defaultFont, int defaultLanguage);
  bool operator==(const TPGRTFCharProperties&) const = default;
};

struct TPGRTFBorderSide {
  int Style = 0;  // 0 none; the \brdr... kinds numbered from 1
  int Width = 0;
  TColor Color = clWindowText;
  int Space = 0;
  bool operator==(const TPGRTFBorderSide&) const = default;
};

enum TPGRTFBorderSideIndex { rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom };

struct TPGRTFParaBorder {
  std::array<TPGRTFBorderSide, 4> Sides;
  int CurrentSide = -1;  // the side the style words define, -1 none
  bool operator==(const TPGRTFParaBorder&) const = default;
};

// Old-style paragraph numbering (\pn).
struct TPGRTFMarkerProperties {
  int Level = 0;               // 1..9, 10 body (\pnlvlbody), 11 bullet (\pnlvlblt); 0 none
  int NumberType = 0;          // 0 decimal, 1 upper letter, 2 upper roman, 3 lower letter, 4 lower roman
  bool HasNumberType = false;  // one of the number type words was given
  bool Hanging = false;
  int Underline = 0;  // 0 none, else the \pnul... kind
  bool Bold = false, Italic = false, StrikeOut = false;
  int Color = -1;    // \pncf index, -1 none
  int Font = -1;     // \pnf number, -1 none
  int FontSize = 0;  // half points, 0 none
  int Indent = 0, Space = 0;
  int Alignment = 0;  // 0 left, 1 right, 2 center
  int Start = 1;
  std::string TextBefore, TextAfter;
  bool operator==(const TPGRTFMarkerProperties&) const = default;
};

struct TPGRTFParaProperties {
  int FirstIndent = 0, LeftIndent = 0, RightIndent = 0, SpaceBefore = 0, SpaceAfter = 0;
  int Alignment = 0;  // 0 left, 1 right, 2 center, 3 justify
  int LineSpacing = 240;
  int LineSpacingMultiple = 1;
  TPGRTFParaBorder Border;
  TColor Background = clNone;
  TColor PatternColor = clNone;
  int Shading = 0;  // 0..10000
  bool KeepTogether = false, KeepWithNext = false;
  bool InTable = false;
  int NestingLevel = 1;
  int ListOverride = -1;  // \ls
  int ListLevel = 0;      // \ilvl
  TPGRTFMarkerProperties Marker;
  TPGRTFCharProperties MarkerChar;  // the character properties at the paragraph's end
  bool NoOverlap = false;
  int StyleNo = 0;  // \s

  void Reset();
};

struct TPGRTFSectionProperties {
  int Columns = 1;
  int PageNumberX = 720, PageNumberY = 720;
  int HeaderY = 720, FooterY = 720;
  int BreakKind = 4;         // 0 none, 1 column, 2 even, 3 odd, 4 page
  int PageNumberFormat = 0;  // 0 decimal, 1 upper roman, 2 lower roman, 3 upper letter, 4 lower letter
};

struct TPGRTFDocProperties {
  int PaperWidth = 12240, PaperHeight = 15480;
  int MarginLeft = 1800, MarginRight = 1800, MarginTop = 1440, MarginBottom = 1440;
  int FirstPageNumber = 1;
  bool FacingPages = false, Landscape = false;
};

struct TPGRTFCellProperties {
  int RightEdge = 0;
  bool VMergeFirst = false, VMerge = false, HMergeFirst = false, HMerge = false;
  int PreferredWidth = 0;  // twips, or a negated percentage in fiftieths
  TColor Background = clNone, PatternColor = clNone;
  int Shading = 0;
  int VAlign = 0;  // 0 top, 1 center, 2 bottom
  TPGRTFParaBorder Border;
  int BestWidth = 0, BestHeight = 0;
  // Left, top, right, bottom (\clpad...); a value counts only with its unit flag (twips) set.
  std::array<int, 4> Padding{};
  std::array<bool, 4> PaddingUnit{};
};
using TPGRTFCellPropsList = std::vector<TPGRTFCellProperties>;

struct TPGRTFRowProperties {
  int Gap = 0, Left = 0, Height = 0;
  bool Heading = false;
  // Left, top, right, bottom; a value counts only with its unit flag (twips) set.
  std::array<int, 4> Padding{}, Spacing{};
  std::array<bool, 4> PaddingUnit{}, SpacingUnit{};
  int PreferredWidth = 0;
  TPGRTFParaBorder Border;
  TPGRTFCellPropsList Cells;         // the finished cell definitions (\cellx)
  TPGRTFCellProperties CurrentCell;  // the one being defined
  int BestWidth = 0;
  bool OwnWords = false;  // written by this system (its own control words were present)
};

}  // namespace pagora
