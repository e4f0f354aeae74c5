// Reading RTF into a viewer's document or at an editor's caret: always into a document of
// its own first, so that RTF that cannot be read whole changes nothing.
#include "rtfimport/RTFEditorReading.h"

#include <algorithm>
#include <sstream>

#include "editing/PagoraEdit.h"
#include "model/PGStyle.h"
#include "platform/FileIO.h"
#include "rtfimport/RTFReaderProperties.h"

namespace pagora {

namespace {

// What reading may change in a style sheet, and what it reads from it.
void CopyStylesForReading(const TPGStyle& from, TPGStyle& to) {
  to.TextStyles.Assign(from.TextStyles);
  to.ParaStyles.Assign(from.ParaStyles);
  to.ListStyles.Assign(from.ListStyles);
  to.DefUnicodeStyle = from.DefUnicodeStyle;
  to.DefCodePage = from.DefCodePage;
}

// The styles a read added after the ones the sheet had; the sheet's own styles stay the same
// objects, which the shown document's layout may still refer to.
void AppendAddedStyles(TCustomPGInfos& to, const TCustomPGInfos& read) {
  for (int i = to.Count(); i < read.Count(); ++i) to.AppendCopy(read.Info(i));
}

// The place a read looks for linked pictures, for one read: a file's folder, or none at all
// for data from the clipboard or a drop, whose relative names mean nothing here.
class TReadSource {
public:
  TReadSource(TPGRTFReaderProperties& properties, const std::string& folder)
      : properties_(properties), basePath_(properties.BasePath), loadPictures_(properties.LoadLinkedPictures) {
    if (folder.empty()) {
      properties.LoadLinkedPictures = false;
    } else {
      properties.BasePath = folder.back() == '/' ? folder : folder + "/";
    }
  }
  ~TReadSource() {
    properties_.BasePath = basePath_;
    properties_.LoadLinkedPictures = loadPictures_;
  }
  TReadSource(const TReadSource&) = delete;
  TReadSource& operator=(const TReadSource&) = delete;

private:
  TPGRTFReaderProperties& properties_;
  std::string basePath_;
  bool loadPictures_;
};

// A document of its own to read into, with a copy of the control's style sheet and its
// settings, but none of its item events: the items are announced when they arrive.
struct TReadDocument {
  explicit TReadDocument(TCustomPagora& control) : settings(control) {
    if (control.Style) CopyStylesForReading(*control.Style, sheet);
    settings.Style = &sheet;
    settings.OnItemAction = nullptr;
    settings.OnControlAction = nullptr;
  }

  // rteOK only when the whole of rtf was read. Files that end without their closing braces
  // are common (simple writers, mail programs) and everything they hold was read: they count
  // as whole.
  TPGRTFErrorCode Read(std::string_view rtf, TPGRTFReaderProperties& properties) {
    std::istringstream stream{std::string(rtf)};
    TPGRTFErrorCode code = properties.ReadRTFStream(stream, data);
    if (code == rteUnclosedGroup) code = rteOK;
    return code == rteOK && properties.DocumentStoppedRead() ? rteHandlerError : code;
  }

  // In this order: the items go before the sheet and settings they refer to.
  TPGStyle sheet;
  TPGDocumentSettings settings;
  TCustomPGData data{&settings};
};

bool InsertIntoEditor(TCustomPagoraEdit& editor, std::string_view rtf, TPGRTFReaderProperties& properties,
                      const std::string& folder) {
  if (!editor.Style) return false;
  TReadDocument read(editor);
  {
    TReadSource source(properties, folder);
    if (read.Read(rtf, properties) != rteOK) return false;
  }
  TPGStyle& sheet = *editor.Style;
  AppendAddedStyles(sheet.TextStyles, read.sheet.TextStyles);
  AppendAddedStyles(sheet.ParaStyles, read.sheet.ParaStyles);
  AppendAddedStyles(sheet.ListStyles, read.sheet.ListStyles);
  return editor.EditData().InsertReadDocument(read.data);
}

}  // namespace

void UseWordProcessorRTFSettings(TPGRTFReaderProperties& properties, const TPGStyle& sheet) {
  properties.TextStyleMode = pgrsAddIfNeeded;
  properties.ParaStyleMode = pgrsAddIfNeeded;
  bool allUnicode = sheet.TextStyles.Count() > 0;
  for (int i = 0; i < sheet.TextStyles.Count() && allUnicode; ++i) allUnicode = sheet.TextStyles[i].Unicode;
  properties.UnicodeMode = allUnicode ? pgruOnlyUnicode : pgruMixed;
  // Pictures a file links to are read from its own folder (never from elsewhere).
  properties.LoadLinkedPictures = true;
}

bool TPGRTFEditorReading::operator()(TCustomPagoraEdit& editor, std::string_view rtf) const {
  try {
    return InsertIntoEditor(editor, rtf, *properties_, {});
  } catch (const std::exception&) {
    return false;
  }
}

void ConnectRTFReading(TCustomPagoraEdit& editor, TPGRTFReaderProperties& properties) {
  editor.RTFInserter = TPGRTFEditorReading(properties);
}

TPGRTFReaderProperties* ConnectedRTFReading(const TCustomPagoraEdit& editor) noexcept {
  const auto* reading = editor.RTFInserter.target<TPGRTFEditorReading>();
  return reading ? &reading->Properties() : nullptr;
}

bool InsertRTFAtCaret(TCustomPagoraEdit& editor, std::string_view rtf, TPGRTFReaderProperties& properties,
                      const std::string& folder) {
  try {
    TCustomPagoraEdit& target = editor.InnermostEditor();
    if (!target.CanEditNow()) return false;
    return InsertIntoEditor(target, rtf, properties, folder);
  } catch (const std::exception&) {
    return false;
  }
}

TPGRTFErrorCode LoadRTF(TCustomPagora& viewer, std::string_view rtf, TPGRTFReaderProperties& properties,
                        const std::string& folder) {
  try {
    TReadDocument read(viewer);
    TPGRTFErrorCode code = rteOK;
    {
      TReadSource source(properties, folder);
      code = read.Read(rtf, properties);
    }
    if (code != rteOK) return code;
    viewer.Clear();
    if (viewer.Style) CopyStylesForReading(read.sheet, *viewer.Style);
    viewer.PGData().TakeItemsFrom(read.data);
    viewer.Format();
    return rteOK;
  } catch (const std::exception&) {
    return rteException;
  }
}

TPGRTFErrorCode LoadRTFFile(TCustomPagora& viewer, const std::string& fileName, TPGRTFReaderProperties& properties) {
  std::string bytes, error;
  if (!ReadFileBytes(fileName, bytes, error)) return rteFileError;
  const std::size_t slash = fileName.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : fileName.substr(0, slash + 1);
  return LoadRTF(viewer, bytes, properties, folder);
}

}  // namespace pagora
