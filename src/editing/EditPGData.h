// The editor's document: the viewer's formatted document with a caret and a selection in
// item coordinates, the active styles, and every edit made in place, each recorded for
// undo and redo and followed by the reformatting of what it touched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/DocumentEditor.h"
#include "editing/DocumentEdits.h"
#include "editing/EditorOptions.h"
#include "editing/TextCursor.h"
#include "editing/UndoList.h"
#include "layout/Pagora.h"

namespace pagora {

// A caret stop of the caret's line: its x, the drawing item and the offset in it.
struct TPGCharPos {
  int StopLeft = 0;
  int StopDrawItem = -1;
  int StopOffset = -1;
};

// Where the caret tried to leave the document to.
enum TPGDirection : std::uint8_t { pgdNone, pgdLeft, pgdRight, pgdUp, pgdDown, pgdTop, pgdBottom };

class TPGEditPGData : public TPagoraPGData, private IPGEditorOwner, private IPGDocumentView {
  // The recorded primitives and the undo and redo lists of this document and of every
  // document held in its items (first: the cursor records into it).
  TPGDocumentEditor editor_{*this};
  // The caret, the selection and the active styles, and the edits made there: on this
  // document through its own editor, or, for an editor opened on a document held in an item
  // (a table cell), on that document through the editor of the whole document.
  TPGTextCursor cursor_;

public:
  explicit TPGEditPGData(TCustomPagora& control);
  ~TPGEditPGData() override;

  // The editor that records this document's edits (the whole document's).
  [[nodiscard]] TPGDocumentEditor& Editor() noexcept { return cursor_.Editor(); }
  // The caret and the selection as a cursor: what every edit of this editor goes through.
  [[nodiscard]] TPGTextCursor& Cursor() noexcept { return cursor_; }
  [[nodiscard]] const TPGTextCursor& Cursor() const noexcept { return cursor_; }
  // The caret-free edits on this document, with this editor's options.
  [[nodiscard]] TPGDocumentEdits Edits() const { return cursor_.Edits(); }
  TPGUndoList& UndoStack = cursor_.Editor().UndoStack;
  TPGUndoList& RedoStack = cursor_.Editor().RedoStack;
  // The editor's behaviour switches (the editor control publishes them).
  TPGEditorOptions& EditorOptions = cursor_.Options;

  // ---- the active styles
  [[nodiscard]] int ActiveTextStyleNo() const noexcept { return cursor_.TextStyleNo(); }
  [[nodiscard]] int ActiveParaStyleNo() const noexcept { return cursor_.ParaStyleNo(); }
  [[nodiscard]] int LastAutoTextStyleNo() const noexcept { return cursor_.LastAutoTextStyle; }
  void SetActiveTextStyleNo(int styleNo);
  void SetActiveParaStyleNo(int styleNo);
  // Told when an active style changes (the editor control raises its events from these).
  std::function<void()> OnCurTextStyleChanged, OnCurParaStyleChanged;
  // Where to scroll down to so that the window's top is at least y (scrolling goes by units).
  [[nodiscard]] int ScrolledDownTo(int y) const;
  // Told when the caret moved, when an operation changed the documents (this one or one
  // held in or around it), and when only their layout is new.
  std::function<void()> OnCaretMove, OnChange, OnLaidOut;

  // ---- the caret and the selection, in item coordinates
  [[nodiscard]] TPGItemPosition Caret() const noexcept { return cursor_.Position; }
  [[nodiscard]] TPGItemPosition SelectionAnchor() const noexcept { return cursor_.Anchor; }
  [[nodiscard]] bool HasSelection() const noexcept { return cursor_.HasSelection(); }
  // The selection in document order (equal when there is none).
  [[nodiscard]] TPGItemPosition SelectionStart() const noexcept { return cursor_.SelectionStart(); }
  [[nodiscard]] TPGItemPosition SelectionEnd() const noexcept { return cursor_.SelectionEnd(); }
  // Places the caret (clamped to the document), collapsing the selection.
  void SetCaret(int item, int offset);
  // Selects from anchor to caret (each clamped).
  void SetSelection(int anchorItem, int anchorOffset, int caretItem, int caretOffset);
  void SelectAllItems();
  // Selects characters from..from+length counted from the caret (negative: before it),
  // kept inside the caret's paragraph: what an input method asks to replace.
  void SelectAroundCaret(int from, int length);
  // The caret's drawing item and its stops on its line (computed from the layout).
  [[nodiscard]] int CaretDrawItemIndex() const;
  [[nodiscard]] std::vector<TPGCharPos> CaretStops();
  [[nodiscard]] int CaretStopIndex();
  // The caret as UpdateCaret last placed it, in client coordinates (the control shows it).
  [[nodiscard]] const TRect& CaretRect() const noexcept { return caretRect_; }
  // Recomputes the caret's place for the host and, unless keepStyles, the active styles.
  void UpdateCaret(bool scrollIntoView = true, bool keepStyles = false);

