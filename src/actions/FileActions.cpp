// The file actions: what each asks, reads and writes, and what it tells the user on failure.
#include "actions/FileActions.h"

#include <algorithm>
#include <memory>

#include "actions/ControlPanel.h"
#include "actions/DocumentFileIO.h"
#include "actions/Localization.h"
#include "actions/MessageFormat.h"
#include "actions/UiServices.h"
#include "editing/PagoraEdit.h"
#include "graphics/Graphic.h"
#include "platform/PagoraError.h"

namespace pagora {

namespace {

constexpr std::uint16_t kMsgSaveChanges = 209, kMsgConfirm = 210, kMsgLostFormat = 211, kMsgError = 213,
                        kMsgLoadError = 214, kMsgSaveError = 216, kMsgReadWithLosses = 582;
constexpr const char* kNoSaveAction = "TpgActionSave object is not assigned!";
constexpr const char* kNoSaveAsAction = "TpgActionSaveAs object is not assigned!";

// The pointer shows the program busy while an instance lives; it is off again before any
// message, so that the user is never asked under an hourglass.
class TBusyCursor {
public:
  // Sets the busy pointer at once; the destructor releases it, so the pointer also comes back when
  // an exception leaves the action early.
  TBusyCursor() { Set(true); }
  ~TBusyCursor() { Release(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  // Can be called before destruction so that a message is shown with the normal pointer; on_ makes
  // a second call, and the destructor's call after it, do nothing.
  void Release() {
    if (on_) Set(false);
  }

private:
  void Set(bool on) {
    on_ = on;
    if (IPGUiServices* ui = UiServices()) ui->SetBusy(on);
  }
  bool on_ = false;
};

// Only '/' separates folders here: "a/b/c.pgf" gives "c.pgf", and a name without '/' is returned
// whole.
std::string WithoutFolder(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

bool HasFolder(const std::string& fileName) { return fileName.find('/') != std::string::npos; }

// Where a file's linked pictures are looked up.
std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash + 1);
}

// The name proposed for saving a document whose format cannot be written: its own name with
// the default extension, so that a .rtf name never receives another format's bytes unasked.
std::string NameForWritableFormat(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder, not to an extension: "/a.b/notes" keeps its
  // whole name as the stem and becomes "/a.b/notes." plus DefaultExt, while "/a/notes.xml" loses
  // ".xml" first.
  const std::string stem =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? fileName : fileName.substr(0, dot);
  const std::string& ext = ActionSettings().DefaultExt;
  // With no default extension the stem is proposed bare, without a trailing dot.
  return ext.empty() ? stem : stem + "." + ext;
}

void ShowError(std::uint16_t message) {
  if (IPGUiServices* ui = UiServices())
    ui->MessageBox(LanguageMessage(kMsgError), LanguageMessage(message), TPGMessageKind::Error, TPGMessageButtons::Ok);
}

// The load error, naming the file (and why the system could not read it, when it said).
void ShowLoadError(const std::string& fileName, const std::string& why) {
  IPGUiServices* ui = UiServices();
  if (!ui) return;
  // Two carriage returns put the file's full path in its own paragraph under the localized text.
  std::string text = LanguageMessage(kMsgLoadError) + "\r\r" + fileName;
  if (!why.empty()) text += ": " + why;
  ui->MessageBox(LanguageMessage(kMsgError), text, TPGMessageKind::Error, TPGMessageButtons::Ok);
}

void TellReadWithLosses(const std::string& fileName) {
  if (IPGUiServices* ui = UiServices())
    ui->MessageBox(WithoutFolder(fileName),
                   FormatMessage(LanguageMessage(kMsgReadWithLosses), {WithoutFolder(fileName)}),
                   TPGMessageKind::Warning, TPGMessageButtons::Ok);
}

// Reads bytes as what they are (RecognizeFileFormat). Numbers that only look like a PGF
// header begin many a text file too: what the PGF reader refuses is still read as the text
// that was chosen.
bool ReadRecognized(TCustomPagoraEdit& editor, std::string_view bytes, TpgFileOpenFilter chosen, int textStyle,
                    int paraStyle, TpgFileSaveFilter& recorded, const std::string& folder,
                    TPGReadCompleteness& completeness) {
  // The first attempt uses the format found in the bytes. The second runs only when that failed,
  // the bytes were taken for PGF, and the user chose a text format. Then the same bytes are read
  // as the chosen text.
  const TpgFileOpenFilter format = RecognizeFileFormat(bytes, chosen);
  if (ReplaceDocument(editor, bytes, format, textStyle, paraStyle, recorded, folder, &completeness)) return true;
  return format != chosen && format == ffiPGF && IsTextFormat(chosen) &&
         ReplaceDocument(editor, bytes, chosen, textStyle, paraStyle, recorded, folder, &completeness);
}

// A question about a file. Without services to ask through, the answer that keeps the
// document and the files as they are: Cancel, or No.
TPGMessageResult AskAbout(std::uint16_t message, const std::string& fileName, TPGMessageButtons buttons) {
  IPGUiServices* ui = UiServices();
  // This lets every file action run without a user interface: closing then never discards changes,
  // and a lossy format is never written.
  if (!ui) return buttons == TPGMessageButtons::YesNoCancel ? TPGMessageResult::Cancel : TPGMessageResult::No;
  const std::string text = FormatMessage(LanguageMessage(message), {WithoutFolder(fileName)});
  return ui->MessageBox(LanguageMessage(kMsgConfirm), text, TPGMessageKind::Confirmation, buttons);
}

// The application's handler of its own formats; an unset or failing handler is a failure.
bool RunCustomFileOperation(TpgAction& sender, TCustomPagoraEdit& editor, const std::string& fileName,
                            TPGAFileOperation operation, int& saveFormat, int& customFilterIndex) {
  const auto& handler = ActionEvents().OnCustomFileOperation;
  // A missing handler counts as a failed operation, and callers show their usual error message.
  if (!handler) return false;
  bool success = false;
  // The handler reports through success. An exception thrown by it is swallowed here and reported
  // as a failure, so busy cursors and records are still settled by the caller.
  try {
    handler(sender, editor, fileName, operation, saveFormat, customFilterIndex, success);
  } catch (...) {
    return false;
  }
  return success;
}

// The base rule, narrowed to editors with a style sheet (and more, by condition).
template <class Condition>
void UpdateForDocument(TpgAction& action, TCustomPagora* target, Condition condition) {
  bool holds = false;
  try {
    const TCustomPagoraEdit* editor = action.GetControl(target);
    // GetControl may throw; both a throw and an editor without a style sheet disable the action.
    holds = editor && editor->Style && condition(*editor);
  } catch (...) {
    holds = false;
  }
  // Calls the base class's rule non-virtually, because the override that called this would
  // otherwise call itself again.
  if (holds) action.TpgAction::UpdateTarget(target);
  else action.SetEnabled(false);
}
void UpdateForDocument(TpgAction& action, TCustomPagora* target) {
  UpdateForDocument(action, target, [](const TCustomPagoraEdit&) { return true; });
}

// An editor's margins, colour and background, kept while a file is read so that a file
// that cannot be read leaves them as they were.
struct TEditorLook {
  // The background picture is moved out of the editor, not copied. After this the editor's own
  // picture pointer may be empty until RestoreTo gives it back or ResetEditor replaces it.
  explicit TEditorLook(TCustomPagoraEdit& editor)
      : Layout(editor.LayoutInfo()),
        Color(editor.Color),
        BackgroundStyle(editor.Background().Style),
        BackgroundPicture(std::move(editor.Background().Picture)) {}
  void RestoreTo(TCustomPagoraEdit& editor) {
    editor.ApplyLayoutInfo(Layout);
    editor.Color = Color;
    // The picture is moved back in before the style is set, so the style refers to the restored
    // picture.
    editor.SetBackgroundBitmap(std::move(BackgroundPicture));
    editor.SetBackgroundStyle(BackgroundStyle);
  }
  TPGLayoutInfo Layout;
  TColor Color;
  TBackgroundStyle BackgroundStyle;
  std::unique_ptr<TGraphic> BackgroundPicture;
};

// Restores the active style numbers the editor had before its document was replaced, but only
// those that still exist in the new sheet; an index beyond its lists is skipped.
void SetActiveStyles(TCustomPagoraEdit& editor, int textStyle, int paraStyle) {
  const TPGStyle* sheet = editor.Style;
  if (!sheet) return;
  if (sheet->TextStyles.IsValidIndex(textStyle)) editor.SetActiveTextStyle(textStyle);
  if (sheet->ParaStyles.IsValidIndex(paraStyle)) editor.SetActiveParaStyle(paraStyle);
}

bool IsSaveFormat(int format) {
  // The range check comes first, so an int from a handler or a filter list outside the enum is
  // refused before it is cast.
  return format >= ffePGF && format <= ffeTextUTF8 && kAllSaveFilters.Contains(static_cast<TpgFileSaveFilter>(format));
}

// The dialog line that stands for a record's format, 1-based; 0 when none does.
int FilterIndexOf(const TPGFilterList& list, const TpgaDocumentInfo& record) {
  // Custom formats are listed by the negated custom index: a record in ffeCustom with
  // CustomFilterIndex 2 looks for -2. If that is the fourth code, the result is 4.
  const int code = record.FileFormat == ffeCustom ? -record.CustomFilterIndex : record.FileFormat;
  const auto at = std::find(list.Codes.begin(), list.Codes.end(), code);
  return at == list.Codes.end() ? 0 : static_cast<int>(at - list.Codes.begin()) + 1;
}

// The dialog's arguments common to every file action.
TPGFileDialogArgs DialogArgs(const std::string& title, const TPGFilterList& list, int filterIndex,
                             const std::string& fileName, const std::string& initialDir) {
  TPGFileDialogArgs args;
  args.Title = title;
  args.Filters = list.Filters;
  args.FilterIndex = filterIndex;
  args.FileName = fileName;
  args.DefaultExt = ActionSettings().DefaultExt;
  // A proposed name that already has a folder decides the folder itself; the action's InitialDir
  // is only a fallback.
  if (!HasFolder(fileName)) args.InitialDir = initialDir;
  return args;
}

}  // namespace

// ---------------------------------------------------------------- New

TpgActionNew::TpgActionNew(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 11; }

void TpgActionNew::UpdateTarget(TCustomPagora* target) { UpdateForDocument(*this, target); }

TpgActionSave& TpgActionNew::SaveCompanion() const {
  // An explicitly assigned companion wins; otherwise the owner's list is searched each time.
  TpgActionSave* save = ActionSave ? ActionSave : (Owner() ? Owner()->Find<TpgActionSave>() : nullptr);
  if (!save) throw EPagoraError(kNoSaveAction);
  return *save;
}

bool TpgActionNew::CanReplaceDocument(TCustomPagoraEdit& editor) { return SaveCompanion().CanCloseDocument(editor); }

void TpgActionNew::ResetEditor(TCustomPagoraEdit& editor) {
  const TPGASettings& settings = ActionSettings();
  editor.Color = settings.DefaultColor;
  // The same default goes to all four margins.
  editor.LeftMargin = editor.RightMargin = editor.TopMargin = editor.BottomMargin = settings.DefaultMargin;
  editor.SetBackgroundBitmap(nullptr);
  editor.SetBackgroundStyle(bsNoBitmap);
  // OnNew also runs when Open resets an editor before reading a file into it.
  if (OnNew) OnNew(*this);
}

void TpgActionNew::FinishDocument(TCustomPagoraEdit& editor, bool deleteUnusedStyles) {
  editor.Format();
  if (const auto& handler = ActionEvents().OnMarginsChanged) handler(*this, editor);
  if (deleteUnusedStyles && ActionSettings().AutoDeleteUnusedStyles) {
    editor.EditData().PurgeStyles(true, true, true);
    editor.Format();
  }
}

void TpgActionNew::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // Fetched before the question, so a missing companion throws before the document is touched.
  TpgActionSave& save = SaveCompanion();
  if (!CanReplaceDocument(*editor)) return;
  editor->Clear();
  ResetEditor(*editor);
  // Cleared before FinishDocument, so the formatting and style purge that follow start from an
  // unmodified document.
  editor->Modified = false;
  FinishDocument(*editor, true);
  // The new document's record is undefined and in PGF, so the first Save goes through Save As.
  save.SetDocumentInfo(*editor, ActionSettings().DefaultFileName, false, false, false, 0, ffePGF);
}

// ---------------------------------------------------------------- Open

TpgActionOpen::TpgActionOpen(TPGActionList* owner) : TpgActionNew(owner) { MessageIndex = 13; }

void TpgActionOpen::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // Only the check is wanted here; Load looks the companion up again.
  static_cast<void>(SaveCompanion());  // raises before anything is asked when there is none
  if (!CanReplaceDocument(*editor)) return;
  // Masking with kAllOpenFilters keeps any other format set in Filter out of the dialog.
  const TPGFilterList list = BuildImportFilterList(Filter & kAllOpenFilters, CustomFilter);
  TPGFileDialogArgs args = DialogArgs(DialogTitle, list, FilterIndex, std::string(), InitialDir);
  IPGUiServices* ui = UiServices();
  if (!ui || !ui->OpenFileDialog(args)) return;
  // Remembered only after the dialog was confirmed, so a cancelled dialog keeps the previous line.
  FilterIndex = args.FilterIndex;
  // A line that does not map to a built-in format is taken as the application's custom format.
  const TPGChosenFormat chosen = MapChosenFilter(list, args.FilterIndex, ffiCustom);
  LoadFile(*editor, args.FileName, static_cast<TpgFileOpenFilter>(chosen.Format), chosen.CustomFilterIndex);
}

