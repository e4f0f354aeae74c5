// Lists as RTF: the list table with each style's levels, the override table with one
// override per list plus one per marker that restarts numbering, and the marker's number
// text before its paragraph.
#include <algorithm>

#include "model/CPGData.h"
#include "model/ListInfo.h"
#include "model/ListNumbering.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "rtfexport/RTFWriteSession.h"
#include "rtfexport/RTFWriteText.h"
#include "rtfexport/RTFWriter.h"

namespace pagora {

namespace {

// A list with more than one level is always written with exactly this many levels. Both
// RestartsNumbering and WriteMarker compare marker levels against this count.
constexpr int kWrittenLevelsOfMultiLevelList = 9;
constexpr std::size_t kMaxLevelTextLength = 255;  // the length is one byte

std::string Num(std::int64_t value) { return std::to_string(value); }

// The length is written as one hex-escaped byte, capped at 255. For example, a length of 12 gives
// \'0c and a length of 300 gives \'ff.
std::string LengthByte(std::size_t length) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto n = static_cast<unsigned>(std::min(length, kMaxLevelTextLength));
  return std::string("\\'") + kHex[n >> 4] + kHex[n & 15];
}

// Types with a number map to a number format. Every other type gets 23, and WriteListLevel then
// leaves out \levelstartat.
int LevelNumberFormat(TPGListType type) {
  switch (type) {
    case pglstDecimal:
    case pglstImageListCounter: return 0;
    case pglstUpperRoman: return 1;
    case pglstLowerRoman: return 2;
    case pglstUpperAlpha: return 3;
    case pglstLowerAlpha: return 4;
    default: return 23;
  }
}

// Center gives 1 and right gives 2. Any other alignment is written as 0.
int LevelJustification(TPGMarkerAlignment alignment) {
  switch (alignment) {
    case pgmaCenter: return 1;
    case pgmaRight: return 2;
    default: return 0;
  }
}

// The level text of a numbered level: each level reference becomes a byte with the level's
// index, and the level numbers give the positions of those bytes. References are found by
// substituting marker bytes, so literal digits in the format are never taken for them.
void NumberedLevelText(const std::string& format, std::string& levelText, std::string& levelNumbers) {
  constexpr char kMark = '\x01';
  std::string safeFormat = format;
  // A mark byte already in the format becomes '?'. Only the mark pairs that stand for references
  // stay, so only they turn into level bytes below.
  std::replace(safeFormat.begin(), safeFormat.end(), kMark, '?');
  TPGMarkerArguments args;
  // Argument k becomes the mark followed by the digit k, so a reference to level k comes out as
  // the pair mark, '0'+k.
  for (int k = 0; k < 9; ++k) args[static_cast<std::size_t>(k)] = std::string{kMark, static_cast<char>('0' + k)};
  const std::string formatted = FormatMarkerString(safeFormat, args);
  std::string body;
  std::size_t length = 0;
  // Each reference counts as one character of the level text, just like any literal character.
  // Output stops once 255 characters are counted.
  for (std::size_t i = 0; i < formatted.size() && length < kMaxLevelTextLength; ++i) {
    ++length;
    // Formatted mark, '0', '.' traces as follows. First body gets \'00 and levelNumbers \'01, then
    // '.' follows. The level text ends up as \'02\'00. with levelNumbers \'01. A trailing mark
    // with no digit after it is escaped as a literal character.
    if (formatted[i] == kMark && i + 1 < formatted.size()) {
      body += std::string("\\'0") + formatted[++i];
      levelNumbers += LengthByte(length);
    } else {
      AppendRTFEscaped(body, std::string_view(&formatted[i], 1));
    }
  }
  levelText = LengthByte(length) + body;
}

}  // namespace

// ---------------------------------------------------------------- preparation

bool TPGRTFWriteSession::RestartsNumbering(const TPGMarkerItemInfo& marker) const {
  // Only a marker that asks for a restart and names an existing list style can restart numbering.
  if (!marker.RestartNumbering || !style_.ListStyles.IsValidIndex(marker.ListStyleNo)) return false;
  const TPGListInfo& list = style_.ListStyles[marker.ListStyleNo];
  // Levels beyond the nine written cannot be overridden.
  if (marker.LevelNo < 0 || marker.LevelNo >= static_cast<int>(list.Levels.size()) ||
      marker.LevelNo >= kWrittenLevelsOfMultiLevelList)
    return false;
  // Bullet levels have no number to restart, so they get no override.
  return HasNumberText(list.Levels[static_cast<std::size_t>(marker.LevelNo)].ListType);
}

// restartingMarkers_ must already hold one vector per list style, which CollectMarkers provides.
// Sub-documents are walked depth-first, so markers are gathered in document order.
void TPGRTFWriteSession::CollectMarkersOf(const TCustomPGData& data) {
  for (int n = 0; n < data.CountItems(); ++n) {
    const TCustomPGItemInfo& item = data.ItemAt(n);
    if (item.IsText()) continue;  // neither a marker nor a holder of documents
    if (const auto* marker = dynamic_cast<const TPGMarkerItemInfo*>(&item); marker && RestartsNumbering(*marker))
      restartingMarkers_[static_cast<std::size_t>(marker->ListStyleNo)].push_back(marker);
    for (const TCustomPGData* sub : item.SubDocuments())
      if (sub) CollectMarkersOf(*sub);
  }
}

