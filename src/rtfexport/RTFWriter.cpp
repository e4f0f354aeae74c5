// The RTF writer: one save from preparation to the closing brace, and the body of
// paragraphs with their text runs, links, bookmarks and the items that write themselves.
#include "rtfexport/RTFWriter.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ostream>
#include <random>

#include "model/BreakItem.h"
#include "model/CPGData.h"
#include "model/ControlItem.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/FileIO.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "rtfexport/RTFWritePictures.h"
#include "rtfexport/RTFWriteSession.h"
#include "rtfexport/RTFWriteTables.h"
#include "rtfexport/RTFWriteText.h"
#include "tables/TableItem.h"

namespace pagora {

namespace {

// The part [from, to) (in characters) of an item's stored text.
std::string_view Slice(const std::string& text, bool unicode, int from, int to) {
  // Each character of Unicode text takes two bytes, so for 10 bytes len is 5; from -1 and to
  // INT_MAX clamp to [0, 5), and a to below from gives an empty part.
  const std::size_t unit = unicode ? 2 : 1;
  const int len = static_cast<int>(text.size() / unit);
  const int a = std::clamp(from, 0, len);
  const int b = std::clamp(to, a, len);
  return std::string_view(text).substr(static_cast<std::size_t>(a) * unit, static_cast<std::size_t>(b - a) * unit);
}

// Full-width items end their own paragraph, so WriteParagraphStart writes no \par after one.
bool IsFullLine(const TCustomPGItemInfo& item) { return item.QueryTrait(pgitFullWidth); }

// Nested data, such as a table cell's, has no owner of its own and borrows the nearest parent's;
// null when no level has one.
IPGDataOwner* OwnerOf(const TCustomPGData& data) {
  for (const TCustomPGData* d = &data; d; d = d->GetParentData())
    if (IPGDataOwner* owner = d->Owner()) return owner;
  return nullptr;
}

// A quote would end the field's target early.
std::string QuoteSafeTarget(std::string_view target) {
  // For example, a"b becomes a%22b; backslashes and braces are escaped afterwards by
  // AppendRTFEscaped.
  std::string s;
  for (const char c : target) {
    if (c == '"') s += "%22";
    else s += c;
  }
  return s;
}

}  // namespace

// ---------------------------------------------------------------- the session

TPGRTFWriteSession::TPGRTFWriteSession(const TPGRTFWriter& settings, TCustomPGData& data, const TPGStyle& style,
                                       std::string& out)
    : settings_(settings),
      data_(data),
      style_(style),
      out_(out),
      twipsPerPixel_(1440.0 / std::max(1, settings.PixelsPerInch)),
      ansiCodePage_(ResolveCodePage(style.DefCodePage)) {
  // A fixed seed makes list and template identifiers repeat from save to save; otherwise the
  // device's value mixed with the clock gives each session new ones.
  if (settings.ListIdSeed) {
    ids_.seed(*settings.ListIdSeed);
  } else {
    std::random_device device;
    ids_.seed(device() ^ static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  }
}

bool TPGRTFWriteSession::HasOption(TPGRTFOption option) const { return settings_.Options.Contains(option); }

// The sets are cleared before collecting, and all of them are filled before WriteDocument writes
// the header.
void TPGRTFWriteSession::Prepare() {
  fonts_.clear();
  markerOverride_.clear();
  CollectFonts();
  CollectColors();
  CollectMarkers();
}

// Order matters: the collections come first, then the header, then the body; the last brace closes
// the document group.
void TPGRTFWriteSession::WriteDocument(const TPGTextRange* range, bool selectionOnly) {
  Prepare();
  WriteHeader();
  // Without a selection, a selection-only save has no body.
  if (range || !selectionOnly) WriteItems(data_, range, !selectionOnly);
  out_ += "}";
}

// A held document such as a cell writes all its items; with wholeFile false it gets no closing
// \par for an empty last paragraph.
void TPGRTFWriteSession::WriteHeldDocument(const TCustomPGData& data) { WriteItems(data, nullptr, false); }

// ---------------------------------------------------------------- body

void TPGRTFWriteSession::WriteItems(const TCustomPGData& data, const TPGTextRange* range, bool wholeFile) {
  // first means no paragraph has been opened yet, so the first start writes no \par; previous is
  // the last written item, or -1 for none.
  const int count = data.CountItems();
  bool first = true;
  int previous = -1;
  if (count > 0) {
    // Text offsets count from 1, so from = FirstOffs - 1. A non-text item's offset is 0 before it
    // and 1 after it.
    TPGTextRange r{0, data.FirstOffset(0), count - 1, data.EndOffset(count - 1)};
    if (range) r = *range;
    // WriteRTF catches this and returns false.
    if (r.FirstItem < 0 || r.LastItem >= count || r.FirstItem > r.LastItem)
      throw EPagoraError(msg::ItemIndexOutOfBounds);
    // A selection inside a list paragraph keeps the paragraph's marker.
    if (range) {
      // If a selection starts at item 5 in a paragraph that begins with a marker at item 3, the
      // marker is written first so the list formatting comes with it.
      const int paraFirst = data.ParaFirstItem(r.FirstItem);
      if (paraFirst < r.FirstItem && data.ItemAt(paraFirst).StyleNo == pgsListMarker) {
        WriteParagraphStart(data, paraFirst, true, -1);
        WriteNonTextItem(data, paraFirst);
        first = false;
        previous = paraFirst;
      }
    }
    for (int n = r.FirstItem; n <= r.LastItem; ++n) {
      const TCustomPGItemInfo& item = data.ItemAt(n);
      const bool text = item.IsText();
      int from = 0, to = INT_MAX;
      if (n == r.FirstItem) {
        if (!text && r.FirstOffs >= 1 && n != r.LastItem) continue;  // starts after the object
        if (text) from = r.FirstOffs - 1;
      }
      if (n == r.LastItem) {
        // If the selection ends before the object, or starts and ends on the same object with the
        // start after it, nothing of the object is selected.
        if (!text && (r.LastOffs <= 0 || (n == r.FirstItem && r.FirstOffs >= 1))) continue;
        if (text) to = r.LastOffs - 1;
      }
      // A text item of length 5 with FirstOffs 6 gives from 5, and min(INT_MAX, 5) <= 5, so it is
      // skipped. Empty items stay, so empty paragraphs are still written.
      if (range && text && (n == r.FirstItem || n == r.LastItem) && data.ItemLength(n) > 0 &&
          std::min(to, data.ItemLength(n)) <= from)
        continue;  // nothing of it is selected
      if (first || data.StartsLine(n)) WriteParagraphStart(data, n, first, previous);
      if (item.Checkpoint) WriteBookmark(item.Checkpoint->Name);
      // If true, a field group is open; the "}}" below closes its result and the field.
      const bool link = WriteHyperlinkStart(data, n);
      if (text) WriteTextItem(data, n, from, to);
      else WriteNonTextItem(data, n);
      if (link) out_ += "}}";
      first = false;
      previous = n;
    }
  }
  // A checkpoint pending after the last item belongs only to a full write, never to a selection.
  if (!range) {
    if (const TPGCPInfo* pending = data.PendingCheckpoint()) WriteBookmark(pending->Name);
  }
  if (wholeFile && count > 0) {
    const int last = count - 1;
    // An empty last paragraph (a list paragraph's after its marker too) is ended, or readers
    // drop it.
    const bool emptyLast = data.ItemAt(last).IsText() && data.ItemLength(last) == 0 &&
                           (data.StartsPara(last) ||
                            (last > 0 && data.ItemAt(last - 1).StyleNo == pgsListMarker && data.StartsPara(last - 1)));
    if (emptyLast) out_ += "\\par";
  }
}

// The first paragraph of the output writes no \par, because nothing comes before it.
void TPGRTFWriteSession::WriteParagraphStart(const TCustomPGData& data, int n, bool firstOfOutput, int previous) {
  const TCustomPGItemInfo& item = data.ItemAt(n);
  out_ += "\r\n";
  if (!firstOfOutput) {
    // A line break stays inside the current paragraph and returns before \pard, so the paragraph
    // formatting carries on.
    if (item.HasFlag(pgifLineBreakBefore)) {
      out_ += "\\line";
      return;
    }
    const TCustomPGItemInfo* before = previous >= 0 ? &data.ItemAt(previous) : nullptr;
    // This resets the marker's character formatting before the new paragraph.
    if (before && before->StyleNo == pgsListMarker) out_ += "\\plain";
    // Tables and breaks end their own paragraphs. A page break follows the paragraph end, so
    // that an empty paragraph before it stays one.
    if (!before || !IsFullLine(*before)) out_ += "\\par";
    if (item.HasFlag(pgifPageBreakBefore)) out_ += "\\page";
  }
  out_ += "\\pard";
  const int paraNo = ValidParaStyle(item.ParaNo);
  if (HasOption(pgrtfSaveStyleSheet)) out_ += "\\s" + std::to_string(paraNo);
  const TPGListLevel* markerLevel = nullptr;
  // Only a marker item passes its list level, so the paragraph gets the list's indents.
  if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item)) markerLevel = marker->LevelOf(&style_);
  WriteParaFormatting(paraNo, false, markerLevel);
}

