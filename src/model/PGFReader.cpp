// Reading the native format: records cut out of one buffer line by line (text lines,
// binary blocks and raw UTF-16 lines), items added at a position with their styles
// translated, checkpoints attached, and style records merged or taking over.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/Graphic.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/DataOwner.h"
#include "model/PGFFormat.h"
#include "model/PGFRecords.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "model/StyleMerge.h"
#include "model/StyleStreaming.h"
#include "platform/FileIO.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"

namespace pagora {

// ---------------------------------------------------------------- header fields

bool TPGFHeaderFields::Number(int& value) {
  // Reads one integer field and consumes it with the single space after it. A leading '-' is
  // allowed, and at least one digit is required. The field must end at a space or at the end of
  // the header. On any failure rest_ is left untouched, so a caller can try another reading of the
  // same field. For example, "-5 7" gives -5 and leaves "7".
  std::size_t i = 0;
  bool negative = false;
  if (i < rest_.size() && rest_[i] == '-') {
    negative = true;
    ++i;
  }
  const std::size_t digits = i;
  std::int64_t v = 0;
  while (i < rest_.size() && rest_[i] >= '0' && rest_[i] <= '9') {
    v = v * 10 + (rest_[i] - '0');
    if (v > std::int64_t{1} << 32) return false;  // no number of the format is that long
    ++i;
  }
  if (i == digits) return false;
  if (i < rest_.size() && rest_[i] != ' ') return false;
  if (negative) v = -v;
  // Accepts anything from INT32_MIN to UINT32_MAX. Values above INT32_MAX wrap to negative ints:
  // "4294967295" becomes -1.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max()) return false;
  value = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));  // colours fill 32 bits
  rest_.remove_prefix(i < rest_.size() ? i + 1 : i);
  return true;
}