bool TpgActionOpen::LoadFile(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileOpenFilter format,
                             int customFilterIndex) {
  return Load(editor, fileName, format, customFilterIndex, false);
}

bool TpgActionOpen::Load(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileOpenFilter format,
                         int customFilterIndex, bool asCopy) {
  // Looked up first, so a missing Save action throws before the editor is reset.
  TpgActionSave& save = SaveCompanion();
  TBusyCursor busy;
  // Taken before ResetEditor and the read, because the new document's sheet replaces the styles
  // these indices refer to.
  const int textStyle = editor.ActiveTextStyleNo(), paraStyle = editor.ActiveParaStyleNo();
  // Must be built before ResetEditor, which clears the background picture and margins this keeps.
  TEditorLook look(editor);
  ResetEditor(editor);
  bool opened = false, replaced = false;
  std::string why;
  TPGReadCompleteness completeness = TPGReadCompleteness::Whole;
  TpgFileSaveFilter recorded = ffePGF;
  int recordedCustomIndex = 0;
  // A custom read cannot be undone: the document is cleared first, so even a failed handler counts
  // as a replaced document and the look is not restored.
  if (format == ffiCustom) {
    // The application's handler reads into the editor itself, so it gets a cleared one.
    editor.Clear();
    SetActiveStyles(editor, textStyle, paraStyle);
    replaced = true;
    int saveFormat = ffeCustom;
    recordedCustomIndex = customFilterIndex;
    opened = RunCustomFileOperation(*this, editor, fileName, pgafoOpen, saveFormat, recordedCustomIndex);
    // The handler may set saveFormat to a built-in save format, which then becomes the recorded
    // format. Any other value records the custom format with the index the handler left.
    recorded = IsSaveFormat(saveFormat) ? static_cast<TpgFileSaveFilter>(saveFormat) : ffeCustom;
  } else {
    std::string bytes;
    if (ReadDocumentFile(fileName, bytes, why)) {
      // Images linked from the file are looked up next to it; FolderOf keeps the trailing slash.
      opened = ReadRecognized(editor, bytes, format, textStyle, paraStyle, recorded, FolderOf(fileName), completeness);
      if (!opened) why.clear();  // the message's reasons say it: not a format this program reads
    }
    replaced = opened;
    // The look is restored only for a failed read of a built-in format, because only that path
    // leaves the old document in place.
    if (!opened) look.RestoreTo(editor);
  }
  const bool whole = completeness == TPGReadCompleteness::Whole;
  if (opened) {
    editor.Modified = false;
    // Applied again after the read, because the read gave the editor its new style sheet.
    SetActiveStyles(editor, textStyle, paraStyle);
    // What was not read whole is open as a copy too: Save asks for a name, proposing the file's.
    save.SetDocumentInfo(editor, asCopy ? WithoutFolder(fileName) : fileName, false, false, whole && !asCopy,
                         recordedCustomIndex, recorded);
  } else if (replaced) {
    // Marks the handler's leftovers as unsaved, so closing or replacing them asks first.
    editor.Modified = true;  // what the handler left is not the file's content
  }
  // Released before either message, so no question or warning appears under the busy pointer.
  busy.Release();
  if (!opened) ShowLoadError(fileName, why);
  else if (!whole) TellReadWithLosses(fileName);
  // The unused-style purge runs only when the document was replaced; a failed built-in read just
  // re-formats the restored document.
  FinishDocument(editor, replaced);
  return opened;
}

