/*
 * Builds, follows, extends and compares document paths. Of climbs parent links from a document to
 * the top, and Resolve walks the same steps back down from a root. Child, Parent and IsWithin work
 * on the step list alone and never touch a tree.
 */
#include "model/DocumentPath.h"

#include <algorithm>

#include "model/CPGData.h"

namespace pagora {

namespace {
// Documents nest no deeper than tables may; a chain longer than this is damaged.
constexpr int kMaxPathDepth = 256;
}  // namespace

TPGDocumentPath TPGDocumentPath::Of(const TCustomPGData& doc) {
  std::vector<TPGPathStep> steps;
  const TCustomPGData* d = &doc;
  while (const TCustomPGData* parent = d->GetParentData()) {
    // Stops after kMaxPathDepth steps, so a looping or over-long parent chain still ends; the path
    // then lacks the steps nearest the top.
    if (static_cast<int>(steps.size()) >= kMaxPathDepth) break;
    steps.push_back({d->HolderItemNo(), d->HolderPathIndex()});
    d = parent;
  }
  // Steps are gathered from doc upward, so they are reversed to make the first step the one taken
  // from the top document.
  std::reverse(steps.begin(), steps.end());
  return TPGDocumentPath(std::move(steps));
}

TCustomPGData* TPGDocumentPath::Resolve(const TCustomPGData& root) const {
  auto* d = const_cast<TCustomPGData*>(&root);
  for (const TPGPathStep& step : steps_) {
    // A step whose item number is out of range for the current document means the tree has
    // changed, and the result is null.
    if (step.ItemNo < 0 || step.ItemNo >= d->CountItems()) return nullptr;
    d = d->ItemAt(step.ItemNo).SubDocumentAtPathIndex(step.SubDocument);
    if (!d) return nullptr;
  }
  return d;
}

TPGDocumentPath TPGDocumentPath::Child(int itemNo, int subDocument) const {
  std::vector<TPGPathStep> steps = steps_;
  steps.push_back({itemNo, subDocument});
  return TPGDocumentPath(std::move(steps));
}

TPGDocumentPath TPGDocumentPath::Parent() const {
  if (steps_.empty()) return {};
  // Drops the last step; the parent of the root is the root.
  return TPGDocumentPath(std::vector<TPGPathStep>(steps_.begin(), steps_.end() - 1));
}

bool TPGDocumentPath::IsWithin(const TPGDocumentPath& other) const noexcept {
  // A prefix test: every path is within itself and within the root, and a shorter path is never
  // within a longer one.
  return other.steps_.size() <= steps_.size() && std::equal(other.steps_.begin(), other.steps_.end(), steps_.begin());
}

}  // namespace pagora
