// The file actions: New, Open, Save, Save As, Export and Insert File, with the save-changes
// question, the warning before a format that may lose formatting, and the per-editor
// document records that Save keeps.
#pragma once

#include <functional>
#include <string>

#include "actions/Action.h"
#include "actions/DocumentFiles.h"
#include "actions/FileFilters.h"

namespace pagora {

class TpgActionSave;
class TpgActionSaveAs;

// Clears the editor and gives it the panel's margins and colour without a background
// picture; the current document is first offered for saving.
class TpgActionNew : public TpgAction {
public:
  explicit TpgActionNew(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionNew"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;

  // The Save action that keeps the records; unset: the first one in the owner's list.
  TpgActionSave* ActionSave = nullptr;
  // After the editor was reset for a new (or an opened) document.
  std::function<void(TpgActionNew& sender)> OnNew;

protected:
  // The companion; EPagoraError "TpgActionSave object is not assigned!" without one.
  [[nodiscard]] TpgActionSave& SaveCompanion() const;
  // The steps before a document is replaced: the editor gets a record, and its unsaved
  // changes are offered for saving; false when the user cancelled.
  bool CanReplaceDocument(TCustomPagoraEdit& editor);
  // The panel's defaults for a new document's look, then OnNew.
  void ResetEditor(TCustomPagoraEdit& editor);
  // After a new or opened document: formatted, the margins announced, and (when the panel
  // says so) the styles nothing uses deleted.
  void FinishDocument(TCustomPagoraEdit& editor, bool deleteUnusedStyles);
};

class TpgActionOpen : public TpgActionNew {
public:
  explicit TpgActionOpen(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionOpen"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // Opens a file without a dialog, read as what its content is (format only says how text
  // is encoded, or that the application's handler reads it). A file that cannot be read
  // (missing, a folder, unreadable, too large, truncated, corrupt or of another format)
  // leaves the editor's document, its look and its record as they were; the user is told.
  // One read with losses opens as a copy that Save does not write over the file. True when
  // the file was opened.
  bool LoadFile(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileOpenFilter format,
                int customFilterIndex);
  // Opens a file as the content of a new document (the program's read-me, a template): the
  // record keeps the file's name without its folder and is not defined, so Save asks where
  // to save and never writes over the file.
  bool LoadFileAsCopy(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileOpenFilter format);

  std::string DialogTitle;
  std::string InitialDir;
  TpgFileOpenFilterSet Filter = kAllOpenFilters;
  std::string CustomFilter;
  int FilterIndex = 1;  // the line last chosen in the dialog, 1-based

private:
  bool Load(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileOpenFilter format, int customFilterIndex,
            bool asCopy);
};

// Saves the document in the format it was opened or last saved in; a new document goes
// through Save As.
class TpgActionSave : public TpgAction {
public:
  explicit TpgActionSave(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionSave"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;

  // Asks whether the editor's unsaved changes are to be saved: true when it may be closed
  // (nothing to save, saved, or discarded), false on Cancel or a failed save.
  bool CanCloseDocument(TCustomPagoraEdit& editor);
  // Saves the document of record index; noWarning skips the lost-format question. A new
  // document, or one opened in a format that cannot be written (RTF), goes through Save As,
  // which proposes the default extension. True when it was saved.
  bool SaveDocument(int index, bool noWarning);
  // Stores the editor's record, then saves (saveNow) or announces the change; the record's
  // index.
  int SetDocumentInfo(TCustomPagoraEdit& editor, const std::string& fileName, bool saveNow, bool noWarning,
                      bool defined, int customFilterIndex, TpgFileSaveFilter fileFormat);
  // The lost-format question for saving to fileName in format; true to go on.
  bool ConfirmFormat(TpgFileSaveFilter format, const std::string& fileName) const;

  [[nodiscard]] TPGDocumentFiles& Documents() noexcept { return documents_; }

  // The Save As action for new documents; unset: the first one in the owner's list.
  TpgActionSaveAs* ActionSaveAs = nullptr;
  // After every new document, opened file and save attempt; isNew: the record is not defined.
  std::function<void(TpgActionSave& sender, TCustomPagoraEdit& editor, const std::string& fileName,
                     TpgFileSaveFilter fileFormat, bool isNew)>
      OnDocumentFileChange;
  // Formats that ask before saving, since they may not keep everything a document holds.
  TpgFileSaveFilterSet LostFormatWarning{ffeRTF, ffeTextANSI, ffeTextUnicode, ffeCustom, ffeTextUTF8};

private:
  [[nodiscard]] TpgActionSaveAs& SaveAsCompanion() const;
  void DocumentFileChanged(int index);
  TPGDocumentFiles documents_;
};

// Dialog actions: the dialog's title and folder, and the line and file last chosen.
class TpgActionCustomIO : public TpgAction {
public:
  using TpgAction::TpgAction;
  [[nodiscard]] const char* ClassName() const override { return "TpgActionCustomIO"; }

  std::string DialogTitle;
  std::string InitialDir;
  int FilterIndex = 1;
  std::string FileName;
};

// Dialog actions on documents, with the application's own formats.
class TpgActionCustomFileIO : public TpgActionCustomIO {
public:
  using TpgActionCustomIO::TpgActionCustomIO;
  [[nodiscard]] const char* ClassName() const override { return "TpgActionCustomFileIO"; }
  void UpdateTarget(TCustomPagora* target) override;

  // Pairs "description|masks", joined by '|'; each pair is one custom format.
  std::string CustomFilter;
};

class TpgActionSaveAs : public TpgActionCustomFileIO {
public:
  explicit TpgActionSaveAs(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionSaveAs"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // Asks for a name and format, records them for the editor and saves; true when saved.
  bool SaveEditorAs(TCustomPagoraEdit& editor);

  TpgFileSaveFilterSet Filter = kAllSaveFilters;
  TpgActionSave* ActionSave = nullptr;  // unset: the first Save action in the owner's list

private:
  [[nodiscard]] TpgActionSave& SaveCompanion() const;
};

// Writes the document to another file and format without changing its record.
class TpgActionExport : public TpgActionCustomFileIO {
public:
  explicit TpgActionExport(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionExport"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // Writes without a dialog; tells the user when it failed.
  bool ExportToFile(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileExportFilter format,
                    int customFilterIndex);

  TpgFileExportFilterSet Filter = kAllExportFilters;
  // The title, picture prefix and picture folder of HTML, which comes with the HTML writer.
  std::string FileTitle;
  std::string ImagePrefix = "img";
  bool CreateDirectoryForHTMLImages = true;
  bool AutoUpdateFileName = true;  // a successful export is proposed again next time
};

// Inserts a file at the caret.
class TpgActionInsertFile : public TpgActionCustomFileIO {
public:
  explicit TpgActionInsertFile(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionInsertFile"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;

  // Inserts without a dialog; tells the user when it failed (the document then keeps
  // what it had).
  bool InsertFile(TCustomPagoraEdit& editor, const std::string& fileName, TpgFileImportFilter format,
                  int customFilterIndex);

  TpgFileImportFilterSet Filter = kAllImportFilters;
  bool AutoUpdateFileName = true;
};

}  // namespace pagora
