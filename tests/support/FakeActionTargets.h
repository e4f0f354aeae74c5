// Candidate targets for actions in tests: a fixed list in dispatch order.
#pragma once

#include <vector>

#include "actions/Action.h"

namespace pagora::test {

struct FakeActionTargets : IPGActionTargets {
  std::vector<TCustomPagora*> List;
  [[nodiscard]] std::vector<TCustomPagora*> Candidates() const override { return List; }
};

}  // namespace pagora::test
