// Text: characters by destination, runs of 8-bit and UTF-16 text, \u with its fallback,
// code pages, and the flushing of runs with their positions.
#include <algorithm>
#include <cctype>

#include "formats/RTFReader.h"
#include "platform/Charsets.h"

namespace pagora {

TPGCodePage TPGRTFReader::CurrentCodePage() const { return CodePageOfFont(State().Char.FontIndex); }

TPGCodePage TPGRTFReader::CodePageOfFont(int fontIndex) const {
  if (const TPGRTFFont* font = fonts_.At(fontIndex)) {
    // The symbol charset's bytes are glyph numbers: they pass through the ANSI code page.
    if (font->CharsetGiven && font->Charset != SYMBOL_CHARSET && font->Charset != DEFAULT_CHARSET) {
      const TPGCodePage cp = CharsetToCodePage(static_cast<TFontCharset>(font->Charset));
      if (cp != CP_ACP) return ResolveCodePage(cp);
    }
  }
  return ResolveCodePage(codePage_);
}

void TPGRTFReader::Character(unsigned char c) {
  TPGRTFReaderState& s = S();
  switch (s.Destination) {
    case rtdNormal:
      // NUL, CR and LF never enter text: they frame the documents that take it. (Paragraph
      // and line ends come from words.)
      if (c != 0 && c != '\r' && c != '\n') AppendByte(c);
      break;
    case rtdFontTable: FontTableCharacter(c); break;
    case rtdColorTable: ColorTableCharacter(c); break;
    case rtdStyleEntry: StyleEntryCharacter(c); break;
    case rtdPicture: DataCharacter(c, picture_.Data, pictureTooLarge_); break;
    case rtdObjectData: DataCharacter(c, object_.Data, object_.DataTooLarge); break;
    case rtdFieldInstruction:
      if (s.Field && s.Field->Instruction.size() < kMaxRTFFieldInstructionBytes)
        s.Field->Instruction.push_back(static_cast<char>(c));
      break;
    case rtdNumberTextAfter:
    case rtdNumberTextBefore: {
      std::string& text = s.Destination == rtdNumberTextAfter ? numbering_.TextAfter : numbering_.TextBefore;
      if (text.size() < kMaxRTFNameBytes) text.push_back(static_cast<char>(c));
      break;
    }
    case rtdListName:
    case rtdLevelText:
    case rtdLevelNumbers: ListCharacter(c); break;
    default: break;
  }
}

void TPGRTFReader::NormalCharacter(int code) {
  if (code == 10 || code == 13) {
    UpdateMarker();
    Flush(code == 10 ? TFlush::ParagraphEnd : TFlush::LineBreak);
    UpdateMarker();
    return;
  }
  AppendByte(static_cast<unsigned char>(code));
}

// With a handler for each kind, 8-bit and UTF-16 text go in separate runs. A consumer of
// UTF-16 alone gets one run: the 8-bit text is converted (whole, so that double-byte
// pairs stay together) when a UTF-16 character follows it and when the run ends.
void TPGRTFReader::AppendByte(unsigned char c) {
  if (!pendingUnicode_.empty() && OnNewText) Flush(TFlush::Split);
  pendingText_.push_back(static_cast<char>(c));
}

void TPGRTFReader::AppendUnicode(char16_t c) {
  if (!pendingText_.empty()) {
    if (OnNewText) {
      Flush(TFlush::Split);
    } else {
      pendingUnicode_ += CodePageToUTF16(CurrentCodePage(), pendingText_);
      pendingText_.clear();
    }
  }
  pendingUnicode_.push_back(c);
}

void TPGRTFReader::UnicodeCharacter(int code) {
  if (code == 0) return;
  const auto c = static_cast<char16_t>(code);
  if (OnNewUnicodeText) {
    AppendUnicode(c);
    return;
  }
  for (const char b : UTF16ToCodePage(CurrentCodePage(), std::u16string(1, c)))
    AppendByte(static_cast<unsigned char>(b));
}

void TPGRTFReader::UnicodeCharacterWord(const TRTFControlWord& w) {
  if (S().Destination == rtdNormal && OnNewUnicodeText) {
    UnicodeCharacter(w.Default);
  } else {
    Character(static_cast<unsigned char>(w.Handler));
  }
}

void TPGRTFReader::TextWord(TRTFWord word, int value, bool hasParam) {
  TPGRTFReaderState& s = S();
  switch (word) {
    case TRTFWord::u: {
      if (!hasParam) return;
      const int code = std::clamp(value < 0 ? value + 65536 : value, 0, 65535);
      switch (s.Destination) {
        case rtdNormal: UnicodeCharacter(code); break;
        case rtdLevelText: LevelTextUnicode(static_cast<char16_t>(code)); break;
        case rtdNumberTextAfter:
        case rtdNumberTextBefore: {
          const TPGRTFFont* font = fonts_.At(FontIndexOf(numbering_.Font));
          std::string name = font ? font->Name : std::string();
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
          if (name == "SYMBOL" && (code & 0xFF00) == 0xF000) {
            Character(static_cast<unsigned char>(code & 0xFF));
            break;
          }
          [[fallthrough]];
        }
        default:
          // Names and instructions keep 8-bit text in the document's code page.
          for (const char b : UTF16ToCodePage(CurrentCodePage(), std::u16string(1, static_cast<char16_t>(code))))
            Character(static_cast<unsigned char>(b));
          break;
      }
      // Assigned last: the bytes above are not fallback.
      fallbackToSkip_ = s.UnicodeSkip;
      return;
    }
    case TRTFWord::uc: s.UnicodeSkip = std::clamp(value, 0, 255); return;
    case TRTFWord::page:
      if (s.Destination == rtdNormal && OnRequiredPageBreak) {
        // A break where no paragraph has begun (after a paragraph end or a table) goes
        // before the next paragraph: ending an empty paragraph there would add one.
        const bool nothingBegun = pendingText_.empty() && pendingUnicode_.empty() && pendingPosition_ == rtf_ts_NewPara;
        if (nothingBegun) SyncTableDepth(true);
        else Flush(TFlush::ParagraphEnd);
        Fire(OnRequiredPageBreak);
      }
      return;
    default: return;
  }
}

void TPGRTFReader::Flush(TFlush why) {
  const bool hasText = !pendingText_.empty() || !pendingUnicode_.empty();
  if (why == TFlush::Split && !hasText) return;
  if (why == TFlush::Plain && !hasText && pendingPosition_ == rtf_ts_ContinuePara) return;
  // Splitting a run for a character property opens table levels but never closes them.
  SyncTableDepth(why != TFlush::Split);
  ResolveShading();
  FlushPendingRun();
  pendingPosition_ = why == TFlush::ParagraphEnd ? rtf_ts_NewPara
                     : why == TFlush::LineBreak  ? rtf_ts_NewLine
                                                 : rtf_ts_ContinuePara;
}

void TPGRTFReader::FlushPendingRun() {
  const TPGRTFPosition position = pendingPosition_;
  std::string text = std::move(pendingText_);
  std::u16string unicode = std::move(pendingUnicode_);
  pendingText_.clear();
  pendingUnicode_.clear();
  pendingPosition_ = rtf_ts_ContinuePara;
  if (OnNewUnicodeText && (!unicode.empty() || !OnNewText)) {
    if (!text.empty()) unicode += CodePageToUTF16(CurrentCodePage(), text);
    Fire(OnNewUnicodeText, unicode, position);
  } else {
    Fire(OnNewText, text, position);
  }
}

void TPGRTFReader::ResolveShading() {
  TPGRTFParaProperties& p = S().Para;
  if (p.Shading == 0) return;
  const auto solid = [](TColor c, TColor fallback) { return c == clNone || IsSystemColor(c) ? fallback : c; };
  const TColor back = solid(p.Background, clWhite);
  const TColor pattern = solid(p.PatternColor, clBlack);
  const int shading = std::clamp(p.Shading, 0, 10000);
  const auto mix = [shading](unsigned b, unsigned f) {
    return static_cast<unsigned>((static_cast<int>(b) * (10000 - shading) + static_cast<int>(f) * shading) / 10000);
  };
  p.Background = RGB(mix(GetRValue(back), GetRValue(pattern)), mix(GetGValue(back), GetGValue(pattern)),
                     mix(GetBValue(back), GetBValue(pattern)));
  p.Shading = 0;
}

void TPGRTFReader::UpdateMarker() {
  S().Para.MarkerChar = S().Char;
  Fire(OnUpdateMarker);
}

}  // namespace pagora