// Each list style gets one base override and then one override per restarting marker, numbered
// consecutively from 1. Take list 0 with two restarting markers and list 1 with none:
// firstOverride_ is {1, 4}, and the markers get 2 and 3. WriteListTables recomputes the same
// numbers from these vectors, so it must run after this.
void TPGRTFWriteSession::CollectMarkers() {
  const int lists = style_.ListStyles.Count();
  // Assigning here discards markers left over from an earlier call.
  restartingMarkers_.assign(static_cast<std::size_t>(lists), {});
  CollectMarkersOf(data_);
  firstOverride_.assign(static_cast<std::size_t>(lists), 0);
  int next = 1;
  for (int i = 0; i < lists; ++i) {
    const auto& restarting = restartingMarkers_[static_cast<std::size_t>(i)];
    firstOverride_[static_cast<std::size_t>(i)] = next;
    for (std::size_t k = 0; k < restarting.size(); ++k) markerOverride_[restarting[k]] = next + 1 + static_cast<int>(k);
    next += 1 + static_cast<int>(restarting.size());
  }
}

std::int32_t TPGRTFWriteSession::DrawId(std::vector<std::int32_t>& taken) {
  // Two lists with one id would be read as one list.
  std::uniform_int_distribution<std::int32_t> range(0, 0x7FFFFFFE);
  std::int32_t id = 0;
  // The draw repeats until it gives an id not already in taken. The id is then recorded so later
  // draws skip it.
  do id = range(ids_);
  while (std::find(taken.begin(), taken.end(), id) != taken.end());
  taken.push_back(id);
  return id;
}

// ---------------------------------------------------------------- tables

void TPGRTFWriteSession::WriteMarkerFont(const TPGListLevel& level) {
  // A level without a font of its own uses a default-constructed marker font.
  static const TPGMarkerFont kDefault;
  const TPGMarkerFont& font = level.FontIfAny() ? *level.FontIfAny() : kDefault;
  out_ += "\\f" + Num(FontIndexOfMarker(font));
  if (font.Style.Contains(fsBold)) out_ += "\\b";
  if (font.Style.Contains(fsItalic)) out_ += "\\i";
  if (font.Style.Contains(fsUnderline)) out_ += "\\ul";
  if (font.Style.Contains(fsStrikeOut)) out_ += "\\strike";
  // The font size is written in half points, so size 10 becomes \fs20.
  out_ += "\\fs" + Num(std::int64_t{font.Size} * 2);
  WriteLanguage(font.Charset);
  // A colour of clWindowText gets no \cf and is left to the reader's default.
  if (font.Color != clWindowText) out_ += "\\cf" + Num(ColorIndex(font.Color));
}

void TPGRTFWriteSession::WriteListLevel(const TPGListLevel& level) {
  const int nfc = LevelNumberFormat(level.ListType);
  // \fi is the marker's offset from the left indent, so it is negative when the marker sits left
  // of the text. For example, a left indent of 24 and a marker indent of 0 give \fi of -24 pixels,
  // written in twips. The tab stop sits at the left indent plus the first-line indent.
  out_ += "{\\listlevel\\levelnfc" + Num(nfc) + "\\leveljc" + Num(LevelJustification(level.MarkerAlignment)) + "\\li" +
          Num(Twips(level.LeftIndent)) + "\\fi" + Num(TwipsOf(std::int64_t{level.MarkerIndent} - level.LeftIndent)) +
          "\\jclisttab\\tx" + Num(TwipsOf(std::int64_t{level.LeftIndent} + level.FirstIndent));
  if (nfc != 23) out_ += "\\levelstartat" + Num(level.StartFrom);
  if (level.Options.Contains(pgloLegalStyleNumbering)) out_ += "\\levellegal1";
  // A level without pgloLevelReset keeps counting when a higher level starts again.
  if (!level.Options.Contains(pgloLevelReset)) out_ += "\\levelnorestart1";

  std::string levelText, levelNumbers;
  switch (level.ListType) {
    case pglstBullet: {
      // The bullet text is cut to 255 bytes, because its length must fit the length byte.
      const std::string bullet = level.FormatString.substr(0, kMaxLevelTextLength);
      levelText = LengthByte(bullet.size());
      AppendRTFEscaped(levelText, bullet);
      break;
    }
    case pglstUnicodeBullet: {
      const std::u16string bullet = level.FormatStringW.substr(0, kMaxLevelTextLength);
      levelText = LengthByte(bullet.size());
      // The header reads with one fallback byte after each \u word.
      AppendRTFUnicode(levelText, bullet, ansiCodePage_);
      break;
    }
    case pglstDecimal:
    case pglstLowerAlpha:
    case pglstUpperAlpha:
    case pglstLowerRoman:
    case pglstUpperRoman:
    case pglstImageListCounter: NumberedLevelText(level.FormatString, levelText, levelNumbers); break;
    // Any other type writes empty level text with length byte 0.
    default: levelText = "\\'00"; break;
  }
  out_ += "{\\leveltext" + levelText + ";}{\\levelnumbers" + levelNumbers + ";}";
  if (IsTextMarkerType(level.ListType)) WriteMarkerFont(level);
  out_ += "}\r\n";
}