bool TpgActionOpen::LoadFileAsCopy(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileOpenFilter format) {
  return Load(editor, fileName, format, 0, true);
}

// ---------------------------------------------------------------- Save

TpgActionSave::TpgActionSave(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 15; }

void TpgActionSave::UpdateTarget(TCustomPagora* target) { UpdateForDocument(*this, target); }

TpgActionSaveAs& TpgActionSave::SaveAsCompanion() const {
  TpgActionSaveAs* saveAs = ActionSaveAs ? ActionSaveAs : (Owner() ? Owner()->Find<TpgActionSaveAs>() : nullptr);
  if (!saveAs) throw EPagoraError(kNoSaveAsAction);
  return *saveAs;
}

void TpgActionSave::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // An editor with no record yet has never been named, so it goes straight to Save As.
  const int index = documents_.Find(*editor);
  if (index < 0) SaveAsCompanion().SaveEditorAs(*editor);
  else SaveDocument(index, false);
}

bool TpgActionSave::CanCloseDocument(TCustomPagoraEdit& editor) {
  // The record is created here if missing, so New and Open always leave the editor with one that
  // Save can find.
  const int index = documents_.FindOrCreate(editor);
  if (!editor.Modified) return true;
  // Cancel, a closed dialog, or the Cancel answered when there is no user interface all keep the
  // document open.
  switch (AskAbout(kMsgSaveChanges, documents_[index].FileName, TPGMessageButtons::YesNoCancel)) {
    // A failed save also refuses to close, so changes are not lost after an error message.
    case TPGMessageResult::Yes: return SaveDocument(index, false);
    case TPGMessageResult::No: return true;
    default: return false;
  }
}

