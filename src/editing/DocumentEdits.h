// Edits that need no caret and no layout, on any document a document editor reaches (its
// root or a table cell inside it), made of the editor's recorded primitives: the building
// blocks typing, deleting, styles and lists are made of, and what operations on whole table
// cells apply to each cell in place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editing/DocumentEditor.h"
#include "editing/EditorOptions.h"
#include "model/StyleTypes.h"

namespace pagora {

class TPGDocumentEdits {
public:
  TPGDocumentEdits(TPGDocumentEditor& editor, TCustomPGData& doc, TPGEditorOptions options = kDefaultEditorOptions)
      : editor_(editor), doc_(doc), options_(options) {}

  [[nodiscard]] TCustomPGData& Document() const noexcept { return doc_; }
  [[nodiscard]] TPGDocumentEditor& Editor() const noexcept { return editor_; }

  // ---- questions about items
  [[nodiscard]] int CharBytes(int itemNo) const;
  [[nodiscard]] bool IsMarker(int itemNo) const;
  [[nodiscard]] bool IsFullLine(int itemNo) const;
  [[nodiscard]] bool IsEmptyText(int itemNo) const;
  [[nodiscard]] bool IsProtected(int itemNo, TPGProtectOption option) const;
  [[nodiscard]] bool ParaIsReadOnly(int itemNo) const;
  [[nodiscard]] bool CanConcatenate(int itemNo) const;
  // Text in a style's encoding: UTF-16LE bytes for a Unicode style, else its code page.
  [[nodiscard]] std::string Encode(std::u16string_view text, int styleNo) const;
  // Offsets of the next or previous cluster boundary (what shows as one character) and of
  // the next or previous word start in a text item.
  [[nodiscard]] int ClusterAfter(int itemNo, int offset) const;
  [[nodiscard]] int ClusterBefore(int itemNo, int offset) const;
  [[nodiscard]] int WordStartAfter(int itemNo, int offset) const;
  [[nodiscard]] int WordStartBefore(int itemNo, int offset) const;
  // A new text item continuing nothing (flags and paragraph settled by the caller).
  [[nodiscard]] TPGItemEntry NewTextEntry(int styleNo, int paraNo, std::string bytes) const;
  // Where an item stands (paragraph start, line break, page break) taken from place, with
  // the item's own text encoding kept.
  [[nodiscard]] static TPGItemFlags PlaceFlags(TPGItemFlags place, const TCustomPGItemInfo& item);

  // ---- paragraph structure
  // Makes item n start a paragraph with paraNo, or continue the one before it.
  void SetStartsPara(int n, bool starts, int paraNo, bool lineBreak = false);
  // Gives every item of item n's paragraph the paragraph style of its first item.
  void SpreadParaStyle(int n);
  // Joins item n and n + 1 when both are text that may be concatenated; true when joined.
  bool MergeWithNext(int n);
  // Lets the items of [first, last] and their neighbours merge where they may.
  void MergeAround(int first, int last);
  // Removes the list marker that starts item n's paragraph; the item after it starts it.
  void RemoveMarkerOfPara(int n);
  // Inserts a copy of the marker of item n's paragraph before item at (which starts a paragraph).
  void InsertMarkerCopy(int markerItem, int at);

  // ---- styles
  // Gives a text item another style, converting its text between 8-bit and UTF-16.
  void ConvertItemStyle(int n, int styleNo);
  // Every text item's style through convert (a style that does not exist is not applied),
  // then neighbours merged; true when anything changed.
  bool ConvertAllTextStyles(const std::function<int(int styleNo)>& convert);
  // Every paragraph's style through convert, protected paragraph styles kept; true when
  // anything changed.
  bool ConvertAllParaStyles(const std::function<int(int paraNo)>& convert);

private:
  TPGDocumentEditor& editor_;
  TCustomPGData& doc_;
  TPGEditorOptions options_;
};

}  // namespace pagora
