// The layout of a document kept paragraph by paragraph: each paragraph's drawing items
// with positions relative to the paragraph, in a balanced tree (a B+ tree of blocks) whose
// nodes keep running sums (blocks, items, drawing items, list markers, links, heights, widest
// minimum width).
// Reformatting, inserting or removing paragraphs touches one path of the tree, so its cost
// grows with the logarithm of the document, not with the document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "layout/DLines.h"
#include "model/PGMarker.h"

namespace pagora {

// What of a list marker decides the numbers of the markers after it, as laid out: when it
// changes, the markers that follow are checked for new numbers.
struct TPGMarkerNumbering {
  int ListStyleNo = -1;
  int LevelNo = 0;
  bool RestartNumbering = false;
  int RestartValue = 1;
  friend bool operator==(const TPGMarkerNumbering&, const TPGMarkerNumbering&) = default;
};

// A link item of a paragraph as laid out: links are numbered in document order, so each
// paragraph keeps its own and the tree sums them; a reformat renumbers nothing.
struct TPGBlockLink {
  int Item = 0;    // relative to the paragraph's first item
  int Number = 0;  // among the paragraph's links; -3 for an empty link, which has no hot area
  TCursor Cursor = crJump;
  // For an item holding documents (a table): how many links they hold, numbered from
  // Number on in their order; their hot areas are the documents' own.
  int Nested = 0;
};

struct TPGParaBlock {
  int ItemCount = 0;
  // Top relative to the block's start, ItemNo relative to its first item.
  std::vector<TPGDrawLineInfo> Draw;
  // Per item of the paragraph: its first drawing item (relative), or -1.
  std::vector<int> FirstDraw;
  bool HasMarker = false;  // the paragraph begins with a list marker, boxed as MarkerBox
  TPGMarkerBox MarkerBox;
  TPGMarkerNumbering Numbering;  // with HasMarker
  int Content = 0;               // bottom of the last line, relative
  int SpaceAfter = 0;            // the paragraph's space after (device pixels)
  int SpacingBelow = 0;          // line spacing below the last line
  bool FullWidth = false;
  int MinWidth = 0;                 // what the paragraph needs of the document's width
  std::vector<TPGBlockLink> Links;  // in item order
  int LinkCount = 0;                // numbered links (empty ones not counted)
};

class TPGParaBlocks {
public:
  TPGParaBlocks();
  ~TPGParaBlocks();

  [[nodiscard]] int Count() const noexcept;
  [[nodiscard]] bool Empty() const noexcept { return Count() == 0; }
  [[nodiscard]] const TPGParaBlock& Block(int b) const;

  void Clear();
  // Replaces blocks [first, first + count) with the new ones.
  void Replace(int first, int count, std::vector<TPGParaBlock> blocks);
  // Changes the item count of one block without laying it out again (items inserted or
  // removed before it is reformatted).
  void AdjustItemCount(int b, int delta);

  [[nodiscard]] int ItemCount() const;
  [[nodiscard]] int DrawCount() const;
  [[nodiscard]] int Height() const;  // of all blocks
  [[nodiscard]] int MaxMinWidth() const;

  // The block holding item n (0 <= n < ItemCount()), and that block's first item.
  [[nodiscard]] int BlockOfItem(int n, int* firstItem) const;
  // The block holding drawing item d, and that block's first drawing item.
  [[nodiscard]] int BlockOfDraw(int d, int* firstDraw) const;
  // A block found with the running sums before it, in one search: what looking up a
  // drawing item or an item needs, for the caret and hit testing on every keystroke.
  struct TPlace {
    const TPGParaBlock* Block = nullptr;
    int Index = 0;
    int FirstItem = 0;
    int FirstDraw = 0;
    int Top = 0;
    int FirstLink = 0;
  };
  [[nodiscard]] TPlace PlaceOfDraw(int d) const;
  [[nodiscard]] TPlace PlaceOfItem(int n) const;
  // The block holding link number k (0 <= k < LinkCount()).
  [[nodiscard]] TPlace PlaceOfLink(int k) const;
  [[nodiscard]] int LinkCount() const;
  // The last block whose start is at or above y (relative to the first block's start).
  [[nodiscard]] int BlockAtY(int y) const;
  // Running sums before block b (0 <= b <= Count()).
  [[nodiscard]] int FirstItemOf(int b) const;
  [[nodiscard]] int FirstDrawOf(int b) const;
  [[nodiscard]] int TopOf(int b) const;
  // Every block in order with its height (BlockHeight), in time linear in the count.
  void ForEachBlock(const std::function<void(const TPGParaBlock&, int height)>& visit) const;
  // The first block at or after b that begins with a list marker, or -1.
  [[nodiscard]] int NextMarkerBlock(int b) const;
  // The first block at or after b that holds a numbered link, or -1; the links before block b.
  [[nodiscard]] int NextLinkBlock(int b) const;
  [[nodiscard]] int FirstLinkOf(int b) const;
  // The height a block takes in the document (its space after, and the line spacing of its
  // last line unless a full-line item follows).
  [[nodiscard]] int BlockHeight(int b) const;

private:
  struct Sums {
    int Blocks = 0, Items = 0, Draws = 0, Markers = 0, Links = 0, MinWidth = 0;
    std::int64_t Height = 0;  // exact; clamped to the coordinate range when asked
  };
  struct Entry {
    TPGParaBlock Block;
    int Height = 0;  // BlockHeight: depends on whether the next block is full-width
  };
  struct Node;
  // Where a search ends: a leaf entry and the sums of everything before it.
  struct Found {
    Node* Leaf = nullptr;
    int Index = 0;
    Sums Before;
  };
  // Goes down to the entry for which goesPast(before, entry) is first false (the last
  // entry when it never is).
  template <class GoesPast>
  [[nodiscard]] Found Descend(GoesPast goesPast) const;
  [[nodiscard]] Found At(int b) const;
  [[nodiscard]] static TPlace PlaceOf(const Found& f);
  // Recomputes block b's height from its successor, and the sums on its path.
  void RefreshHeight(int b);
  void Build(std::vector<TPGParaBlock> blocks);

  std::unique_ptr<Node> root_;
};

}  // namespace pagora
