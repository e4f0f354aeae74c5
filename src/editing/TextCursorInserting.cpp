// The cursor's typing and inserting: characters into the item at the position or a new
// one, items with the splitting and sticking rules, text of many lines, Enter and page breaks.
#include <algorithm>
#include <memory>

#include "editing/TextCursor.h"
#include "editing/UndoRecords.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "platform/TextServices.h"

namespace pagora {

namespace {

// Lines of text split at CR LF, CR and LF.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  // Starts with one empty line, so empty text gives one empty line and a trailing break gives a
  // trailing empty line; for example "a\r\nb\n" gives "a", "b" and "".
  std::vector<std::u16string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // A CR directly followed by LF is one break, so the LF is skipped instead of opening a
      // second line.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

// Puts the entry at the normalized caret in one of four ways: in place of an empty text item,
// between the halves of a split text item, before a line's first item, or after the current item.
// Returns false, with nothing inserted, for a read-only paragraph or when protection or sticking
// rules forbid the place.
bool TPGTextCursor::InsertEntry(TPGItemEntry entry, bool caretBefore) {
  const TPGItemPosition p = Normalized(Position);
  const int i = p.Item;
  if (ParaIsReadOnly(i)) return false;
  TCustomPGItemInfo& item = *entry.Item;
  const bool fullLine = item.QueryTrait(pgitFullWidth);
  const bool marker = item.StyleNo == pgsListMarker;
  const bool isText = item.IsText();
  // Length in characters: a text marked Unicode takes two bytes per character, so 6 bytes give 3
  // characters; any non-text item counts as 1.
  const int length = isText ? static_cast<int>(entry.Text.size()) / (item.HasFlag(pgifUnicode) ? 2 : 1) : 1;
  // Indices outside the document count as not protected, so the checks below can test the
  // neighbours at either end without bounds checks.
  const auto sticks = [this](int n, TPGProtectOption option) {
    return n >= 0 && n < CountItems() && IsProtected(n, option);
  };
  int at = 0;
  // A marker never replaces the empty text item, because that item is the text a list marker keeps
  // after it.
  if (IsEmptyText(i) && !marker) {
    // The empty item gives way; the new one takes its place in the paragraph.
    const TPGItemProps old = PropsOf(i);
    item.SetFlags(TPGDocumentEdits::PlaceFlags(old.Flags, item));
    if (!fullLine) item.ParaNo = old.ParaNo;
    DoDeleteItems(i, 1);
    at = i;
  } else if (ItemAt(i).IsText() && p.Offset > 1 && p.Offset < EndOffset(i)) {
    if (IsProtected(i, pgprModifyProtect)) return false;
    SplitTextItem(i, p.Offset);
    at = i + 1;
    item.SetFlags({});
    item.SetFlag(pgifContinuesPara, true);
    item.ParaNo = ParaOf(i);
  } else if (p.Offset == FirstOffset(i) && !ItemAt(i).HasFlag(pgifContinuesPara)) {
    // Nothing may go before a first item that sticks to the top.
    if (i == 0 && sticks(0, pgprStickToTop)) return false;
    if (i > 0 && sticks(i - 1, pgprSticking) && sticks(i, pgprSticking) && ItemAt(i).HasFlag(pgifContinuesPara))
      return false;
    // Before the first item of a line: the new item takes over the line's start.
    const TPGItemProps old = PropsOf(i);
    item.SetFlags(TPGDocumentEdits::PlaceFlags(old.Flags, item));
    item.ParaNo = old.ParaNo;
    // The old first item now continues the paragraph, and its page and line breaks pass to the new
    // item; full-width items and markers skip this because they start their own paragraph below.
    TPGItemProps rest = old;
    rest.Flags.Set(pgifPageBreakBefore, false);
    rest.Flags.Set(pgifLineBreakBefore, false);
    rest.Flags.Set(pgifContinuesPara, true);
    if (!fullLine && !marker) DoSetProps(i, rest, pguaNewLine);
    at = i;
  } else {
    // Nothing may go after a last item that sticks to the bottom.
    if (i + 1 == CountItems() && sticks(i, pgprStickToBottom)) return false;
    // Two sticking items joined in one paragraph may not be separated.
    if (sticks(i, pgprSticking) && sticks(i + 1, pgprSticking) && ItemAt(i + 1).HasFlag(pgifContinuesPara))
      return false;
    at = i + 1;
    item.SetFlags({});
    item.SetFlag(pgifContinuesPara, true);
    item.ParaNo = ParaOf(i);
  }
  if (fullLine || marker) {
    // Items that stand on their own line start a paragraph, and so does what follows.
    item.SetFlag(pgifContinuesPara, false);
    item.SetFlag(pgifLineBreakBefore, false);
    item.ParaNo = paraStyle_;
  }
  // Whether text is stored as Unicode follows its text style; with no style sheet or an invalid
  // style number it is stored as single bytes.
  if (isText)
    item.SetFlag(pgifUnicode, GetStyle() && GetStyle()->TextStyles.IsValidIndex(item.StyleNo) &&
                                  GetStyle()->TextStyles[item.StyleNo].Unicode);
  // After an item that stands on its own line, the new one starts a paragraph.
  if (!item.StartsPara() && MustStartPara(at > 0 ? &ItemAt(at - 1) : nullptr, item)) {
    item.SetFlag(pgifContinuesPara, false);
    item.SetFlag(pgifLineBreakBefore, false);
    item.ParaNo = paraStyle_;
  }
  std::vector<TPGItemEntry> entries;
  entries.push_back(std::move(entry));
  DoInsertItems(at, std::move(entries));
  // The item now following the new one may itself have to start a paragraph, for example text
  // placed after a new full-width item.
  if (at + 1 < CountItems() && !ItemAt(at + 1).StartsPara() && MustStartPara(&ItemAt(at), ItemAt(at + 1)))
    Edits().SetStartsPara(at + 1, true, ParaOf(at + 1));
  // A full-width item placed right after a marker would leave the marker with no text, so an empty
  // text item joins the marker's paragraph and the new item moves to at + 1.
  if (fullLine && at > 0 && IsMarker(at - 1)) {
    // A marker keeps text after it.
    TPGItemEntry empty = NewTextEntry(textStyle_, ParaOf(at - 1), {});
    empty.Item->SetFlag(pgifContinuesPara, true);
    std::vector<TPGItemEntry> more;
    more.push_back(std::move(empty));
    DoInsertItems(at, std::move(more));
    ++at;
  }
  // After a text of n characters the caret sits at n + 1 (3 characters give offset 4); after any
  // other item it sits at 1.
  Position = Anchor = caretBefore ? TPGItemPosition{at, FirstOffset(at)} : TPGItemPosition{at, isText ? length + 1 : 1};
  return true;
}

bool TPGTextCursor::InsertItem(std::unique_ptr<TCustomPGItemInfo> item, std::string text, bool caretBefore) {
  // A null item is refused before any undo group is opened.
  if (!item) return false;
  EnsureDocumentNotEmpty();
  OpenUndoGroup(pgukInsert);
  // Raised around the deletion and the insertion and lowered before Finish, so both run while the
  // insert group is open.
  ++editor_.UndoStack.GroupNesting;
  bool done = true;
  // If the selection cannot be deleted, nothing is inserted and the call ends in Refuse.
  if (HasSelection()) done = CanDeleteSelection() && DeleteRange(SelectionStart(), SelectionEnd());
  if (done) {
    // The deletion may have emptied the document.
    EnsureDocumentNotEmpty();
    TPGItemEntry entry;
    entry.Item = std::move(item);
    entry.Text = std::move(text);
    done = InsertEntry(std::move(entry), caretBefore);
  }
  --editor_.UndoStack.GroupNesting;
  Finish(true);
  return done ? true : Refuse();
}

bool TPGTextCursor::TypeText(std::u16string_view typed) {
  // What a keystroke may put into text: line ends go in as text with line breaks, a tab as
  // the sheet's spaces, other control characters not at all.
  std::u16string text;
  bool lines = false;
  const TPGStyle* sheet = GetStyle();
  for (char16_t c : typed) {
    if (c == u'\r' || c == u'\n' || c == 0x2029) lines = true;
    // The sheet's tab width counts as at least one space; with no sheet a tab becomes 8 spaces.
    if (c == u'\t') text.append(static_cast<std::size_t>(sheet ? std::max<int>(sheet->SpacesInTab, 1) : 8), u' ');
    else if (c == 0x2029) text += u'\n';
    else if (c == 0x2028) text += u' ';
    else if (c >= 0x20 || c == u'\r' || c == u'\n') text += c;
  }
  if (text.empty()) return false;
  // Text holding line ends takes the many-line path, which splits paragraphs.
  if (lines) return InsertText(text);
  EnsureDocumentNotEmpty();
  // EnsureDocumentNotEmpty can still leave no items, and every step below needs one.
  if (CountItems() == 0) return false;
  if (HasSelection() && !DeleteSelection()) return false;
  const TPGItemPosition p = Normalized(Position);
  if (ParaIsReadOnly(p.Item)) return Refuse();
  const int active = ValidTextStyle(textStyle_);
  int target = -1, offset = 0;
  const int i = p.Item;
  // The keystroke goes into the caret's item only when its style is the active text style.
  if (ItemAt(i).IsText() && EffectiveStyleOf(i) == active) {
    target = i;
    offset = p.Offset;
  } else if (((!ItemAt(i).IsText() && p.Offset == 1) || (ItemAt(i).IsText() && p.Offset == EndOffset(i))) &&
             i + 1 < CountItems() && ItemAt(i + 1).HasFlag(pgifContinuesPara) && ItemAt(i + 1).IsText() &&
             EffectiveStyleOf(i + 1) == active) {
    target = i + 1;
    offset = 1;
  }
  if (target >= 0) {
    // A target protected against concatenation or modification gets a new item instead; a
    // modify-protected target refuses outright only when the caret is strictly inside it.
    if (IsProtected(target, pgprConcateProtect)) {
      target = -1;
    } else if (IsProtected(target, pgprModifyProtect)) {
      if (offset > 1 && offset < EndOffset(target)) return Refuse();
      target = -1;
    }
  }
  const std::string bytes = Encode(text, active);
  // By words, a keystroke goes on in the open typing group (whatever it records: an item
  // made for a new style too) or begins one.
  const bool byWords = editor_.GroupMode == pgugWords;
  // The time is taken only when grouping by words, from the view when there is one, else from the
  // editor.
  const std::uint64_t now = !byWords ? 0 : view_ ? view_->TickCount() : editor_.TickCount();
  if (byWords) {
    const TPGTypingRun* run = editor_.UndoStack.OpenTypingRun();
    // The open typing run is joined only when JoinsTypingRun accepts this text and time; otherwise
    // a new typing group starts.
    if (run && !editor_.UndoStack.LastIsTyping() && JoinsTypingRun(*run, text, now))
      editor_.SetRecordTarget(TPGRecordTarget::Undo);
    else OpenUndoGroup(pgukTyping);
  }
  // The keystroke went into the group that records now: typing may go on there.
  const auto goOnTyping = [&] {
    // Nothing is extended unless grouping by words, recording into the undo list and the last
    // group holds records.
    if (!byWords || editor_.RecordTarget() != TPGRecordTarget::Undo || editor_.UndoStack.Empty() ||
        editor_.UndoStack.Last().Records.empty())
      return;
    std::unique_ptr<TPGTypingRun>& run = editor_.UndoStack.Last().TypingRun;
    if (!run) run = std::make_unique<TPGTypingRun>();
    ExtendTypingRun(*run, text, now);
  };
  if (target >= 0) {
    const int unit = CharBytes(target);
    // Characters inserted: bytes divided by the item's character width, so 4 bytes at width 2 give
    // 2 characters.
    const int chars = static_cast<int>(bytes.size()) / unit;
    // Taken before the insertion, which changes the length.
    const bool wasEmpty = ItemLength(target) == 0;
    if (byWords) {
      InsertTypedText(target, offset, bytes);
    } else if (text.size() == 1 && chars == 1) {
      editor_.SetRecordTarget(TPGRecordTarget::Undo);
      editor_.TypeCharacter(doc_, target, offset, bytes);
    } else {
      OpenUndoGroup(pgukKeyEdit);
      DoInsertSubstring(target, offset, bytes);
    }
    if (wasEmpty && ParaOf(target) != paraStyle_) {
      // An empty paragraph that receives text takes the active paragraph style.
      if (!byWords && editor_.RecordTarget() == TPGRecordTarget::Undo && !editor_.UndoStack.Empty() &&
          editor_.UndoStack.Last().GroupKind == pgukTyping) {
        OpenUndoGroup(pgukKeyEdit);
      }
      const int first = ParaFirstItem(target), last = ParaLastItem(target);
      // Every item of the paragraph gets the active paragraph style, one number per item.
      DoSetParaNumbers(first, std::vector<int>(static_cast<std::size_t>(last - first + 1), paraStyle_));
    }
    // The caret lands after the inserted characters: offset 3 plus 2 characters gives 5.
    Position = Anchor = {target, offset + chars};
    goOnTyping();
    Finish(true);
    return true;
  }
  // When grouping by words, the group was already chosen above.
  if (!byWords) OpenUndoGroup(pgukInsert);
  const bool done = InsertEntry(NewTextEntry(active, paraStyle_, bytes), false);
  if (done) goOnTyping();
  Finish(done);
  return done ? true : Refuse();
}

// Extends the last record when it inserted into the same item and ended exactly at this position;
// otherwise a new substring record is made.
void TPGTextCursor::InsertTypedText(int itemNo, int position, std::string_view bytes) {
  // Keys typed one after another into one item make one record, so that a long burst costs
  // no more memory than a short one.
  TPGUndoList* list = editor_.RecordingList();
  auto* last = list && !list->Empty() && !list->Last().Records.empty()
                   ? dynamic_cast<TPGUndoInsertSubstringInfo*>(list->Last().Records.back().get())
                   : nullptr;
  if (!last || last->Kind() != pguaInsertSubstring || last->ItemNo != itemNo ||
      last->Position + last->CharCount != position) {
    DoInsertSubstring(itemNo, position, bytes);
    return;
  }
  const int unit = CharBytes(itemNo);
  // Offsets start at 1, so the byte offset is (position - 1) times the character width: position 4
  // at width 2 is byte 6.
  doc_.SpliceTextOf(itemNo, static_cast<std::size_t>(position - 1) * static_cast<std::size_t>(unit), 0, bytes);
  // The grown count makes the next keystroke's position match this record's end again.
  last->CharCount += static_cast<int>(bytes.size()) / unit;
}

void TPGTextCursor::InsertTextLines(const std::vector<std::u16string>& lines, bool caretBefore) {
  const int active = ValidTextStyle(textStyle_);
  const TPGItemPosition start = Normalized(Position);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Each further line is a new paragraph, continuing the list the text began in.
    if (k > 0) SplitAtPosition(false, false);
    // An empty line leaves only the split made for it.
    if (lines[k].empty()) continue;
    const TPGItemPosition p = Normalized(Position);
    const std::string bytes = Encode(lines[k], active);
    // Text joins the caret's item only when the style matches and the item accepts concatenation;
    // otherwise a new item is inserted.
    if (ItemAt(p.Item).IsText() && EffectiveStyleOf(p.Item) == active && CanConcatenate(p.Item)) {
      DoInsertSubstring(p.Item, p.Offset, bytes);
      Position = {p.Item, p.Offset + static_cast<int>(bytes.size()) / CharBytes(p.Item)};
    } else {
      InsertEntry(NewTextEntry(active, paraStyle_, bytes), false);
    }
  }
  // Neighbouring items from one before the start to one after the caret may merge; both ends are
  // clamped to the document.
  Edits().MergeAround(std::max(0, start.Item - 1), std::min(CountItems() - 1, Normalized(Position).Item + 1));
  // With caretBefore the caret returns to where the text began.
  if (caretBefore) Position = start;
  Position = Anchor = Normalized(Position);
}

bool TPGTextCursor::InsertText(std::u16string_view text, bool caretBefore) {
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return false;
  if (HasSelection() && !CanDeleteSelection()) return Refuse();
  // Checked at the selection's start before any undo group opens, so a refusal records nothing.
  if (ParaIsReadOnly(Normalized(SelectionStart()).Item)) return Refuse();
  OpenUndoGroup(pgukInsert);
  ++editor_.UndoStack.GroupNesting;
  if (HasSelection()) DeleteRange(SelectionStart(), SelectionEnd());
  EnsureDocumentNotEmpty();
  // Lines are split first; each line is then filtered of control characters.
  std::vector<std::u16string> lines = SplitLines(text);
  const TPGStyle* style = GetStyle();
  // Here a sheet value of zero or less drops tabs altogether, while TypeText always uses at least
  // one space.
  const int tab = style ? std::max<int>(style->SpacesInTab, 0) : 8;
  for (std::u16string& line : lines) {
    std::u16string expanded;
    for (char16_t c : line) {
      if (c == u'\t') expanded.append(static_cast<std::size_t>(tab), u' ');
      else if (c == 0x2028 || c == 0x2029) expanded += u' ';
      else if (c >= 0x20) expanded += c;  // other control characters have no place in text
    }
    line = std::move(expanded);
  }
  InsertTextLines(lines, caretBefore);
  --editor_.UndoStack.GroupNesting;
  Finish(true);
  return true;
}

// Returns 1 when a paragraph or line break was made and 0 when protection refused it.
int TPGTextCursor::SplitAtPosition(bool lineBreakOnly, bool byKey) {
  const TPGItemPosition p = Normalized(Position);
  const int i = p.Item;
  const TPGStyle* style = GetStyle();
  const int paraFirst = ParaFirstItem(i);
  // A paragraph's marker is copied to the new paragraph; line breaks stay in the same paragraph
  // and ignore it.
  const int marker = IsMarker(paraFirst) && !lineBreakOnly ? paraFirst : -1;
  // Enter in an empty list paragraph ends the list: the marker goes, no paragraph comes.
  if (byKey && marker >= 0 && ParaLastItem(i) == marker + 1 && IsEmptyText(marker + 1)) {
    Edits().RemoveMarkerOfPara(marker);
    Position = Anchor = {marker, 1};
    return 1;
  }
  int newStart = -1;
  const bool atEnd = p.Offset == EndOffset(i);
  // True when the next item is part of the same paragraph.
  const bool nextContinues = i + 1 < CountItems() && !ItemAt(i + 1).StartsPara();
  // Strictly inside a text item: split it, and the second half starts the new paragraph.
  if (ItemAt(i).IsText() && p.Offset > 1 && !atEnd) {
    if (IsProtected(i, pgprModifyProtect)) return 0;
    SplitTextItem(i, p.Offset);
    newStart = i + 1;
  } else if (atEnd && nextContinues && !IsEmptyText(i)) {
    newStart = i + 1;
  } else if (!atEnd && p.Offset == FirstOffset(i) && !ItemAt(i).StartsPara()) {
    newStart = i;  // a line start inside the paragraph: that line starts a paragraph
  } else {
    // The paragraph's start or end: a new empty item.
    if (IsProtected(i, pgprParaStartProtect)) return 0;
    int textStyle = ValidTextStyle(textStyle_);
    // A modify-protected item or active style falls back to text style 0.
    if (IsProtected(i, pgprModifyProtect) ||
        (style && style->TextStyles[textStyle].Protection.Contains(pgprModifyProtect)))
      textStyle = 0;
    const bool atParaEnd = atEnd || IsEmptyText(i);
    // Enter at the end of text in the chosen style switches to that style's next style when it is
    // valid.
    if (byKey && atParaEnd && ItemAt(i).IsText() && EffectiveStyleOf(i) == textStyle && style &&
        style->TextStyles[textStyle].NextStyleNo >= 0 &&
        style->TextStyles.IsValidIndex(style->TextStyles[textStyle].NextStyleNo)) {
      textStyle = style->TextStyles[textStyle].NextStyleNo;
      SetTextStyleNo(textStyle);
    }
    int paraNo = ParaOf(i);
    // Enter at the paragraph's end moves to the paragraph style's next style; a read-only style
    // with no valid next style falls back to style 0.
    if (byKey && !lineBreakOnly && atParaEnd && style && style->ParaStyles.IsValidIndex(paraNo)) {
      const TParaInfo& para = style->ParaStyles[paraNo];
      if (para.NextParaNo >= 0 && style->ParaStyles.IsValidIndex(para.NextParaNo)) SetParaStyleNo(para.NextParaNo);
      else if (para.Options.Contains(pgpaoReadOnly)) SetParaStyleNo(0);
      paraNo = paraStyle_;
    }
    // A line break keeps the paragraph's own number; a paragraph break uses the number chosen
    // above.
    TPGItemEntry entry = NewTextEntry(textStyle, lineBreakOnly ? ParaOf(i) : paraNo, {});
    if (lineBreakOnly) entry.Item->SetFlag(pgifLineBreakBefore, true);
    if (atParaEnd && MustStartPara(&ItemAt(i), *entry.Item)) {
      // After an item on its own line a new line is a new paragraph.
      entry.Item->SetFlag(pgifLineBreakBefore, false);
      entry.Item->ParaNo = paraStyle_;
    }
    if (atParaEnd) {
      std::vector<TPGItemEntry> entries;
      entries.push_back(std::move(entry));
      DoInsertItems(i + 1, std::move(entries));
      // The item after the new one, when it continued the old paragraph, now starts a paragraph.
      if (i + 2 < CountItems() && !ItemAt(i + 2).StartsPara()) Edits().SetStartsPara(i + 2, true, ParaOf(i + 2));
      newStart = i + 1;
      if (marker >= 0) Edits().InsertMarkerCopy(marker, newStart);
      Position = Anchor = {newStart, FirstOffset(newStart)};
      // With a marker copied in, the caret goes just after the marker, where the new paragraph's
      // text begins.
      if (marker >= 0) Position = Anchor = {newStart, 1};
      return 1;
    }
    // At the paragraph's start: the empty item takes the start, the old one follows.
    std::vector<TPGItemEntry> entries;
    entry.Item->ParaNo = ParaOf(i);
    // The new empty item takes over the old item's place flags, and the old item, now at i + 1,
    // starts a paragraph or, for a line break, a line.
    entry.Item->SetFlags(TPGDocumentEdits::PlaceFlags(ItemAt(i).Flags(), *entry.Item));
    entries.push_back(std::move(entry));
    DoInsertItems(i, std::move(entries));
    Edits().SetStartsPara(i + 1, true, ParaOf(i + 1), lineBreakOnly);
    Position = Anchor = {i + 1, FirstOffset(i + 1)};
    return 1;
  }
  Edits().SetStartsPara(newStart, true, ParaOf(newStart), lineBreakOnly);
  // Only a paragraph break spreads the paragraph style to the new paragraph.
  if (!lineBreakOnly) Edits().SpreadParaStyle(newStart);
  if (marker >= 0) {
    Edits().InsertMarkerCopy(marker, newStart);
    // The marker of the old paragraph keeps text after it.
    if (newStart == marker + 1) {
      TPGItemEntry empty = NewTextEntry(ValidTextStyle(textStyle_), ParaOf(marker), {});
      empty.Item->SetFlag(pgifContinuesPara, true);
      std::vector<TPGItemEntry> entries;
      entries.push_back(std::move(empty));
      DoInsertItems(marker + 1, std::move(entries));
      ++newStart;
    }
  }
  Position = Anchor = {newStart, FirstOffset(newStart)};
  // When newStart is a marker the caret goes just after it.
  if (IsMarker(newStart)) Position = Anchor = {newStart, 1};
  return 1;
}

bool TPGTextCursor::SplitParagraph(bool lineBreakOnly) {
  EnsureDocumentNotEmpty();
  if (CountItems() == 0) return false;
  if (HasSelection() && !DeleteSelection()) return false;
  const TPGItemPosition p = Normalized(Position);
  const TPGStyle* style = GetStyle();
  const int paraNo = ParaOf(p.Item);
  // Paragraph styles that refuse returns or are read-only refuse the break.
  if (style && style->ParaStyles.IsValidIndex(paraNo) &&
      (style->ParaStyles[paraNo].Options.Contains(pgpaoDoNotWantReturns) ||
       style->ParaStyles[paraNo].Options.Contains(pgpaoReadOnly)))
    return Refuse();
  OpenUndoGroup(pgukKeyEdit);
  const int done = SplitAtPosition(lineBreakOnly, true);
  Finish(done != 0);
  return done != 0 ? true : Refuse();
}

bool TPGTextCursor::InsertPageBreak() {
  EnsureDocumentNotEmpty();
  if (CountItems() == 0 || !doc_.SupportsPageBreaks()) return false;
  OpenUndoGroup(pgukInsertPageBreak);
  ++editor_.UndoStack.GroupNesting;
  TPGItemPosition p = Normalized(Position);
  const int first = ParaFirstItem(p.Item);
  // The caret on the paragraph's marker also counts as its start, so no empty paragraph is split
  // off.
  const bool atParaStart = (p.Item == first && p.Offset == FirstOffset(first)) || (IsMarker(first) && p.Item == first);
  bool done = true;
  if (!atParaStart) done = SplitAtPosition(false, false) != 0;
  if (done) {
    // After a split the caret is in the new paragraph, whose first item carries the break.
    const int start = ParaFirstItem(Normalized(Position).Item);
    TPGItemProps props = PropsOf(start);
    // A page break replaces any line break on that item.
    props.Flags.Set(pgifLineBreakBefore, false);
    props.Flags.Set(pgifPageBreakBefore, true);
    DoSetProps(start, props, pguaPageBreak);
  }
  --editor_.UndoStack.GroupNesting;
  Finish(done);
  return done ? true : Refuse();
}

bool TPGTextCursor::ParaHasPageBreak() const {
  // The page break is a flag on the first item of the caret's paragraph.
  return CountItems() > 0 && ItemAt(ParaFirstItem(Normalized(Position).Item)).HasFlag(pgifPageBreakBefore);
}

bool TPGTextCursor::RemovePageBreak() {
  // Returns false with no undo group when there is no break to remove.
  if (!ParaHasPageBreak()) return false;
  const int start = ParaFirstItem(Normalized(Position).Item);
  OpenUndoGroup(pgukRemovePageBreak);
  TPGItemProps props = PropsOf(start);
  props.Flags.Set(pgifPageBreakBefore, false);
  DoSetProps(start, props, pguaPageBreak);
  Finish(true);
  return true;
}

}  // namespace pagora
