// The numbering of an RTF file as list styles and marker items.
#include "rtfimport/RTFListImport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/RTFReader.h"
#include "model/CPGData.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "model/ValueRanges.h"
#include "rtfimport/RTFListLevelConversion.h"

namespace pagora {
namespace {

// Old-style numbering levels 1 to 9, 10 (body) and 11 (bullet).
constexpr int kOldStyleLevels = 11;

// Distinct old-style numberings one read turns into list styles.
constexpr std::size_t kMaxOldStyleLists = 4096;

// Font names in cache keys; a name that only Unicode case folding matches costs one more
// search, which still finds the same list style.
std::string UpperCaseASCII(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

using TLevelMask = std::uint16_t;  // one bit per list level
static_assert(kMaxRTFListLevels <= 16);

}  // namespace

class TPGRTFListImport::TImpl {
public:
  TImpl(TPGStyle& sheet, double ppt) : sheet_(sheet), ppt_(ppt) { oldStyleMap_.fill(-1); }

  std::unique_ptr<TPGMarkerItemInfo> MarkerFor(const TPGRTFReader& reader, TCustomPGData& container) {
    last_ = nullptr;
    // The paragraph starts with the run being delivered: its font is the paragraph's.
    textFont_ = reader.State().Char.FontIndex;
    const TPGRTFParaProperties& para = reader.State().Para;
    // A paragraph without old-style numbering ends its sequences: the next one restarts.
    if (para.Marker.Level <= 0) oldStyleMap_.fill(-1);
    // A list override that names a list wins over the old-style numbering that files
    // write beside it for older readers.
    if (para.ListOverride >= 0) {
      if (auto marker = OverrideMarker(reader, para, container)) return marker;
    }
    if (para.Marker.Level <= 0) return nullptr;
    const int level = std::min(para.Marker.Level, kOldStyleLevels);
    const int listStyle = oldStyleMap_[static_cast<std::size_t>(level - 1)];
    auto marker = std::make_unique<TPGMarkerItemInfo>(&container, listStyle < 0, para.Marker.Start, 0, listStyle);
    Remember(*marker, TKind::OldStyle, -1);
    return marker;
  }

  // The first update after a marker is made comes from its own paragraph (at its end, or
  // at the line, cell or picture that flushed its text). Later ones may already carry the
  // next paragraph's properties: the reader announces a paragraph end before it delivers
  // that paragraph's text. So a marker is settled once.
  void Settle(const TPGRTFReader& reader) {
    if (!last_) return;
    if (kind_ == TKind::OldStyle) SettleOldStyle(reader);
    else SettleLevel(reader);
    last_ = nullptr;
  }

  void Forget() noexcept { last_ = nullptr; }

private:
  enum class TKind { OldStyle, Override };

  void Remember(TPGMarkerItemInfo& marker, TKind kind, int list) {
    last_ = &marker;
    kind_ = kind;
    lastList_ = list;
  }

  // ---- list overrides

  std::unique_ptr<TPGMarkerItemInfo> OverrideMarker(const TPGRTFReader& reader, const TPGRTFParaProperties& para,
                                                    TCustomPGData& container) {
    ConvertListTable(reader);
    const auto o = overrideByNumber_.find(para.ListOverride);
    if (o == overrideByNumber_.end()) return nullptr;
    const TPGRTFListOverride97& override = reader.ListOverrideTable()[static_cast<std::size_t>(o->second)];
    const auto l = listById_.find(override.ListId);
    if (l == listById_.end()) return nullptr;
    const int list = l->second;
    const int listStyle = listStyles_[static_cast<std::size_t>(list)];
    if (listStyle < 0) return nullptr;
    const int levelCount = static_cast<int>(reader.ListTable()[static_cast<std::size_t>(list)].Levels.size());
    const int level = std::clamp(para.ListLevel, 0, levelCount - 1);

    // An override's start value restarts its list once, at its first paragraph of that
    // level; the paragraphs after it count on.
    bool restart = false;
    int start = 1;
    const auto levelBit = static_cast<TLevelMask>(1u << level);
    TLevelMask& started = overrideStarted_[static_cast<std::size_t>(o->second)];
    if (static_cast<std::size_t>(level) < override.Levels.size() &&
        override.Levels[static_cast<std::size_t>(level)].HasStartAt && !(started & levelBit)) {
      restart = true;
      start = override.Levels[static_cast<std::size_t>(level)].StartAt;
      started |= levelBit;
    }
    auto marker = std::make_unique<TPGMarkerItemInfo>(&container, restart, start, level, listStyle);
    Remember(*marker, TKind::Override, list);
    return marker;
  }