  // ---- keyboard movement; each returns where the caret tried to leave the document to
  TPGDirection MoveCaretLeft(bool shift, bool ctrl);
  TPGDirection MoveCaretRight(bool shift, bool ctrl);
  TPGDirection MoveCaretUp(bool shift);
  TPGDirection MoveCaretDown(bool shift);
  TPGDirection MoveCaretHome(bool shift, bool ctrl);
  TPGDirection MoveCaretEnd(bool shift, bool ctrl);
  TPGDirection MoveCaretPageUp(bool shift);
  TPGDirection MoveCaretPageDown(bool shift);

  // ---- editing; each returns false when refused (and signals the refusal)
  void EnsureDocumentNotEmpty();
  // One keystroke's text (one character, or a surrogate pair or composed text).
  bool TypeText(std::u16string_view text);
  // Text with line breaks (CR, LF or CR LF), as pasting or a script inserts it.
  bool InsertTextAtCaretW(std::u16string_view text, bool caretBefore = false);
  // One item (its paragraph placement decided here); text is its stored text.
  bool InsertItemAtCaret(std::unique_ptr<TCustomPGItemInfo> item, std::string text, bool caretBefore = false);
  // A text file (its encoding detected; oem: 8-bit text in the OEM code page), its lines
  // as paragraphs in the active styles, form feeds as page breaks.
  bool InsertTextFileAtCaret(const std::string& fileName, bool oem = false);
  // A stream of the native format; a stream that cannot be read changes nothing.
  bool InsertPGFAtCaret(std::string_view stream);
  // Moves every item of source in at the caret (one undo group with what the selection
  // held); the caret goes after them. Readers of other formats read into source first.
  bool InsertReadDocument(TCustomPGData& source);
  [[nodiscard]] bool CanDeleteSelectedContent() const;
  bool DeleteSelectedContent();
  bool DeleteForward(bool ctrl);
  bool DeleteBackward(bool ctrl);
  // Enter (a new paragraph) or Shift+Enter (a new line in the paragraph).
  bool SplitParagraph(bool lineBreakOnly);
  bool InsertPageBreakAtCaret();
  bool RemovePageBreakAtCaret();
  // Whether the caret's paragraph starts a page of its own (what RemovePageBreakAtCaret takes).
  [[nodiscard]] bool CaretParaHasPageBreak() const;
  // Converts the selected text (or the active style) through the callback, which gets a
  // text style and returns the style to use instead.
  using TStyleConversion = std::function<int(int styleNo, bool appliedToText)>;
  bool ConvertSelectedTextStyle(const TStyleConversion& convert);
  bool SetSelectedParaStyle(int paraNo);
  using TParaStyleConversion = std::function<int(int paraNo)>;
  bool ConvertSelectedParaStyle(const TParaStyleConversion& convert);
  // Lists on the selected paragraphs: a list applied (or the existing markers changed to
  // it), removed, or each list paragraph moved delta levels (within the list's levels).
  bool ApplyListToSelection(int listStyle, int level, int restartValue = 1, bool restart = false);
  bool RemoveListsFromSelection();
  bool ChangeListLevels(int delta);
  // The same for the paragraphs that start at these items (the others are left alone).
  bool ChangeListLevels(int delta, const std::vector<int>& paraStarts);
  // The paragraphs Tab gives another list level rather than typing: the caret's, when it
  // stands where a list paragraph's text begins; those of a selection of whole list
  // paragraphs. Empty anywhere else.
  [[nodiscard]] std::vector<int> ListParagraphsAtTab() const;

  // ---- undo and redo
  // How typing becomes undo steps: a character at a time unless set to words.
  [[nodiscard]] TPGUndoGroupMode UndoGroupMode() const noexcept { return cursor_.Editor().GroupMode; }
  void SetUndoGroupMode(TPGUndoGroupMode mode);
  [[nodiscard]] bool CanUndo() const { return UndoStack.UndoAvailable(); }
  [[nodiscard]] bool CanRedo() const { return RedoStack.UndoAvailable(); }
  // from: where the step is undone from (the innermost editor's place when an editor opened
  // inside this one closed for it), else this document's caret.
  bool Undo(const TPGPlace* from = nullptr);
  bool Redo(const TPGPlace* from = nullptr);
  // Told, after an undo or redo, of the place it left the caret in when that is another
  // document than this one (a table cell): the control opens the editors that show it.
  std::function<void(const TPGPlace&)> OnShowPlace;
  void ClearUndoHistory();
  // Opens a group on the undo list for an operation of this kind and records into it.
  void OpenUndoGroup(TPGUndoGroupKind kind);
  // Runs change (made of the recorded primitives) as one operation of this kind: one undo
  // group, then the reformat, the caret and the change notice. change returns whether it
  // did anything; refused changes signal it.
  bool RunOperation(TPGUndoGroupKind kind, const std::function<bool()>& change);
  // True while an operation runs or undo or redo replays one: a change made now belongs to
  // it rather than opening an operation of its own.
  [[nodiscard]] bool InOperation() const noexcept { return UndoStack.GroupNesting > 0 || RedoStack.GroupNesting > 0; }
  // Records a change made outside the primitives below (an item's own property) on the list
  // that records now; nothing when none does.
  void RecordUndo(std::unique_ptr<TPGUndoInfo> record);

