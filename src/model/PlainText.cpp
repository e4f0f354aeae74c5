/*
 * Converts between a document's items and plain text. Writing walks the whole document or a range
 * and passes each item through the owner's handler or the item's own export into a TextSink, with
 * CR LF before items that start a line. The sink holds 8-bit or UTF-16LE bytes; UTF-8 output is
 * transcoded from them at the end. Reading cuts the input into pieces at line ends, separators and
 * form feeds. A PieceAdder appends each piece and decides its paragraph style, whether it starts a
 * paragraph or a line, and any page break. The public entry points catch exceptions and report
 * failure as false.
 */
#include "model/PlainText.h"

#include <algorithm>

#include "model/CPGData.h"
#include "model/PGStyle.h"
#include "platform/FileIO.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

// ---------------------------------------------------------------- writing

// Appends text in the output encoding: 8-bit bytes, or UTF-16LE bytes for Unicode and UTF-8
// output (UTF-8 is transcoded from UTF-16 at the end).
class TextSink {
public:
  // defCodePage is used when UTF-16 text must go into 8-bit output.
  TextSink(std::string& out, bool unicode, TPGCodePage defCodePage)
      : out_(out), unicode_(unicode), defCP_(defCodePage) {}

  // For Unicode output, 8-bit bytes are first converted from their own code page to UTF-16.
  void Append8(std::string_view bytes, TPGCodePage codePage) {
    if (!unicode_) out_.append(bytes);
    else out_ += BytesFromU16(CodePageToUTF16(codePage, bytes));
  }
  void AppendUTF16Bytes(std::string_view bytes) {
    // An odd byte count cannot be UTF-16 and throws; WritePlainText turns the exception into
    // false.
    if (bytes.size() % 2 != 0) throw EPagoraError(msg::CantPerformUnicode);
    if (unicode_) out_.append(bytes);
    else out_ += UTF16ToCodePage(defCP_, U16FromBytes(bytes));
  }
  void LineEnd() {
    // Four bytes: each of CR and LF followed by a zero high byte, little-endian.
    if (unicode_) out_.append("\r\0\n\0", 4);
    else out_.append("\r\n");
  }
  [[nodiscard]] bool unicode() const noexcept { return unicode_; }

private:
  std::string& out_;
  bool unicode_;
  TPGCodePage defCP_;
};

// The part [from, to) (in characters) of an item's stored text.
std::string_view Slice(const std::string& text, bool unicode, int from, int to) {
  // unit is the bytes per character: 2 for stored Unicode text. Both ends are clamped into the
  // text, with the end never before the start, so a reversed range or one past the end gives an
  // empty view. E.g. "hello" with from 1 and to 3 gives "el"; from 4 and to 2 gives "".
  const std::size_t unit = unicode ? 2 : 1;
  const std::size_t len = text.size() / unit;
  const std::size_t a = static_cast<std::size_t>(std::clamp(from, 0, static_cast<int>(len)));
  const std::size_t b = static_cast<std::size_t>(std::clamp(to, static_cast<int>(a), static_cast<int>(len)));
  return std::string_view(text).substr(a * unit, (b - a) * unit);
}

