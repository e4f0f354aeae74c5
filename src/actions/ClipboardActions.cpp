// The clipboard and undo actions: when each is enabled, what each calls on the editor, the
// paste special list, and the HTML path of Paste.
#include "actions/ClipboardActions.h"

#include "actions/CharacterCase.h"
#include "actions/ControlPanel.h"
#include "actions/Localization.h"
#include "editing/PagoraEdit.h"
#include "platform/Clipboard.h"
#include "platform/Host.h"

namespace pagora {

namespace {

// Message numbers of the paste special form.
constexpr std::uint16_t kMsgPasteSpecialCaption = 414, kMsgPasteAs = 415, kMsgPagoraFormat = 212, kMsgRichText = 416,
                        kMsgHTML = 417, kMsgText = 418, kMsgUnicodeText = 419, kMsgBitmap = 420;

}  // namespace

// ---------------------------------------------------------------- undo and redo

TpgActionUndo::TpgActionUndo(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 39; }

// The test passed to UpdateWhen decides the action's state from the target editor; for Undo it is
// whether the editor has an undo group to take back.
void TpgActionUndo::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return e.UndoAvailable(); });
}

// GetControl may give no editor, and then nothing happens; otherwise the editor reverts its most
// recent undo group as a unit.
void TpgActionUndo::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* e = GetControl(target)) e->UndoLastGroup();
}

TpgActionRedo::TpgActionRedo(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 41; }

// Mirrors Undo, using the editor's redo history instead.
void TpgActionRedo::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return e.RedoAvailable(); });
}

void TpgActionRedo::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* e = GetControl(target)) e->RedoLastGroup();
}

// ---------------------------------------------------------------- cut and copy

TpgActionCut::TpgActionCut(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 29; }

// Cut, Copy and Character Case share one test: a selection must exist, so with nothing selected
// none of them can act.
void TpgActionCut::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return e.HasSelection(); });
}

void TpgActionCut::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* e = GetControl(target)) e->CutSelection();
}

TpgActionCopy::TpgActionCopy(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 31; }

void TpgActionCopy::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return e.HasSelection(); });
}

void TpgActionCopy::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* e = GetControl(target)) e->CopySelection();
}

// ---------------------------------------------------------------- paste

TpgActionPaste::TpgActionPaste(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 33; }

// Paste depends on the editor reporting something pastable on its clipboard, not on any one
// format.
void TpgActionPaste::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return e.ClipboardHasPastable(); });
}

// Returns false without a PasteHTML callback or a clipboard. Example: RTF and HTML announced, no
// PGF, RTF data empty gives true; add PGF and it gives false, which leaves the clipboard to the
// ordinary paste.
bool TpgActionPaste::PastesHTML(const TCustomPagoraEdit& editor) const {
  const IClipboard* clipboard = editor.Clipboard();
  if (!PasteHTML || !clipboard) return false;
  return !clipboard->HasFormat(TClipFormat::PGF) && clipboard->HasFormat(TClipFormat::RTF) &&
         clipboard->GetData(TClipFormat::RTF).empty();
}

void TpgActionPaste::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* e = GetControl(target);
  if (!e) return;
  // Only the empty-RTF case goes through the callback; every other clipboard, HTML or not, takes
  // the editor's own paste.
  if (PastesHTML(*e)) PasteHTML(*this, *e);
  else e->PasteClipboard();
}

// pgpcMetafile and any unknown code fall to the default and paste nothing, and pgpcHTML also
// pastes nothing while PasteHTML is unset.
void TpgActionPaste::PasteAs(TCustomPagoraEdit& editor, int code) {
  switch (code) {
    case pgpcPGF: editor.PastePGFData(); break;
    case pgpcRTF: editor.PasteRTFData(); break;
    case pgpcHTML:
      if (PasteHTML) PasteHTML(*this, editor);
      break;
    case pgpcText: editor.PasteAnsiText(); break;
    case pgpcUnicodeText: editor.PasteUnicodeText(); break;
    case pgpcBitmap: editor.PasteBitmapPicture(false); break;
    default: break;
  }
}

