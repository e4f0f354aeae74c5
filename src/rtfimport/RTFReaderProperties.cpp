// The RTF import engine: connects a reader to a document and turns its events into items,
// tables, list markers and header and footer content.
#include "rtfimport/RTFReaderProperties.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "model/CPGData.h"
#include "model/ItemTypes.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ParagraphRules.h"
#include "model/PictureItems.h"
#include "platform/CodePages.h"
#include "platform/PagoraError.h"
#include "platform/TextEncoding.h"
#include "rtfimport/RTFBorderConversion.h"
#include "rtfimport/RTFHyperlinkField.h"
#include "rtfimport/RTFListImport.h"
#include "rtfimport/RTFTableImport.h"
#include "tables/TableCell.h"
#include "tables/TableItem.h"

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
        sheet_(sheet),
        chooser_(sheet, props.PixelsPerInch / 1440.0, props.StyleFilter),
        ppt_(props.PixelsPerInch / 1440.0) {
    root_.Data = &data;
    root_.Inserting = insertAt >= 0;
    root_.P = root_.Inserting ? std::clamp(insertAt, 0, data.CountItems()) : data.CountItems();
    start_ = root_.P;
    // Appended content starts a paragraph of its own; inserted content joins the
    // paragraph at the position as its first run says.
    root_.ForceNewPara = !root_.Inserting;
    if (props.ParaStyleMode == pgrsAddIfNeeded) lists_ = std::make_unique<TPGRTFListImport>(sheet, ppt_);
  }

  void Connect(TPGRTFReader& r) {
    reader_ = &r;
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
    r.OnUpdateMarker = [this](TPGRTFReader& s) {
      if (lists_) lists_->SettleMarker(s);
    };
    r.OnTable = [this](TPGRTFReader& s, TPGRTFTableEventKind kind) { Table(s, kind); };
    // Without containers for them the reader skips headers and footers.
    if (props_.Header || props_.Footer)
      r.OnHeaderFooter = [this](TPGRTFReader& s, TPGRTFHeaderFooterType type, bool starting, bool& supported) {
        HeaderFooter(s, type, starting, supported);
      };
    r.OnRequiredPageBreak = [this](TPGRTFReader&) { t_->PageBreak = true; };
    r.ConvertHighlight = ToReaderHighlight(props_.ConvertHighlight);
    r.ExtractMetafileBitmaps = props_.ExtractMetafileBitmaps;
    r.PixelsPerInch = props_.PixelsPerInch;
    r.LoadLinkedPictures = props_.LoadLinkedPictures;
  }

  // Closes what the file left open, settles the paragraph structure after an insertion
  // and gives the last item added to the document.
  int Finish() {
    // Tables the file left open keep what was read of them.
    while (!tables_.empty()) {
      try {
        EndTable(nullptr);
      } catch (const TStopRead&) {
        tables_.clear();
      }
    }
    t_ = &root_;
    TCustomPGData& data = *root_.Data;
    // The last paragraph end of a file opens no empty paragraph: the reader reports one,
    // and it is taken back here (with the marker a list gave it). Inserted content that
    // ended with a paragraph end still splits the paragraph it went into.
    const int trailing = root_.TrailingEmptyPara ? (root_.TrailingMarker ? 2 : 1) : 0;
    if (trailing > 0 && added_ > trailing) {
      int& p = root_.P;
      if (root_.Inserting && p < data.CountItems() && data.ItemAt(p).HasFlag(pgifContinuesPara)) {
        TPGItemProps next = data.PropsOf(p);
        next.Flags.Exclude(pgifContinuesPara).Exclude(pgifLineBreakBefore);
        data.SetItemProps(p, next);
      }
      if (lists_ && root_.TrailingMarker) lists_->ForgetMarker();
      p -= trailing;
      data.RemoveItems(p, trailing);
      added_ -= trailing;
    }
    if (root_.Inserting && added_ > 0) NormaliseParaStructure(data, start_, root_.P + 1);
    // Placed markers are numbered once, with every list of the document around them.
    if (markersPlaced_) {
      data.GetRootData()->RebuildMarkerList();
      for (TCustomPGData* part : {props_.Header, props_.Footer})
        if (part) part->RebuildMarkerList();
    }
    return added_ > 0 ? root_.P - 1 : -1;
  }
  [[nodiscard]] int Added() const noexcept { return added_; }

