// The RTF import engine: connects a reader to a document and turns its events into items.
// Tables, lists and headers and footers are not built yet: their text comes in as
// ordinary paragraphs (each table cell one), so nothing of it is lost.
#include "rtfimport/RTFReaderProperties.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <unordered_map>

#include "model/CPGData.h"
#include "model/ParagraphRules.h"
#include "model/PGStyle.h"
#include "model/PictureItems.h"
#include "platform/CodePages.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFHyperlinkField.h"

namespace pagora {
namespace {

// Ends the read from inside an event: the document refused what was read.
struct TStopRead {};

// Distinct text (or paragraph) formats one read turns into added styles.
constexpr std::size_t kMaxDistinctFormats = 4096;

// The largest displayed picture side: scaled sizes from a file stay drawable.
constexpr std::int64_t kMaxShownPictureSide = 32767;

bool IsMetafileKind(TPGRTFPictureKind kind) {
  return kind == TPGRTFPictureKind::WMF || kind == TPGRTFPictureKind::EMF || kind == TPGRTFPictureKind::PMMetafile ||
         kind == TPGRTFPictureKind::MacPict;
}

int ScaledSide(int goal, int own, int scalePercent) {
  const std::int64_t base = goal > 0 ? goal : own;
  return static_cast<int>(std::clamp<std::int64_t>(base * scalePercent / 100, 1, kMaxShownPictureSide));
}

TPGRTFHighlightConvert ToReaderHighlight(TPGRTFHighlight h) {
  switch (h) {
    case rtfhlIgnore: return rtf_hl_Ignore;
    case rtfhlFixedColors: return rtf_hl_FixedColors;
    default: return rtf_hl_ColorTable;
  }
}

}  // namespace

class TPGRTFReaderProperties::TImport {
public:
  TImport(TPGRTFReaderProperties& props, TCustomPGData& data, TPGStyle& sheet, int insertAt)
      : props_(props),
        data_(data),
        sheet_(sheet),
        chooser_(sheet, props.PixelsPerInch / 1440.0, props.StyleFilter),
        inserting_(insertAt >= 0),
        p_(inserting_ ? std::clamp(insertAt, 0, data.CountItems()) : data.CountItems()),
        start_(p_) {
    // Appended content starts a paragraph of its own; inserted content joins the
    // paragraph at the position as its first run says.
    forceNewPara_ = !inserting_;
  }

  void Connect(TPGRTFReader& r) {
    r.OnNewText = [this](TPGRTFReader& s, const std::string& text, TPGRTFPosition pos) { Run(s, nullptr, &text, pos); };
    if (props_.UnicodeMode != pgruNoUnicode)
      r.OnNewUnicodeText = [this](TPGRTFReader& s, const std::u16string& text, TPGRTFPosition pos) {
        Run(s, &text, nullptr, pos);
      };
    if (!props_.IgnorePictures) {
      r.OnNewPicture = [this](TPGRTFReader& s, const TPGRTFPicture* picture, std::unique_ptr<TGraphic>& graphic,
                              TPGRTFPosition pos, bool& inserted) { Picture(s, picture, graphic, pos, inserted); };
      r.OnImportPicture = [this](TPGRTFReader&, const std::string& location, std::unique_ptr<TGraphic>& graphic) {
        if (props_.OnImportPicture) props_.OnImportPicture(location, graphic);
      };
    }
    // Tables, headers and footers: their text as paragraphs of the document for now.
    r.OnTable = [this](TPGRTFReader&, TPGRTFTableEventKind) { forceNewPara_ = true; };
    r.OnHeaderFooter = [this](TPGRTFReader&, TPGRTFHeaderFooterType, bool, bool& supported) {
      supported = true;
      forceNewPara_ = true;
    };
    r.OnRequiredPageBreak = [this](TPGRTFReader&) { pageBreak_ = true; };
    r.ConvertHighlight = ToReaderHighlight(props_.ConvertHighlight);
    r.ExtractMetafileBitmaps = props_.ExtractMetafileBitmaps;
    r.PixelsPerInch = props_.PixelsPerInch;
    r.LoadLinkedPictures = props_.LoadLinkedPictures;
  }

