// A reference to a control that it does not own and that empties itself when the control is
// destroyed, as actions and settings keep their editors.
#pragma once

#include <memory>

#include "layout/Pagora.h"

namespace pagora {

template <class TControl>
class TPGControlRef {
public:
  TPGControlRef() = default;
  TPGControlRef(TControl* control) { Set(control); }  // NOLINT: assigned like a pointer
  TPGControlRef& operator=(TControl* control) {
    Set(control);
    return *this;
  }

  [[nodiscard]] TControl* Get() const noexcept { return alive_.expired() ? nullptr : control_; }
  [[nodiscard]] explicit operator bool() const noexcept { return Get() != nullptr; }
  [[nodiscard]] TControl* operator->() const noexcept { return Get(); }

private:
  void Set(TControl* control) {
    control_ = control;
    alive_ = control ? control->AliveToken() : std::weak_ptr<const void>();
  }

  TControl* control_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace pagora