// ---------------------------------------------------------------- paste special

TpgActionPasteSpecial::TpgActionPasteSpecial(TPGActionList* owner) : TpgActionPaste(owner) { MessageIndex = 35; }

// The caption and label are set before the clipboard is checked, so an editor without a clipboard
// still yields a titled list with no entries.
TPGListFormModel TpgActionPasteSpecial::FormatList(const TCustomPagoraEdit& editor) const {
  TPGListFormModel list;
  list.Caption = LanguageMessage(kMsgPasteSpecialCaption);
  list.Label = LanguageMessage(kMsgPasteAs);
  const IClipboard* clipboard = editor.Clipboard();
  if (!clipboard) return list;
  const TPGASettings& settings = ActionSettings();
  // Entries and Codes grow together, so position i of one always matches position i of the other.
  const auto offer = [&](bool offered, std::string text, int code) {
    if (!offered) return;
    list.Entries.push_back(std::move(text));
    list.Codes.push_back(code);
  };
  // The order of these calls is the list's order. Example: a clipboard with only RTF and plain
  // text gives the rich text and text messages as Entries, and Codes {2, 3}.
  offer(clipboard->HasFormat(TClipFormat::PGF),
        settings.PGFLocalizable ? LanguageMessage(kMsgPagoraFormat) : settings.PGFormatTitle, pgpcPGF);
  offer(clipboard->HasFormat(TClipFormat::RTF), LanguageMessage(kMsgRichText), pgpcRTF);
  // HTML is offered only when a PasteHTML callback exists, because PasteAs cannot paste it
  // otherwise.
  offer(PasteHTML && clipboard->HasFormat(TClipFormat::HTML), LanguageMessage(kMsgHTML), pgpcHTML);
  offer(clipboard->HasFormat(TClipFormat::Text), LanguageMessage(kMsgText), pgpcText);
  offer(clipboard->HasFormat(TClipFormat::UnicodeText), LanguageMessage(kMsgUnicodeText), pgpcUnicodeText);
  offer(clipboard->HasFormat(TClipFormat::Bitmap), LanguageMessage(kMsgBitmap), pgpcBitmap);
  // Metafile pictures (code 6) are a Windows clipboard format; no Linux clipboard offers one.
  list.Selected = 0;
  return list;
}

void TpgActionPasteSpecial::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* e = GetControl(target);
  IPGUiServices* ui = UiServices();
  if (!e || !ui) return;
  TPGListFormModel list = FormatList(*e);
  // Nothing is pasted when there are no formats or when ListForm returns false.
  if (list.Entries.empty() || !ui->ListForm(list)) return;
  // The form hands back an index; one outside the list pastes nothing.
  if (list.Selected < 0 || static_cast<std::size_t>(list.Selected) >= list.Codes.size()) return;
  PasteAs(*e, list.Codes[static_cast<std::size_t>(list.Selected)]);
}

// ---------------------------------------------------------------- select all

TpgActionSelectAll::TpgActionSelectAll(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 37; }

void TpgActionSelectAll::ExecuteTarget(TCustomPagora* target) {
  TCustomPagoraEdit* e = GetControl(target);
  if (!e) return;
  e->SelectAll();
  // When the editor has a host, the host takes focus and is redrawn whole after the selection
  // changes; without a host, only the selection changes.
  if (IHost* host = e->Host()) {
    host->SetFocus();
    host->InvalidateAll();
  }
}

// ---------------------------------------------------------------- character case

TpgActionCharCase::TpgActionCharCase(TPGActionList* owner) : TpgAction(owner) { MessageIndex = 193; }

void TpgActionCharCase::UpdateTarget(TCustomPagora* target) {
  UpdateWhen(target, [](TCustomPagoraEdit& e) { return e.HasSelection(); });
}

// CycleCharacterCase works on the whole editor and decides there which case comes next.
void TpgActionCharCase::ExecuteTarget(TCustomPagora* target) {
  if (TCustomPagoraEdit* e = GetControl(target)) CycleCharacterCase(*e);
}

}  // namespace pagora