void TPGRTFWriteSession::WriteBookmark(const std::string& name) {
  // An unnamed checkpoint takes a generated name. The counter advances for named ones too, so
  // generated numbers can skip.
  const std::string written = name.empty() ? "PagoraCheckpoint" + std::to_string(checkpointCounter_)
                                           : RTFBookmarkName(name);
  ++checkpointCounter_;
  out_ += "{\\*\\bkmkstart " + written + "}{\\*\\bkmkend " + written + "}";
}

bool TPGRTFWriteSession::WriteHyperlinkStart(const TCustomPGData& data, int n) {
  const TCustomPGItemInfo& item = data.ItemAt(n);
  std::string target, extras;
  // A handler replaces the default entirely. By default, a text item's jump comes from its
  // effective text style and other items query the styled trait.
  if (settings_.OnWriteHyperlink) {
    settings_.OnWriteHyperlink(data, n, target, extras);
  } else {
    const bool jump = item.IsText() ? TextStyle(data.EffectiveStyleOf(n)).Jump
                                    : item.QueryStyledTrait(pgstJump, &style_);
    if (jump && item.Tag.IsString()) target = std::string(item.Tag.AsString());
  }
  // No field group is opened, so the caller writes no closing braces.
  if (target.empty() && extras.empty()) return false;
  out_ += "{\\field{\\*\\fldinst HYPERLINK \"";
  AppendRTFEscaped(out_, QuoteSafeTarget(target));
  out_ += '"';
  if (!extras.empty()) {
    out_ += ' ';
    AppendRTFEscaped(out_, extras);
  }
  out_ += "}{\\fldrslt";
  return true;
}

