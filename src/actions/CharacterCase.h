// Changing the letter case of the selected text: which kinds of letters it holds, the next
// case of the cycle (mixed -> lower -> UPPER -> Capitalized -> lower), and the change itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePages.h"

namespace pagora {

class TCustomPagoraEdit;
class TPGEditPGData;

enum class TPGCharCase : std::uint8_t { Lower, Upper, Capitalized };

// What kinds of letters a text holds; both stay true while it holds no letter.
struct TPGCaseContent {
  bool NoLowerCase = true;
  bool NoUpperCase = true;
};

// The letters of the selected text in a document: of each text item only its selected part.
[[nodiscard]] TPGCaseContent SelectedCaseContent(const TPGEditPGData& data);

// The case the cycle goes to from what a text holds; none when it holds no letter.
[[nodiscard]] std::optional<TPGCharCase> NextCharCase(const TPGCaseContent& content) noexcept;

// A piece of text in another case. Capitalizing upper-cases each letter or digit that follows
// a character that is neither; followsAlphanumeric tells that of the piece's first character.
// With a code page (8-bit text), a character whose other case that code page lacks stays.
[[nodiscard]] std::u16string ConvertCase(std::u16string_view piece, TPGCharCase mode, bool followsAlphanumeric,
                                         std::optional<TPGCodePage> codePage = std::nullopt);

// Converts the selected text in the editor where the caret is (a cell's, in a table) as one
// undo step, and leaves the selection as it was (also after an error). False when nothing
// changed or the editor refused the edit.
bool ChangeCase(TCustomPagoraEdit& editor, TPGCharCase mode);

// The command: the next case for what the selection holds, then the change; false when the
// selection holds no letter or nothing changed.
bool CycleCharacterCase(TCustomPagoraEdit& editor);

}  // namespace pagora
