// Changing the letter case of the selected text, with the project's case mapping for every
// script; 8-bit text goes through its style's code page and back.
#include "actions/CharacterCase.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editing/PagoraEdit.h"
#include "platform/TextCase.h"
#include "platform/TextEncoding.h"

namespace pagora {

namespace {

// The selected characters [From, To) of a text item, counted from 0.
struct SelectedPiece {
  int Item = 0;
  int From = 0;
  int To = 0;
};

std::vector<SelectedPiece> SelectedPieces(const TPGEditPGData& data) {
  std::vector<SelectedPiece> pieces;
  if (!data.HasSelection()) return pieces;
  const TPGItemPosition start = data.SelectionStart(), end = data.SelectionEnd();
  for (int i = std::max(start.Item, 0); i <= end.Item && i < data.CountItems(); ++i) {
    if (!data.ItemAt(i).IsText()) continue;
    const int length = data.ItemLength(i);
    const int from = std::clamp(i == start.Item ? start.Offset - 1 : 0, 0, length);
    const int to = std::clamp(i == end.Item ? end.Offset - 1 : length, from, length);
    if (to > from) pieces.push_back({i, from, to});
  }
  return pieces;
}

// A text item cut around its selected part, as UTF-16; the code page of 8-bit text.
struct ItemParts {
  std::u16string Before, Piece, After;
  std::optional<TPGCodePage> CodePage;
};

ItemParts SplitItem(const TPGEditPGData& data, const SelectedPiece& piece) {
  ItemParts parts;
  const auto from = static_cast<std::size_t>(piece.From), count = static_cast<std::size_t>(piece.To - piece.From);
  if (data.ItemAt(piece.Item).HasFlag(pgifUnicode)) {
    const std::u16string text = data.TextOfW(piece.Item);
    parts.Before = text.substr(0, from);
    parts.Piece = text.substr(from, count);
    parts.After = text.substr(from + count);
    return parts;
  }
  // Offsets of 8-bit text count bytes: each part is cut before it is converted, so that a
  // code page of two-byte characters still splits where the selection does.
  const std::string_view bytes = data.TextOf(piece.Item);
  parts.CodePage = data.StyleCodePage(data.EffectiveStyleOf(piece.Item));
  parts.Before = CodePageToUTF16(*parts.CodePage, bytes.substr(0, from));
  parts.Piece = CodePageToUTF16(*parts.CodePage, bytes.substr(from, count));
  parts.After = CodePageToUTF16(*parts.CodePage, bytes.substr(from + count));
  return parts;
}

// Case mapping restricted to what a code page holds: upper-casing "µ" in code page 1252
// would give a Greek capital that turns into "?" when the text is stored again.
class CaseMapper {
public:
  explicit CaseMapper(std::optional<TPGCodePage> codePage) : codePage_(codePage) {}
  char16_t Upper(char16_t c) { return Fitting(c, UpperChar(c)); }
  char16_t Lower(char16_t c) { return Fitting(c, LowerChar(c)); }

private:
  char16_t Fitting(char16_t original, char16_t mapped) {
    if (mapped == original || !codePage_) return mapped;
    auto [known, added] = fits_.try_emplace(mapped, false);
    if (added) {
      bool lossy = false;
      const std::u16string_view one(&mapped, 1);
      const std::string stored = UTF16ToCodePage(*codePage_, one, &lossy);
      known->second = !lossy && CodePageToUTF16(*codePage_, stored) == one;
    }
    return known->second ? mapped : original;
  }

