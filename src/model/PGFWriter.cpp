// Writing the native format: the version record, styles, layout and background when asked,
// then the items of the document or of a selection, consecutive paragraphs of one style
// packed into one text record.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "graphics/Graphic.h"
#include "model/CPGData.h"
#include "model/DataOwner.h"
#include "model/PGFFormat.h"
#include "model/PGFRecords.h"
#include "model/PGStyle.h"
#include "model/StyleStreaming.h"
#include "platform/FileIO.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"

namespace pagora {

// ---------------------------------------------------------------- hexadecimal

std::string EncodeHex(std::string_view bytes) {
  // Each byte becomes two uppercase digits, high nibble first, so the output is exactly twice the
  // input's length; for example the bytes 0x0A 0xFF give "0AFF".
  static const char digits[] = "0123456789ABCDEF";
  std::string out(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = digits[b >> 4];
    out[2 * i + 1] = digits[b & 15];
  }
  return out;
}

namespace {
// Either letter case is accepted, and -1 marks every other character so that DecodeHex can reject
// the whole line.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Appends v least significant byte first; for example 25 gives the bytes 19 00 00 00. Block
// counts, layout values and the frames of sub-documents and clipboard data all use this form.
void PutLE32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

// The result is built in a local string and moved into bytes only on success, so an odd length or
// any non-hex character leaves bytes untouched; for example "4a3C" gives 0x4A 0x3C.
bool DecodeHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  std::string out(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<char>((hi << 4) | lo);
  }
  bytes = std::move(out);
  return true;
}

// ---------------------------------------------------------------- records

TPGFWriter::TPGFWriter(TCustomPGData& data, std::string& out)
    : data_(data),
      out_(out),
      options_(data.GetRootData()->Owner() ? data.GetRootData()->Owner()->GetPGFOptions() : kDefaultPGFOptions),
      stringTags_(data.TagsAreStrings()),
      style_(data.GetStyle()) {}

// A quote is doubled so that TPGFHeaderFields::Quoted can undo it; for example a"b becomes "a""b".
std::string TPGFWriter::Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "\"\"";
    else if (c == '\r' || c == '\n' || c == '\0') out += ' ';  // a header is one line
    else out += c;
  }
  out += '"';
  return out;
}

// A style name is used only for a non-negative number when pgfoUseStyleNames is set, a style
// exists and the index is valid there; every other case, including negative record kinds and
// out-of-range indexes, falls back to the decimal number.
std::string TPGFWriter::StyleField(int styleNo, bool paragraph) const {
  if (styleNo >= 0 && options_.Contains(pgfoUseStyleNames) && style_) {
    if (paragraph && style_->ParaStyles.IsValidIndex(styleNo)) return Quoted(style_->ParaStyles[styleNo].StyleName);
    if (!paragraph && style_->TextStyles.IsValidIndex(styleNo)) return Quoted(style_->TextStyles[styleNo].StyleName);
  }
  return std::to_string(styleNo);
}

// With string tags an empty tag is written as an unquoted 0 and an integer tag as its decimal
// quoted; without string tags only AsInt is written.
std::string TPGFWriter::TagField(const TPGTag& tag) const {
  if (stringTags_)
    return tag.IsEmpty() ? std::string("0") : Quoted(tag.IsString() ? tag.AsString() : std::to_string(tag.AsInt()));
  return std::to_string(tag.AsInt());
}

// Every header and text line ends with CR LF.
void TPGFWriter::RawHeader(const std::string& line) {
  out_ += line;
  out_ += "\r\n";
}

void TPGFWriter::Header(int kind, int lineCount, int paraNo, unsigned flags, int mode, const TPGTag& tag,
                        const std::string& extras) {
  // The fields are separated by single spaces and only the low four flag bits are kept; for
  // example kind 0, one line, paragraph 0, flags 0x13, mode 0 and numeric tag 5 give "0 1 0 3 0 5"
  // when style names are off.
  std::string h = (kind >= 0 ? StyleField(kind, false) : std::to_string(kind)) + " " + std::to_string(lineCount) + " " +
                  StyleField(paraNo, true) + " " + std::to_string(flags & 0xF) + " " + std::to_string(mode) + " " +
                  TagField(tag);
  if (!extras.empty()) h += " " + extras;
  RawHeader(h);
}

