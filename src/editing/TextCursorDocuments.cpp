// Inserting another document's items at the cursor: text files and streams of the native
// format, read aside first so that a failed read leaves the document untouched.
#include <algorithm>

#include "editing/TextCursor.h"
#include "model/PGFFormat.h"
#include "model/ParagraphRules.h"
#include "model/PlainText.h"
#include "model/ReadingOwner.h"

namespace pagora {

bool TPGTextCursor::InsertDocument(TCustomPGData& source) {
  if (source.CountItems() == 0) return true;
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return false;
  TPGItemPosition p = Normalized(Position);
  if (ParaIsReadOnly(p.Item)) return false;
  // The content goes between two items: the caret's item is split when the caret is inside it.
  int at = 0;
  if (ItemAt(p.Item).IsText() && p.Offset > 1 && p.Offset < EndOffset(p.Item)) {
    if (IsProtected(p.Item, pgprModifyProtect)) return false;
    SplitTextItem(p.Item, p.Offset);
    at = p.Item + 1;
  } else if (p.Offset == FirstOffset(p.Item) && !ItemAt(p.Item).HasFlag(pgifContinuesPara)) {
    at = p.Item;
  } else {
    at = p.Item + 1;
  }
  // Content that begins a paragraph of its own goes before the caret paragraph's marker,
  // which keeps its text.
  if (at > 0 && IsMarker(at - 1) && MustStartPara(&ItemAt(at - 1), source.ItemAt(0))) --at;
  // The first paragraph read goes on in the caret's paragraph, unless the caret stands at the
  // start of that paragraph. Only the caret's own item tells: at the end of a paragraph or a
  // line, the item after it starts the next one, which is no reason to start one here.
  const bool beforeCaretItem = at <= p.Item;
  const bool atParaStart = beforeCaretItem && at < CountItems() && ItemAt(at).StartsPara();
  const bool joinsBefore = at > 0 && !atParaStart;
  std::vector<TPGItemEntry> entries = source.TakeItems(0, source.CountItems());
  const int count = static_cast<int>(entries.size());
  // The first paragraph read continues the caret's paragraph when the caret is inside one.
  if (joinsBefore && !MustStartPara(&ItemAt(at - 1), *entries.front().Item) && !IsListMarker(*entries.front().Item)) {
    TCustomPGItemInfo& first = *entries.front().Item;
    // At the start of a line inside the paragraph, the content takes over that line's start.
    const bool lineStart = beforeCaretItem && at < CountItems() && ItemAt(at).HasFlag(pgifLineBreakBefore);
    first.SetFlag(pgifPageBreakBefore, false);
    first.SetFlag(pgifContinuesPara, !lineStart);
    first.SetFlag(pgifLineBreakBefore, lineStart);
    if (lineStart) {
      TPGItemProps rest = PropsOf(at);
      rest.Flags.Set(pgifLineBreakBefore, false);
      rest.Flags.Set(pgifContinuesPara, true);
      DoSetProps(at, rest, pguaLineBreak);
    }
    const int paraNo = ParaOf(at - 1);
    for (TPGItemEntry& e : entries) {
      if (&e != &entries.front() && e.Item->StartsPara()) break;
      e.Item->ParaNo = paraNo;
    }
  } else {
    // Otherwise the content begins with a paragraph of its own.
    entries.front().Item->SetFlag(pgifContinuesPara, false);
    entries.front().Item->SetFlag(pgifLineBreakBefore, false);
  }
  const bool restContinues = at < CountItems() && !ItemAt(at).StartsPara();
  // At the start of the caret's own paragraph the text of that paragraph goes on after what
  // is inserted, as it does after a caret inside it (an empty paragraph is filled, not pushed
  // down).
  const bool caretParaFollows = !restContinues && at == p.Item && at < CountItems() && ItemAt(at).IsText() &&
                                !IsMarker(at);
  DoInsertItems(at, std::move(entries));
  const int after = at + count;  // the first item after the inserted ones
  if (caretParaFollows && !MustStartPara(&ItemAt(after - 1), ItemAt(after)) && !IsMarker(after - 1)) {
    TPGItemProps props = PropsOf(after);
    // A page break before the caret's paragraph now goes before what was inserted.
    if (props.Flags.Contains(pgifPageBreakBefore) && ItemAt(at).StartsPara() &&
        !ItemAt(at).HasFlag(pgifPageBreakBefore)) {
      TPGItemProps first = PropsOf(at);
      first.Flags.Set(pgifPageBreakBefore, true);
      DoSetProps(at, first, pguaPageBreak);
    }
    props.Flags.Set(pgifContinuesPara, true).Set(pgifLineBreakBefore, false).Set(pgifPageBreakBefore, false);
    props.ParaNo = ParaOf(after - 1);
    DoSetProps(after, props, pguaNewLine);
    Edits().SpreadParaStyle(after);
  }
  // The rest of the caret's paragraph goes on in the last paragraph read, in its style.
  if (after < CountItems() && restContinues) {
    if (MustStartPara(&ItemAt(after - 1), ItemAt(after))) Edits().SetStartsPara(after, true, ParaOf(after));
    else Edits().SpreadParaStyle(after - 1);
  }
  if (at > 0 && !ItemAt(at).StartsPara()) Edits().SpreadParaStyle(at);
  // A marker read last keeps text after it.
  if (IsMarker(after - 1) && (after >= CountItems() || ItemAt(after).StartsPara())) {
    TPGItemEntry empty = NewTextEntry(ValidTextStyle(textStyle_), ParaOf(after - 1), {});
    empty.Item->SetFlag(pgifContinuesPara, true);
    std::vector<TPGItemEntry> more;
    more.push_back(std::move(empty));
    DoInsertItems(after, std::move(more));
  }
  // The caret goes after the content, counted in characters from an item the merges keep.
  const int lastInserted = after - 1;
  const int base = std::max(0, at - 1);
  const std::int64_t end = LinearOffset(base, {lastInserted, EndOffset(lastInserted)});
  Edits().MergeAround(at, lastInserted + 1);
  Position = Anchor = PositionAtLinear(base, end);
  Position = Anchor = Clamped(Position);
  RenumberLists();
  return true;
}

void TPGTextCursor::RenumberLists() {
  if (doc_.GetMarkerList()) doc_.RebuildMarkerList();
}

bool TPGTextCursor::InsertTextFile(const std::string& fileName, bool oem) {
  TCustomPGData read(doc_.Owner());
  TPGTextReadOptions options;
  options.TextStyle = ValidTextStyle(textStyle_);
  options.ParaStyle = paraStyle_;
  bool ok = false;
  if (oem) {
    options.CodePage = CP_OEMCP;
    ok = ReadPlainText8File(read, fileName, options);
  } else {
    ok = ReadPlainTextFileDetect(read, fileName, options);
  }
  if (!ok) {
    if (IPGEditorOwner* owner = view_ ? view_ : editor_.Owner()) owner->LayOutAll();
    return Refuse();
  }
  return InsertReadDocument(read);
}

bool TPGTextCursor::InsertPGF(std::string_view stream) {
  // Read under a copy of the style sheet: a stream that fails halfway leaves the styles
  // that the document's items refer to as they were.
  TPGReadingOwner reading(doc_.Owner());
  TCustomPGData read(&reading);
  if (!LoadPGFFromStream(read, stream)) return Refuse();
  reading.KeepStyles();
  return InsertReadDocument(read);
}

bool TPGTextCursor::InsertReadDocument(TCustomPGData& read) {
  if (read.CountItems() == 0) return true;
  OpenUndoGroup(pgukInsert);
  ++editor_.UndoStack.GroupNesting;
  bool done = true;
  if (HasSelection()) done = CanDeleteSelection() && DeleteRange(SelectionStart(), SelectionEnd());
  if (done) done = InsertDocument(read);
  --editor_.UndoStack.GroupNesting;
  Finish(true);
  return done ? true : Refuse();
}

}  // namespace pagora
