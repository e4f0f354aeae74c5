// The primary selection of window systems that keep one (X11's middle-click paste): a
// settled, non-empty selection is offered as text, made once per selection.
#include "layout/Pagora.h"

namespace pagora {

void TCustomPagora::SelectionSettling() {
  IHost* host = Host();
  if (!host || selecting_ || !clipboard_ || !clipboard_->SupportsSelection()) return;
  // Restarted by every change: the text is made when the keys stop moving the selection.
  host->StartTimer(kPrimarySelectionTimerId, kPrimarySelectionSettleMs);
}

bool TCustomPagora::OfferPrimarySelection() {
  if (IHost* host = Host()) host->StopTimer(kPrimarySelectionTimerId);
  if (!clipboard_ || !clipboard_->SupportsSelection()) return false;
  TCustomPagora& source = PrimarySelectionSource();
  const TCustomPGFormattedData& sel = source.SelectionData();
  TOfferedSelection now;
  if (!sel.SelectionAsItemRange(now.Range)) return false;
  now.Data = &sel;
  now.Revision = sel.Revision();
  if (now.Same(offered_)) return false;
  std::u16string text = source.GetSelectionTextW();
  if (text.empty()) return false;
  offered_ = now;
  clipboard_->SetSelectionText(std::move(text));
  return true;
}

}  // namespace pagora
