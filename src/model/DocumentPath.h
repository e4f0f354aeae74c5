// Where a document stands among the documents held in items (table cells, nested tables):
// from the root, the item that holds the next document and which of its documents that is,
// step by step. A path outlives the objects it leads to, so records and cursors keep paths,
// never pointers into a tree that edits rebuild.
#pragma once

#include <compare>
#include <vector>

namespace pagora {

class TCustomPGData;

struct TPGPathStep {
  int ItemNo = -1;       // the holding item in the document above
  int SubDocument = -1;  // which of that item's documents (its path index)
  friend bool operator==(const TPGPathStep&, const TPGPathStep&) = default;
  friend auto operator<=>(const TPGPathStep&, const TPGPathStep&) = default;
};

class TPGDocumentPath {
public:
  TPGDocumentPath() = default;  // the root itself
  explicit TPGDocumentPath(std::vector<TPGPathStep> steps) : steps_(std::move(steps)) {}

  // The path from the top document above doc down to doc (empty for a top document).
  [[nodiscard]] static TPGDocumentPath Of(const TCustomPGData& doc);

  // The document the path leads to from root; none when a step no longer exists (the tree
  // changed under the path).
  [[nodiscard]] TCustomPGData* Resolve(const TCustomPGData& root) const;

  [[nodiscard]] TPGDocumentPath Child(int itemNo, int subDocument) const;
  [[nodiscard]] TPGDocumentPath Parent() const;
  [[nodiscard]] bool IsRoot() const noexcept { return steps_.empty(); }
  [[nodiscard]] int Depth() const noexcept { return static_cast<int>(steps_.size()); }
  [[nodiscard]] const std::vector<TPGPathStep>& Steps() const noexcept { return steps_; }
  [[nodiscard]] const TPGPathStep& Last() const { return steps_.back(); }
  // This path leads to other or to a document inside it.
  [[nodiscard]] bool IsWithin(const TPGDocumentPath& other) const noexcept;

  friend bool operator==(const TPGDocumentPath&, const TPGDocumentPath&) = default;
  // Document order of the holding items, a document before the documents inside it.
  friend auto operator<=>(const TPGDocumentPath&, const TPGDocumentPath&) = default;

private:
  std::vector<TPGPathStep> steps_;
};

}  // namespace pagora
