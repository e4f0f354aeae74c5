// A text cursor: a place and an anchor in one document that a document editor reaches (its
// root or a table cell at any depth), and the edits made there: typing, deleting, new
// paragraphs and page breaks, text and paragraph styles, lists, text and whole documents
// inserted. Each edit is one undo step of the editor, recorded with the document's path, so
// that a cell changes in place, open or not. The cursor knows no layout: the editor's owner
// lays out and shows what an operation changed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editing/DocumentEdits.h"
#include "editing/ItemPosition.h"

namespace pagora {

class TPGMarkerItemInfo;

class TPGTextCursor {
public:
  TPGTextCursor(TPGDocumentEditor& editor, TCustomPGData& doc, TPGEditorOptions options = kDefaultEditorOptions);

  [[nodiscard]] TCustomPGData& Document() const noexcept { return doc_; }
  [[nodiscard]] TPGDocumentEditor& Editor() const noexcept { return editor_; }
  [[nodiscard]] TPGDocumentEdits Edits() const { return {editor_, doc_, Options}; }
  // Where the cursor is shown: the editor's document that shows its document lays out and
  // shows what its edits changed. Without one, the editor's owner does.
  void SetView(IPGEditorOwner* view) noexcept { view_ = view; }
  // The cursor's document by its path from the editor's root, with its selection.
  [[nodiscard]] TPGPlace Place() const { return {editor_.PathOf(doc_), Position, Anchor}; }
  // The editor's behaviour switches that edits follow.
  TPGEditorOptions Options;

  // ---- the place: where edits happen, and the selection's other end (equal: none)
  TPGItemPosition Position, Anchor;
  [[nodiscard]] bool HasSelection() const noexcept { return Anchor != Position; }
  [[nodiscard]] TPGItemPosition SelectionStart() const noexcept { return std::min(Anchor, Position); }
  [[nodiscard]] TPGItemPosition SelectionEnd() const noexcept { return std::max(Anchor, Position); }
  // Moves to p (clamped and normalized), collapsing the selection.
  void MoveTo(TPGItemPosition p);
  // Selects from anchor to position (each clamped and normalized).
  void Select(TPGItemPosition anchor, TPGItemPosition position);
  void SelectAll();
  // Selects characters from..from+length counted from the position (negative: before it),
  // kept inside its paragraph: what an input method asks to replace.
  void SelectAroundPosition(int from, int length);
  // p inside the document, and p as the one stop the screen shows where two stops coincide.
  [[nodiscard]] TPGItemPosition Clamped(TPGItemPosition p) const;
  [[nodiscard]] TPGItemPosition Normalized(TPGItemPosition p) const;
  // Told when an edit moved the cursor without changing anything (Delete before a table
  // steps onto it).
  std::function<void()> OnMovedWithoutEdit;

  // ---- the styles new text and new paragraphs take
  [[nodiscard]] int TextStyleNo() const noexcept { return textStyle_; }
  [[nodiscard]] int ParaStyleNo() const noexcept { return paraStyle_; }
  void SetTextStyleNo(int styleNo);
  void SetParaStyleNo(int styleNo);
  // Back to style 0 for both, quietly (the document was cleared).
  void ResetStyles() noexcept { textStyle_ = paraStyle_ = LastAutoTextStyle = 0; }
  // The last text style taken from text that may be switched to automatically.
  int LastAutoTextStyle = 0;
  std::function<void()> OnTextStyleChanged, OnParaStyleChanged;
  // A text style number that exists (0 otherwise).
  [[nodiscard]] int ValidTextStyle(int styleNo) const;
  // Takes the styles of the text at the position, as a caret placed there shows them: the
  // paragraph's style, and the text style of the item the position stands in (the next one
  // for a backward selection that ends a line), unless that style may not be switched to
  // automatically.
  void TakeStylesAtPosition();

