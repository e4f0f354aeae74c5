/*
 * Builds edits on one document, doc_, out of a TPGDocumentEditor's recorded primitives, so every
 * change made here lands in whatever list that editor records into. Read-only questions about
 * items (encoding, protection, cluster and word boundaries) feed the edits. The edits set
 * paragraph flags and numbers, merge neighbouring text items, move list markers and convert
 * styles. Items are addressed by index, so edits that delete or insert either order their steps or
 * walk backwards to keep the indices they still use valid.
 */
#include "editing/DocumentEdits.h"

#include <algorithm>
#include <vector>

#include "editing/UndoRecords.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "platform/CodePages.h"
#include "platform/TextServices.h"

namespace pagora {

namespace {

// Each UTF-16 unit is written low byte first: 'A' (0x0041) becomes 0x41, 0x00.
std::string UTF16LEBytes(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

}  // namespace

// ---- questions about items

int TPGDocumentEdits::CharBytes(int itemNo) const { return doc_.ItemAt(itemNo).HasFlag(pgifUnicode) ? 2 : 1; }

bool TPGDocumentEdits::IsMarker(int itemNo) const { return doc_.ItemAt(itemNo).StyleNo == pgsListMarker; }

bool TPGDocumentEdits::IsFullLine(int itemNo) const { return doc_.ItemAt(itemNo).QueryTrait(pgitFullWidth); }

bool TPGDocumentEdits::IsEmptyText(int itemNo) const {
  return doc_.ItemAt(itemNo).IsText() && doc_.TextOf(itemNo).empty();
}

bool TPGDocumentEdits::IsProtected(int itemNo, TPGProtectOption option) const {
  const TPGStyle* style = doc_.GetStyle();
  // With no style sheet, or for a non-text item, nothing is protected. A style index outside
  // TextStyles also counts as unprotected.
  if (!style || !doc_.ItemAt(itemNo).IsText()) return false;
  const int s = doc_.EffectiveStyleOf(itemNo);
  return style->TextStyles.IsValidIndex(s) && style->TextStyles[s].Protection.Contains(option);
}

bool TPGDocumentEdits::ParaIsReadOnly(int itemNo) const {
  const TPGStyle* style = doc_.GetStyle();
  // An item number out of range reads as not read-only.
  if (!style || itemNo < 0 || itemNo >= doc_.CountItems()) return false;
  const int p = doc_.ParaOf(itemNo);
  return style->ParaStyles.IsValidIndex(p) && style->ParaStyles[p].Options.Contains(pgpaoReadOnly);
}

bool TPGDocumentEdits::CanConcatenate(int itemNo) const {
  return doc_.ItemAt(itemNo).IsText() && !IsProtected(itemNo, pgprConcateProtect) &&
         !IsProtected(itemNo, pgprModifyProtect);
}

std::string TPGDocumentEdits::Encode(std::u16string_view text, int styleNo) const {
  const TPGStyle* style = doc_.GetStyle();
  // A Unicode style gets UTF-16LE bytes. Otherwise, or with no style sheet, the text goes through
  // the style's code page.
  if (style && style->TextStyles.IsValidIndex(styleNo) && style->TextStyles[styleNo].Unicode) return UTF16LEBytes(text);
  return UTF16ToCodePage(doc_.StyleCodePage(styleNo), text);
}

TPGItemEntry TPGDocumentEdits::NewTextEntry(int styleNo, int paraNo, std::string bytes) const {
  TPGItemEntry entry;
  // CreateItem is given at least 0, while StyleNo keeps the value passed in, negative or not.
  entry.Item = CreateItem(std::max(styleNo, 0), &doc_);
  entry.Item->StyleNo = styleNo;
  entry.Item->ParaNo = paraNo;
  const TPGStyle* style = doc_.GetStyle();
  const bool unicode = style && style->TextStyles.IsValidIndex(styleNo) && style->TextStyles[styleNo].Unicode;
  // The encoding flag follows the style, so the bytes passed in must already be in that encoding.
  entry.Item->SetFlag(pgifUnicode, unicode);
  entry.Text = std::move(bytes);
  return entry;
}

TPGItemFlags TPGDocumentEdits::PlaceFlags(TPGItemFlags place, const TCustomPGItemInfo& item) {
  // Every flag comes from place except Unicode, which must match how the item's own bytes are
  // stored.
  place.Set(pgifUnicode, item.HasFlag(pgifUnicode));
  return place;
}

// ---- boundaries in an item's text

int TPGDocumentEdits::ClusterAfter(int itemNo, int offset) const {
  // Offsets are 1-based, so offset - 1 is the index of the character after the caret.
  const std::u16string text = doc_.TextOfW(itemNo);
  // At or past the end of the text, the result is the item's end offset.
  if (offset - 1 >= static_cast<int>(text.size())) return doc_.EndOffset(itemNo);
  return static_cast<int>(NextClusterBoundary(text, static_cast<std::size_t>(offset))) + 1;
}

int TPGDocumentEdits::ClusterBefore(int itemNo, int offset) const {
  const std::u16string text = doc_.TextOfW(itemNo);
  // With at most one character before the caret, the result is the item start, offset 1.
  if (offset <= 2) return 1;
  return static_cast<int>(PreviousClusterBoundary(text, static_cast<std::size_t>(offset - 2))) + 1;
}

int TPGDocumentEdits::WordStartAfter(int itemNo, int offset) const {
  const std::u16string text = doc_.TextOfW(itemNo);
  // Example: in "ab cd" from offset 1, i starts at 0, passes "ab" to reach 2, then passes the
  // space to reach 3, and is then moved to a cluster boundary.
  std::size_t i = static_cast<std::size_t>(std::max(offset - 1, 0));
  // Past the rest of this word, then past the delimiters after it.
  while (i < text.size() && !doc_.IsWordDelimiterW(text[i])) ++i;
  while (i < text.size() && doc_.IsWordDelimiterW(text[i])) ++i;
  i = NextClusterBoundary(text, i);
  return static_cast<int>(i) + 1;
}

int TPGDocumentEdits::WordStartBefore(int itemNo, int offset) const {
  const std::u16string text = doc_.TextOfW(itemNo);
  // The value is clamped, so an offset past the end starts from the end of the text.
  std::size_t i = static_cast<std::size_t>(std::clamp(offset - 1, 0, static_cast<int>(text.size())));
  while (i > 0 && doc_.IsWordDelimiterW(text[i - 1])) --i;
  while (i > 0 && !doc_.IsWordDelimiterW(text[i - 1])) --i;
  return static_cast<int>(PreviousClusterBoundary(text, i)) + 1;
}

// ---- paragraph structure

void TPGDocumentEdits::SetStartsPara(int n, bool starts, int paraNo, bool lineBreak) {
  // After an item on its own line only a paragraph can start.
  if (starts && lineBreak && n > 0 && MustStartPara(&doc_.ItemAt(n - 1), doc_.ItemAt(n))) lineBreak = false;
  TPGItemProps props = doc_.PropsOf(n);
  // Continuing a paragraph clears the line-break and page-break bits, and starting one clears the
  // continue bit. All of it goes in one SetProps record of kind pguaNewLine.
  props.Flags.Set(pgifContinuesPara, !starts);
  props.Flags.Set(pgifLineBreakBefore, starts && lineBreak);
  if (starts && !lineBreak) props.Flags.Set(pgifLineBreakBefore, false);
  if (!starts) props.Flags.Set(pgifPageBreakBefore, false);
  props.ParaNo = paraNo;
  editor_.SetProps(doc_, n, props, pguaNewLine);
}

void TPGDocumentEdits::SpreadParaStyle(int n) {
  const int first = doc_.ParaFirstItem(n), last = doc_.ParaLastItem(n);
  const int paraNo = doc_.ParaOf(first);
  // Example: a paragraph of items 4 to 6 gets three copies of item 4's paragraph number, recorded
  // in one SetParaNumbers record.
  std::vector<int> numbers(static_cast<std::size_t>(last - first + 1), paraNo);
  editor_.SetParaNumbers(doc_, first, numbers);
}

bool TPGDocumentEdits::MergeWithNext(int n) {
  if (n < 0 || n + 1 >= doc_.CountItems()) return false;
  // Only two text items inside one paragraph are ever merged.
  if (!doc_.ItemAt(n).IsText() || !doc_.ItemAt(n + 1).IsText() || !doc_.ItemAt(n + 1).HasFlag(pgifContinuesPara))
    return false;
  // An empty neighbour goes, whatever its style: the other takes its place.
  if (IsEmptyText(n + 1) && !doc_.CheckpointOf(n + 1)) {
    editor_.DeleteItems(doc_, n + 1, 1);
    return true;
  }
  // When item n is empty, n + 1 takes its place flags and paragraph number. Item n is deleted
  // first, so SetProps at n then reaches the former n + 1.
  if (IsEmptyText(n) && !doc_.CheckpointOf(n)) {
    TPGItemProps props = doc_.PropsOf(n + 1);
    props.Flags = PlaceFlags(doc_.ItemAt(n).Flags(), doc_.ItemAt(n + 1));
    props.ParaNo = doc_.ParaOf(n);
    editor_.DeleteItems(doc_, n, 1);
    editor_.SetProps(doc_, n, props, pguaNewLine);
    return true;
  }
  // Past the empty cases, the document must allow the join, and neither item may be concatenation-
  // or modify-protected.
  if (!doc_.CanJoinItems(n, false) || !CanConcatenate(n) || !CanConcatenate(n + 1)) return false;
  // An empty item left here keeps a checkpoint: it takes the text only as its own run would.
  const TCustomPGItemInfo& a = doc_.ItemAt(n);
  const TCustomPGItemInfo& b = doc_.ItemAt(n + 1);
  // An empty item kept for its checkpoint takes text only from an item with the same style,
  // encoding, tag and hint.
  if (IsEmptyText(n) && (a.StyleNo != b.StyleNo || a.HasFlag(pgifUnicode) != b.HasFlag(pgifUnicode) ||
                         !(a.Tag == b.Tag) || a.Hint() != b.Hint()))
    return false;
  const std::string tail = doc_.TextOf(n + 1);
  // The next item's text is appended after n's last character, then the next item is removed.
  editor_.InsertSubstring(doc_, n, doc_.ItemLength(n) + 1, tail);
  editor_.DeleteItems(doc_, n + 1, 1);
  return true;
}

void TPGDocumentEdits::MergeAround(int first, int last) {
  // The loop walks backwards, so a merge, which removes item n + 1, never shifts an item still to
  // be visited. Example: first 3 and last 5 in 10 items tries n = 5, 4, 3, 2.
  for (int n = std::min(last, doc_.CountItems() - 2); n >= std::max(first - 1, 0); --n) MergeWithNext(n);
}

void TPGDocumentEdits::RemoveMarkerOfPara(int n) {
  const int first = doc_.ParaFirstItem(n);
  if (!IsMarker(first)) return;
  const TPGItemProps markerProps = doc_.PropsOf(first);
  editor_.DeleteItems(doc_, first, 1);
  // The item that follows takes the marker's place flags and paragraph number, then spreads that
  // number over its paragraph. If the marker was the last item, nothing follows it.
  if (first < doc_.CountItems()) {
    TPGItemProps props = doc_.PropsOf(first);
    props.Flags = PlaceFlags(markerProps.Flags, doc_.ItemAt(first));
    props.ParaNo = markerProps.ParaNo;
    editor_.SetProps(doc_, first, props, pguaNewLine);
    SpreadParaStyle(first);
  }
}

void TPGDocumentEdits::InsertMarkerCopy(int markerItem, int at) {
  TPGItemEntry copy;
  copy.Item = CopyItem(doc_.ItemAt(markerItem), &doc_, false);
  copy.Item->SetFlags({});
  // The copy has no flags, so it starts a paragraph, with the paragraph number of the item it goes
  // before.
  copy.Item->ParaNo = doc_.ParaOf(at);
  copy.Text = doc_.TextOf(markerItem);
  // The marker starts the paragraph; the item that did continues it.
  TPGItemProps props = doc_.PropsOf(at);
  // A page break before item at moves onto the marker.
  copy.Item->SetFlag(pgifPageBreakBefore, props.Flags.Contains(pgifPageBreakBefore));
  props.Flags.Set(pgifPageBreakBefore, false);
  props.Flags.Set(pgifLineBreakBefore, false);
  props.Flags.Set(pgifContinuesPara, true);
  // The props are set before inserting, while at still indexes that item. After the insert it sits
  // at at + 1.
  editor_.SetProps(doc_, at, props, pguaNewLine);
  std::vector<TPGItemEntry> entries;
  entries.push_back(std::move(copy));
  editor_.InsertItems(doc_, at, std::move(entries));
}

// ---- styles

void TPGDocumentEdits::ConvertItemStyle(int n, int styleNo) {
  const TPGStyle* style = doc_.GetStyle();
  if (!style || !style->TextStyles.IsValidIndex(styleNo) || !doc_.ItemAt(n).IsText()) return;
  const bool wasUnicode = doc_.ItemAt(n).HasFlag(pgifUnicode);
  const bool unicode = style->TextStyles[styleNo].Unicode;
  TPGItemProps props = doc_.PropsOf(n);
  props.StyleNo = styleNo;
  props.Flags.Set(pgifUnicode, unicode);
  // With pgoClearTagOnStyleApp set, the tag is cleared in a record of its own, apart from the
  // style.
  if (options_.Contains(pgoClearTagOnStyleApp)) editor_.SetTag(doc_, n, {});
  if (wasUnicode == unicode) {
    editor_.SetProps(doc_, n, props, pguaStyle);
    return;
  }
  // The text is read as UTF-16 once, before either step, and the new bytes are made from that
  // copy. Going to Unicode, the bytes change before the flag; going from Unicode, the flag changes
  // first.
  const std::u16string text = doc_.TextOfW(n);
  if (unicode) {
    editor_.ChangeText(doc_, n, UTF16LEBytes(text));
    editor_.SetProps(doc_, n, props, pguaStyle);
  } else {
    editor_.SetProps(doc_, n, props, pguaStyle);
    editor_.ChangeText(doc_, n, UTF16ToCodePage(doc_.StyleCodePage(styleNo), text));
  }
}

bool TPGDocumentEdits::ConvertAllTextStyles(const std::function<int(int styleNo)>& convert) {
  const TPGStyle* style = doc_.GetStyle();
  if (!style || doc_.CountItems() == 0) return false;
  // Change is judged by the document revision, so a convert that maps every style to itself
  // reports false.
  const std::uint64_t revision = doc_.Revision();
  for (int n = 0; n < doc_.CountItems(); ++n) {
    if (!doc_.ItemAt(n).IsText()) continue;
    const int old = doc_.EffectiveStyleOf(n);
    const int ns = convert(old);
    // A style that is unchanged, or not in TextStyles, is skipped.
    if (ns != old && style->TextStyles.IsValidIndex(ns)) ConvertItemStyle(n, ns);
  }
  // Items that now share a style may be joined, so merging runs over the whole document.
  MergeAround(0, doc_.CountItems() - 1);
  return doc_.Revision() != revision;
}

bool TPGDocumentEdits::ConvertAllParaStyles(const std::function<int(int paraNo)>& convert) {
  const TPGStyle* style = doc_.GetStyle();
  if (!style || doc_.CountItems() == 0) return false;
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(doc_.CountItems()));
  int paraStyle = 0;
  for (int n = 0; n < doc_.CountItems(); ++n) {
    const int old = doc_.ParaOf(n);
    // Each paragraph's style is chosen at its first item (item 0 counts as one) and repeated for
    // the rest, so numbers holds one entry per item.
    if (doc_.ItemAt(n).StartsPara() || n == 0) {
      const bool protectedStyle = style->ParaStyles.IsValidIndex(old) &&
                                  style->ParaStyles[old].Options.Contains(pgpaoStyleProtect);
      // A style-protected paragraph keeps its style, and a convert result outside ParaStyles falls
      // back to the old one.
      paraStyle = protectedStyle ? old : convert(old);
      if (!style->ParaStyles.IsValidIndex(paraStyle)) paraStyle = old;
    }
    numbers.push_back(paraStyle);
  }
  const std::uint64_t revision = doc_.Revision();
  // A single call, so every item's old number goes into one record, added only if some number
  // changed.
  editor_.SetParaNumbers(doc_, 0, numbers);
  return doc_.Revision() != revision;
}

}  // namespace pagora