  // Once per read: every RTF list gets a list style, reused when an existing one that no
  // earlier list of this read took shows the same levels.
  void ConvertListTable(const TPGRTFReader& reader) {
    if (converted_) return;
    converted_ = true;
    const TPGRTFListTable97& lists = reader.ListTable();
    const TPGRTFListOverrideTable97& overrides = reader.ListOverrideTable();
    stylesBefore_ = sheet_.ListStyles.Count();
    listStyles_.assign(lists.size(), -1);
    levelSettled_.assign(lists.size(), 0);
    overrideStarted_.assign(overrides.size(), 0);
    for (std::size_t i = 0; i < overrides.size(); ++i)
      overrideByNumber_.emplace(overrides[i].Number, static_cast<int>(i));
    std::vector<bool> taken(static_cast<std::size_t>(sheet_.ListStyles.Count()), false);
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const TPGRTFList97& list = lists[i];
      listById_.emplace(list.Id, static_cast<int>(i));
      // A list style that markers use needs a level: a list without any gets none.
      if (list.Levels.empty()) continue;
      std::vector<TPGRTFConvertedLevel> levels;
      levels.reserve(list.Levels.size());
      for (const TPGRTFListLevel97& level : list.Levels) {
        const TPGRTFFont* font = level.FontGiven ? reader.Fonts().At(level.Char.FontIndex) : nullptr;
        levels.push_back(ConvertRTFListLevel(level, font, reader.Fonts().At(textFont_), ppt_));
      }
      int style = FindUntaken(levels, taken);
      if (style < 0) {
        TPGListInfo& added = sheet_.ListStyles.Add();
        added.Standard = false;
        for (const TPGRTFConvertedLevel& level : levels) added.Levels.push_back(level.Level);
        style = sheet_.ListStyles.Count() - 1;
        taken.resize(static_cast<std::size_t>(sheet_.ListStyles.Count()), false);
      }
      taken[static_cast<std::size_t>(style)] = true;
      listStyles_[i] = style;
    }
  }

  int FindUntaken(const std::vector<TPGRTFConvertedLevel>& levels, const std::vector<bool>& taken) const {
    for (int s = 0; s < sheet_.ListStyles.Count(); ++s) {
      if (taken[static_cast<std::size_t>(s)]) continue;
      const TPGListInfo& info = sheet_.ListStyles[s];
      if (info.Levels.size() < levels.size()) continue;
      bool equal = true;
      for (std::size_t l = 0; l < levels.size() && equal; ++l) equal = SameAsRTFLevel(info.Levels[l], levels[l]);
      if (equal) return s;
    }
    return -1;
  }

  // A level of a list style this read created takes what the file left open from the
  // paragraph its first marker starts: the size of the text, and the font of the
  // paragraph's first run (the list table was converted with the first list paragraph's
  // font, which may be another level's).
  void SettleLevel(const TPGRTFReader& reader) {
    const int style = last_->ListStyleNo;
    if (lastList_ < 0 || style < stylesBefore_ || !sheet_.ListStyles.IsValidIndex(style)) return;
    const TPGRTFList97& list = reader.ListTable()[static_cast<std::size_t>(lastList_)];
    const int level = last_->LevelNo;
    if (level < 0 || static_cast<std::size_t>(level) >= list.Levels.size()) return;
    TLevelMask& settled = levelSettled_[static_cast<std::size_t>(lastList_)];
    const auto levelBit = static_cast<TLevelMask>(1u << level);
    if (settled & levelBit) return;
    settled |= levelBit;
    TPGListInfo& info = sheet_.ListStyles[style];
    if (static_cast<std::size_t>(level) >= info.Levels.size()) return;
    const TPGRTFListLevel97& rtf = list.Levels[static_cast<std::size_t>(level)];
    TPGListLevel& target = info.Levels[static_cast<std::size_t>(level)];
    if (!rtf.SizeGiven) target.Font().Size = std::clamp(reader.State().Para.MarkerChar.Size, 1, kMaxFontSize);
    const TPGRTFFont* textFont = reader.Fonts().At(textFont_);
    if (!rtf.FontGiven && textFont && !textFont->Name.empty()) {
      target.Font().Name = textFont->Name;
      target.Font().Charset = static_cast<TFontCharset>(textFont->Charset);
    }
  }

  // ---- old-style numbering

  void SettleOldStyle(const TPGRTFReader& reader) {
    const TPGRTFParaProperties& para = reader.State().Para;
    if (para.Marker.Level <= 0) return;
    const int level = std::min(para.Marker.Level, kOldStyleLevels);
    int& mapped = oldStyleMap_[static_cast<std::size_t>(level - 1)];
    if (mapped < 0 || level == kOldStyleLevels || !sheet_.ListStyles.IsValidIndex(mapped))
      mapped = OldStyleList(reader, para);
    last_->ListStyleNo = mapped;
    last_->LevelNo = 0;
  }