  // ---- edits; each is one undo step and returns false when refused (the refusal signalled)
  // Gives an empty document its empty paragraph in the cursor's styles (not recorded).
  void EnsureDocumentNotEmpty();
  // One keystroke's text (one character, or a surrogate pair or composed text).
  bool TypeText(std::u16string_view text);
  // Text with line breaks (CR, LF or CR LF) in place of the selection; caretBefore leaves
  // the position before it.
  bool InsertText(std::u16string_view text, bool caretBefore = false);
  // The characters from..to replaced by text in the styles of the first character replaced
  // (find and replace, a spelling correction); the selection ends around the new text.
  bool ReplaceRange(TPGItemPosition from, TPGItemPosition to, std::u16string_view text);
  // One item (its paragraph placement decided here); text is its stored text.
  bool InsertItem(std::unique_ptr<TCustomPGItemInfo> item, std::string text, bool caretBefore = false);
  // A text file (its encoding detected; oem: 8-bit text in the OEM code page), its lines
  // as paragraphs in the cursor's styles, form feeds as page breaks.
  bool InsertTextFile(const std::string& fileName, bool oem = false);
  // A stream of the native format; a stream that cannot be read changes nothing.
  bool InsertPGF(std::string_view stream);
  // Moves every item of source in (one undo step with what the selection held); the
  // position goes after them. Readers of other formats read into source first.
  bool InsertReadDocument(TCustomPGData& source);
  [[nodiscard]] bool CanDeleteSelection() const;
  bool DeleteSelection();
  bool DeleteForward(bool ctrl);
  bool DeleteBackward(bool ctrl);
  // Enter (a new paragraph) or Shift+Enter (a new line in the paragraph).
  bool SplitParagraph(bool lineBreakOnly);
  bool InsertPageBreak();
  bool RemovePageBreak();
  // Whether the position's paragraph starts a page of its own.
  [[nodiscard]] bool ParaHasPageBreak() const;
  // The selected text's styles (or the cursor's text style) through convert, which gets a
  // text style and returns the style to use instead.
  using TStyleConversion = std::function<int(int styleNo, bool appliedToText)>;
  bool ConvertSelectedTextStyle(const TStyleConversion& convert);
  using TParaStyleConversion = std::function<int(int paraNo)>;
  bool SetSelectedParaStyle(int paraNo);
  bool ConvertSelectedParaStyle(const TParaStyleConversion& convert);
  // Lists on the selected paragraphs: a list applied (or the existing markers changed to
  // it), removed, or each list paragraph moved delta levels (within the list's levels).
  bool ApplyList(int listStyle, int level, int restartValue = 1, bool restart = false);
  bool RemoveLists();
  bool ChangeListLevels(int delta);
  // The same for the paragraphs that start at these items (the others are left alone).
  bool ChangeListLevels(int delta, const std::vector<int>& paraStarts);
  // The paragraphs Tab gives another list level rather than typing: the position's, when
  // it stands where a list paragraph's text begins; those of a selection of whole list
  // paragraphs. Empty anywhere else.
  [[nodiscard]] std::vector<int> ListParagraphsAtTab() const;
  // Runs change (made of recorded primitives) as one step of this kind; change returns
  // whether it did anything.
  bool RunOperation(TPGUndoGroupKind kind, const std::function<bool()>& change);
  // Opens an undo group of this kind for what follows (the selection it gives back is this
  // cursor's where it is shown or stands in the root, else the one shown now).
  void OpenUndoGroup(TPGUndoGroupKind kind);
  // Deletes from..to with the paragraphs it joins (no group of its own); false when nothing
  // was between them.
  bool DeleteRange(TPGItemPosition from, TPGItemPosition to);

private:
  // Document questions, asked of the cursor's document.
  [[nodiscard]] int CountItems() const { return doc_.CountItems(); }
  [[nodiscard]] const TCustomPGItemInfo& ItemAt(int n) const { return doc_.ItemAt(n); }
  [[nodiscard]] TPGItemProps PropsOf(int n) const { return doc_.PropsOf(n); }
  [[nodiscard]] int ParaOf(int n) const { return doc_.ParaOf(n); }
  [[nodiscard]] int ParaFirstItem(int n) const { return doc_.ParaFirstItem(n); }
  [[nodiscard]] int ParaLastItem(int n) const { return doc_.ParaLastItem(n); }
  [[nodiscard]] int FirstOffset(int n) const { return doc_.FirstOffset(n); }
  [[nodiscard]] int EndOffset(int n) const { return doc_.EndOffset(n); }
  [[nodiscard]] int ItemLength(int n) const { return doc_.ItemLength(n); }
  [[nodiscard]] int EffectiveStyleOf(int n) const { return doc_.EffectiveStyleOf(n); }
  [[nodiscard]] TPGStyle* GetStyle() const { return doc_.GetStyle(); }
  [[nodiscard]] bool IsMarker(int n) const { return Edits().IsMarker(n); }
  [[nodiscard]] bool IsFullLine(int n) const { return Edits().IsFullLine(n); }
  [[nodiscard]] bool IsEmptyText(int n) const { return Edits().IsEmptyText(n); }
  [[nodiscard]] bool IsProtected(int n, TPGProtectOption option) const { return Edits().IsProtected(n, option); }
  [[nodiscard]] bool ParaIsReadOnly(int n) const { return Edits().ParaIsReadOnly(n); }
  [[nodiscard]] bool CanConcatenate(int n) const { return Edits().CanConcatenate(n); }
  [[nodiscard]] int CharBytes(int n) const { return Edits().CharBytes(n); }
  [[nodiscard]] std::string Encode(std::u16string_view text, int styleNo) const {
    return Edits().Encode(text, styleNo);
  }
  [[nodiscard]] TPGItemEntry NewTextEntry(int styleNo, int paraNo, std::string bytes) const {
    return Edits().NewTextEntry(styleNo, paraNo, std::move(bytes));
  }
  // The recorded primitives, on the cursor's document.
  void DoInsertItems(int p, std::vector<TPGItemEntry> entries) { editor_.InsertItems(doc_, p, std::move(entries)); }
  void DoDeleteItems(int first, int count) { editor_.DeleteItems(doc_, first, count); }
  void DoInsertSubstring(int itemNo, int position, std::string_view bytes) {
    editor_.InsertSubstring(doc_, itemNo, position, bytes);
  }
  void DoDeleteSubstring(int itemNo, int position, int count) {
    editor_.DeleteSubstring(doc_, itemNo, position, count);
  }
  void DoSetProps(int itemNo, const TPGItemProps& props, TPGUndoAction kind) {
    editor_.SetProps(doc_, itemNo, props, kind);
  }
  void DoSetParaNumbers(int first, const std::vector<int>& numbers) { editor_.SetParaNumbers(doc_, first, numbers); }
  void SplitTextItem(int itemNo, int offset) { editor_.SplitTextItem(doc_, itemNo, offset); }

