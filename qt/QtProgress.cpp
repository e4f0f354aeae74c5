// The progress dialog behind the user-interface services' progress.
#include "qt/QtProgress.h"

#include <algorithm>
#include <cstdint>

#include "actions/LanguageCharsets.h"
#include "actions/Localization.h"

namespace pagora {

namespace {

constexpr std::uint16_t kCancelCaption = 196;
// A task expected to end sooner shows no dialog: one flashing by for a short document is noise.
constexpr int kShowAfterMs = 500;

}  // namespace

TQtProgress::TQtProgress(const std::string& caption, QWidget* parent) : dialog_(parent) {
  dialog_.setObjectName(QStringLiteral("ProgressDialog"));
  dialog_.setWindowTitle(QString::fromStdString(caption));
  dialog_.setLayoutDirection(CurrentLanguageIsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  // Modal, so that each step lets the Cancel button answer and nothing else changes the
  // document meanwhile.
  dialog_.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  dialog_.setMinimumDuration(kShowAfterMs);
  const std::string cancel = LanguageMessage(kCancelCaption);
  if (!cancel.empty()) dialog_.setCancelButtonText(QString::fromStdString(cancel));
}

bool TQtProgress::Update(int done, int total, const std::string& text) {
  const int maximum = std::max(total, 1);
  if (dialog_.maximum() != maximum) dialog_.setMaximum(maximum);
  dialog_.setLabelText(QString::fromStdString(text));
  dialog_.setValue(std::clamp(done, 0, maximum));
  return !dialog_.wasCanceled();
}

}  // namespace pagora