void TPGFWriter::Line(std::string_view text) {
  // Only the newly appended part is scanned, so output written before this call is never altered.
  const std::size_t start = out_.size();
  out_.append(text);
  for (std::size_t i = start; i < out_.size(); ++i)
    if (out_[i] == '\r' || out_[i] == '\n' || out_[i] == '\0') out_[i] = ' ';
  out_ += "\r\n";
}

void TPGFWriter::Data(std::string_view bytes) {
  // In binary form a 4-byte little-endian count precedes the raw bytes and no line end follows; in
  // text form the bytes are one hexadecimal line, which TPGFReadContext::LineData decodes.
  if (Binary()) {
    // A longer block would be cut by its 32-bit count and the file misread after it.
    if (bytes.size() > UINT32_MAX) throw EPagoraError("a block of more than 4 GB cannot be saved in binary form");
    PutLE32(out_, static_cast<std::uint32_t>(bytes.size()));
    out_.append(bytes);
  } else {
    out_ += EncodeHex(bytes);
    out_ += "\r\n";
  }
}

void TPGFWriter::RawUTF16Line(std::string_view utf16Bytes) {
  const std::size_t start = out_.size();
  // A trailing odd byte is dropped so that the text holds whole UTF-16 code units.
  out_.append(utf16Bytes.substr(0, utf16Bytes.size() & ~std::size_t{1}));
  for (std::size_t i = start; i + 1 < out_.size(); i += 2) {  // a line end inside the text would end it
    const auto lo = static_cast<unsigned char>(out_[i]);
    const auto hi = static_cast<unsigned char>(out_[i + 1]);
    // Code units are little-endian, so 0x29 0x20 is U+2029; it and U+0000 are replaced by a space
    // (0x20 0x00), leaving the terminator appended below as the only U+2029 in the line.
    if ((lo == 0 && hi == 0) || (lo == 0x29 && hi == 0x20)) {
      out_[i] = ' ';
      out_[i + 1] = 0;
    }
  }
  out_.append("\x29\x20", 2);
}

void TPGFWriter::Checkpoint(const TCustomPGItemInfo& item) {
  // An item without a checkpoint writes nothing; otherwise a kind -2 record of one line holds the
  // name, with the raise-event and persistent bits as 0 or 1 after the tag.
  if (!item.Checkpoint) return;
  const TPGCPInfo& cp = *item.Checkpoint;
  RawHeader("-2 1 0 0 0 " + TagField(cp.Tag) + " " + (cp.RaiseEvent ? "1" : "0") + " " + (cp.Persistent ? "1" : "0"));
  Line(cp.Name);
}