bool TPGRTFWriteSession::SuppliedByApplication(const TCustomPGData& data, int n) {
  if (!settings_.OnSaveItemToFile) return false;
  std::string rtf;
  // The supplied RTF is appended unchanged, and only when the handler returns true.
  if (!settings_.OnSaveItemToFile(data, n, rtf)) return false;
  out_ += rtf;
  return true;
}

void TPGRTFWriteSession::WriteTextItem(const TCustomPGData& data, int n, int fromChar, int toChar) {
  const TCustomPGItemInfo& item = data.ItemAt(n);
  const int styleNo = ValidTextStyle(data.EffectiveStyleOf(n));
  out_ += "\\plain ";
  // Character styles are numbered after the paragraph styles: with 3 paragraph styles, text style
  // 2 writes \cs5.
  if (HasOption(pgrtfSaveStyleSheet)) out_ += "\\cs" + std::to_string(styleNo + style_.ParaStyles.Count());
  WriteCharFormatting(styleNo, false);
  // Formatting is written before the handler runs, so supplied RTF starts with this item's
  // formatting.
  if (SuppliedByApplication(data, n)) return;
  const bool unicode = item.HasFlag(pgifUnicode);
  const std::string_view part = Slice(data.TextOf(n), unicode, fromChar, toChar);
  // Unicode text is converted to the ANSI code page but not escaped, so its control words stay
  // live.
  if (TextStyle(styleNo).Options.Contains(pgteoRTFCode)) {
    // RTF code in the text is the author's own, written as it is.
    out_ += unicode ? UTF16ToCodePage(ansiCodePage_, U16FromBytes(part)) : std::string(part);
  } else if (unicode) {
    const std::optional<TPGCodePage> fallback =
        HasOption(pgrtfDuplicateUnicode) ? std::optional<TPGCodePage>(ResolveCodePage(data.StyleCodePage(styleNo)))
                                         : std::nullopt;
    AppendRTFUnicode(out_, U16FromBytes(part), fallback);
  } else {
    AppendRTFEscaped(out_, part);
  }
}

