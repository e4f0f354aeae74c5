// Destinations: switching a group to the destination a word names, and the tables the
// header defines (fonts, colours, styles) and headers and footers.
#include <algorithm>

#include "formats/RTFReader.h"

namespace pagora {
namespace {

// Removes leading and trailing spaces and tabs in place. A string made only of them becomes empty,
// so the later find_last_not_of always finds a character.
void TrimSpaces(std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(0, first);
  s.erase(s.find_last_not_of(" \t") + 1);
}

}  // namespace

// Sets the destination of the group the word opened, judged against d, the group's destination
// before the word. Most words that need a parent destination or a free table slot set rtdSkip
// instead, so the group's contents are dropped.
void TPGRTFReader::Destination(TRTFWord word) {
  TPGRTFReaderState& s = S();
  const TRTFDestination d = s.Destination;
  // Words honoured only inside their parent destination; elsewhere their group is skipped.
  const auto inside = [&](TRTFDestination parent, TRTFDestination to) { s.Destination = d == parent ? to : rtdSkip; };
  switch (word) {
    case TRTFWord::SkipDestination: s.Destination = rtdSkip; break;
    case TRTFWord::fonttbl:
      s.Destination = rtdFontTable;
      // No font is current until the first \f, so name characters before it are ignored by
      // FontTableCharacter.
      currentFont_ = -1;
      break;
    case TRTFWord::colortbl:
      s.Destination = rtdColorTable;
      // Each colour table starts with no components given, so a leading ";" yields an automatic
      // entry.
      red_ = green_ = blue_ = 0;
      colorGiven_ = false;
      break;
    case TRTFWord::stylesheet: s.Destination = rtdStyleSheet; break;
    case TRTFWord::pict:
      // A picture inside picture data ends the whole read with rtePictureError.
      if (d == rtdPicture) throw TStop{rtePictureError};
      // Once this field has delivered a linked picture, an embedded picture in the same field is
      // dropped instead of being inserted a second time.
      if (s.Field && s.Field->PictureInserted) {
        s.Destination = rtdSkip;
        break;
      }
      StartPicture();
      break;
    case TRTFWord::shppict:
      s.Destination = rtdShapePicture;
      s.InShapePicture = true;
      break;
    case TRTFWord::nonshppict:
      // The alternative to a \shppict is skipped only when the shape picture was taken. The flag
      // then clears, so it covers just that one alternative.
      s.Destination = shapePictureTaken_ ? rtdSkip : rtdNormal;
      shapePictureTaken_ = false;
      break;
    case TRTFWord::object:
      // Without an OnNewObject handler, or outside normal text, the destination stays as it was,
      // so the object's groups are read under the enclosing destination.
      if (OnNewObject && d == rtdNormal) {
        s.Destination = rtdObject;
        object_ = TPGRTFObject{};
        objectInserted_ = false;
      }
      break;
    case TRTFWord::objdata:
      inside(rtdObject, rtdObjectData);
      // Hex data restarts on a pair boundary, so a half pair left over from earlier data is not
      // joined to this one.
      hexNibble_ = -1;
      break;
    // An object's result is dropped when the object itself was inserted.
    case TRTFWord::result: s.Destination = objectInserted_ ? rtdSkip : rtdNormal; break;
    case TRTFWord::field: StartField(); break;
    case TRTFWord::fldinst: inside(rtdField, rtdFieldInstruction); break;
    case TRTFWord::fldrslt:
      // Outside a field a result is read as normal text. Inside one it is dropped when a linked
      // picture or a SYMBOL character already stands for it.
      s.Destination = d != rtdField                                                    ? rtdNormal
                      : (s.Field && (s.Field->PictureInserted || s.Field->SkipResult)) ? rtdSkip
                                                                                       : rtdNormal;
      break;
    case TRTFWord::nesttableprops: s.Destination = rtdNormal; break;
    case TRTFWord::header: HeaderFooter(rtf_hf_Header); break;
    case TRTFWord::footer: HeaderFooter(rtf_hf_Footer); break;
    case TRTFWord::pn:
      s.Destination = rtdParaNumbering;
      // Each \pn group collects its numbering starting from empty properties.
      numbering_ = TPGRTFMarkerProperties{};
      break;
    case TRTFWord::pntxta: inside(rtdParaNumbering, rtdNumberTextAfter); break;
    case TRTFWord::pntxtb: inside(rtdParaNumbering, rtdNumberTextBefore); break;
    // Section-level numbering is an outline scheme that nothing here maps.
    case TRTFWord::pnseclvl: s.Destination = rtdSkip; break;
    case TRTFWord::listtable: s.Destination = rtdListTable; break;
    case TRTFWord::list:
      // Lists are capped at kMaxRTFLists. s.List records the new list's index for the listname and
      // listlevel words inside it.
      if (d == rtdListTable && lists_.size() < kMaxRTFLists) {
        lists_.emplace_back();
        s.Destination = rtdList;
        s.List = static_cast<int>(lists_.size()) - 1;
      } else {
        s.Destination = rtdSkip;
      }
      break;
    case TRTFWord::listname: inside(rtdList, rtdListName); break;
    case TRTFWord::listlevel:
      // A level is added only inside an accepted list that has fewer than kMaxRTFListLevels
      // levels. Its formatting starts from the document defaults, as a style entry's does.
      if (d == rtdList && s.List >= 0 &&
          lists_[static_cast<std::size_t>(s.List)].Levels.size() < static_cast<std::size_t>(kMaxRTFListLevels)) {
        auto& levels = lists_[static_cast<std::size_t>(s.List)].Levels;
        levels.emplace_back();
        s.Destination = rtdListLevel;
        s.ListLevel = static_cast<int>(levels.size()) - 1;
        s.Char.Reset(FontIndexOf(s.DefFont), s.DefLanguage);
        s.Para.Reset();
      } else {
        s.Destination = rtdSkip;
      }
      break;
    case TRTFWord::leveltext: inside(rtdListLevel, rtdLevelText); break;
    case TRTFWord::levelnumbers:
      inside(rtdListLevel, rtdLevelNumbers);
      // levelNumbersDone_ restarts so that the new level's numbers are read.
      levelNumbersDone_ = false;
      break;
    case TRTFWord::listoverridetable: s.Destination = rtdListOverrideTable; break;
    case TRTFWord::listoverride:
      // Overrides follow the same cap and indexing as lists, with s.Override naming the entry that
      // lfolevel words add levels to.
      if (d == rtdListOverrideTable && overrides_.size() < kMaxRTFLists) {
        overrides_.emplace_back();
        s.Destination = rtdListOverride;
        s.Override = static_cast<int>(overrides_.size()) - 1;
      } else {
        s.Destination = rtdSkip;
      }
      break;
    case TRTFWord::lfolevel:
      if (d == rtdListOverride && s.Override >= 0 &&
          overrides_[static_cast<std::size_t>(s.Override)].Levels.size() <
              static_cast<std::size_t>(kMaxRTFListLevels)) {
        auto& levels = overrides_[static_cast<std::size_t>(s.Override)].Levels;
        levels.emplace_back();
        s.Destination = rtdOverrideLevel;
        s.OverrideLevel = static_cast<int>(levels.size()) - 1;
      } else {
        s.Destination = rtdSkip;
      }
      break;
    default: break;
  }
}

void TPGRTFReader::FontTableWord(TRTFWord word, int value) {
  if (word == TRTFWord::f) {
    TPGRTFFont* font = fonts_.Define(value);
    // Define may refuse the number. In that case currentFont_ is -1, and the words and characters
    // up to the next \f are ignored.
    currentFont_ = font ? FontIndexOf(value) : -1;
    fontNameDone_ = false;
    if (font) {
      // A redefined number starts over with an empty name and no charset.
      font->Name.clear();
      font->CharsetGiven = false;
    }
    return;
  }
  TPGRTFFont* font = fonts_.At(currentFont_);
  if (font == nullptr) return;
  if (word == TRTFWord::fcharset) {
    // Negative charsets become 0, and those of 256 or more become 77.
    font->Charset = value >= 256 ? 77 : std::clamp(value, 0, 255);
    font->CharsetGiven = true;
  } else {
    // Every other word reaching here is taken as the family, carried as the value.
    font->Family = value;  // \fnil ... \fbidi
  }
}

void TPGRTFReader::FontTableCharacter(unsigned char c) {
  TPGRTFFont* font = fonts_.At(currentFont_);
  // The name ends at its first ";", and later characters up to the next \f are dropped. The name
  // is cut at kMaxRTFNameBytes.
  if (font == nullptr || fontNameDone_) return;
  if (c == ';') {
    fontNameDone_ = true;
    TrimSpaces(font->Name);
  } else if (font->Name.size() < kMaxRTFNameBytes) {
    font->Name.push_back(static_cast<char>(c));
  }
}

void TPGRTFReader::ColorWord(TRTFWord word, int value) {
  const int v = std::clamp(value, 0, 255);
  if (word == TRTFWord::red) red_ = v;
  if (word == TRTFWord::green) green_ = v;
  if (word == TRTFWord::blue) blue_ = v;
  // Any word reaching here, even with value 0, marks the entry as given, so "\red0;" is black
  // rather than automatic.
  colorGiven_ = true;
}

void TPGRTFReader::ColorTableCharacter(unsigned char c) {
  // Each ";" closes one entry. "{\colortbl;\red255\green0\blue0;}" gives index 0 as clWindowText,
  // which ColorAt treats as automatic, and index 1 as RGB(255, 0, 0). Past the cap, entries are
  // dropped, but the components still reset.
  if (c != ';') return;
  if (colors_.size() < kMaxRTFTableEntries)
    colors_.push_back(
        colorGiven_ ? RGB(static_cast<unsigned>(red_), static_cast<unsigned>(green_), static_cast<unsigned>(blue_))
                    : clWindowText);
  red_ = green_ = blue_ = 0;
  colorGiven_ = false;
}

void TPGRTFReader::StartStyleEntry() {
  TPGRTFReaderState& s = S();
  // Past kMaxRTFTableEntries, the entry's whole group is skipped.
  if (styles_.size() >= kMaxRTFTableEntries) {
    s.Destination = rtdSkip;
    return;
  }
  styles_.emplace_back();
  s.Destination = rtdStyleEntry;
  s.StyleEntry = static_cast<int>(styles_.size()) - 1;
  // An entry's formatting starts from the defaults, not from the text around the table.
  s.Char.Reset(FontIndexOf(s.DefFont), s.DefLanguage);
  s.Para.Reset();
  styleNameDone_ = false;
}

void TPGRTFReader::StyleWord(TRTFWord word, int value) {
  // Words and characters act only while the group holds a valid entry index set by
  // StartStyleEntry.
  const int index = S().StyleEntry;
  if (index < 0 || index >= static_cast<int>(styles_.size())) return;
  TPGRTFStyleSheetEntry& e = styles_[static_cast<std::size_t>(index)];
  switch (word) {
    case TRTFWord::s:
      e.Number = value;
      e.Kind = TPGRTFStyleKind::Paragraph;
      break;
    case TRTFWord::cs:
      e.Number = value;
      e.Kind = TPGRTFStyleKind::Character;
      break;
    case TRTFWord::ds:
      e.Number = value;
      e.Kind = TPGRTFStyleKind::Section;
      break;
    // A base of 222 is stored as -1.
    case TRTFWord::sbasedon: e.BasedOn = value == 222 ? -1 : value; break;
    case TRTFWord::snext: e.Next = value; break;
    case TRTFWord::additive: e.Additive = true; break;
    case TRTFWord::shidden: e.Hidden = true; break;
    default: break;
  }
}

void TPGRTFReader::StyleEntryCharacter(unsigned char c) {
  const int index = S().StyleEntry;
  if (index < 0 || index >= static_cast<int>(styles_.size()) || styleNameDone_) return;
  std::string& name = styles_[static_cast<std::size_t>(index)].Name;
  if (c == ';') {
    styleNameDone_ = true;
    TrimSpaces(name);
  } else if (name.size() < kMaxRTFNameBytes) {
    name.push_back(static_cast<char>(c));
  }
}

void TPGRTFReader::HeaderFooter(TPGRTFHeaderFooterType type) {
  TPGRTFReaderState& s = S();
  // Headers and footers are read only from the normal text of the main body. One inside another,
  // or inside any other destination, is skipped.
  if (s.Destination != rtdNormal || s.HeaderFooter != rtf_hf_MainText) {
    s.Destination = rtdSkip;
    return;
  }
  // Text pending from the main body goes out before the handler is told, so it is not reported as
  // header text.
  Flush(TFlush::Split);
  bool supported = false;
  // The handler sets supported to accept the header or footer. If supported is left false, the
  // group is skipped.
  Fire(OnHeaderFooter, type, true, supported);
  if (!supported) {
    s.Destination = rtdSkip;
    return;
  }
  S().HeaderFooter = type;
  // The header's text starts afresh; the main text's position comes back after it.
  savedPosition_ = pendingPosition_;
  pendingPosition_ = rtf_ts_ContinuePara;
}

}  // namespace pagora