  std::optional<TPGCodePage> codePage_;
  std::unordered_map<char16_t, bool> fits_;
};

bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

char32_t Combine(char16_t high, char16_t low) noexcept {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

// Whether the last character of text (past any marks on it) is a letter or digit.
bool EndsInAlphanumeric(std::u16string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsNonSpacingMark(text[n - 1])) --n;
  if (n == 0) return false;
  if (n >= 2 && IsLowSurrogate(text[n - 1]) && IsHighSurrogate(text[n - 2]))
    return IsAlphanumericChar(Combine(text[n - 2], text[n - 1]));
  return IsAlphanumericChar(text[n - 1]);
}

void AddLetters(std::u16string_view text, CaseMapper& mapper, TPGCaseContent& content) {
  // A letter counts by what the mapping would do to it, so that the case chosen always
  // changes something: "ß" has no upper case here and counts as no letter.
  for (const char16_t c : text) {
    if (mapper.Upper(c) != c) content.NoLowerCase = false;
    if (mapper.Lower(c) != c) content.NoUpperCase = false;
  }
}

}  // namespace

TPGCaseContent SelectedCaseContent(const TPGEditPGData& data) {
  TPGCaseContent content;
  for (const SelectedPiece& piece : SelectedPieces(data)) {
    const ItemParts parts = SplitItem(data, piece);
    CaseMapper mapper(parts.CodePage);
    AddLetters(parts.Piece, mapper, content);
    if (!content.NoLowerCase && !content.NoUpperCase) break;
  }
  return content;
}

std::optional<TPGCharCase> NextCharCase(const TPGCaseContent& content) noexcept {
  if (content.NoLowerCase && content.NoUpperCase) return std::nullopt;
  if (content.NoLowerCase) return TPGCharCase::Capitalized;
  if (content.NoUpperCase) return TPGCharCase::Upper;
  return TPGCharCase::Lower;
}

std::u16string ConvertCase(std::u16string_view piece, TPGCharCase mode, bool followsAlphanumeric,
                           std::optional<TPGCodePage> codePage) {
  CaseMapper mapper(codePage);
  std::u16string out(piece);
  if (mode == TPGCharCase::Upper) {
    for (char16_t& c : out) c = mapper.Upper(c);
    return out;
  }
  for (char16_t& c : out) c = mapper.Lower(c);
  if (mode == TPGCharCase::Lower) return out;
  bool afterAlphanumeric = followsAlphanumeric;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A mark belongs to the character before it: "e" + U+0301 inside a word ends nothing.
    if (IsNonSpacingMark(out[i])) continue;
    if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
      afterAlphanumeric = IsAlphanumericChar(Combine(out[i], out[i + 1]));
      ++i;
      continue;
    }
    const bool alphanumeric = IsAlphanumericChar(out[i]);
    if (alphanumeric && !afterAlphanumeric) out[i] = mapper.Upper(out[i]);
    afterAlphanumeric = alphanumeric;
  }
  return out;
}

bool ChangeCase(TCustomPagoraEdit& editor, TPGCharCase mode) {
  TCustomPagoraEdit& e = editor.InnermostEditor();
  TPGEditPGData& data = e.EditData();
  // The new texts first: a selection that would not change makes no undo step.
  std::vector<std::pair<int, std::u16string>> changes;
  for (const SelectedPiece& piece : SelectedPieces(data)) {
    ItemParts parts = SplitItem(data, piece);
    // Only the first item can have text before its piece; every other piece starts a word.
    std::u16string converted = ConvertCase(parts.Piece, mode, EndsInAlphanumeric(parts.Before), parts.CodePage);
    if (converted != parts.Piece) changes.emplace_back(piece.Item, parts.Before + converted + parts.After);
  }
  if (changes.empty() || !e.CanEditNow()) return false;

  const TPGItemPosition anchor = data.SelectionAnchor(), caret = data.Caret();
  const auto restoreSelection = [&] { data.SetSelection(anchor.Item, anchor.Offset, caret.Item, caret.Offset); };
  try {
    // Each ChangeItemText is an operation of its own; inside this one they join its group.
    return data.RunOperation(pgukModifyItem, [&] {
      for (const auto& [item, text] : changes) e.ChangeItemText(item, text);
      restoreSelection();
      return true;
    });
  } catch (...) {
    restoreSelection();
    data.UpdateCaret(false, true);
    throw;
  }
}

bool CycleCharacterCase(TCustomPagoraEdit& editor) {
  TCustomPagoraEdit& e = editor.InnermostEditor();
  const std::optional<TPGCharCase> mode = NextCharCase(SelectedCaseContent(e.EditData()));
  return mode && ChangeCase(e, *mode);
}

}  // namespace pagora