namespace {

// ---------------------------------------------------------------- document records

void WriteBackground(TPGFWriter& w, const TPGBackground& b, TColor color) {
  const std::string tail = " " + std::to_string(static_cast<int>(b.Style)) + " " + std::to_string(color);
  // With no picture, an empty one or bsNoBitmap, the kind -7 record has zero lines and paragraph
  // -1 and carries only the style and the color; otherwise its two lines are the picture's class
  // name and its data in the writer's data mode.
  if (!b.Picture || b.Picture->Empty() || b.Style == bsNoBitmap) {
    w.RawHeader("-7 0 -1 0 0 0" + tail);
    return;
  }
  w.RawHeader("-7 2 0 0 " + std::to_string(w.DataMode()) + " 0" + tail);
  w.Line(b.Picture->ClassName());
  w.Data(b.Picture->SaveToBytes());
}

void WriteStyles(TPGFWriter& w, int subtype, const TCustomPGInfos& styles, const std::string& sheetName) {
  // Levels with image lists store the lists' tags.
  TPGStreamContext context;
  // Every image-list lookup yields null here.
  context.ImageListNeeded = [](int) -> TPGImageList* { return nullptr; };
  // The subtype sits in the extras: 1 for text styles, 2 for paragraph styles and 4 for list
  // styles, followed by the sheet name line and the stream of the collection.
  w.RawHeader("-9 2 0 0 " + std::to_string(w.DataMode()) + " 0 " + std::to_string(subtype));
  w.Line(sheetName);
  w.Data(WriteStyleCollection(styles, &context));
}

void WriteDocumentInfo(TPGFWriter& w, const std::vector<std::string>& info) {
  w.RawHeader("-9 " + std::to_string(info.size()) + " 0 0 0 0 5");
  // Each value is copied, so the owner's strings keep their CR and LF; in the copy CR becomes byte
  // 1 and LF byte 2, so a multi-line value stays on one line.
  for (std::string line : info) {
    for (char& c : line) {
      if (c == '\r') c = 1;
      else if (c == '\n') c = 2;
    }
    w.Line(line);
  }
}

void WriteLayout(TPGFWriter& w, const TPGLayoutInfo& l) {
  std::string data;
  PutLE32(data, 0);
  // The block is two 32-bit words, 0 and 25, then six margin and width values as 32-bit two's
  // complement, then one BiDi byte: 33 bytes in all, written under subtype 3 after an empty name
  // line.
  PutLE32(data, 25);
  for (int v : {l.LeftMargin, l.RightMargin, l.TopMargin, l.BottomMargin, l.MinTextWidth, l.MaxTextWidth})
    PutLE32(data, static_cast<std::uint32_t>(v));
  data.push_back(static_cast<char>(l.BiDiMode));
  w.RawHeader("-9 2 0 0 " + std::to_string(w.DataMode()) + " 0 3");
  w.Line("");
  w.Data(data);
}

// ---------------------------------------------------------------- items

class ItemWriter {
public:
  ItemWriter(TPGFWriter& w, TCustomPGData& data) : w_(w), d_(data) {}

  // Whether item i can be one more line of a text record begun by item first.
  bool Joins(int first, int i) const {
    // Item i joins only when it is text, starts its own line, has no checkpoint, and matches the
    // first item in every field the one header records (style, paragraph, low four flag bits, tag
    // and hint).
    const TCustomPGItemInfo& a = d_.ItemAt(first);
    const TCustomPGItemInfo& b = d_.ItemAt(i);
    return b.IsText() && b.StartsLine() && !b.Checkpoint && a.StyleNo == b.StyleNo && a.ParaNo == b.ParaNo &&
           (a.Flags().Raw() & 0xF) == (b.Flags().Raw() & 0xF) && a.Tag == b.Tag && a.Hint() == b.Hint();
  }

  // A text record of items [first, first + count) written whole; the first may be forced
  // to continue its paragraph.
  void TextRecord(int first, int count, bool forced) {
    const TCustomPGItemInfo& item = d_.ItemAt(first);
    TPGItemFlags flags = item.Flags();
    // The header takes all of its fields from the first item, since Joins has made the others
    // equal.
    int paraNo = item.HasFlag(pgifContinuesPara) ? -1 : item.ParaNo;
    if (forced) {
      // A forced item loses its page and line breaks and continues the paragraph begun by the list
      // marker written before it.
      flags = flags - TPGItemFlags{pgifPageBreakBefore, pgifLineBreakBefore};
      flags.Include(pgifContinuesPara);
      paraNo = -1;
    }
    std::vector<std::string_view> lines;
    for (int i = first; i < first + count; ++i) lines.emplace_back(d_.TextOf(i));
    Text(item, paraNo, flags, lines);
  }

