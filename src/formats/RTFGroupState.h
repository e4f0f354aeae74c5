// The state of one RTF group, copied from the enclosing group at '{' and dropped at '}',
// and the bounded stack that holds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/RTFProperties.h"

namespace pagora {

enum TRTFDestination {
  rtdNormal,
  rtdSkip,
  rtdFontTable,
  rtdStyleSheet,
  rtdStyleEntry,
  rtdColorTable,
  rtdShapePicture,
  rtdPicture,
  rtdObject,
  rtdObjectData,
  rtdField,
  rtdFieldInstruction,
  rtdParaNumbering,
  rtdNumberTextAfter,
  rtdNumberTextBefore,
  rtdSectionNumbering,
  rtdListTable,
  rtdList,
  rtdListName,
  rtdListLevel,
  rtdLevelText,
  rtdLevelNumbers,
  rtdListOverrideTable,
  rtdListOverride,
  rtdOverrideLevel,
};

enum TPGRTFHeaderFooterType { rtf_hf_MainText, rtf_hf_Header, rtf_hf_Footer };

// What a field has collected; shared by the groups inside the field.
struct TPGRTFFieldState {
  std::string Instruction;
  bool PictureInserted = false;  // a linked picture was delivered: the result is not
  bool SkipResult = false;       // the instruction delivered what the result shows
};

// Which border the border words define.
enum TRTFBorderTarget { rtf_bt_Paragraph, rtf_bt_Row, rtf_bt_Cell };

struct TPGRTFReaderState {
  TRTFDestination Destination = rtdNormal;
  TPGRTFCharProperties Char;
  TPGRTFParaProperties Para;
  TPGRTFSectionProperties Section;
  TPGRTFDocProperties Doc;
  // Shared with the enclosing groups until a table word changes it: a row may define a
  // thousand cells, and a copy per group would cost depth x cells.
  std::shared_ptr<TPGRTFRowProperties> Row;
  TRTFBorderTarget BorderTarget = rtf_bt_Paragraph;
  std::shared_ptr<TPGRTFFieldState> Field;  // nullptr outside fields
  int DefFont = 0;                          // \deff: a font number
  int DefLanguage = 0;
  TPGRTFHeaderFooterType HeaderFooter = rtf_hf_MainText;
  int UnicodeSkip = 1;  // \uc: fallback units after each \u (scoped to the group)
  // The entries the words of a table destination define (-1 none).
  int StyleEntry = -1, List = -1, ListLevel = -1, Override = -1, OverrideLevel = -1;
  bool InShapePicture = false;
};

class TRTFGroupStack {
public:
  explicit TRTFGroupStack(int maxDepth) : maxDepth_(maxDepth) {}
  // Opens a group holding a copy of the current state (the default state for the first);
  // false when the depth limit is reached.
  bool Push();
  // Closes the innermost group; false when none is open.
  bool Pop();
  [[nodiscard]] TPGRTFReaderState& Top() { return states_.back(); }
  [[nodiscard]] const TPGRTFReaderState& Top() const { return states_.back(); }
  // The group enclosing the innermost one; nullptr at the outermost.
  [[nodiscard]] TPGRTFReaderState* Parent();
  [[nodiscard]] int Depth() const noexcept { return static_cast<int>(states_.size()); }
  void Clear() { states_.clear(); }

private:
  int maxDepth_;
  std::vector<TPGRTFReaderState> states_;
};

}  // namespace pagora