// Reads a quoted field in which a doubled quote stands for one quote character. For example,
// "a""b" 5 gives a"b and leaves 5. Like Number, it consumes nothing when it fails, including when
// the closing quote is missing.
bool TPGFHeaderFields::Quoted(std::string& value) {
  if (rest_.empty() || rest_[0] != '"') return false;
  std::string out;
  std::size_t i = 1;
  for (;;) {
    if (i >= rest_.size()) return false;  // no closing quote
    if (rest_[i] == '"') {
      if (i + 1 < rest_.size() && rest_[i + 1] == '"') {
        out += '"';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    out += rest_[i++];
  }
  // Only one space after the closing quote is consumed. Any other character stays as the start of
  // the next field.
  if (i < rest_.size() && rest_[i] == ' ') ++i;
  rest_.remove_prefix(i);
  value = std::move(out);
  return true;
}

// Takes everything up to the next space, or the whole rest when there is no space. An empty rest
// gives an empty word.
std::string_view TPGFHeaderFields::Word() {
  const std::size_t space = rest_.find(' ');
  const std::string_view word = rest_.substr(0, space);
  rest_.remove_prefix(space == std::string_view::npos ? rest_.size() : space + 1);
  return word;
}

// ---------------------------------------------------------------- context

TPGFReadContext::TPGFReadContext(TCustomPGData& data, TPGReadWarnings& warnings, bool nested)
    : data_(data),
      owner_(data.GetRootData()->Owner()),
      style_(data.GetStyle()),
      options_(owner_ ? owner_->GetPGFOptions() : kDefaultPGFOptions),
      warnings_(warnings),
      nested_(nested) {}

bool TPGFReadContext::LineData(std::string_view line, std::string& bytes) const {
  // Mode 2 lines hold their bytes as they are, taken from a binary block. Any other mode stores
  // the bytes as hexadecimal text.
  if (Mode == 2) {
    bytes.assign(line);
    return true;
  }
  return DecodeHex(line, bytes);
}

namespace {

// Documents held in items nest no deeper than their readers allow; beyond this depth a
// pass over them stops rather than recursing further.
constexpr int kMaxReconcileDepth = 64;

// ---------------------------------------------------------------- lines

enum class LineMode { Text, Binary, UTF16 };

// Walks one buffer with a single cursor that each call moves forward. Text lines, binary blocks
// and UTF-16 lines can be mixed, in whatever order the records ask for them.
class LineCutter {
public:
  explicit LineCutter(std::string_view data) : data_(data) {}

  [[nodiscard]] bool AtEnd() const noexcept { return pos_ >= data_.size(); }

  // A text line: up to CR, LF or NUL; then one CR and one LF are skipped (a NUL too).
  std::string_view TextLine() {
    const std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != '\r' && data_[pos_] != '\n' && data_[pos_] != '\0') ++pos_;
    const std::string_view line = data_.substr(start, pos_ - start);
    endedWithCRLF_ = false;
    // A NUL-ended line leaves endedWithCRLF_ false, so a binary block cannot follow it.
    if (pos_ < data_.size() && data_[pos_] == '\0') {
      ++pos_;
      return line;
    }
    const bool cr = pos_ < data_.size() && data_[pos_] == '\r';
    if (cr) ++pos_;
    const bool lf = pos_ < data_.size() && data_[pos_] == '\n';
    if (lf) ++pos_;
    // Only the pair counts. A line ended by a lone LF or a lone CR does not allow a block after
    // it.
    endedWithCRLF_ = cr && lf;
    return line;
  }
  // Whether the last text line ended with CR LF, as a line before a block must.
  [[nodiscard]] bool EndedWithCRLF() const noexcept { return endedWithCRLF_; }

  // A binary block: a 32-bit count and that many bytes. False when the data is shorter.
  bool Block(std::string_view& block) {
    // The count is little-endian: bytes 05 00 00 00 give 5. On failure the cursor does not move.
    if (data_.size() - pos_ < 4) return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    // The count is compared against the bytes left after the count itself, so no addition can
    // overflow.
    if (n > data_.size() - pos_ - 4) return false;
    block = data_.substr(pos_ + 4, n);
    pos_ += 4 + n;
    return true;
  }

  // A raw UTF-16 line: code units up to U+2029, a zero unit or the end (the terminator is
  // skipped); as bytes.
  std::string_view UTF16Line() {
    const std::size_t start = pos_;
    while (pos_ + 1 < data_.size()) {
      const auto lo = static_cast<unsigned char>(data_[pos_]);
      const auto hi = static_cast<unsigned char>(data_[pos_ + 1]);
      // The bytes 29 20 are U+2029 in little-endian order. Units are checked in pairs starting at
      // the line's start, so alignment is kept relative to that start.
      if ((lo == 0x29 && hi == 0x20) || (lo == 0 && hi == 0)) {
        const std::string_view line = data_.substr(start, pos_ - start);
        pos_ += 2;
        return line;
      }
      pos_ += 2;
    }
    const std::string_view line = data_.substr(start, pos_ - start);
    pos_ = data_.size();  // an odd last byte belongs to nothing
    return line;
  }

private:
  std::string_view data_;
  std::size_t pos_ = 0;
  bool endedWithCRLF_ = false;
};

// ---------------------------------------------------------------- the read

class Reader {
public:
  // The position is clamped into 0..CountItems(). For example, -3 becomes 0, and 99 with 10 items
  // becomes 10.
  Reader(TCustomPGData& data, int position, const TPGFReadArgs& args)
      : d_(data),
        p_(std::clamp(position, 0, data.CountItems())),
        args_(args),
        ctx_(data, warnings_, data.ReadingNested()),
        maps_(data.PGFStyleMaps()),
        stringTags_(data.TagsAreStrings()) {}

  // Reads records until the data or the first failure ends. It then runs the closing steps in a
  // fixed order: structure repair, style reconciling, map release, checkpoint settling, repair of
  // the item after the insertion, and marker list rebuild. Warnings are then merged into the
  // owner's.
  TPGFReadResult Run(std::string_view stream) {
    TPGFReadResult result;
    IPGDataOwner* owner = ctx_.Owner();
    // A document read inside an item (a table cell) is no whole document: the owner's
    // strings about the document are the outer document's.
    if (args_.WholeDocument && !d_.ReadingNested() && owner && owner->DocumentInfo()) owner->DocumentInfo()->clear();
    // Only an append at the very end, when not inserting, picks up a checkpoint left pending by an
    // earlier read. That checkpoint can then attach to the first item read here.
    if (p_ == d_.CountItems() && !args_.Inserting) {
      waiting_ = d_.TakePendingCheckpoint();
      waitingWasPending_ = waiting_ != nullptr;
    }
    // maps_ belongs to the data and is shared with nested reads, for example documents inside
    // table cells. Depth counts the reads in progress, and only the outermost one clears the maps.
    ++maps_.Depth;
    const int start = p_;
    LineCutter cutter(stream);
    bool ok = true;
    try {
      while (!cutter.AtEnd() && ok) ok = Record(cutter);
    } catch (const std::exception& e) {
      ok = false;
      if (error_.empty()) error_ = e.what();
    }
    Finish();  // also after an error: what was read keeps the structure documents rely on
    Reconcile(start);
    if (--maps_.Depth == 0) maps_ = TPGFStyleMaps{};
    // Runs after Finish and Reconcile, so a marker text added by Finish may already have taken the
    // checkpoint.
    SettleWaitingCheckpoint(ok);
    if (added_ > 0) FixFollowingItem();
    if (markersAdded_) d_.RebuildMarkerList();
    // Warnings are OR-ed into the owner's set, so those from nested reads add up rather than
    // replace each other.
    if (owner) owner->SetReadWarnings(owner->GetReadWarnings() | warnings_);
    result.Ok = ok;
    result.StoppedByError = !ok;
    result.ItemsAdded = added_;
    // Items are inserted from start onward, so start is the first new index.
    result.FirstItemAdded = added_ > 0 ? start : -1;
    result.Error = ok ? std::string() : error_;
    return result;
  }

  [[nodiscard]] int Position() const noexcept { return p_; }

private:
  // Keeps only the first reason and always returns false, so callers can write return Fail(...).
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  // ---- one record

  bool Record(LineCutter& cutter) {
    // A header holds these fields in order. First comes the kind, as a number or a quoted text
    // style name. Then come the line count, the paragraph style (number or quoted name), the
    // options when the version allows them, the mode, the tag, and any fields particular to the
    // item.
    const std::string_view line = cutter.TextLine();
    TPGFHeaderFields f(line);
    int kind = 0;
    std::string name;
    bool kindByName = false;
    // Quoted is tried first. When it fails nothing is consumed, so Number reads the same field.
    if (f.Quoted(name)) {
      kind = StyleByName(name, false);
      kindByName = true;
    } else if (!f.Number(kind)) {
      // An empty line at the very end of the data is a trailing line end, not a bad record.
      if (line.empty() && cutter.AtEnd()) return true;  // a last line end
      return Fail("invalid record header");
    }
    // The version read here decides how later headers are parsed: whether an options field is
    // present and whether tags may be quoted.
    if (kind == pgsVersionInfo) {
      if (!f.Number(major_) || !f.Number(minor_)) return Fail("invalid version record");
      return true;
    }
    int lineCount = 0, paraNo = 0, options = 0, mode = 0;
    bool paraByName = false;
    if (!f.Number(lineCount) || lineCount < 0) return Fail("invalid line count");
    if (f.Quoted(name)) {
      paraNo = StyleByName(name, true);
      paraByName = true;
    } else if (!f.Number(paraNo)) {
      return Fail("invalid paragraph field");
    }
    // Options are present only when major_ > 0 and minor_ > 1. For example, version 1 2 has them,
    // while 1 1 and 0 5 do not.
    if (major_ > 0 && minor_ > 1 && !f.Number(options)) return Fail("invalid options field");
    if (!f.Number(mode)) return Fail("invalid mode field");
    TPGTag tag;
    if (!ReadTag(f, tag)) return Fail("invalid tag field");
    // Set before dispatch so that LineData and the item parsers see this record's mode and tag.
    ctx_.Mode = mode;
    ctx_.Tag = tag;

    switch (kind) {
      case pgsCheckpoint: return CheckpointRecord(cutter, f, lineCount, tag);
      case pgsBack: return BackgroundRecord(cutter, f, lineCount, mode);
      case pgsDocProperty: return DocumentRecord(cutter, f, lineCount, mode);
      default: break;
    }
    std::unique_ptr<TCustomPGItemInfo> item = CreateItem(kind, &d_);
    if (!item) {  // no class for the kind: its lines go, and so does a checkpoint before it
      ctx_.Warn(pgrwRecordSkipped);
      waiting_.reset();
      waitingWasPending_ = false;
      return SkipLines(cutter, lineCount, mode);
    }
    item->PrepareForRead(pglfPGF);
    // Only the low four bits of options become item flags.
    item->SetFlags(TPGItemFlags::FromRaw(static_cast<std::uint8_t>(options & 0xF)));
    item->Tag = tag;
    item->ParaNo = paraNo < -1 ? -1 : paraNo;  // any other negative number means the same as -1
    // Numbers are translated through the insertion maps, but a style found by name already refers
    // to the current sheet. Only non-negative kinds are translated.
    if (kind >= 0 && !kindByName && !TranslateStyle(item->StyleNo, false)) return false;
    if (item->ParaNo >= 0 && !paraByName && !TranslateStyle(item->ParaNo, true)) return false;
    if (!item->ParsePGFHeaderExtras(f, ctx_)) return Fail(ctx_.Error.empty() ? "invalid record header" : ctx_.Error);

    // Each line of a text record becomes its own item, so a text record with zero lines adds
    // nothing.
    if (item->IsText()) return TextRecord(cutter, *item, lineCount, mode);
    if (lineCount == 0) return AddItem(std::move(item), std::string());
    // An item that does not read its lines has them skipped, but it is still added.
    if (!item->QueryTrait(pgitReadsPGFLines)) {
      if (!SkipLines(cutter, lineCount, mode)) return false;
      return AddItem(std::move(item), std::string());
    }
    std::string itemName;
    // The item sees each line with its index and the total. The name it builds up is stored as the
    // item's text.
    for (int i = 0; i < lineCount; ++i) {
      std::string_view l;
      if (!NextLine(cutter, l)) return Fail("the data ends inside a record");
      if (!item->ParsePGFRecordLine(l, i, lineCount, ctx_, itemName))
        return Fail(ctx_.Error.empty() ? "invalid record line" : ctx_.Error);
    }
    return AddItem(std::move(item), std::move(itemName));
  }

  // The next line of a record, in the mode the record asked for.
  bool NextLine(LineCutter& cutter, std::string_view& line) {
    if (cutter.AtEnd()) return false;
    // TakeNextLineBinary consumes a one-shot request set by NextLineBinary, so only the single
    // line after the request is read as a block.
    if (ctx_.TakeNextLineBinary()) {
      if (!cutter.EndedWithCRLF()) return Fail("a block does not follow a line end");
      // Fail returns false, so a short block ends the read with this message.
      return cutter.Block(line) || Fail("a block is longer than the data");
    }
    line = cutter.TextLine();
    return true;
  }

  bool SkipLines(LineCutter& cutter, int lineCount, int mode) {
    for (int i = 0; i < lineCount; ++i) {
      // In mode 2 the last line of a record is a binary block. It must be cut as one, or its bytes
      // would be misread as text lines.
      if (mode == 2 && i == lineCount - 1) ctx_.NextLineBinary();
      std::string_view l;
      if (!NextLine(cutter, l)) return Fail("the data ends inside a record");
    }
    return true;
  }

  bool ReadTag(TPGFHeaderFields& f, TPGTag& tag) {
    // Data without string tags carries a numeric tag field.
    if (!stringTags_) {
      int v = 0;
      if (!f.Number(v)) return false;
      tag = TPGTag::Int(v);
      return true;
    }
    std::string s;
    // The quoted form is tried only for versions after 1.2. For example, 1 3 or 2 0 allow it,
    // while 1 2 reads a bare word.
    if ((major_ > 1 || minor_ > 2) && f.Quoted(s)) {
      tag = TPGTag::Str(s);
      return true;
    }
    const std::string_view word = f.Word();
    if (word.empty()) return false;
    // A bare "0" stands for an empty tag.
    tag = word == "0" ? TPGTag() : TPGTag::Str(word);
    return true;
  }

  // Returns the index of the first style with this exact name. When the name is missing or there
  // is no style sheet, it returns 0.
  int StyleByName(const std::string& name, bool paragraph) const {
    const TPGStyle* style = ctx_.Style();
    if (!style) return 0;
    const TCustomPGInfos& styles = paragraph ? static_cast<const TCustomPGInfos&>(style->ParaStyles)
                                             : static_cast<const TCustomPGInfos&>(style->TextStyles);
    for (int i = 0; i < styles.Count(); ++i)
      if (styles.Info(i).StyleName == name) return i;
    return 0;
  }

  // Through the map of the insertion, then checked against the style sheet.
  bool TranslateStyle(int& styleNo, bool paragraph) {
    // The default text style of the paragraph is a marker value, not an index, and passes through
    // unchanged.
    if (styleNo == kDefaultTextStyleOfPara && !paragraph) return true;
    const bool hasMap = paragraph ? maps_.HasPara : maps_.HasText;
    const TPGStyleMap& map = paragraph ? maps_.Para : maps_.Text;
    // When a style record of this read built a map, numbers index into it. For example, with map
    // {3,0,1}, 2 becomes 1. A number past the map always fails, whatever the options say.
    if (hasMap) {
      if (styleNo >= static_cast<int>(map.size())) {
        ctx_.Warn(pgrwStyleOutOfRange);
        return Fail("style " + std::to_string(styleNo) + " is beyond the styles the data brought");
      }
      styleNo = map[static_cast<std::size_t>(styleNo)];
    }
    const TPGStyle* style = ctx_.Style();
    const int count = !style ? 0 : paragraph ? style->ParaStyles.Count() : style->TextStyles.Count();
    // After mapping, the number must fit the current sheet. With pgfoConvUnknownStylesToZero it
    // becomes 0; otherwise the read fails.
    if (styleNo < 0 || styleNo >= count) {
      ctx_.Warn(pgrwStyleOutOfRange);
      if (!ctx_.Options().Contains(pgfoConvUnknownStylesToZero))
        return Fail("style " + std::to_string(styleNo) + " is not in the style sheet");
      styleNo = 0;
    }
    return true;
  }

  // ---- text

  bool TextRecord(LineCutter& cutter, TCustomPGItemInfo& proto, int lineCount, int mode) {
    // Unicode text is raw UTF-16 unless the mode is 3, in which case it is hexadecimal text.
    // Hex-decoded Unicode must give an even number of bytes.
    const bool rawUTF16 = proto.HasFlag(pgifUnicode) && mode != 3;
    // Raw UTF-16 has no line-end bytes of its own to stop at, so it must start right after a CR
    // LF.
    if (rawUTF16 && lineCount > 0 && !cutter.EndedWithCRLF()) return Fail("raw text does not follow a line end");
    for (int i = 0; i < lineCount; ++i) {
      if (cutter.AtEnd()) return Fail("the data ends inside a text record");
      std::string text;
      if (rawUTF16) {
        text.assign(cutter.UTF16Line());
      } else {
        const std::string_view line = cutter.TextLine();
        if (proto.HasFlag(pgifUnicode)) {
          if (!DecodeHex(line, text) || text.size() % 2 != 0) return Fail("invalid hexadecimal text");
        } else {
          text.assign(line);
        }
      }
      if (!AddText(proto, std::move(text))) return false;
    }
    return true;
  }

  bool AddText(const TCustomPGItemInfo& proto, std::string text) {
    const TPGStyle* style = ctx_.Style();
    // When inserting, text whose resolved style carries the insert protection is dropped. The read
    // continues as if it had been added. A paragraph number of -1 is resolved through the previous
    // item's paragraph.
    if (args_.Inserting && style) {
      const int actual = d_.ResolveTextStyle(proto.StyleNo, proto.ParaNo < 0 ? PreviousParaNo() : proto.ParaNo);
      if (style->TextStyles[actual].Protection.Contains(pgprPGFInsertProtect)) return true;  // dropped
    }
    // The prototype is copied so that each line becomes an item of its own with the same header
    // values.
    std::unique_ptr<TCustomPGItemInfo> item = CopyItem(proto, &d_, false);
    return AddItem(std::move(item), std::move(text));
  }

  // At position 0 there is no previous item, so paragraph style 0 is used.
  [[nodiscard]] int PreviousParaNo() const { return p_ > 0 ? d_.ItemAt(p_ - 1).ParaNo : 0; }

  // ---- adding items

  bool AddItem(std::unique_ptr<TCustomPGItemInfo> item, std::string text) {
    if (!item->IsText() && !item->QueryTrait(pgitValid)) return true;  // the waiting checkpoint stays
    // Place in the paragraph structure.
    const TCustomPGItemInfo* prev = p_ > 0 ? &d_.ItemAt(p_ - 1) : nullptr;
    // A marker never stands alone: text follows it before anything that starts a paragraph.
    if (!ContinuesAfter(prev, *item) && prev && IsListMarker(*prev)) {
      if (!AddMarkerText()) return false;
      prev = &d_.ItemAt(p_ - 1);
    }
    // Sets the new item's paragraph flags from the item before it.
    PlaceAfter(prev, *item, d_.SupportsPageBreaks());
    // The checkpoint moves into the item and gets the item as its back-pointer. It will not be
    // carried over any further.
    if (waiting_) {
      waiting_->Item = item.get();
      item->Checkpoint = std::move(waiting_);
      waitingWasPending_ = false;
    }
    if (item->IsText()) {
      PrepareText(*item, text);
    } else {
      // Non-text items keep their text, the name built from their lines, as 8-bit text.
      item->SetFlag(pgifUnicode, false);
      TCustomPGData::NormalizeText8(text);
    }
    if (auto* marker = dynamic_cast<TPGMarkerItemInfo*>(item.get())) {
      TranslateList(*marker);
      markersAdded_ = true;
    }
    TCustomPGItemInfo* raw = item.get();
    const int at = p_;
    // The first item goes through InsertFirstReadItem, which may refuse it and so fail the read.
    // Later items are inserted at p_ and move it on.
    if (added_ == 0) {
      if (!d_.InsertFirstReadItem(p_, std::move(text), std::move(item))) return Fail("the first item was refused");
    } else {
      d_.InsertItemAt(p_, std::move(text), std::move(item));
      ++p_;
    }
    ++added_;
    // A control is told its position after it has been inserted.
    if (auto* control = dynamic_cast<TPGControlItemInfo*>(raw))
      d_.GetRootData()->RaiseControlAction(pgcaAfterPGFLoad, at, control->Control.get());
    // Items of a nested read are not finished here.
    if (!ctx_.Nested()) raw->FinishRead(pglfPGF);
    return true;
  }

  // Text in the encoding its style wants, without framing characters.
  void PrepareText(TCustomPGItemInfo& item, std::string& text) { PrepareText(d_, item, text); }
  // Converts the text to match whether its resolved style is Unicode, and records each conversion
  // as a warning. Before UTF-16 text is normalised, an odd trailing byte is dropped.
  void PrepareText(const TCustomPGData& d, TCustomPGItemInfo& item, std::string& text) {
    const TPGStyle* style = ctx_.Style();
    const int actual = d.ResolveTextStyle(item.StyleNo, item.ParaNo);
    const bool styleUnicode = style && style->TextStyles[actual].Unicode;
    const TPGCodePage cp = d.StyleCodePage(actual);
    if (item.HasFlag(pgifUnicode)) {
      if (text.size() % 2 != 0) text.pop_back();
      TCustomPGData::NormalizeTextUTF16Bytes(text);
      if (!styleUnicode) {
        text = UTF16ToCodePage(cp, U16FromBytes(text));
        TCustomPGData::NormalizeText8(text);  // line ends inside UTF-16 text would end 8-bit lines
        item.SetFlag(pgifUnicode, false);
        ctx_.Warn(pgrwTextMadeAnsi);
      }
    } else {
      TCustomPGData::NormalizeText8(text);
      if (styleUnicode) {
        text = BytesFromU16(CodePageToUTF16(cp, text));
        TCustomPGData::NormalizeTextUTF16Bytes(text);
        item.SetFlag(pgifUnicode, true);
        ctx_.Warn(pgrwTextMadeUnicode);
      }
    }
  }

  // A negative list number means no list and is kept. Unlike text styles, numbers past the map
  // become 0 with a warning instead of failing.
  void TranslateList(TPGMarkerItemInfo& m) {
    if (m.ListStyleNo < 0) return;
    if (maps_.HasList) {
      if (m.ListStyleNo >= static_cast<int>(maps_.List.size())) {
        ctx_.Warn(pgrwStyleOutOfRange);
        m.ListStyleNo = 0;
      } else {
        m.ListStyleNo = maps_.List[static_cast<std::size_t>(m.ListStyleNo)];
      }
    }
    const TPGStyle* style = ctx_.Style();
    const int count = style ? style->ListStyles.Count() : 0;
    if (m.ListStyleNo < 0 || m.ListStyleNo >= count) {
      ctx_.Warn(pgrwStyleOutOfRange);
      // When the sheet has no list styles, the marker gets -1.
      m.ListStyleNo = count > 0 ? 0 : -1;
    }
  }

  // ---- other records

  bool CheckpointRecord(LineCutter& cutter, TPGFHeaderFields& f, int lineCount, const TPGTag& tag) {
    // Both numbers are optional and default to 0.
    int raise = 0, persistent = 0;
    if (!f.AtEnd() && !f.Number(raise)) return Fail("invalid checkpoint record");
    if (!f.AtEnd() && !f.Number(persistent)) return Fail("invalid checkpoint record");
    for (int i = 0; i < lineCount; ++i) {
      std::string_view l;
      if (!NextLine(cutter, l)) return Fail("the data ends inside a checkpoint record");
      // Only the first line, the name, is used. It is used only when no checkpoint is already
      // waiting, so an earlier waiting checkpoint is kept and this one is discarded.
      if (i == 0 && !waiting_) {
        waiting_ = std::make_unique<TPGCPInfo>();
        waiting_->Name = std::string(l);
        waiting_->RaiseEvent = raise != 0;
        waiting_->Persistent = persistent != 0;
        waiting_->Tag = tag;
        waitingWasPending_ = false;
      }
    }
    return true;
  }

  bool BackgroundRecord(LineCutter& cutter, TPGFHeaderFields& f, int lineCount, int mode) {
    int style = 0, color = 0;
    if (!f.Number(style) || !f.Number(color)) return Fail("invalid background record");
    const bool load = ctx_.Options().Contains(pgfoLoadBack);
    // Colour and style are applied at once and any old picture is cleared, even when no picture
    // follows.
    if (load) {
      if (args_.Color) *args_.Color = static_cast<TColor>(color);
      if (args_.Background) {
        // The style is clamped to 0..bsCentered. For example, -1 becomes 0.
        args_.Background->Style = static_cast<TBackgroundStyle>(std::clamp(style, 0, static_cast<int>(bsCentered)));
        args_.Background->Picture.reset();
      }
    }
    for (int i = 0; i < lineCount; ++i) {
      if (mode == 2 && i == lineCount - 1) ctx_.NextLineBinary();
      std::string_view l;
      if (!NextLine(cutter, l)) return Fail("the data ends inside a background record");
      // Only line index 1 carries the picture, which is loaded as a bitmap. A picture that does
      // not load is left out without failing the read.
      if (i == 1 && load) {
        std::string bytes;
        if (!ctx_.LineData(l, bytes)) return Fail("the background picture is not valid hexadecimal");
        std::unique_ptr<TGraphic> picture = CreateGraphic("TBitmap");
        if (picture && picture->LoadFromBytes(bytes) && args_.Background)
          args_.Background->Picture = std::move(picture);
      }
    }
    return true;
  }

  bool DocumentRecord(LineCutter& cutter, TPGFHeaderFields& f, int lineCount, int mode) {
    int subtype = 0;
    if (!f.Number(subtype)) return Fail("invalid document data record");
    std::vector<std::string> lines;
    for (int i = 0; i < lineCount; ++i) {
      // For subtypes other than 5, only line index 1 is kept, and in mode 2 it is read as a block.
      // Subtype 5 keeps every line as text.
      if (mode == 2 && i == 1 && subtype != 5) ctx_.NextLineBinary();
      std::string_view l;
      if (!NextLine(cutter, l)) return Fail("the data ends inside a document data record");
      if (subtype == 5 || i == 1) lines.emplace_back(l);
    }
    switch (subtype) {
      case 1:
      case 2:
      // A record with fewer than two lines brings nothing and is accepted.
      case 4: return lines.empty() || StyleRecord(subtype, lines[0], mode);
      case 3: return lines.empty() || LayoutRecord(lines[0], mode);
      case 5: DocumentInfoRecord(lines); return true;
      default: return true;  // list counters and kinds of data this document does not keep
    }
  }

  bool StyleRecord(int subtype, std::string_view line, int mode) {
    IPGDataOwner* owner = ctx_.Owner();
    // List styles (subtype 4) follow the paragraph read mode. Without an owner, styles are merged.
    const TPGFReaderStyleMode readMode = !owner         ? pgf_sInsertMerge
                                         : subtype == 1 ? owner->GetPGFTextStylesReadMode()
                                                        : owner->GetPGFParaStylesReadMode();
    TPGStyle* style = ctx_.Style();
    if (readMode == pgf_sIgnore || !style) return true;
    std::string bytes;
    ctx_.Mode = mode;
    if (!ctx_.LineData(line, bytes)) return Fail("the style data is not valid hexadecimal");
    if (bytes.empty()) return true;
    // A first byte other than 14 is rejected as not being a style collection.
    if (static_cast<unsigned char>(bytes[0]) != 14) return Fail("the style data is not a collection");
    TPGStyle scratch;
    TCustomPGInfos& temp = subtype == 1   ? static_cast<TCustomPGInfos&>(scratch.TextStyles)
                           : subtype == 2 ? static_cast<TCustomPGInfos&>(scratch.ParaStyles)
                                          : static_cast<TCustomPGInfos&>(scratch.ListStyles);
    temp.Clear();
    TPGStreamContext context;
    context.ImageListNeeded = [owner](int tag) { return owner ? owner->PGFImageListNeeded(tag) : nullptr; };
    std::vector<std::string> problems;
    // Unknown properties only raise a warning, and whatever was read is still used.
    if (!ReadStyleCollection(bytes, temp, &context, &problems) || !problems.empty())
      ctx_.Warn(pgrwStylePropertyUnknown);
    for (int i = 0; i < temp.Count(); ++i)  // names go into one-line headers
      for (char& c : temp.Info(i).StyleName)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    bool& hasMap = subtype == 1 ? maps_.HasText : subtype == 2 ? maps_.HasPara : maps_.HasList;
    TPGStyleMap& map = subtype == 1 ? maps_.Text : subtype == 2 ? maps_.Para : maps_.List;
    // Only the first non-empty record of each kind counts during a read, nested reads included,
    // because the maps are shared.
    if (temp.Count() == 0 || hasMap) return true;
    // Items that came earlier may now refer to styles that have changed, so Reconcile will check
    // them.
    if (added_ > 0) styleRecordAfterItems_ = true;
    TCustomPGInfos& dest = subtype == 1   ? static_cast<TCustomPGInfos&>(style->TextStyles)
                           : subtype == 2 ? static_cast<TCustomPGInfos&>(style->ParaStyles)
                                          : static_cast<TCustomPGInfos&>(style->ListStyles);
    // A whole document replaces the collection outright. No map is set, so item numbers are used
    // as they are.
    if (args_.WholeDocument) {
      dest.Assign(temp);
      return true;
    }
    hasMap = true;
    // Merging fills map with the new number for each read style. The text map, when this read made
    // one, goes along with paragraph styles.
    MergeStyleCollection(dest, temp, readMode == pgf_sInsertMap ? TPGMergeMode::Closest : TPGMergeMode::Merge, map,
                         subtype == 2 && maps_.HasText ? &maps_.Text : nullptr);
    return true;
  }

  bool LayoutRecord(std::string_view line, int mode) {
    // Layout is read only for a whole document, when the caller supplied a layout and the option
    // asks for it.
    if (!args_.Layout || !args_.WholeDocument || !ctx_.Options().Contains(pgfoLoadLayout)) return true;
    std::string bytes;
    ctx_.Mode = mode;
    if (!ctx_.LineData(line, bytes)) return Fail("the layout data is not valid hexadecimal");
    // Reads a little-endian 32-bit value at offset. Bytes past the end count as zero.
    auto at = [&](std::size_t offset) -> int {
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i)
        if (offset + i < bytes.size())
          v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
      return static_cast<int>(v);
    };
    const int size = at(4);
    // The throw is caught in Run and ends the read with its message.
    if (bytes.size() < 33 || size < 25) throw EPagoraError("Invalid PGF format");
    TPGLayoutInfo& l = *args_.Layout;
    l.LeftMargin = at(8);
    l.RightMargin = at(12);
    l.TopMargin = at(16);
    l.BottomMargin = at(20);
    l.MinTextWidth = at(24);
    l.MaxTextWidth = at(28);
    l.BiDiMode = static_cast<TPGBiDiMode>(std::min<int>(static_cast<unsigned char>(bytes[32]), pgbdRightToLeft));
    // An extension follows when the stated size leaves at least 16 bytes past the first 25. For
    // example, size 41 gives 16 extra bytes.
    if (size - 25 >= 16 && bytes.size() >= 49) {
      l.HeadParaCut = at(33);
      l.TailParaCut = at(37);
      l.HeadMarkerListNo = at(41);
      l.HeadMarkerLevel = at(45);
      // The head marker's list number is translated through the list map of this read when it fits
      // the map.
      if (l.HeadParaCut != 0 && l.HeadMarkerListNo >= 0 && maps_.HasList &&
          l.HeadMarkerListNo < static_cast<int>(maps_.List.size()))
        l.HeadMarkerListNo = maps_.List[static_cast<std::size_t>(l.HeadMarkerListNo)];
    }
    l.WasRead = true;
    return true;
  }

  void DocumentInfoRecord(const std::vector<std::string>& lines) {
    IPGDataOwner* owner = ctx_.Owner();
    std::vector<std::string>* info = owner ? owner->DocumentInfo() : nullptr;
    // Document info is kept only for the outermost whole document. Run cleared it there first, so
    // these lines replace it.
    if (!args_.WholeDocument || d_.ReadingNested() || !info || !ctx_.Options().Contains(pgfoLoadDocProperties)) return;
    for (std::string line : lines) {
      for (char& c : line) {
        // Bytes 1 and 2 stand for CR and LF, which cannot appear inside a one-line field.
        if (c == 1) c = '\r';
        else if (c == 2) c = '\n';
      }
      info->push_back(std::move(line));
    }
  }

  // A marker is never the last item of its paragraph: an empty text item in text style 0
  // (taking the waiting checkpoint) follows it.
  bool AddMarkerText() {
    // Kind 0 gives a text item in text style 0 that continues the marker's paragraph. It is
    // Unicode when style 0 is.
    auto empty = CreateItem(0, &d_);
    empty->SetFlag(pgifContinuesPara, true);
    empty->ParaNo = d_.ItemAt(p_ - 1).ParaNo;
    const TPGStyle* style = ctx_.Style();
    if (style && style->TextStyles[0].Unicode) empty->SetFlag(pgifUnicode, true);
    if (waiting_) {
      waiting_->Item = empty.get();
      empty->Checkpoint = std::move(waiting_);
      waitingWasPending_ = false;
    }
    // Inserted at p_ and counted as an added item.
    d_.InsertItemAt(p_, std::string(), std::move(empty));
    ++p_;
    ++added_;
    return true;
  }

  // ---- the end

  void Finish() {
    // Covers data that ends, or an item that follows, right after a marker.
    if (p_ > 0 && MarkerStandsAlone(d_.ItemAt(p_ - 1), p_ < d_.CountItems() ? &d_.ItemAt(p_) : nullptr))
      AddMarkerText();
    if (!args_.Inserting && p_ > 0 && p_ <= d_.CountItems()) {
      // The paragraph holding the position takes one paragraph style.
      const int first = d_.ParaFirstItem(p_ - 1);
      // Called after the marker fix, so the added text is part of the paragraph being normalised.
      NormaliseParaStructure(d_, first + 1, first + 1);
    }
  }

  // A style record that comes after items (data written out of order) may have replaced
  // the styles those items refer to: their numbers and encodings are brought in line.
  void Reconcile(int start) {
    if (!styleRecordAfterItems_) return;
    if (!ctx_.Style()) return;
    // The range is clamped to the item count.
    ReconcileItems(d_, start, std::min(start + added_, d_.CountItems()), 0);
  }

  // Items first..end-1 of d, and those of the documents they hold (table cells), which were
  // read under the same styles.
  void ReconcileItems(TCustomPGData& d, int first, int end, int depth) {
    const TPGStyle* style = ctx_.Style();
    for (int i = first; i < end; ++i) {
      // Documents held by the item are reconciled first, with the depth capped by
      // kMaxReconcileDepth.
      if (d.ItemAt(i).SubDocumentCount() > 0 && depth < kMaxReconcileDepth) {
        std::vector<TCustomPGData*> subs;
        d.ItemAt(i).AppendSubDocuments(subs);
        for (TCustomPGData* sub : subs)
          if (sub) ReconcileItems(*sub, 0, sub->CountItems(), depth + 1);
      }
      // The text is copied out, possibly converted inside ChangeItem, and written back only for
      // text items.
      std::string text = d.TextOf(i);
      d.ChangeItem(i, [&](TCustomPGItemInfo& item) {
        // Only numbers past the sheet are reset. Negative paragraph numbers stay as they are.
        if (item.ParaNo >= style->ParaStyles.Count()) {
          ctx_.Warn(pgrwStyleOutOfRange);
          item.ParaNo = 0;
        }
        if (auto* marker = dynamic_cast<TPGMarkerItemInfo*>(&item)) {
          if (marker->ListStyleNo >= style->ListStyles.Count()) {
            ctx_.Warn(pgrwStyleOutOfRange);
            marker->ListStyleNo = style->ListStyles.Count() > 0 ? 0 : -1;
          }
        }
        if (!item.IsText()) return;
        // Text style numbers past the sheet become 0, then the text encoding is matched to the
        // style again.
        if (item.StyleNo != kDefaultTextStyleOfPara && item.StyleNo >= style->TextStyles.Count()) {
          ctx_.Warn(pgrwStyleOutOfRange);
          item.StyleNo = 0;
        }
        PrepareText(d, item, text);
      });
      if (d.ItemAt(i).IsText()) d.SetTextOf(i, std::move(text));
    }
  }

  void SettleWaitingCheckpoint(bool ok) {
    if (!waiting_) return;
    // A checkpoint that no item took stays pending for the next read only after a successful read
    // ending at the last item, and only when none is pending already. Otherwise it is dropped.
    if (ok && p_ == d_.CountItems() && !d_.PendingCheckpoint()) d_.SetPendingCheckpoint(std::move(waiting_));
    waiting_.reset();
  }

  // What follows the inserted items starts a paragraph where it must.
  void FixFollowingItem() {
    // Needs an item both before and at p_. At the start or the end there is nothing to repair.
    if (p_ <= 0 || p_ >= d_.CountItems()) return;
    NormaliseParaStructure(d_, p_, p_ + 1);
  }

  TCustomPGData& d_;
  int p_;
  TPGFReadArgs args_;
  // Declared before ctx_, which holds a reference to it, so it is constructed first.
  TPGReadWarnings warnings_;
  TPGFReadContext ctx_;
  // A reference to the data's maps, shared by nested reads through Depth.
  TPGFStyleMaps& maps_;
  bool stringTags_;
  int major_ = 0, minor_ = 0;
  int added_ = 0;
  bool markersAdded_ = false;
  bool styleRecordAfterItems_ = false;
  // A checkpoint read but not yet attached. The next added item takes it.
  std::unique_ptr<TPGCPInfo> waiting_;
  bool waitingWasPending_ = false;
  std::string error_;
};

}  // namespace