  // Settles the paragraph structure after an insertion and gives the last item added.
  int Finish() {
    // The last paragraph end of a file opens no empty paragraph: the reader reports one,
    // and it is taken back here. Inserted content that ended with a paragraph end still
    // splits the paragraph it went into.
    if (trailingEmptyPara_ && added_ > 1) {
      if (inserting_ && p_ < data_.CountItems() && data_.ItemAt(p_).HasFlag(pgifContinuesPara)) {
        TPGItemProps next = data_.PropsOf(p_);
        next.Flags.Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore);
        data_.SetItemProps(p_, next);
      }
      data_.RemoveItems(--p_, 1);
      --added_;
    }
    if (inserting_ && added_ > 0) NormaliseParaStructure(data_, start_, p_ + 1);
    return added_ > 0 ? p_ - 1 : -1;
  }
  [[nodiscard]] int Added() const noexcept { return added_; }

private:
  // ---- text
  void Run(TPGRTFReader& r, const std::u16string* wide, const std::string* narrow, TPGRTFPosition pos) {
    const TPGRTFReaderState& state = r.State();
    pos = std::max(pos, carried_);
    carried_ = rtf_ts_ContinuePara;
    if (state.Char.Hidden && props_.SkipHiddenText) {
      carried_ = pos;  // the paragraph or line it started still starts
      return;
    }
    const bool empty = wide ? wide->empty() : narrow->empty();
    if (empty && pos == rtf_ts_ContinuePara && !forceNewPara_ && !pageBreak_) return;

    const std::optional<TPGRTFHyperlink>& link = LinkOf(state);
    const bool unicode = props_.UnicodeMode == pgruOnlyUnicode || (props_.UnicodeMode == pgruMixed && wide);
    int style = props_.TextStyleNo();
    if (props_.TextStyleMode != pgrsUseSpecified) {
      const TPGRTFFont* font = r.Fonts().At(state.Char.FontIndex);
      const TFontInfo templ = chooser_.TextTemplate(state.Char, font, unicode, link.has_value());
      style = TextStyleFor(templ, link.has_value());
    }
    TPGTag tag;
    if (link) {
      tag = TPGTag::Str(link->Target);
      if (props_.OnReadHyperlink) {
        int chosen = style;
        props_.OnReadHyperlink(link->Target, link->Extras, chosen, tag);
        if (chosen >= 0) style = chosen;
      }
    }

    auto item = CreateItem(style, &data_);
    item->Tag = std::move(tag);
    if (link && !link->Hint.empty()) item->SetHint(link->Hint);
    std::string bytes = Encode(r, wide, narrow, style, *item);
    const bool emptyPara = empty && pos == rtf_ts_NewPara && !pageBreak_;
    Add(std::move(item), std::move(bytes), pos, state.Para);
    trailingEmptyPara_ = emptyPara;
  }

  // The text in the chosen style's encoding, without the characters that frame stored
  // documents, tabs expanded as the document does.
  std::string Encode(TPGRTFReader& r, const std::u16string* wide, const std::string* narrow, int style,
                     TCustomPGItemInfo& item) {
    const TPGCodePage runPage = r.CurrentCodePage();
    if (sheet_.TextStyles[style].Unicode) {
      std::u16string text = wide ? *wide : CodePageToUTF16(runPage, *narrow);
      TCustomPGData::NormalizeTextUTF16(text);
      ExpandTabs(text);
      item.SetFlag(pgifUnicode, true);
      return BytesFromU16(text);
    }
    const TPGCodePage stylePage = data_.StyleCodePage(style);
    std::string text;
    if (wide) text = UTF16ToCodePage(stylePage, *wide);
    else if (ResolveCodePage(stylePage) == ResolveCodePage(runPage)) text = *narrow;
    else text = UTF16ToCodePage(stylePage, CodePageToUTF16(runPage, *narrow));
    TCustomPGData::NormalizeText8(text);
    ExpandTabs(text);
    return text;
  }

  template <typename S>
  void ExpandTabs(S& text) const {
    using C = typename S::value_type;
    if (text.find(C('\t')) == S::npos) return;
    const std::size_t spaces = static_cast<std::size_t>(std::max<int>(sheet_.SpacesInTab, 0));
    S out;
    for (C c : text) {
      if (c == C('\t')) out.append(spaces, C(' '));
      else out.push_back(c);
    }
    text = std::move(out);
  }

  // The hyperlink of the field the run is in, parsed once per instruction (a field's
  // state may be freed and another made at its address, so the text is the key).
  const std::optional<TPGRTFHyperlink>& LinkOf(const TPGRTFReaderState& state) {
    if (!state.Field) {
      noLink_.reset();
      return noLink_;
    }
    if (state.Field->Instruction != linkInstruction_ || !linkParsed_) {
      linkInstruction_ = state.Field->Instruction;
      link_ = ParseHyperlinkField(linkInstruction_, props_.BasePath);
      linkParsed_ = true;
    }
    return link_;
  }