  bool Refuse();
  void Finish(bool changed, bool keepStyles = false);
  // Typed text into an item, by words: one record for a run of keys into one item.
  void InsertTypedText(int itemNo, int position, std::string_view bytes);
  // Puts an item at the position by the insertion rules; false when the place refuses it.
  bool InsertEntry(TPGItemEntry entry, bool caretBefore);
  void InsertTextLines(const std::vector<std::u16string>& lines, bool caretBefore);
  // A new paragraph (or line) at the position; byKey applies what only Enter does (the next
  // styles, ending a list in an empty list paragraph). 0 when refused.
  int SplitAtPosition(bool lineBreakOnly, bool byKey);
  bool ApplyParaNumbers(const TParaStyleConversion& convert);
  bool InsertDocument(TCustomPGData& source);
  void RenumberLists();
  // The first item of each paragraph the selection touches, in order.
  [[nodiscard]] std::vector<int> SelectedParagraphStarts() const;
  void ReplaceMarker(int p, const std::function<void(TPGMarkerItemInfo&)>& change);
  // Positions as characters counted from the start of item base (other items count one),
  // which merging neighbours does not change.
  [[nodiscard]] std::int64_t LinearOffset(int base, TPGItemPosition p) const;
  [[nodiscard]] TPGItemPosition PositionAtLinear(int base, std::int64_t n) const;

  TPGDocumentEditor& editor_;
  TCustomPGData& doc_;
  IPGEditorOwner* view_ = nullptr;
  int textStyle_ = 0;
  int paraStyle_ = 0;
};

}  // namespace pagora