  // Characters [from, to) (0-based) of a text item as a record of one line.
  void TextPart(int n, int from, int to, bool forced) {
    const TCustomPGItemInfo& item = d_.ItemAt(n);
    const bool unicode = item.HasFlag(pgifUnicode);
    const std::string& text = d_.TextOf(n);
    // Offsets count characters, and a Unicode character takes two bytes.
    const std::size_t unit = unicode ? 2 : 1;
    const int len = static_cast<int>(text.size() / unit);
    // Out-of-range offsets are clamped and the end is never before the start; for example, in a
    // 10-character item, -3 and 20 become 0 and 10.
    from = std::clamp(from, 0, len);
    to = std::clamp(to, from, len);
    // The checkpoint belongs to the item's start, so a part starting later omits it.
    if (from == 0) w_.Checkpoint(item);
    TPGItemFlags flags = item.Flags();
    // A part beginning inside the item continues that item's paragraph.
    int paraNo = (from > 0 || item.HasFlag(pgifContinuesPara)) ? -1 : item.ParaNo;
    if (forced && from == 0) {
      flags = flags - TPGItemFlags{pgifPageBreakBefore, pgifLineBreakBefore};
      flags.Include(pgifContinuesPara);
      paraNo = -1;
    }
    // For example a Unicode part from 2 to 5 takes 6 bytes starting at byte 4.
    const std::string_view part = std::string_view(text).substr(static_cast<std::size_t>(from) * unit,
                                                                static_cast<std::size_t>(to - from) * unit);
    Text(item, paraNo, flags, {part});
  }

  void NonText(int n, bool forced) {
    const TCustomPGItemInfo& item = d_.ItemAt(n);
    w_.Checkpoint(item);
    // The item writes its own record; here only the paragraph is chosen, -1 when it continues one
    // or is forced.
    int paraNo = item.HasFlag(pgifContinuesPara) || forced ? -1 : item.ParaNo;
    item.WritePGFRecord(w_, n, paraNo, d_.TextOf(n));
  }

private:
  void Text(const TCustomPGItemInfo& item, int paraNo, TPGItemFlags flags, const std::vector<std::string_view>& lines) {
    const bool unicode = flags.Contains(pgifUnicode);
    // Mode 3 is Unicode text written as hexadecimal in text form; binary form writes raw UTF-16
    // with mode 0, as does 8-bit text.
    const int mode = unicode && !w_.Binary() ? 3 : 0;
    // The hint is added as a quoted extra field only when it is not empty.
    const std::string hint = item.Hint().empty() ? std::string() : TPGFWriter::Quoted(item.Hint());
    w_.Header(item.StyleNo, static_cast<int>(lines.size()), paraNo, flags.Raw(), mode, item.Tag, hint);
    for (std::string_view line : lines) {
      if (!unicode) w_.Line(line);
      else if (mode == 3) w_.Line(EncodeHex(line));
      else w_.RawUTF16Line(line);
    }
  }

