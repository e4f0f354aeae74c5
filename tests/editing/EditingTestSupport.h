// An editor on the fake host for editing tests: a style sheet with the styles the rules
// need, documents built from a short description, and the document described back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "support/FakeHost.h"

namespace pagora::test {

// Text styles of the sheet.
enum : int {
  kPlain = 0,
  kBold = 1,
  kUnicode = 2,
  kModifyProtected = 3,
  kConcatProtected = 4,
  kNextIsBold = 5,  // Enter at its end switches to bold
  kUnicodeBold = 6,
  kRightToLeftText = 7,  // a run read right to left inside any paragraph
  kLink = 8,             // a hypertext link
};
// Paragraph styles.
enum : int {
  kParaPlain = 0,
  kParaOther = 1,
  kParaNextIsThree = 2,
  kParaThree = 3,
  kParaReadOnly = 4,
  kParaRightToLeft = 5,
};

class TEditorFixture {
public:
  TEditorFixture();

  // Builds the document from lines, one paragraph each. A line is runs "s:text" separated
  // by '|' (s a text style; "s:" alone is an empty item); a line may start with "p:" for its
  // paragraph style, "*" for a list paragraph, ">" for a line break inside the paragraph
  // before it (instead of a new paragraph), "^" for a page break, "#" for a break line.
  void Load(const std::vector<std::string>& lines);
  // The document in the same notation, lines joined by '\n'; the caret shown as '^', a list
  // marker's level after its '*' when it is not the first.
  [[nodiscard]] std::string Describe(bool withCaret = false) const;

  TPGEditPGData& Data() { return editor.EditData(); }
  const TPGEditPGData& Data() const { return editor.EditData(); }

  TPGStyle sheet;
  FakeHost host;
  TCustomPagoraEdit editor;
  int listStyle = 0;
};

// Places the caret at the n-th character of the document's text (counting every item's
// characters and one for each non-text item, paragraphs not counted).
void CaretAtChar(TPGEditPGData& data, int n);

}  // namespace pagora::test