// fromChar and toChar are 0-based here. A handler on the root document's owner can replace the
// whole item. Otherwise a text item gives its characters and any other item gives its own text
// export.
void WriteItem(TCustomPGData& data, TextSink& sink, int n, int fromChar, int toChar, const TPGTextWriteOptions& o) {
  const TCustomPGItemInfo& item = data.ItemAt(n);
  const std::string& text = data.TextOf(n);
  TCustomPGData* root = data.GetRootData();
  const bool unicodeOut = sink.unicode();
  // The handler belongs to the root's owner, so items of nested documents reach the same handler.
  // It receives the item's text, or an empty string for non-text items.
  if (IPGDataOwner* owner = root->Owner(); owner && owner->WantsSaveItemToFile()) {
    std::string replaced = item.IsText() ? text : std::string();
    if (owner->SaveItemToFile(o.Path, &data, n, pgsfText, unicodeOut, replaced)) {
      // The handler's text is in the output encoding.
      if (unicodeOut) sink.AppendUTF16Bytes(replaced);
      else sink.Append8(replaced, data.DefCodePage());
      return;
    }
  }
  if (item.IsText()) {
    const bool unicode = item.HasFlag(pgifUnicode);
    const std::string_view part = Slice(text, unicode, fromChar, toChar);
    if (unicode) sink.AppendUTF16Bytes(part);
    else sink.Append8(part, data.StyleCodePage(data.EffectiveStyleOf(n)));
    return;
  }
  // The export is treated as UTF-16 only when the item reports pgitUnicodeText and the output is
  // Unicode. Otherwise it is taken as 8-bit in the document's default code page.
  const bool itemUnicode = item.QueryTrait(pgitUnicodeText);
  const std::string exported = item.AsText(o.LineWidth, &data, text, o.Path, false, unicodeOut);
  if (itemUnicode && unicodeOut) sink.AppendUTF16Bytes(exported);
  else sink.Append8(exported, data.DefCodePage());
}

}  // namespace