  // ---- pictures
  void Picture(TPGRTFReader& r, const TPGRTFPicture* picture, std::unique_ptr<TGraphic>& graphic,
               TPGRTFPosition pos, bool& inserted) {
    inserted = false;
    pos = std::max(pos, carried_);
    carried_ = rtf_ts_ContinuePara;
    if (!graphic) {
      // A shape picture that failed leaves its plain alternative to be read instead.
      if (picture && picture->InShapePicture) {
        carried_ = pos;
        return;
      }
      props_.warnings_.push_back("a picture could not be read" +
                                 (picture && !picture->Error.empty() ? ": " + picture->Error : std::string()));
      graphic = sheet_.InvalidPicture().Clone();
    }
    const TPGRTFReaderState& state = r.State();
    const std::optional<TPGRTFHyperlink>& link = LinkOf(state);
    std::unique_ptr<TPGGraphicItemInfo> item = link ? std::make_unique<TPGHotGraphicItemInfo>(&data_)
                                                    : std::make_unique<TPGGraphicItemInfo>(&data_);
    if (link) {
      item->Tag = TPGTag::Str(link->Target);
      if (!link->Hint.empty()) item->SetHint(link->Hint);
    }
    if (picture) {
      const bool metafile = IsMetafileKind(picture->Kind);
      if (metafile || picture->ScaleX != 100)
        item->ShownWidth = ScaledSide(picture->DisplayWidth, graphic->Width(), picture->ScaleX);
      if (metafile || picture->ScaleY != 100)
        item->ShownHeight = ScaledSide(picture->DisplayHeight, graphic->Height(), picture->ScaleY);
    }
    item->Image = std::move(graphic);
    Add(std::move(item), std::string(), pos, state.Para);
    inserted = true;
  }

  // ---- style choice, remembered per distinct formatting: a file of many runs costs one
  // search of the style sheet per distinct formatting, and a file of very many distinct
  // formats adds a bounded number of styles (the rest take style 0).
  int TextStyleFor(const TFontInfo& templ, bool insideLink) {
    std::string key = TextStyleKey(templ, insideLink);
    if (const auto found = textStyles_.find(key); found != textStyles_.end()) return found->second;
    int style = 0;
    if (props_.TextStyleMode != pgrsAddIfNeeded) style = chooser_.ClosestTextStyle(templ, insideLink, props_.UseHypertextStyles);
    else if (textStyles_.size() < kMaxDistinctFormats) style = chooser_.FindOrAddTextStyle(templ);
    else TooManyFormats();
    textStyles_.emplace(std::move(key), style);
    return style;
  }

  int ParaStyleFor(const TPGRTFParaProperties& para) {
    if (props_.ParaStyleMode == pgrsUseSpecified) return props_.ParaStyleNo();
    std::string key = ParaStyleKey(para);
    if (const auto found = paraStyles_.find(key); found != paraStyles_.end()) return found->second;
    int style = 0;
    if (props_.ParaStyleMode != pgrsAddIfNeeded) style = chooser_.ClosestParaStyle(para);
    else if (paraStyles_.size() < kMaxDistinctFormats) style = chooser_.FindOrAddParaStyle(para);
    else TooManyFormats();
    paraStyles_.emplace(std::move(key), style);
    return style;
  }

  void TooManyFormats() {
    if (tooManyFormats_) return;
    tooManyFormats_ = true;
    props_.warnings_.push_back("too many distinct formats: the rest use the first style");
  }

  static std::string TextStyleKey(const TFontInfo& t, bool insideLink) {
    std::ostringstream k;
    k << t.FontName << '\x1f' << t.Size << ',' << t.Color << ',' << t.BackColor << ',' << int(t.Style.Contains(fsBold))
      << int(t.Style.Contains(fsItalic)) << int(t.Style.Contains(fsUnderline)) << int(t.Style.Contains(fsStrikeOut))
      << int(t.StyleEx.Contains(pgfsAllCaps)) << ',' << t.VShift << ',' << t.CharScale << ',' << t.CharSpacing << ','
      << int(t.Charset) << ',' << int(t.Unicode) << int(t.Jump) << int(insideLink);
    return k.str();
  }

  static std::string ParaStyleKey(const TPGRTFParaProperties& p) {
    std::ostringstream k;
    k << p.FirstIndent << ',' << p.LeftIndent << ',' << p.RightIndent << ',' << p.SpaceBefore << ',' << p.SpaceAfter
      << ',' << p.Alignment << ',' << p.LineSpacing << ',' << p.LineSpacingMultiple << ',' << p.Background << ','
      << int(p.KeepTogether) << int(p.KeepWithNext);
    for (const TPGRTFBorderSide& side : p.Border.Sides)
      k << ';' << side.Style << ',' << side.Width << ',' << side.Color << ',' << side.Space;
    return k.str();
  }

  // ---- placing items