  int OldStyleList(const TPGRTFReader& reader, const TPGRTFParaProperties& para) {
    const TPGRTFMarkerProperties& n = para.Marker;
    const TPGRTFFont* font = n.Font >= 0 ? reader.Fonts().At(reader.Fonts().IndexOf(n.Font)) : nullptr;
    const TPGRTFColorList& colors = reader.Colors();
    TColor color = n.Color >= 0 && static_cast<std::size_t>(n.Color) < colors.size()
                       ? colors[static_cast<std::size_t>(n.Color)]
                       : clWindowText;
    const TPGRTFConvertedLevel wanted =
        ConvertRTFOldStyleLevel(n, para, font, reader.Fonts().At(textFont_), color, para.MarkerChar.Size, ppt_);
    // Each unnumbered paragraph sends the next numbered one here again: the search of the
    // style sheet is made once per distinct numbering, and a file of very many distinct
    // numberings adds a bounded number of list styles (the rest share the last one).
    std::string key = OldStyleKey(wanted.Level);
    if (const auto found = oldStyleLists_.find(key); found != oldStyleLists_.end()) return found->second;
    if (oldStyleLists_.size() >= kMaxOldStyleLists) return lastOldStyleList_;
    int style = -1;
    for (int s = 0; s < sheet_.ListStyles.Count() && style < 0; ++s) {
      const TPGListInfo& info = sheet_.ListStyles[s];
      if (!info.Levels.empty() && SameAsRTFOldStyleLevel(info.Levels.front(), wanted)) style = s;
    }
    if (style < 0) {
      TPGListInfo& added = sheet_.ListStyles.Add();
      added.Standard = false;
      added.Levels.push_back(wanted.Level);
      style = sheet_.ListStyles.Count() - 1;
    }
    oldStyleLists_.emplace(std::move(key), style);
    lastOldStyleList_ = style;
    return style;
  }

  // What the search compares, as one string.
  static std::string OldStyleKey(const TPGListLevel& l) {
    const TPGMarkerFont* f = l.FontIfAny();
    std::ostringstream k;
    k << int(l.ListType) << ',' << int(l.MarkerAlignment) << ',' << l.LeftIndent << ',' << l.FirstIndent << ','
      << l.MarkerIndent << ',' << (f ? f->Size : 0) << ',' << (f ? f->Color : 0) << ',' << int(f ? f->Style.Raw() : 0)
      << ',' << (f ? UpperCaseASCII(f->Name) : std::string()) << '\x1f' << l.FormatString;
    return k.str();
  }

  TPGStyle& sheet_;
  double ppt_;

  TPGMarkerItemInfo* last_ = nullptr;  // the last marker given, while it is in use
  int textFont_ = -1;                  // the font (table index) of its paragraph's first run
  TKind kind_ = TKind::OldStyle;
  int lastList_ = -1;  // its RTF list (index in the list table)

  // List table conversion (sized by the reader's capped tables, never by id values).
  bool converted_ = false;
  int stylesBefore_ = 0;                           // list styles from here on were created by this read
  std::vector<int> listStyles_;                    // per RTF list; -1 none
  std::vector<TLevelMask> levelSettled_;           // per RTF list
  std::vector<TLevelMask> overrideStarted_;        // per override: levels whose start was used
  std::unordered_map<int, int> overrideByNumber_;  // \ls number -> override (the first one)
  std::unordered_map<int, int> listById_;          // \listid -> list (the first one)

  std::array<int, kOldStyleLevels> oldStyleMap_{};      // level -> list style, -1 unassigned
  std::unordered_map<std::string, int> oldStyleLists_;  // numbering -> its list style
  int lastOldStyleList_ = -1;
};

TPGRTFListImport::TPGRTFListImport(TPGStyle& sheet, double pixelsPerTwip)
    : impl_(std::make_unique<TImpl>(sheet, pixelsPerTwip)) {}

TPGRTFListImport::~TPGRTFListImport() = default;

std::unique_ptr<TPGMarkerItemInfo> TPGRTFListImport::MarkerForParagraph(const TPGRTFReader& reader,
                                                                        TCustomPGData& container) {
  return impl_->MarkerFor(reader, container);
}

void TPGRTFListImport::SettleMarker(const TPGRTFReader& reader) { impl_->Settle(reader); }

void TPGRTFListImport::ForgetMarker() noexcept { impl_->Forget(); }

}  // namespace pagora