// The result is built in body and appended to out only after every item is written.
bool WritePlainText(TCustomPGData& data, std::string& out, const TPGTextWriteOptions& o) {
  try {
    const bool unicode = o.Encoding != TPGTextEncoding::EightBit;
    std::string body;
    TextSink sink(body, unicode, data.DefCodePage());
    if (data.CountItems() > 0) {
      TPGTextRange r{0, data.FirstOffset(0), data.CountItems() - 1, data.EndOffset(data.CountItems() - 1)};
      if (o.Range) r = *o.Range;
      // Only item indexes are checked; offsets are clamped later by Slice.
      if (r.FirstItem < 0 || r.LastItem >= data.CountItems() || r.FirstItem > r.LastItem)
        throw EPagoraError(msg::ItemIndexOutOfBounds);
      // A selection inside a list paragraph begins with the paragraph's marker.
      if (o.Range) {
        // The marker is written only when the range starts after its paragraph's first item.
        const int first = data.ParaFirstItem(r.FirstItem);
        if (first < r.FirstItem && data.ItemAt(first).StyleNo == pgsListMarker)
          WriteItem(data, sink, first, 0, INT32_MAX, o);
      }
      for (int n = r.FirstItem; n <= r.LastItem; ++n) {
        // The range's first item never gets a line end before it.
        if (n > r.FirstItem && data.StartsLine(n)) sink.LineEnd();
        const bool text = data.ItemAt(n).IsText();
        int from = 0, to = INT32_MAX;
        // Text offsets are 1-based and become 0-based (k-1); a non-text item is skipped when the
        // range starts after it. E.g. a range starting at offset 3 of a text item writes from
        // character index 2.
        if (n == r.FirstItem) {
          if (!text && r.FirstOffs >= 1 && n != r.LastItem) continue;  // starts after the object
          if (text) from = r.FirstOffs - 1;
        }
        if (n == r.LastItem) {
          if (!text && r.LastOffs <= 0) continue;  // ends before the object
          // A range that starts after a non-text item and ends in that same item covers nothing of
          // it.
          if (!text && n == r.FirstItem && r.FirstOffs >= 1) continue;
          if (text) to = r.LastOffs - 1;
        }
        WriteItem(data, sink, n, from, to, o);
      }
    }
    std::string result;
    // The byte-order mark matches the final encoding; 8-bit output never gets one.
    if (o.Encoding == TPGTextEncoding::UTF8) {
      if (o.WriteBOM) result = "\xEF\xBB\xBF";
      result += UTF16ToUTF8(U16FromBytes(body));
    } else {
      if (o.WriteBOM && unicode) result = "\xFF\xFE";
      result += body;
    }
    out += result;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Conversion happens in memory first, so a failed conversion leaves the file alone. The file
// writer's own message is passed on.
bool WritePlainTextFileAs(TCustomPGData& data, const std::string& fileName, const TPGTextWriteOptions& options,
                          std::string* error) {
  std::string bytes;
  if (!WritePlainText(data, bytes, options)) {
    if (error) *error = "the document could not be converted to text";
    return false;
  }
  std::string why;
  if (!WriteDocumentFile(fileName, bytes, why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

bool WritePlainTextFile(TCustomPGData& data, const std::string& fileName, int lineWidth, bool unicode,
                        std::string* error) {
  // Whole document, no range; Unicode means UTF-16 with its mark.
  TPGTextWriteOptions o;
  o.Encoding = unicode ? TPGTextEncoding::UTF16 : TPGTextEncoding::EightBit;
  o.WriteBOM = unicode;
  o.LineWidth = lineWidth;
  return WritePlainTextFileAs(data, fileName, o, error);
}

// ---------------------------------------------------------------- reading

namespace {

// Where the next piece of text goes.
enum class PieceStart { First, NewPara, NewLine };

// Adds the pieces of a text one after another, deciding paragraphs, lines and page breaks.
class PieceAdder {
public:
  // The document's paragraph mode is saved, and the destructor restores it even when an append
  // throws, since Add changes the mode for each piece.
  PieceAdder(TCustomPGData& data, const TPGTextReadOptions& o) : data_(data), o_(o), savedMode_(data.ParagraphMode()) {}
  ~PieceAdder() { data_.SetParagraphMode(savedMode_); }
  PieceAdder(const PieceAdder&) = delete;
  PieceAdder& operator=(const PieceAdder&) = delete;

  void SetNext(PieceStart start) { next_ = start; }
  // The request is dropped when the document has no page breaks.
  void PageBreakNext() { pageBreak_ = data_.SupportsPageBreaks(); }
  [[nodiscard]] bool AddedAny() const noexcept { return added_; }

  // The first piece takes ParaStyle; later pieces take the paragraph style of the first piece's
  // item and start a paragraph or only a line, as next_ says. A pending page break forces a
  // paragraph, turns a style of -1 into the first piece's style or 0, and afterwards sets the
  // page-break flag on the last item while clearing its continuation and line-break flags. E.g.
  // with ParaStyle -1, "a\fb" continues the last paragraph with "a"; "b" then starts a paragraph
  // in a's style with a page break.
  template <class AppendFn>
  void Add(AppendFn append) {
    int paraNo = o_.ParaStyle;
    bool paragraphMode = true;
    if (next_ != PieceStart::First) {
      paraNo = firstParaNo_;
      paragraphMode = next_ == PieceStart::NewPara;
    }
    if (pageBreak_) {
      paragraphMode = true;  // a page break starts a paragraph
      if (paraNo < 0) paraNo = firstParaNo_ >= 0 ? firstParaNo_ : 0;
    }
    data_.SetParagraphMode(paragraphMode);
    append(paraNo);
    const int last = data_.CountItems() - 1;
    if (pageBreak_) {
      TPGItemProps props = data_.PropsOf(last);
      props.Flags.Include(pgifPageBreakBefore).Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore);
      data_.SetItemProps(last, props);
    }
    if (!added_) firstParaNo_ = data_.ItemAt(last).ParaNo;
    pageBreak_ = false;
    added_ = true;
    // This is the default for the next piece, so readers call SetNext only when a separator asks
    // for something else.
    next_ = o_.AsSingleParagraph ? PieceStart::NewLine : PieceStart::NewPara;
  }

private:
  TCustomPGData& data_;
  const TPGTextReadOptions& o_;
  bool savedMode_;
  PieceStart next_ = PieceStart::First;
  bool pageBreak_ = false;
  bool added_ = false;
  // Stays -1 until the first piece is added.
  int firstParaNo_ = -1;
};

}  // namespace

// Lines end at CR LF, LF or a lone CR. Every line, even an empty one, adds at least one piece, so
// blank lines become empty paragraphs. A final line end adds no extra empty line, and empty input
// adds nothing.
bool ReadPlainText8(TCustomPGData& data, std::string_view bytes, const TPGTextReadOptions& o) {
  try {
    PieceAdder adder(data, o);
    auto addPiece = [&](std::string_view piece) {
      adder.Add([&](int paraNo) {
        // With a code page set the bytes are converted to UTF-16; otherwise they are appended as
        // 8-bit text.
        if (o.CodePage >= 0) data.AppendTextUTF16(CodePageToUTF16(o.CodePage, piece), o.TextStyle, paraNo);
        else data.AppendText8(piece, o.TextStyle, paraNo);
      });
    };
    std::string line;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
      // One line, ended by CR LF, LF or CR.
      std::size_t end = i;
      while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
      line.assign(bytes.substr(i, end - i));
      std::replace(line.begin(), line.end(), '\0', '?');
      if (end < n) {
        i = end + ((bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ? 2 : 1);
      } else {
        i = n;
      }
      // Form feeds split the line; the piece after one starts a new page.
      bool addedInLine = false;
      std::size_t start = 0;
      for (;;) {
        const std::size_t ff = line.find('\f', start);
        const std::string_view piece =
            std::string_view(line).substr(start, ff == std::string::npos ? std::string::npos : ff - start);
        if (!piece.empty()) {
          addPiece(piece);
          addedInLine = true;
        }
        if (ff == std::string::npos) break;
        adder.PageBreakNext();
        // Only after a non-empty piece is a new paragraph requested; the page break forces one
        // anyway.
        if (!piece.empty()) adder.SetNext(PieceStart::NewPara);
        start = ff + 1;
      }
      // A line holding only form feeds still adds one empty piece, which carries the pending page
      // break.
      if (!addedInLine) addPiece(std::string_view{});
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The units are scanned once, cutting a piece at each separator. CR, LF, and the pairs CR LF and
// LF CR end a paragraph, or a line in single-paragraph mode. U+2029 always ends a paragraph, while
// units 0, 11 and U+2028 end only a line. E.g. "a\r\nb" gives "a" and "b" as two paragraphs.
bool ReadUTF16Units(TCustomPGData& data, std::u16string_view units, const TPGTextReadOptions& o) {
  PieceAdder adder(data, o);
  auto addPiece = [&](std::u16string_view piece) {
    adder.Add([&](int paraNo) { data.AppendTextUTF16(piece, o.TextStyle, paraNo); });
  };
  const std::size_t n = units.size();
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = units[i];
    switch (c) {
      case u'\r':
      case u'\n': {
        addPiece(units.substr(start, i - start));
        const char16_t partner = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < n && units[i + 1] == partner) ++i;
        adder.SetNext(o.AsSingleParagraph ? PieceStart::NewLine : PieceStart::NewPara);
        start = i + 1;
        break;
      }
      case 0x2029:
        addPiece(units.substr(start, i - start));
        adder.SetNext(PieceStart::NewPara);
        start = i + 1;
        break;
      case 0:
      case 11:
      case 0x2028:
        addPiece(units.substr(start, i - start));
        adder.SetNext(PieceStart::NewLine);
        start = i + 1;
        break;
      // A form feed cuts a piece only when text precedes it; the next piece then gets a page
      // break.
      case 12:
        if (i > start) {
          addPiece(units.substr(start, i - start));
          adder.SetNext(PieceStart::NewPara);
        }
        adder.PageBreakNext();
        start = i + 1;
        break;
      default: break;
    }
  }
  // Trailing text becomes the last piece, and a trailing line end adds no empty piece. Empty input
  // adds one empty paragraph, except when ParaStyle is -1.
  if (start < n) addPiece(units.substr(start));
  else if (!adder.AddedAny() && o.ParaStyle != -1) addPiece(std::u16string_view{});
  return true;
}

}  // namespace

bool ReadPlainTextUTF16(TCustomPGData& data, std::string_view bytes, const TPGTextReadOptions& o, std::string* error) {
  try {
    if (bytes.size() % 2 != 0) throw EPagoraError(msg::CantPerformUnicode);
    std::u16string units = U16FromBytes(bytes);
    std::size_t skip = 0;
    // FEFF is skipped as a mark. FFFE means big-endian bytes, so every unit is byte-swapped. E.g.
    // bytes FE FF 00 41 read as FFFE and 4100, and become FEFF and 0041.
    if (!units.empty() && units[0] == 0xFEFF) {
      skip = 1;
    } else if (!units.empty() && units[0] == 0xFFFE) {
      skip = 1;
      for (char16_t& u : units) u = static_cast<char16_t>((u << 8) | (u >> 8));
    }
    return ReadUTF16Units(data, std::u16string_view(units).substr(skip), o);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool ReadPlainTextUTF8(TCustomPGData& data, std::string_view bytes, const TPGTextReadOptions& o) {
  try {
    // Only a leading UTF-8 mark is dropped; the rest goes through the same splitter as UTF-16.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return ReadUTF16Units(data, UTF8ToUTF16(bytes), o);
  } catch (const std::exception&) {
    return false;
  }
}

namespace {
bool ReadFile(const std::string& fileName, std::string& bytes, std::string* error) {
  std::string why;
  if (ReadFileBytes(fileName, bytes, why)) return true;
  if (error) *error = why;
  return false;
}
}  // namespace

bool ReadPlainText8File(TCustomPGData& data, const std::string& fileName, const TPGTextReadOptions& o,
                        std::string* error) {
  std::string bytes;
  if (!ReadFile(fileName, bytes, error)) return false;
  // This reader gives no message of its own, so a generic one is set.
  if (ReadPlainText8(data, bytes, o)) return true;
  if (error) *error = "the text could not be added to the document";
  return false;
}

bool ReadPlainTextUTF8File(TCustomPGData& data, const std::string& fileName, const TPGTextReadOptions& o,
                           std::string* error) {
  std::string bytes;
  if (!ReadFile(fileName, bytes, error)) return false;
  if (ReadPlainTextUTF8(data, bytes, o)) return true;
  if (error) *error = "the text could not be added to the document";
  return false;
}

bool ReadPlainTextUTF16File(TCustomPGData& data, const std::string& fileName, const TPGTextReadOptions& o,
                            std::string* error) {
  std::string bytes;
  if (!ReadFile(fileName, bytes, error)) return false;
  // The UTF-16 reader fills error itself.
  return ReadPlainTextUTF16(data, bytes, o, error);
}

bool ReadPlainTextFileDetect(TCustomPGData& data, const std::string& fileName, const TPGTextReadOptions& o,
                             std::string* error) {
  std::string bytes;
  if (!ReadFile(fileName, bytes, error)) return false;
  switch (DetectTextEncoding(bytes).Encoding) {
    case TTextEncoding::UTF16LE:
    case TTextEncoding::UTF16BE:
      // A UTF-16 failure keeps the reader's message and gets a generic one only when none was set.
      // UTF-8 and 8-bit failures fall through to the generic message.
      if (ReadPlainTextUTF16(data, bytes, o, error)) return true;
      if (error && error->empty()) *error = "the UTF-16 text could not be read";
      return false;
    case TTextEncoding::UTF8:
      if (ReadPlainTextUTF8(data, bytes, o)) return true;
      break;
    case TTextEncoding::EightBit:
      if (ReadPlainText8(data, bytes, o)) return true;
      break;
  }
  if (error) *error = "the text could not be added to the document";
  return false;
}

}  // namespace pagora