  void Add(std::unique_ptr<TCustomPGItemInfo> item, std::string text, TPGRTFPosition pos,
           const TPGRTFParaProperties& para) {
    const TCustomPGItemInfo* prev = p_ > 0 ? &data_.ItemAt(p_ - 1) : nullptr;
    const bool newPara = forceNewPara_ || pageBreak_ || pos == rtf_ts_NewPara ||
                         (pos == rtf_ts_NewLine && props_.LineBreaksAsParagraphs) || MustStartPara(prev, *item);
    if (newPara) {
      item->ParaNo = ParaStyleFor(para);
      if (pageBreak_) item->SetFlag(pgifPageBreakBefore, true);
    } else if (pos == rtf_ts_NewLine) {
      item->ParaNo = prev ? prev->ParaNo : 0;
      item->SetFlag(pgifLineBreakBefore, true);
    } else {
      item->ParaNo = -1;
    }
    PlaceAfter(prev, *item, data_.SupportsPageBreaks());
    if (!item->IsText()) TCustomPGData::NormalizeText8(text);
    if (inserting_ && added_ == 0) {
      if (!data_.InsertFirstReadItem(p_, std::move(text), std::move(item))) {
        props_.stoppedByDocument_ = true;
        throw TStopRead{};
      }
    } else {
      data_.InsertItemAt(p_, std::move(text), std::move(item));
      ++p_;
    }
    ++added_;
    trailingEmptyPara_ = false;
    forceNewPara_ = false;
    pageBreak_ = false;
  }

  TPGRTFReaderProperties& props_;
  TCustomPGData& data_;
  TPGStyle& sheet_;
  TPGRTFStyleChooser chooser_;
  bool inserting_;
  int p_;
  int start_;
  int added_ = 0;
  bool forceNewPara_ = false;
  bool pageBreak_ = false;
  bool trailingEmptyPara_ = false;  // the last item is an empty paragraph the reader reported
  // The position of a run that was dropped (hidden text), passed on to the next item.
  TPGRTFPosition carried_ = rtf_ts_ContinuePara;
  std::unordered_map<std::string, int> textStyles_, paraStyles_;
  bool tooManyFormats_ = false;
  std::string linkInstruction_;
  bool linkParsed_ = false;
  std::optional<TPGRTFHyperlink> link_;
  std::optional<TPGRTFHyperlink> noLink_;
};

// ---- settings

void TPGRTFReaderProperties::SetTextStyleNo(int value) {
  if (value < 0) throw EPagoraError("Value must not be negative");
  textStyleNo_ = value;
}

void TPGRTFReaderProperties::SetParaStyleNo(int value) {
  if (value < 0) throw EPagoraError("Value must not be negative");
  paraStyleNo_ = value;
}

void TPGRTFReaderProperties::Assign(const TPGRTFReaderProperties& source) {
  UnicodeMode = source.UnicodeMode;
  TextStyleMode = source.TextStyleMode;
  ParaStyleMode = source.ParaStyleMode;
  IgnorePictures = source.IgnorePictures;
  textStyleNo_ = source.textStyleNo_;
  paraStyleNo_ = source.paraStyleNo_;
  UseHypertextStyles = source.UseHypertextStyles;
}

// ---- reading

TPGRTFErrorCode TPGRTFReaderProperties::ReadRTFFile(const std::string& fileName, TCustomPGData& data) {
  return Read(nullptr, &fileName, data, nullptr);
}

TPGRTFErrorCode TPGRTFReaderProperties::ReadRTFStream(std::istream& stream, TCustomPGData& data) {
  return Read(&stream, nullptr, data, nullptr);
}

TPGRTFErrorCode TPGRTFReaderProperties::ReadRTFIntoData(std::istream& stream, TCustomPGData& data, int& index) {
  return Read(&stream, nullptr, data, &index);
}

TPGRTFErrorCode TPGRTFReaderProperties::Read(std::istream* stream, const std::string* fileName, TCustomPGData& data,
                                             int* index) {
  errorCode_ = rteOK;
  stoppedByDocument_ = false;
  insertedCount_ = 0;
  warnings_.clear();
  TPGStyle* sheet = data.GetStyle();
  if (!sheet) {
    errorCode_ = rteException;
    if (index) *index = -1;
    return errorCode_;
  }
  TImport import(*this, data, *sheet, index ? std::max(*index, 0) : -1);
  try {
    TPGRTFReader reader;
    import.Connect(reader);
    reader.BasePath = BasePath;
    if (fileName && BasePath.empty()) {
      // Linked pictures of a file are looked up beside it, and nowhere else.
      const std::filesystem::path folder = std::filesystem::path(*fileName).parent_path();
      reader.BasePath = (folder.empty() ? std::string(".") : folder.string()) + "/";
    }
    errorCode_ = fileName ? reader.ReadFromFile(*fileName) : reader.ReadFromStream(*stream);
  } catch (...) {
    errorCode_ = rteException;
  }
  const int last = import.Finish();
  insertedCount_ = import.Added();
  if (index) *index = last;
  return errorCode_;
}

}  // namespace pagora