private:
  // Where items go: the document, a header or footer, or the table cell being read.
  struct TTarget {
    TCustomPGData* Data = nullptr;
    int P = 0;
    bool Inserting = false;  // the document's first item goes in through its insertion rules
    bool ForceNewPara = true;
    bool PageBreak = false;
    bool TrailingEmptyPara = false;              // the last item is an empty paragraph the reader reported
    bool TrailingMarker = false;                 // ... and a list gave it a marker
    const TCustomPGItemInfo* LastRun = nullptr;  // the text item the last run made, while last
    TPGRTFTableBuild* Table = nullptr;           // the table whose cell this is
  };
  struct TOpenTable {
    std::unique_ptr<TPGRTFTableBuild> Build;
    TTarget Cell;
    TTarget* Outer = nullptr;
    bool PageBreakBefore = false;
    int Alignment = -1;  // from the row definitions, -1 none given
  };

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
    if (empty && pos == rtf_ts_ContinuePara && !t_->ForceNewPara && !t_->PageBreak) return;

    const std::optional<TPGRTFHyperlink>& link = LinkOf(state);
    const bool unicode = props_.UnicodeMode == pgruOnlyUnicode || (props_.UnicodeMode == pgruMixed && wide);
    int style = props_.TextStyleNo();
    if (props_.TextStyleMode != pgrsUseSpecified) {
      const TPGRTFFont* font = r.Fonts().At(state.Char.FontIndex);
      const TFontInfo templ = chooser_.TextTemplate(state.Char, font, unicode, link.has_value(), r.CurrentCodePage());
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

    auto item = CreateItem(style, t_->Data);
    item->Tag = std::move(tag);
    if (link && !link->Hint.empty()) item->SetHint(link->Hint);
    std::string bytes = Encode(r, wide, narrow, style, *item);
    const bool sameFormatOtherKind = lastRunChar_ && *lastRunChar_ == state.Char && lastRunWide_ != (wide != nullptr);
    lastRunChar_ = state.Char;
    lastRunWide_ = wide != nullptr;
    if (pos == rtf_ts_ContinuePara && sameFormatOtherKind && JoinLastRun(*item, bytes)) return;
    const bool emptyPara = empty && pos == rtf_ts_NewPara && !t_->PageBreak;
    const bool marked = Add(std::move(item), std::move(bytes), pos, state.Para);
    t_->TrailingEmptyPara = emptyPara;
    t_->TrailingMarker = emptyPara && marked;
    // The first item of an insertion went in through the document's rules: nothing joins it.
    const bool insertedFirst = t_ == &root_ && root_.Inserting && added_ <= 1;
    t_->LastRun = t_->P > 0 && !insertedFirst ? &t_->Data->ItemAt(t_->P - 1) : nullptr;
  }

  // The reader gives the 8-bit and the UTF-16 text of one run as separate runs (spaces and
  // punctuation as bytes, the letters of other scripts as \u). Where both halves went into
  // the same style they join the item read just before, so that a paragraph in one style
  // stays one item. Items are joined up to a size that keeps each join's copy small.
  bool JoinLastRun(const TCustomPGItemInfo& item, const std::string& bytes) {
    static constexpr std::size_t kMaxJoinedBytes = 4096;
    TTarget& t = *t_;
    if (!t.LastRun || t.ForceNewPara || t.PageBreak || t.P <= 0) return false;
    TCustomPGData& data = *t.Data;
    const TCustomPGItemInfo& last = data.ItemAt(t.P - 1);
    if (&last != t.LastRun || last.StyleNo != item.StyleNo || !(last.Tag == item.Tag) || !last.Hint().empty() ||
        !item.Hint().empty() || last.HasFlag(pgifUnicode) != item.HasFlag(pgifUnicode) || last.Checkpoint)
      return false;
    const std::string& text = data.TextOf(t.P - 1);
    if (text.size() + bytes.size() > kMaxJoinedBytes) return false;
    data.SetTextOf(t.P - 1, text + bytes);
    t.TrailingEmptyPara = t.TrailingMarker = false;
    return true;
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
    const TPGCodePage stylePage = root_.Data->StyleCodePage(style);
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
  void Picture(TPGRTFReader& r, const TPGRTFPicture* picture, std::unique_ptr<TGraphic>& graphic, TPGRTFPosition pos,
               bool& inserted) {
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
    std::unique_ptr<TPGGraphicItemInfo> item = link ? std::make_unique<TPGHotGraphicItemInfo>(t_->Data)
                                                    : std::make_unique<TPGGraphicItemInfo>(t_->Data);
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

  // ---- tables
  void Table(TPGRTFReader& r, TPGRTFTableEventKind kind) {
    switch (kind) {
      case pgf_tbl_TableStart: StartTable(); break;
      case pgf_tbl_CellEnd:
        if (tables_.empty()) break;
        if (lists_) lists_->SettleMarker(r);
        tables_.back()->Build->CellEnd();
        OpenBufferCell(*tables_.back());
        break;
      case pgf_tbl_RowEnd:
        if (tables_.empty()) break;
        if (r.TableAlignment() >= 0) tables_.back()->Alignment = r.TableAlignment();
        tables_.back()->Build->RowEnd(r.State().Row.get());
        OpenBufferCell(*tables_.back());
        break;
      case pgf_tbl_TableEnd:
        if (!tables_.empty()) EndTable(&r);
        break;
    }
  }

  void StartTable() {
    TPGRTFTableSettings settings;
    settings.PixelsPerTwip = ppt_;
    settings.FillerTextStyle = props_.TextStyleMode == pgrsUseSpecified ? props_.TextStyleNo() : 0;
    settings.FillerParaStyle = TableParaStyle(pgaLeft);
    settings.HideGridLines = props_.AutoHideTableGridLines;
    settings.Sheet = &sheet_;
    auto open = std::make_unique<TOpenTable>();
    open->Build = std::make_unique<TPGRTFTableBuild>(settings);
    open->Outer = t_;
    open->PageBreakBefore = std::exchange(t_->PageBreak, false);
    OpenBufferCell(*open);
    tables_.push_back(std::move(open));
    t_ = &tables_.back()->Cell;
  }

  // Items go on into the buffer cell the table reads now.
  static void OpenBufferCell(TOpenTable& open) {
    TTarget& cell = open.Cell;
    cell.Data = &open.Build->CurrentCell();
    cell.P = cell.Data->CountItems();
    cell.ForceNewPara = true;
    cell.TrailingEmptyPara = cell.TrailingMarker = false;
    cell.LastRun = nullptr;
    cell.Table = open.Build.get();
  }

  // reader is null when the file ended inside the table.
  void EndTable(const TPGRTFReader* reader) {
    std::unique_ptr<TOpenTable> open = std::move(tables_.back());
    tables_.pop_back();
    TTarget& outer = *open->Outer;
    t_ = &outer;
    std::vector<TPGItemEntry> late = open->Build->TakeLateContent();
    std::unique_ptr<TPGTableItemInfo> table = open->Build->Finish();
    const bool bufferBreak = open->Cell.PageBreak;
    if (table) {
      int alignment = open->Alignment;
      if (alignment < 0) alignment = reader ? reader->State().Para.Alignment : 0;
      outer.PageBreak = outer.PageBreak || open->PageBreakBefore;
      // The table's own paragraph style is given: the reader's paragraph is not consulted.
      static const TPGRTFParaProperties kNoPara;
      Add(std::move(table), std::string(), rtf_ts_NewPara, kNoPara, TableParaStyle(ToAlignment(alignment)));
    } else if (open->PageBreakBefore) {
      outer.PageBreak = true;
    }
    if (bufferBreak) outer.PageBreak = true;
    // What came after the last row: its paragraphs follow the table. The reader learns that
    // a paragraph stands outside the table only after its first runs arrived in a cell; the
    // runs after them go on in the paragraph those runs began.
    outer.ForceNewPara = true;
    for (TPGItemEntry& entry : late) {
      if (entry.Item->HasFlag(pgifContinuesPara)) entry.Item->ParaNo = -1;
      else entry.Item->SetFlag(pgifContinuesPara, false);
      Put(outer, std::move(entry.Item), std::move(entry.Text));
    }
    // Whatever follows the table itself starts a paragraph.
    outer.ForceNewPara = late.empty();
  }

  static TPGAlignment ToAlignment(int rtf) {
    switch (rtf) {
      case 1: return pgaRight;
      case 2: return pgaCenter;
      default: return pgaLeft;
    }
  }

  // The paragraph style of tables and of filler items: no indents, the wanted alignment.
  int TableParaStyle(TPGAlignment alignment) {
    if (props_.ParaStyleMode == pgrsUseSpecified) return props_.ParaStyleNo();
    if (props_.ParaStyleMode == pgrsUseClosest) return 0;
    if (alignment == pgaLeft && leftTableStyle_ >= 0) return leftTableStyle_;
    const int found = chooser_.FindOrAddPlainParaStyle(alignment);
    if (alignment == pgaLeft) leftTableStyle_ = found;
    return found;
  }

  // ---- headers and footers
  void HeaderFooter(TPGRTFReader& r, TPGRTFHeaderFooterType type, bool starting, bool& supported) {
    TCustomPGData* data = type == rtf_hf_Header ? props_.Header : type == rtf_hf_Footer ? props_.Footer : nullptr;
    if (!starting) {
      if (hfOuter_) t_ = hfOuter_;
      hfOuter_ = nullptr;
      return;
    }
    if (!data || hfOuter_) return;
    supported = true;
    TTarget& t = type == rtf_hf_Header ? header_ : footer_;
    t.Data = data;
    t.P = data->CountItems();
    t.ForceNewPara = true;
    t.PageBreak = false;
    const TPGRTFSectionProperties& section = r.State().Section;
    const int twips = type == rtf_hf_Header ? section.HeaderY : section.FooterY;
    (type == rtf_hf_Header ? props_.headerMM_ : props_.footerMM_) = RoundHalfEven(twips * 127.0 / 7200.0);
    hfOuter_ = t_;
    t_ = &t;
  }

  // ---- style choice, remembered per distinct formatting: a file of many runs costs one
  // search of the style sheet per distinct formatting, and a file of very many distinct
  // formats adds a bounded number of styles (the rest take style 0).
  int TextStyleFor(const TFontInfo& templ, bool insideLink) {
    std::string key = TextStyleKey(templ, insideLink);
    if (const auto found = textStyles_.find(key); found != textStyles_.end()) return found->second;
    int style = 0;
    if (props_.TextStyleMode != pgrsAddIfNeeded)
      style = chooser_.ClosestTextStyle(templ, insideLink, props_.UseHypertextStyles);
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

  // Adds an item to the current target as the reader's position says; a paragraph it
  // starts takes paraStyle when given, else the style of the reader's paragraph. True when
  // a list marker was put before it.
  bool Add(std::unique_ptr<TCustomPGItemInfo> item, std::string text, TPGRTFPosition pos,
           const TPGRTFParaProperties& para, int paraStyle = -1) {
    TTarget& t = *t_;
    const TCustomPGItemInfo* prev = t.P > 0 ? &t.Data->ItemAt(t.P - 1) : nullptr;
    const bool newPara = t.ForceNewPara || t.PageBreak || pos == rtf_ts_NewPara ||
                         (pos == rtf_ts_NewLine && props_.LineBreaksAsParagraphs) || MustStartPara(prev, *item);
    bool marked = false;
    if (newPara) {
      item->ParaNo = paraStyle >= 0 ? paraStyle : ParaStyleFor(para);
      if (t.PageBreak) item->SetFlag(pgifPageBreakBefore, true);
      if (lists_ && !IsListMarker(*item) && item->StyleNo != pgsTable) {
        if (std::unique_ptr<TPGMarkerItemInfo> marker = lists_->MarkerForParagraph(*reader_, *t.Data)) {
          // The marker opens the paragraph, which the item continues.
          marker->ParaNo = item->ParaNo;
          marker->SetFlag(pgifPageBreakBefore, item->HasFlag(pgifPageBreakBefore));
          item->SetFlag(pgifPageBreakBefore, false);
          Put(t, std::move(marker), std::string());
          item->ParaNo = -1;
          marked = true;
          markersPlaced_ = true;
        }
      }
    } else if (pos == rtf_ts_NewLine) {
      item->ParaNo = prev ? prev->ParaNo : 0;
      item->SetFlag(pgifLineBreakBefore, true);
    } else {
      item->ParaNo = -1;
    }
    Put(t, std::move(item), std::move(text));
    return marked;
  }

  // Puts an item with its paragraph settled after the target's last one.
  void Put(TTarget& t, std::unique_ptr<TCustomPGItemInfo> item, std::string text) {
    TCustomPGData& data = *t.Data;
    const TCustomPGItemInfo* prev = t.P > 0 ? &data.ItemAt(t.P - 1) : nullptr;
    PlaceAfter(prev, *item, data.SupportsPageBreaks());
    if (!item->IsText()) TCustomPGData::NormalizeText8(text);
    const bool root = &t == &root_;
    if (root && t.Inserting && added_ == 0) {
      if (!data.InsertFirstReadItem(t.P, std::move(text), std::move(item))) {
        props_.stoppedByDocument_ = true;
        throw TStopRead{};
      }
    } else {
      data.InsertItemAt(t.P, std::move(text), std::move(item));
      ++t.P;
    }
    if (root) ++added_;
    if (t.Table) t.Table->ContentAdded();
    t.TrailingEmptyPara = t.TrailingMarker = false;
    t.LastRun = nullptr;
    t.ForceNewPara = false;
    t.PageBreak = false;
  }

  TPGRTFReaderProperties& props_;
  TPGStyle& sheet_;
  TPGRTFStyleChooser chooser_;
  double ppt_;
  const TPGRTFReader* reader_ = nullptr;
  TTarget root_, header_, footer_;
  TTarget* t_ = &root_;
  TTarget* hfOuter_ = nullptr;  // where items went before a header or footer began
  std::vector<std::unique_ptr<TOpenTable>> tables_;
  std::unique_ptr<TPGRTFListImport> lists_;
  int leftTableStyle_ = -1;
  bool markersPlaced_ = false;
  // The formatting and the kind (UTF-16 or 8-bit) of the last run read.
  std::optional<TPGRTFCharProperties> lastRunChar_;
  bool lastRunWide_ = false;
  int start_ = 0;
  int added_ = 0;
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
  headerMM_ = footerMM_ = -1;
  TPGStyle* sheet = data.GetStyle();
  if (!sheet) {
    errorCode_ = rteException;
    if (index) *index = -1;
    return errorCode_;
  }
  TImport import(*this, data, *sheet, index ? std::max(*index, 0) : -1);
  // The reader outlives the read: finishing what the file left open may still ask it.
  TPGRTFReader reader;
  try {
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