bool TpgActionSave::ConfirmFormat(TpgFileSaveFilter format, const std::string& fileName) const {
  // Formats not in LostFormatWarning are written without a question.
  if (!LostFormatWarning.Contains(format)) return true;
  return AskAbout(kMsgLostFormat, fileName, TPGMessageButtons::YesNo) == TPGMessageResult::Yes;
}

bool TpgActionSave::SaveDocument(int index, bool noWarning) {
  TCustomPagoraEdit* editor = documents_[index].Editor.Get();
  if (!editor) return false;
  // A document opened in a format that cannot be written (XML, for now) has no file to be
  // written back to: it is saved as a new one is, asking for a name and a format.
  const TpgFileSaveFilter recordedFormat = documents_[index].FileFormat;
  // Custom formats are never checked with CanWriteDocument; their writability is left to the
  // application's handler.
  if (!documents_[index].Defined || (recordedFormat != ffeCustom && !CanWriteDocument(recordedFormat))) {
    // Cancelling leaves a document opened in such a format defined: only a save counts.
    const bool saved = SaveAsCompanion().SaveEditorAs(*editor);
    // SaveEditorAs may have changed or recreated the records, so the index is looked up again
    // instead of reusing the old one.
    const int now = documents_.Find(*editor);
    return saved && now >= 0 && documents_[now].Defined;
  }
  // Copies: the application's handler may run other actions that change the list.
  const std::string fileName = documents_[index].FileName;
  const TpgFileSaveFilter format = documents_[index].FileFormat;
  int customFilterIndex = documents_[index].CustomFilterIndex;
  // The question comes before the busy pointer is set, so it is never asked under an hourglass.
  if (!noWarning && !ConfirmFormat(format, fileName)) return false;
  TBusyCursor busy;
  bool saved = false;
  if (format == ffeCustom) {
    // Starts from ffeCustom; a value the handler changes it to is not stored by this save.
    int saveFormat = format;
    saved = RunCustomFileOperation(*this, *editor, fileName, pgafoSave, saveFormat, customFilterIndex);
  } else {
    saved = WriteDocument(*editor, fileName, format);
  }
  // FindOrCreate rather than the old index, since the handler may have removed or moved the
  // record.
  index = documents_.FindOrCreate(*editor);
  if (saved) editor->Modified = false;
  else documents_[index].Defined = false;  // the next Save asks for a name again
  busy.Release();
  if (!saved) ShowError(kMsgSaveError);
  // Announced after the message, for a failed save as well; the handler then sees isNew true.
  DocumentFileChanged(index);
  return saved;
}