  TPGFWriter& w_;
  TCustomPGData& d_;
};

bool WriteItems(TPGFWriter& w, TCustomPGData& d, const TPGTextRange& r, bool selection) {
  ItemWriter items(w, d);
  // Range offsets are one more than the 0-based character offsets that TextPart takes; for an
  // object, FirstOffs of at least 1 means the range begins after it, and LastOffs of at least 1
  // means the object is included.
  const int F = r.FirstItem, E = r.LastItem;
  const bool fText = d.ItemAt(F).IsText();
  const bool eText = d.ItemAt(E).IsText();
  // A part of a single text item.
  if (F == E && fText && (r.FirstOffs > d.FirstOffset(F) || r.LastOffs < d.EndOffset(F))) {
    // When a selection starts inside a paragraph that begins with a list marker, the marker is
    // written first and the part is forced to continue its paragraph.
    const int first = d.ParaFirstItem(F);
    const bool forced = selection && first < F && d.ItemAt(first).StyleNo == pgsListMarker;
    if (forced) items.NonText(first, false);
    items.TextPart(F, r.FirstOffs - 1, r.LastOffs - 1, forced);
    return true;
  }
  bool forceNext = false;
  if (selection) {
    const int first = d.ParaFirstItem(F);
    if (first < F && d.ItemAt(first).StyleNo == pgsListMarker) {
      items.NonText(first, false);
      forceNext = true;
    }
  }
  // A run gathers consecutive joinable text items into one record; runForced marks that its first
  // item must be written forced.
  int runFirst = -1, runCount = 0;
  bool runForced = false;
  auto flush = [&] {
    if (runCount == 0) return;
    // Only the run's first item can have a checkpoint, since Joins refuses items that have one.
    w.Checkpoint(d.ItemAt(runFirst));
    int first = runFirst, count = runCount;
    if (runForced) {
      // A forced first item differs in flags and paragraph from the rest, so it takes a one-line
      // record of its own.
      items.TextRecord(first, 1, true);
      ++first;
      --count;
    }
    if (count > 0) items.TextRecord(first, count, false);
    runCount = 0;
    runForced = false;
  };
  // A cut last text item is left out of the loop and written as a part after the final flush.
  const bool eCut = eText && r.LastOffs < d.EndOffset(E);
  for (int i = F; i <= E; ++i) {
    const bool text = d.ItemAt(i).IsText();
    if (i == E && eCut) break;
    // A first item entered partway is written as a part up to its end and never starts a run.
    if (i == F && text && r.FirstOffs > d.FirstOffset(F)) {
      items.TextPart(F, r.FirstOffs - 1, d.ItemLength(F), false);
      forceNext = false;
      continue;
    }
    if (i == F && !text && r.FirstOffs >= 1 && F != E) continue;  // the range begins after the object
    if (runCount > 0 && items.Joins(runFirst, i) && !forceNext) {
      ++runCount;
      continue;
    }
    flush();
    if (text) {
      runFirst = i;
      runCount = 1;
      runForced = forceNext;
    } else if (i != E || r.LastOffs >= 1) {
      // A non-text last item is written only when LastOffs of at least 1 shows it is included.
      items.NonText(i, forceNext);
    }
    // Forcing applies only to the first item written after the list marker.
    forceNext = false;
  }
  flush();
  if (eCut) {
    items.TextPart(E, E == F ? r.FirstOffs - 1 : 0, r.LastOffs - 1, false);
  } else if (E == d.CountItems() - 1 && r.LastOffs >= d.EndOffset(E) && d.PendingCheckpoint()) {
    // A checkpoint pending after the last item is written, in the same form as Checkpoint, only
    // when the range reaches the end of the document.
    const TPGCPInfo& cp = *d.PendingCheckpoint();
    w.RawHeader("-2 1 0 0 0 " + w.TagField(cp.Tag) + " " + (cp.RaiseEvent ? "1" : "0") + " " +
                (cp.Persistent ? "1" : "0"));
    w.Line(cp.Name);
  }
  return true;
}

}  // namespace

