// A call into a control's core from one of Qt's event handlers: a fault of the core (an edit
// a table refuses, say) ends here with a beep and a warning, since an exception must never
// cross Qt's event loop.
#pragma once

#include <QApplication>

#include <exception>

namespace pagora {

template <class F>
auto GuardedCoreCall(F&& handle) noexcept -> decltype(handle()) {
  try {
    return handle();
  } catch (const std::exception& error) {
    qWarning("pagora: %s", error.what());
    QApplication::beep();
  }
  return decltype(handle())();
}

}  // namespace pagora