int TpgActionSave::SetDocumentInfo(TCustomPagoraEdit& editor, const std::string& fileName, bool saveNow, bool noWarning,
                                   bool defined, int customFilterIndex, TpgFileSaveFilter fileFormat) {
  // FileName, format, custom index and Defined are all overwritten together; the editor's other
  // state is not touched here.
  int index = documents_.FindOrCreate(editor);
  TpgaDocumentInfo& record = documents_[index];
  record.FileName = fileName;
  record.FileFormat = fileFormat;
  record.CustomFilterIndex = customFilterIndex;
  record.Defined = defined;
  if (saveNow) {
    SaveDocument(index, noWarning);
    // The save may change the record list, so the returned index is found again after it.
    index = documents_.FindOrCreate(editor);
  } else {
    DocumentFileChanged(index);
  }
  return index;
}

void TpgActionSave::DocumentFileChanged(int index) {
  if (!OnDocumentFileChange) return;
  // A copy, because the handler may change the record list while it runs.
  const TpgaDocumentInfo record = documents_[index];
  // A record whose editor no longer exists is not announced.
  if (TCustomPagoraEdit* editor = record.Editor.Get())
    OnDocumentFileChange(*this, *editor, record.FileName, record.FileFormat, !record.Defined);
}

// ---------------------------------------------------------------- dialog actions

