// Actions for tests of the Qt action layer: any class name, what they were offered counted,
// enabled and executed by rules the test sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actions/Action.h"

namespace pagora::test {

class TTestAction : public TpgCustomAction {
public:
  explicit TTestAction(TPGActionList* owner, std::string className = "TTestAction")
      : TpgCustomAction(owner), className_(std::move(className)) {}
  [[nodiscard]] const char* ClassName() const override { return className_.c_str(); }

  // Which candidates it takes; by default only the library's controls.
  std::function<bool(TCustomPagora*)> Takes = [](TCustomPagora* target) { return target != nullptr; };
  std::function<void(TTestAction&)> OnUpdate;
  bool EnableOnUpdate = true;

  int Updates = 0;
  std::vector<TCustomPagora*> Executed;

  [[nodiscard]] bool HandlesTarget(TCustomPagora* target) override { return Takes(target); }
  void UpdateTarget(TCustomPagora* /*target*/) override {
    ++Updates;
    SetEnabled(EnableOnUpdate);
    if (OnUpdate) OnUpdate(*this);
  }
  void ExecuteTarget(TCustomPagora* target) override { Executed.push_back(target); }

private:
  std::string className_;
};

}  // namespace pagora::test