  // ---- the recorded primitives (what undo records replay)
  void DoInsertItems(int p, std::vector<TPGItemEntry> entries);
  void DoDeleteItems(int first, int count);
  // position: the item offset of the first character affected.
  void DoInsertSubstring(int itemNo, int position, std::string_view bytes);
  void DoDeleteSubstring(int itemNo, int position, int charCount);
  void DoSetProps(int itemNo, const TPGItemProps& props, TPGUndoAction kind);
  void DoSetParaNumbers(int first, const std::vector<int>& numbers);
  void DoChangeText(int itemNo, std::string text);
  void DoSetTag(int itemNo, TPGTag tag);
  // Splits a text item at an offset strictly inside (the rest goes to a copy after it), and
  // the inverse: joins an item with the copy a split made of it.
  void SplitTextItem(int itemNo, int offset);
  void JoinSplitItem(int itemNo);
  // A typed character (as stored) at position, recorded as typing.
  void DoTypeCharacter(int itemNo, int position, std::string_view bytes);

  void Clear() override;

protected:
  // The document of an editor opened on doc, a document held in an item of the document
  // recorder edits: it shows doc's items (sharing them) and edits them through recorder.
  TPGEditPGData(TCustomPagora& control, TPGDocumentEditor& recorder, TCustomPGData& doc);

private:
  // The cursor's events become this document's.
  void Connect();
  // ---- as the owner of the document editor
  [[nodiscard]] TPGPlace CurrentPlace() const override { return cursor_.Place(); }
  void OperationFinished(bool changed, bool keepStyles) override { FinishEdit(changed, true, keepStyles); }
  void OperationRefused() override { SignalRefusal(); }
  void DocumentFilled() override;
  void LayOutAll() override;
  [[nodiscard]] std::uint64_t TickCount() const override;

  // ---- as a view of the editor's documents
  [[nodiscard]] const TCustomPGData& ShownDocument() const override { return cursor_.Document(); }
  void LayOutChanges(const TPGEditNotice& notice) override;
  void ShowChanges(const TPGEditNotice& notice) override;

  // The end of an operation this document's cursor ran: settle the undo lists, then every
  // view lays out and shows what changed.
  void FinishEdit(bool changed, bool clearRedo = true, bool keepStyles = false);
  bool UndoLastGroup(TPGUndoList& from, TPGUndoList& to, TPGRecordTarget target, const TPGPlace* place);
  [[nodiscard]] TPGItemPosition Normalized(TPGItemPosition p) const { return cursor_.Normalized(p); }
  void ShowSelection();
  [[nodiscard]] bool IsMarker(int itemNo) const;
  [[nodiscard]] bool IsEmptyText(int itemNo) const;
  [[nodiscard]] int ValidTextStyle(int styleNo) const { return cursor_.ValidTextStyle(styleNo); }
  // The caret's x and its line's drawing items; false without a layout.
  bool CaretGeometry(int& x, int& top, int& height, int& firstDraw, int& lastDraw) const;
  // The same for a document without items: where the caret of the empty paragraph in the
  // active styles that the first edit makes will stand. False without a style or canvas.
  bool EmptyDocumentCaretGeometry(int& x, int& top, int& height) const;
  // Left and Right: by stops as shown in mixed lines, else in or against the text's order.
  TPGDirection MoveCaretSideways(bool right, bool shift, bool ctrl);
  // Moves in the order of the text (Left and Right swap them in right-to-left paragraphs).
  TPGDirection MoveCaretForward(bool shift, bool ctrl);
  TPGDirection MoveCaretBackward(bool shift, bool ctrl);
  [[nodiscard]] bool CaretParaReadsRightToLeft() const;
  // The caret's line holds runs of both directions, or runs shown out of their order.
  [[nodiscard]] bool CaretLineMixesDirections() const;
  // One caret stop along the line as it is shown; false at the line's end that way.
  bool MoveAlongStops(bool right);
  // To the start of the next line or the end of the previous one; false at the document's end.
  bool MoveToNeighbourLine(bool next, bool shift);
  void MoveToPoint(int x, int y, bool shift);
  void StartOrCollapse(bool shift);

  TRect caretRect_;
  int upDownX_ = -1;                    // the x that Up and Down keep to, -1 when none yet
  std::uint64_t finishedRevision_ = 0;  // the document's revision when an operation last ended
};

}  // namespace pagora