void TPGRTFWriteSession::WriteNonTextItem(const TCustomPGData& data, int n) {
  if (SuppliedByApplication(data, n)) return;
  const TCustomPGItemInfo& item = data.ItemAt(n);
  // The first matching type wins. An item of none of these types writes nothing.
  if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item)) {
    WriteMarker(*marker);
  } else if (const auto* picture = dynamic_cast<const TPGGraphicItemInfo*>(&item)) {
    WritePictureRTF(*this, *picture);
  } else if (const auto* rule = dynamic_cast<const TPGBreakItemInfo*>(&item)) {
    WriteBreakRTF(*this, *rule);
  } else if (const auto* table = dynamic_cast<const TPGTableItemInfo*>(&item)) {
    // A table takes the alignment of its own paragraph's style.
    WriteTableRTF(*this, *table, style_.ParaStyles[ValidParaStyle(item.ParaNo)].Alignment);
  } else if (const auto* control = dynamic_cast<const TPGControlItemInfo*>(&item)) {
    // What the application gives for a control is RTF of its own.
    if (IPGDataOwner* owner = OwnerOf(data); owner && control->Control) {
      std::string rtf;
      // Nothing is written when no level has an owner or the control is null.
      owner->SaveComponentToFile(std::string(), control->Control.get(), pgsfRTF, rtf);
      out_ += rtf;
    }
  }
  // Bullets and hot spots show images of an image list, which RTF cannot refer to.
}

// ---------------------------------------------------------------- the writer

TPGRTFWriter::TPGRTFWriter(TCustomPGData& data) : data_(data) {}

bool TPGRTFWriter::WriteRTF(std::string& out, bool selectionOnly) {
  try {
    const TPGStyle* style = data_.GetStyle();
    if (!style) return false;
    TPGRTFWriteSession session(*this, data_, *style, out);
    // Selection is used only for a selection-only save; a selection-only save without a selection
    // writes just the header and the closing brace.
    session.WriteDocument(selectionOnly && Selection ? &*Selection : nullptr, selectionOnly);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TPGRTFWriter::WriteRTFToStream(std::ostream& stream, bool selectionOnly) {
  std::string bytes;
  const bool ok = WriteRTF(bytes, selectionOnly);
  // The bytes are written even when WriteRTF failed, so the stream can get partial RTF.
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return ok && stream.good();
}

bool TPGRTFWriter::WriteRTFFile(const std::string& fileName, bool selectionOnly, std::string* error) {
  std::string bytes;
  // The file is written only after the whole RTF is built, so a failed conversion leaves the disk
  // untouched.
  if (!WriteRTF(bytes, selectionOnly)) {
    if (error) *error = "the document could not be written as RTF";
    return false;
  }
  std::string why;
  if (!WriteDocumentFile(fileName, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

}  // namespace pagora
