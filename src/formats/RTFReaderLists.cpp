// List tables, list overrides and old-style paragraph numbering (\pn).
#include <algorithm>

#include "formats/RTFReader.h"

namespace pagora {

// Resolves the state's List and ListLevel indices to a level. It returns null when either index is
// out of range, for example a negative index before any list or level group has opened. Callers
// then drop the word or character.
TPGRTFListLevel97* TPGRTFReader::CurrentLevel() {
  const TPGRTFReaderState& s = S();
  if (s.List < 0 || s.List >= static_cast<int>(lists_.size())) return nullptr;
  auto& levels = lists_[static_cast<std::size_t>(s.List)].Levels;
  if (s.ListLevel < 0 || s.ListLevel >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<std::size_t>(s.ListLevel)];
}

// Routes a list word by the current destination. Inside an override group it edits the override at
// the state's Override index. \listid and \listsimple go to the list being read. All other words
// count only inside a \listlevel group that CurrentLevel resolves; anywhere else they are dropped.
void TPGRTFReader::ListWord(TRTFWord word, int value) {
  TPGRTFReaderState& s = S();
  const TRTFDestination d = s.Destination;
  if (d == rtdListOverride || d == rtdOverrideLevel) {
    if (s.Override < 0 || s.Override >= static_cast<int>(overrides_.size())) return;
    TPGRTFListOverride97& o = overrides_[static_cast<std::size_t>(s.Override)];
    // Null unless the destination is an override level and OverrideLevel indexes one of its
    // levels. Start words in the bare override group therefore change nothing.
    TPGRTFListOverrideLevel97* level = d == rtdOverrideLevel && s.OverrideLevel >= 0 &&
                                               s.OverrideLevel < static_cast<int>(o.Levels.size())
                                           ? &o.Levels[static_cast<std::size_t>(s.OverrideLevel)]
                                           : nullptr;
    switch (word) {
      case TRTFWord::listid: o.ListId = value; break;
      case TRTFWord::ls: o.Number = value; break;
      // For example, a negative count becomes 0 and a count above kMaxRTFListLevels becomes that
      // limit.
      case TRTFWord::listoverridecount: o.OverrideCount = std::clamp(value, 0, kMaxRTFListLevels); break;
      case TRTFWord::listoverridestartat:
        // This only records that a start is given. The number itself comes from \levelstartat in
        // the same override level.
        if (level) level->HasStartAt = true;
        break;
      case TRTFWord::levelstartat:
        if (level) level->StartAt = value;
        break;
      default: break;
    }
    return;
  }
  if (d == rtdList && word == TRTFWord::listid && s.List >= 0) {
    lists_[static_cast<std::size_t>(s.List)].Id = value;
    return;
  }
  if (d == rtdList && word == TRTFWord::listsimple && s.List >= 0) {
    lists_[static_cast<std::size_t>(s.List)].Simple = value != 0;
    return;
  }
  // Past this point only list-level words are kept, and only when the state addresses an existing
  // level.
  if (d != rtdListLevel) return;
  TPGRTFListLevel97* level = CurrentLevel();
  if (level == nullptr) return;
  switch (word) {
    case TRTFWord::levelstartat: level->StartAt = value; break;
    case TRTFWord::levelnfc:
    // Both spellings of the number format (and of the justification below) write the same field
    // with the word's value.
    case TRTFWord::levelnfcn: level->NumberFormat = value; break;
    case TRTFWord::leveljc:
    case TRTFWord::leveljcn: level->Justification = value; break;
    // Flag words set true for any nonzero value, so \levelold0 clears the flag.
    case TRTFWord::levelold: level->Old = value != 0; break;
    case TRTFWord::levelindent: level->Indent = value; break;
    case TRTFWord::levelspace: level->Space = value; break;
    case TRTFWord::levelfollow: level->Follow = value; break;
    case TRTFWord::levellegal: level->Legal = value != 0; break;
    case TRTFWord::levelnorestart: level->NoRestart = value != 0; break;
    // Inside a list level, \tx is stored as the level's Tab.
    case TRTFWord::tx: level->Tab = value; break;
    default: break;
  }
}

// Takes one byte of a list name, level text or level numbers. Names are capped at
// kMaxRTFNameBytes. Level text and numbers go to the level CurrentLevel resolves and are dropped
// when there is none.
void TPGRTFReader::ListCharacter(unsigned char c) {
  TPGRTFReaderState& s = S();
  if (s.Destination == rtdListName) {
    if (s.List < 0 || s.List >= static_cast<int>(lists_.size())) return;
    std::string& name = lists_[static_cast<std::size_t>(s.List)].Name;
    // The ";" that ends a list name is never stored.
    if (c != ';' && name.size() < kMaxRTFNameBytes) name.push_back(static_cast<char>(c));
    return;
  }
  TPGRTFListLevel97* level = CurrentLevel();
  if (level == nullptr) return;
  if (s.Destination == rtdLevelNumbers) {
    // One byte per level number (its position in the level text), up to the ";". Unlike
    // the level text there is no length in front, so nothing is cut.
    if (c == ';') levelNumbersDone_ = true;
    // The flag is set before this test, so the ";" itself is left out, and so is every later byte.
    if (!levelNumbersDone_ && level->Numbers.size() < kMaxRTFNameBytes) level->Numbers.push_back(static_cast<char>(c));
    return;
  }
  // Level text stops growing at kMaxRTFNameBytes. While a UTF-16 copy exists, each new byte is
  // also converted and appended so both forms keep the same characters.
  if (level->Text.size() >= kMaxRTFNameBytes) return;
  level->Text.push_back(static_cast<char>(c));
  if (level->HasUnicodeText) level->UnicodeText += CodePageToUTF16(codePage_, std::string(1, static_cast<char>(c)));
}

void TPGRTFReader::LevelTextUnicode(char16_t c) {
  TPGRTFListLevel97* level = CurrentLevel();
  if (level == nullptr || level->Text.size() >= kMaxRTFNameBytes) return;
  if (!level->HasUnicodeText) {
    level->UnicodeText = CodePageToUTF16(codePage_, level->Text);
    level->HasUnicodeText = true;
  }
  level->UnicodeText.push_back(c);
  level->Text += UTF16ToCodePage(codePage_, std::u16string(1, c));
}

// Receives the state of the group being closed, whose List and ListLevel name the level. When
// level text closes, both forms are cut to the count stored at their front. When a list level
// closes, that group's character properties and indents become the level's.
void TPGRTFReader::EndListDestination(const TPGRTFReaderState& closed) {
  TPGRTFReaderState& s = S();
  if (closed.List < 0 || closed.List >= static_cast<int>(lists_.size())) return;
  auto& levels = lists_[static_cast<std::size_t>(closed.List)].Levels;
  if (closed.ListLevel < 0 || closed.ListLevel >= static_cast<int>(levels.size())) return;
  TPGRTFListLevel97& level = levels[static_cast<std::size_t>(closed.ListLevel)];
  switch (closed.Destination) {
    case rtdLevelText:
      CutToCountedLength(level.Text);
      CutToCountedLength(level.UnicodeText);
      break;
    case rtdListLevel:
      level.Char = closed.Char;
      level.LeftIndent = closed.Para.LeftIndent;
      level.FirstIndent = closed.Para.FirstIndent;
      break;
    default: break;
  }
  (void)s;
}

// Takes \pn words only in paragraph numbering or its text-before and text-after groups. They all
// go into the reader's single numbering_, not into per-group state.
void TPGRTFReader::NumberingWord(TRTFWord word, int value) {
  const TRTFDestination d = S().Destination;
  if (d != rtdParaNumbering && d != rtdNumberTextAfter && d != rtdNumberTextBefore) return;
  TPGRTFMarkerProperties& n = numbering_;
  switch (word) {
    // For example, \pnlvl12 becomes 9. \pnlvlblt and \pnlvlbody store their value as given.
    case TRTFWord::pnlvl: n.Level = std::clamp(value, 0, 9); break;
    case TRTFWord::pnlvlblt:
    case TRTFWord::pnlvlbody: n.Level = value; break;
    case TRTFWord::pnhang: n.Hanging = true; break;
    case TRTFWord::pndec:
    case TRTFWord::pnucltr:
    case TRTFWord::pnucrm:
    case TRTFWord::pnlcltr:
    case TRTFWord::pnlcrm:
      // The format stored is the value passed in, whichever of these words carried it.
      // HasNumberType marks that one was given.
      n.NumberType = value;
      n.HasNumberType = true;
      break;
    case TRTFWord::pnb: n.Bold = value != 0; break;
    case TRTFWord::pni: n.Italic = value != 0; break;
    case TRTFWord::pnstrike: n.StrikeOut = value != 0; break;
    case TRTFWord::pncf: n.Color = value; break;
    case TRTFWord::pnf: n.Font = value; break;
    case TRTFWord::pnfs: n.FontSize = std::clamp(value, 0, 3276); break;
    case TRTFWord::pnindent: n.Indent = value; break;
    case TRTFWord::pnsp: n.Space = value; break;
    case TRTFWord::pnqc:
    case TRTFWord::pnql:
    case TRTFWord::pnqr: n.Alignment = value; break;
    case TRTFWord::pnstart: n.Start = value; break;
    default: n.Underline = value; break;  // \pnul ... \pnulnone
  }
}

}  // namespace pagora