// CollectMarkers must have run first, because firstOverride_ and restartingMarkers_ are indexed
// per list here.
void TPGRTFWriteSession::WriteListTables() {
  const int lists = style_.ListStyles.Count();
  if (lists == 0) {
    out_ += "\r\n";
    return;
  }
  // Template ids and list ids draw from one taken vector, so no id repeats across either kind.
  std::vector<std::int32_t> taken;
  std::vector<std::int32_t> listIds;
  static const TPGListLevel kNoLevel;
  out_ += "{\\*\\listtable";
  for (int i = 0; i < lists; ++i) {
    const std::vector<TPGListLevel>& levels = style_.ListStyles[i].Levels;
    out_ += "{\\list\\listtemplateid" + Num(DrawId(taken));
    if (levels.size() <= 1) out_ += "\\listsimple1";
    out_ += "\r\n";
    // A list with zero or one level is written as a simple list with one level. A longer list is
    // written with nine levels, repeating the last one. For example, three levels are written as
    // 0, 1, 2, 2, 2, 2, 2, 2, 2.
    const int written = levels.size() <= 1 ? 1 : kWrittenLevelsOfMultiLevelList;
    for (int k = 0; k < written; ++k) {
      // A list style with no levels at all still writes one default-constructed level.
      if (levels.empty()) WriteListLevel(kNoLevel);
      else WriteListLevel(levels[std::min<std::size_t>(static_cast<std::size_t>(k), levels.size() - 1)]);
    }
    listIds.push_back(DrawId(taken));
    out_ += "\\listid" + Num(listIds.back()) + "}\r\n";
  }
  out_ += "}\r\n";

  out_ += "{\\*\\listoverridetable\r\n";
  for (int i = 0; i < lists; ++i) {
    const std::string listId = Num(listIds[static_cast<std::size_t>(i)]);
    const int first = firstOverride_[static_cast<std::size_t>(i)];
    // The base override changes no level. Markers that do not restart numbering point to it.
    out_ += "{\\listoverride\\listid" + listId + "\\listoverridecount0\\ls" + Num(first) + "}\r\n";
    const auto& restarting = restartingMarkers_[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < restarting.size(); ++k) {
      const TPGMarkerItemInfo& marker = *restarting[k];
      // The override covers levels 0 through LevelNo. Each level below the marker gets an empty
      // \lfolevel, and the marker's own level gets the restart value. For example, LevelNo 2 with
      // RestartValue 5 gives a count of 3, two empty groups, and then \levelstartat5.
      out_ += "{\\listoverride\\listid" + listId + "\\listoverridecount" + Num(std::int64_t{marker.LevelNo} + 1);
      for (int below = 0; below < marker.LevelNo; ++below) out_ += "{\\lfolevel}";
      out_ += "{\\lfolevel\\listoverridestartat\\levelstartat" + Num(marker.RestartValue) + "}\\ls" +
              Num(first + 1 + static_cast<int>(k)) + "}\r\n";
    }
  }
  out_ += "}\r\n";
}

// ---------------------------------------------------------------- markers

void TPGRTFWriteSession::WriteMarker(const TPGMarkerItemInfo& marker) {
  const TPGListLevel* level = marker.LevelOf(&style_);
  // A marker whose level cannot be resolved writes nothing.
  if (!level) return;
  const int list = marker.ListStyleNo;
  if (IsTextMarkerType(level->ListType)) {
    out_ += "{\\listtext\\pard\\plain";
    WriteMarkerFont(*level);
    out_ += ' ';
    if (level->ListType == pglstUnicodeBullet) {
      const std::optional<TPGCodePage> fallback =
          HasOption(pgrtfDuplicateUnicode) ? std::optional<TPGCodePage>(ansiCodePage_) : std::nullopt;
      AppendRTFUnicode(out_, level->FormatStringW, fallback);
    } else {
      AppendRTFEscaped(out_, marker.MarkerText);
    }
    out_ += "\\tab}";
  }
  const auto it = markerOverride_.find(&marker);
  // A marker that does not restart numbering uses its list's base override.
  const int override = it != markerOverride_.end() ? it->second : firstOverride_[static_cast<std::size_t>(list)];
  const int levels = static_cast<int>(style_.ListStyles[list].Levels.size());
  const int writtenLevels = levels <= 1 ? 1 : kWrittenLevelsOfMultiLevelList;
  // The level is clamped to the levels actually written. A simple list always gets \ilvl0, and a
  // multi-level list gets at most \ilvl8.
  out_ += "\\ls" + Num(override) + "\\ilvl" + Num(std::clamp(marker.LevelNo, 0, writtenLevels - 1));
}

}  // namespace pagora