void TpgActionCustomFileIO::UpdateTarget(TCustomPagora* target) { UpdateForDocument(*this, target); }

// ---------------------------------------------------------------- Save As

TpgActionSaveAs::TpgActionSaveAs(TPGActionList* owner) : TpgActionCustomFileIO(owner) { MessageIndex = 17; }

TpgActionSave& TpgActionSaveAs::SaveCompanion() const {
  TpgActionSave* save = ActionSave ? ActionSave : (Owner() ? Owner()->Find<TpgActionSave>() : nullptr);
  if (!save) throw EPagoraError(kNoSaveAction);
  return *save;
}

void TpgActionSaveAs::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* editor = GetControl(target)) SaveEditorAs(*editor);
}

bool TpgActionSaveAs::SaveEditorAs(TCustomPagoraEdit& editor) {
  TpgActionSave& save = SaveCompanion();
  // Masking with kAllSaveFilters keeps formats that cannot be saved out of this dialog.
  const TPGFilterList list = BuildExportFilterList(Filter & kAllSaveFilters, CustomFilter);
  int filterIndex = 1;
  std::string fileName;
  if (const int index = save.Documents().Find(editor); index >= 0) {
    const TpgaDocumentInfo& record = save.Documents()[index];
    fileName = record.FileName;
    // The dialog opens on the line of the format the document was recorded in. When no line
    // matches and that format cannot be written, the proposed name gets the default extension
    // instead.
    if (const int line = FilterIndexOf(list, record); line > 0) filterIndex = line;
    else if (record.FileFormat != ffeCustom && !CanWriteDocument(record.FileFormat))
      fileName = NameForWritableFormat(fileName);
  }
  TPGFileDialogArgs args = DialogArgs(DialogTitle, list, filterIndex, fileName, InitialDir);
  IPGUiServices* ui = UiServices();
  if (!ui || !ui->SaveFileDialog(args)) return false;
  const TPGChosenFormat chosen = MapChosenFilter(list, args.FilterIndex, ffeCustom);
  // The dialog can return a line mapped to an export-only format; it is refused with the save
  // error before anything is recorded.
  if (!IsSaveFormat(chosen.Format)) {
    ShowError(kMsgSaveError);
    return false;
  }
  const auto format = static_cast<TpgFileSaveFilter>(chosen.Format);
  // Asked here, before the record changes, so SetDocumentInfo can be told to skip the same
  // question.
  if (!save.ConfirmFormat(format, args.FileName)) return false;
  const int index = save.SetDocumentInfo(editor, args.FileName, true, true, true, chosen.CustomFilterIndex, format);
  // SaveDocument clears Defined when the write failed, so this tells whether the file was saved.
  return save.Documents()[index].Defined;
}

