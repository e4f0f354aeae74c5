// The bounded stack of group states.
#include "formats/RTFGroupState.h"

namespace pagora {

bool TRTFGroupStack::Push() {
  if (Depth() >= maxDepth_) return false;
  if (states_.empty()) {
    states_.emplace_back();
  } else {
    // Copy first: emplace_back may move the vector, and the new state is a copy of the old.
    TPGRTFReaderState copy = states_.back();
    states_.push_back(std::move(copy));
  }
  return true;
}

bool TRTFGroupStack::Pop() {
  if (states_.empty()) return false;
  states_.pop_back();
  return true;
}

TPGRTFReaderState* TRTFGroupStack::Parent() { return states_.size() >= 2 ? &states_[states_.size() - 2] : nullptr; }

}  // namespace pagora
