#include "model/DocumentWalk.h"

#include <cstddef>
#include <vector>

#include "model/CPGData.h"

namespace pagora {

namespace {

// A document being walked: where in its items the walk is, and the documents the current
// item holds that are still to come.
struct TFrame {
  TFrame(const TCustomPGData* doc, TPGDocumentPath path) : Doc(doc), Path(std::move(path)) {}
  const TCustomPGData* Doc = nullptr;
  TPGDocumentPath Path;
  int NextItem = 0;
  std::vector<TCustomPGData*> Held;
  std::size_t NextHeld = 0;
};

}  // namespace

bool WalkDocument(const TCustomPGData& root, IPGDocumentVisitor& visitor) {
  std::vector<TFrame> stack;
  if (visitor.EnterDocument(root, {})) stack.emplace_back(&root, TPGDocumentPath{});
  while (!stack.empty()) {
    TFrame& top = stack.back();
    // The documents of the item visited last come before the next item.
    if (top.NextHeld < top.Held.size()) {
      const std::size_t k = top.NextHeld++;
      const TCustomPGData* held = top.Held[k];
      if (!held) continue;
      TPGDocumentPath path = top.Path.Child(top.NextItem - 1, held->HolderPathIndex());
      if (visitor.EnterDocument(*held, path)) stack.emplace_back(held, std::move(path));
      continue;
    }
    if (top.NextItem >= top.Doc->CountItems()) {
      const TFrame done = std::move(stack.back());
      stack.pop_back();
      visitor.LeaveDocument(*done.Doc, done.Path);
      continue;
    }
    const int n = top.NextItem++;
    if (!visitor.VisitItem(*top.Doc, top.Path, n)) {
      // Every document entered is left, innermost first.
      while (!stack.empty()) {
        const TFrame done = std::move(stack.back());
        stack.pop_back();
        visitor.LeaveDocument(*done.Doc, done.Path);
      }
      return false;
    }
    top.Held.clear();
    top.NextHeld = 0;
    top.Doc->ItemAt(n).AppendSubDocuments(top.Held);
  }
  return true;
}

}  // namespace pagora