// ---------------------------------------------------------------- Export

TpgActionExport::TpgActionExport(TPGActionList* owner) : TpgActionCustomFileIO(owner) { MessageIndex = 19; }

void TpgActionExport::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  // Unlike Open and Save As, Filter is used unmasked; it is already an export set.
  const TPGFilterList list = BuildExportFilterList(Filter, CustomFilter);
  TPGFileDialogArgs args = DialogArgs(DialogTitle, list, FilterIndex, FileName, InitialDir);
  IPGUiServices* ui = UiServices();
  if (!ui || !ui->SaveFileDialog(args)) return;
  FilterIndex = args.FilterIndex;
  const TPGChosenFormat chosen = MapChosenFilter(list, args.FilterIndex, ffeCustom);
  // FileName is replaced only after a successful export, so the next dialog proposes the last file
  // that was written.
  if (ExportToFile(*editor, args.FileName, static_cast<TpgFileExportFilter>(chosen.Format), chosen.CustomFilterIndex) &&
      AutoUpdateFileName)
    FileName = args.FileName;
}

bool TpgActionExport::ExportToFile(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileExportFilter format,
                                   int customFilterIndex) {
  // Export neither reads nor changes any record, nor the editor's Modified flag.
  TBusyCursor busy;
  bool saved = false;
  if (format == ffeCustom) {
    int saveFormat = ffeCustom;
    saved = RunCustomFileOperation(*this, editor, fileName, pgafoExport, saveFormat, customFilterIndex);
  } else {
    saved = WriteDocument(editor, fileName, format);
  }
  busy.Release();
  if (!saved) ShowError(kMsgSaveError);
  return saved;
}

// ---------------------------------------------------------------- Insert File

TpgActionInsertFile::TpgActionInsertFile(TPGActionList* owner) : TpgActionCustomFileIO(owner) { MessageIndex = 49; }

void TpgActionInsertFile::UpdateTarget(TCustomPagora* target) {
  UpdateForDocument(*this, target, [](const TCustomPagoraEdit& e) { return !e.ReadOnly(); });
}

void TpgActionInsertFile::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* editor = GetControl(target);
  if (!editor) return;
  const TPGFilterList list = BuildImportFilterList(Filter, CustomFilter);
  TPGFileDialogArgs args = DialogArgs(DialogTitle, list, FilterIndex, FileName, InitialDir);
  IPGUiServices* ui = UiServices();
  if (!ui || !ui->OpenFileDialog(args)) return;
  FilterIndex = args.FilterIndex;
  const TPGChosenFormat chosen = MapChosenFilter(list, args.FilterIndex, ffiCustom);
  InsertFile(*editor, args.FileName, static_cast<TpgFileImportFilter>(chosen.Format), chosen.CustomFilterIndex);
}

bool TpgActionInsertFile::InsertFile(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileImportFilter format,
                                     int customFilterIndex) {
  TBusyCursor busy;
  bool inserted = false;
  if (format == ffiCustom) {
    int saveFormat = ffeCustom;
    inserted = RunCustomFileOperation(*this, editor, fileName, pgafoInsert, saveFormat, customFilterIndex);
  } else {
    std::string bytes, why;
    // The format found in the bytes is used without the text fallback that Open has; a read
    // error's reason is not shown.
    inserted = ReadDocumentFile(fileName, bytes, why) &&
               InsertDocument(editor, bytes, RecognizeFileFormat(bytes, format), FolderOf(fileName));
  }
  busy.Release();
  if (!inserted) {
    // Re-formats whatever the failed insert left before the message appears.
    editor.Format();
    // Unlike Open's load error, this message names neither the file nor a reason.
    ShowError(kMsgLoadError);
  } else if (AutoUpdateFileName) {
    FileName = fileName;
  }
  return inserted;
}

}  // namespace pagora
