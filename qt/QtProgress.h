// The progress of a long task on Qt: a progress dialog, modal to its window, that appears only
// once the task looks like lasting, with a Cancel button in the current language.
#pragma once

#include <QProgressDialog>

#include <string>

#include "actions/UiServices.h"

namespace pagora {

class TQtProgress : public IPGProgress {
public:
  TQtProgress(const std::string& caption, QWidget* parent);
  TQtProgress(const TQtProgress&) = delete;
  TQtProgress& operator=(const TQtProgress&) = delete;

  // Handles the dialog's events (its Cancel button) while the task runs.
  bool Update(int done, int total, const std::string& text) override;

  [[nodiscard]] QProgressDialog& Dialog() noexcept { return dialog_; }

private:
  QProgressDialog dialog_;
};

}  // namespace pagora