TPGFReadResult ReadPGF(TCustomPGData& data, std::string_view stream, int& position, const TPGFReadArgs& args) {
  IPGDataOwner* owner = data.GetRootData()->Owner();
  // Warnings are reset only for a top-level document. Nested reads add to the set of the outer
  // read.
  if (owner && data.GetParentData() == nullptr && !data.ReadingNested()) owner->SetReadWarnings({});
  Reader reader(data, position, args);
  TPGFReadResult result = reader.Run(stream);
  // Gives the caller the position after the inserted items.
  position = reader.Position();
  return result;
}

bool LoadPGFFromStream(TCustomPGData& data, std::string_view stream, TColor* color, TPGLayoutInfo* layout,
                       TPGBackground* background, std::string* error) {
  try {
    // Clears the data and the owner's document info, then reads the stream as a whole document
    // from position 0. Exceptions, including those from Clear, become a false result with their
    // message.
    data.Clear();
    IPGDataOwner* owner = data.GetRootData()->Owner();
    if (owner && owner->DocumentInfo() && !data.ReadingNested()) owner->DocumentInfo()->clear();
    TPGFReadArgs args;
    args.Color = color;
    args.Layout = layout;
    args.Background = background;
    args.WholeDocument = true;
    int position = 0;
    const TPGFReadResult r = ReadPGF(data, stream, position, args);
    if (!r.Ok && error) *error = r.Error;
    return r.Ok;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool LoadPGFFile(TCustomPGData& data, const std::string& fileName, TColor* color, TPGLayoutInfo* layout,
                 TPGBackground* background, std::string* error) {
  std::string bytes, why;
  // A file that cannot be read reports the reason from ReadFileBytes.
  if (!ReadFileBytes(fileName, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return LoadPGFFromStream(data, bytes, color, layout, background, error);
}

bool ReadSubDocumentData(TCustomPGData& data, std::string_view& stream) {
  std::string_view body;
  if (!UnwrapPGFFromClipboard(stream, body)) {  // the same framing: a 32-bit count, then the data
    // When the framing fails, the stream is emptied so that the caller reads nothing more from it.
    stream = {};
    return false;
  }
  // Moves past the 4-byte count and the body, even when the body then fails to load.
  stream.remove_prefix(4 + body.size());
  // The nested flag keeps the load from clearing document info or resetting warnings. It is
  // cleared again afterwards, including on failure, because LoadPGFFromStream catches exceptions.
  data.SetReadingNested(true);
  const bool ok = LoadPGFFromStream(data, body);
  data.SetReadingNested(false);
  return ok;
}

bool LooksLikePGF(std::string_view bytes) {
  // A header line is short; a first line longer than this is some other file's text.
  constexpr std::size_t kLongestHeader = 512;
  // The first line must end within the first 512 bytes.
  const std::size_t end = bytes.substr(0, kLongestHeader).find('\n');
  if (end == std::string_view::npos) return false;
  std::string_view line = bytes.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);
  TPGFHeaderFields fields(line);
  int number = 0;
  std::string name;
  // The first field must be a quoted name or a number, and every field after it a number, with at
  // least two of them. For example, "1 0 -1 1 0" passes, while "1 0" does not.
  if (!fields.Quoted(name) && !fields.Number(number)) return false;
  int numbers = 0;
  while (!fields.AtEnd()) {
    if (!fields.Number(number)) return false;
    ++numbers;
  }
  return numbers >= 2;
}

}  // namespace pagora
