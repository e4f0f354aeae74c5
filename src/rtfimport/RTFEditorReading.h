// RTF read into viewers and editors: a whole document in place of the shown one, and RTF at
// an editor's caret (paste, drops, Insert File) through the editor's RTF hook.
#pragma once

#include <string>
#include <string_view>

#include "formats/RTFErrors.h"

namespace pagora {

class TCustomPagora;
class TCustomPagoraEdit;
class TPGRTFReaderProperties;
class TPGStyle;

// The settings a word processor reads RTF with: styles found or added as needed, so that
// formatting is kept, and Unicode as the style sheet holds it (all text into Unicode styles
// when every text style is Unicode, else 8-bit and Unicode text each into its own kind).
void UseWordProcessorRTFSettings(TPGRTFReaderProperties& properties, const TPGStyle& sheet);

// What an editor's RTF hook holds: the settings it reads with (not owned). In-place cell
// editors copy the hook, and with it the settings.
class TPGRTFEditorReading {
public:
  explicit TPGRTFEditorReading(TPGRTFReaderProperties& properties) noexcept : properties_(&properties) {}
  // Inserts rtf at the caret of editor, which has passed its edit checks already.
  bool operator()(TCustomPagoraEdit& editor, std::string_view rtf) const;
  [[nodiscard]] TPGRTFReaderProperties& Properties() const noexcept { return *properties_; }

private:
  TPGRTFReaderProperties* properties_;
};

// Makes LoadRTFAtCaret, PasteRTFData and the editor's file drops read RTF with properties,
// which must outlive the editor (or its next connection).
void ConnectRTFReading(TCustomPagoraEdit& editor, TPGRTFReaderProperties& properties);
// The settings the editor reads RTF with; null when no RTF reading is connected.
[[nodiscard]] TPGRTFReaderProperties* ConnectedRTFReading(const TCustomPagoraEdit& editor) noexcept;

// Reads rtf into a document of its own, with a copy of the editor's style sheet, and only
// when the whole of it was read inserts it at the caret of the innermost editor as one undo
// step (replacing the selection); the styles it needed are added to the sheet then. RTF
// that stops at a fault inserts nothing, as a damaged file of the native format does; the
// document and its styles stay as they were. folder is where a file came from: its linked
// pictures are read from there, and only from there; without one (the clipboard, a drop)
// none are read.
bool InsertRTFAtCaret(TCustomPagoraEdit& editor, std::string_view rtf, TPGRTFReaderProperties& properties,
                      const std::string& folder = {});

// Replaces the viewer's document with rtf, read whole, and formats it: rteOK, or the code
// of the fault, when the shown document, its styles and its look stay as they were.
TPGRTFErrorCode LoadRTF(TCustomPagora& viewer, std::string_view rtf, TPGRTFReaderProperties& properties,
                        const std::string& folder = {});
// The same from a file (rteFileError when it cannot be read), its linked pictures beside it.
TPGRTFErrorCode LoadRTFFile(TCustomPagora& viewer, const std::string& fileName, TPGRTFReaderProperties& properties);

}  // namespace pagora
