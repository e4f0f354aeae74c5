// The clipboard and undo actions of the edit menu: Undo, Redo, Cut, Copy, Paste, Paste Special,
// Select All and Character Case. Most forward one call to the target editor.
#pragma once

#include <functional>

#include "actions/Action.h"
#include "actions/UiServices.h"

namespace pagora {

class TCustomPagoraEdit;

class TpgActionUndo : public TpgAction {
public:
  explicit TpgActionUndo(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionUndo"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

class TpgActionRedo : public TpgAction {
public:
  explicit TpgActionRedo(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionRedo"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

class TpgActionCut : public TpgAction {
public:
  explicit TpgActionCut(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionCut"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

class TpgActionCopy : public TpgAction {
public:
  explicit TpgActionCopy(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionCopy"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

// The codes of the paste special list's entries (what the chosen entry pastes).
enum TPGPasteFormatCode : int {
  pgpcPGF = 1,
  pgpcRTF = 2,
  pgpcText = 3,
  pgpcUnicodeText = 4,
  pgpcBitmap = 5,
  pgpcMetafile = 6,  // never listed: Linux clipboards carry no metafile pictures
  pgpcHTML = 7,
};

class TpgActionPaste : public TpgAction {
public:
  explicit TpgActionPaste(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionPaste"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;

  // Pastes the clipboard's HTML into the editor: the HTML importer fills it in (with the
  // download handler around the import). Unset, HTML is never pasted.
  std::function<void(TpgActionPaste& sender, TCustomPagoraEdit& editor)> PasteHTML;

protected:
  // Runs the paste operation of a paste special code on the editor.
  void PasteAs(TCustomPagoraEdit& editor, int code);

private:
  // A clipboard that announces rich text but holds none (as some browsers leave it) is
  // pasted from its HTML.
  [[nodiscard]] bool PastesHTML(const TCustomPagoraEdit& editor) const;
};

class TpgActionPasteSpecial : public TpgActionPaste {
public:
  explicit TpgActionPasteSpecial(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionPasteSpecial"; }
  void ExecuteTarget(TCustomPagora* target) override;

  // The list the user chooses from: the formats the editor's clipboard offers, in a fixed
  // order, the first selected.
  [[nodiscard]] TPGListFormModel FormatList(const TCustomPagoraEdit& editor) const;
};

class TpgActionSelectAll : public TpgAction {
public:
  explicit TpgActionSelectAll(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionSelectAll"; }
  void ExecuteTarget(TCustomPagora* target) override;
};

// Cycles the selected text through lower case, upper case and capitalized words.
class TpgActionCharCase : public TpgAction {
public:
  explicit TpgActionCharCase(TPGActionList* owner);
  [[nodiscard]] const char* ClassName() const override { return "TpgActionCharCase"; }
  void UpdateTarget(TCustomPagora* target) override;
  void ExecuteTarget(TCustomPagora* target) override;
};

}  // namespace pagora
