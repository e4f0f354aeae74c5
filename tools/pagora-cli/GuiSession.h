// The application object the Qt commands need, for the length of one command, without a
// window (the offscreen platform unless the caller chose another).
#pragma once

#include <QGuiApplication>

#include <memory>

namespace pagora::cli {

// It must outlive every font and go before the process ends, or the font library's caches leak.
class TGuiSession {
public:
  TGuiSession();
  ~TGuiSession();
  TGuiSession(const TGuiSession&) = delete;
  TGuiSession& operator=(const TGuiSession&) = delete;

private:
  int argc_ = 1;
  char name_[11] = "pagora-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace pagora::cli