bool SavePGFToStream(TCustomPGData& data, std::string& stream, const TPGFSaveArgs& args) {
  try {
    // An empty document writes nothing and succeeds; any exception, including the one for an
    // oversized block, turns into false, and the stream keeps whatever had been appended before
    // it.
    if (data.CountItems() == 0) return true;
    TPGFWriter w(data, stream);
    const TPGFOptions o = w.Options();
    {
      // One allocation for the whole output instead of repeated doubling of a large buffer.
      std::size_t estimate = stream.size() + 256;
      // Text can take two bytes per byte as hexadecimal, plus about 24 bytes for each header.
      for (int i = 0; i < data.CountItems(); ++i) estimate += data.TextOf(i).size() * 2 + 24;
      stream.reserve(estimate);
    }
    const bool selection = args.Selection != nullptr;
    const bool top = data.GetParentData() == nullptr;
    // The version record always comes first.
    w.RawHeader("-8 1 3");
    if (!selection && o.Contains(pgfoSaveBack) && args.Background) WriteBackground(w, *args.Background, args.Color);
    TPGStyle* style = data.GetStyle();
    // Text styles are written for the main document or a selection, while paragraph and list
    // styles are written only for top-level data.
    if ((data.IsMainDocument() || selection) && style) {
      if (o.Contains(pgfoSaveTextStyles)) WriteStyles(w, 1, style->TextStyles, style->Name);
      if (o.Contains(pgfoSaveParaStyles) && top) {
        WriteStyles(w, 2, style->ParaStyles, style->Name);
        WriteStyles(w, 4, style->ListStyles, style->Name);
      }
      IPGDataOwner* owner = data.GetRootData()->Owner();
      std::vector<std::string>* info = owner ? owner->DocumentInfo() : nullptr;
      if (o.Contains(pgfoSaveDocProperties) && info && !info->empty()) WriteDocumentInfo(w, *info);
    }
    if (o.Contains(pgfoSaveLayout) && top && args.Layout && !selection) WriteLayout(w, *args.Layout);
    // Without a selection the range spans the whole document.
    TPGTextRange r{0, data.FirstOffset(0), data.CountItems() - 1, data.EndOffset(data.CountItems() - 1)};
    if (selection) {
      r = *args.Selection;
      // A reversed selection is swapped into order; for example items 5 to 2 become 2 to 5.
      if (r.FirstItem > r.LastItem || (r.FirstItem == r.LastItem && r.FirstOffs > r.LastOffs)) {
        std::swap(r.FirstItem, r.LastItem);
        std::swap(r.FirstOffs, r.LastOffs);
      }
      // Item indexes outside the document fail, while an empty selection succeeds after only the
      // records written above.
      if (r.FirstItem < 0 || r.LastItem >= data.CountItems()) return false;
      if (r.FirstItem == r.LastItem && r.FirstOffs == r.LastOffs) return true;  // nothing selected
    }
    return WriteItems(w, data, r, selection);
  } catch (const std::exception&) {
    return false;
  }
}

bool SavePGFFile(TCustomPGData& data, const std::string& fileName, const TPGFSaveArgs& args, std::string* error) {
  // The whole file is built in memory and then written in one call.
  std::string bytes;
  if (!SavePGFToStream(data, bytes, args)) {
    if (error) *error = "the document could not be written";
    return false;
  }
  std::string why;
  if (WriteDocumentFile(fileName, bytes, why)) return true;
  if (error) *error = why;
  return false;
}

bool WriteSubDocumentData(TCustomPGData& data, std::string& stream) {
  IPGDataOwner* owner = data.GetRootData()->Owner();
  const TPGFOptions saved = owner ? owner->GetPGFOptions() : kDefaultPGFOptions;
  // Background saving is turned off on the owner only for this save and restored afterwards;
  // SavePGFToStream catches exceptions, so the restore is always reached.
  if (owner && saved.Contains(pgfoSaveBack)) owner->SetPGFOptions(saved - TPGFOptions{pgfoSaveBack});
  std::string body;
  const bool ok = SavePGFToStream(data, body, {});
  if (owner) owner->SetPGFOptions(saved);
  if (body.size() > UINT32_MAX) return false;  // its 32-bit count could not frame it
  // The body is framed by its 32-bit little-endian length so that a reader can find where it ends.
  PutLE32(stream, static_cast<std::uint32_t>(body.size()));
  stream += body;
  return ok;
}

std::string WrapPGFForClipboard(std::string_view pgf) {
  std::string out;
  out.reserve(pgf.size() + 4);
  // The length prefix uses the same little-endian form that UnwrapPGFFromClipboard reads.
  PutLE32(out, static_cast<std::uint32_t>(pgf.size()));
  out.append(pgf);
  return out;
}

bool UnwrapPGFFromClipboard(std::string_view bytes, std::string_view& pgf) {
  if (bytes.size() < 4) return false;
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  // The size is at least 4 here, so the subtraction cannot wrap; any bytes after n are ignored,
  // and pgf views into bytes, so it must not outlive them.
  if (n > bytes.size() - 4) return false;
  pgf = bytes.substr(4, n);
  return true;
}

}  // namespace pagora
