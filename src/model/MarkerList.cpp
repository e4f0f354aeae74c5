/*
 * Keeps the ordered registry of list markers and recomputes their counters and marker texts. Each
 * marker caches its position in RegistryIndex: Insert sets it, the bulk operations refresh every
 * entry, and IndexOf refreshes when the cache is stale. RecalcCounters walks the markers in
 * registry order and keeps one ListState per list style. Each marker's value therefore depends on
 * the latest markers seen at its own, lower and deeper levels. PrecedingMarkers only serve as
 * parents when the texts are built.
 */
#include "model/MarkerList.h"

#include <algorithm>
#include <map>

#include "model/ListNumbering.h"
#include "model/PGMarker.h"
#include "model/PGStyle.h"
#include "platform/IntMath.h"

namespace pagora {

int TPGMarkerList::IndexOf(const TPGMarkerItemInfo* marker) const {
  if (!marker) return -1;
  const int cached = marker->RegistryIndex;
  // Insert and Remove do not renumber the markers after them, so cached indexes can be stale. The
  // pointer check detects this, and the full refresh repairs it.
  if (cached >= 0 && cached < Count() && markers_[static_cast<std::size_t>(cached)] == marker) return cached;
  RefreshIndexes();
  const int found = marker->RegistryIndex;
  return found >= 0 && found < Count() && markers_[static_cast<std::size_t>(found)] == marker ? found : -1;
}

void TPGMarkerList::RefreshIndexes() const {
  for (std::size_t i = 0; i < markers_.size(); ++i) markers_[i]->RegistryIndex = static_cast<int>(i);
}

void TPGMarkerList::Insert(int position, TPGMarkerItemInfo* marker) {
  // Out-of-range positions are clamped: -1 prepends and any position past the end appends.
  position = std::clamp(position, 0, Count());
  markers_.insert(markers_.begin() + position, marker);
  marker->RegistryIndex = position;
}

int TPGMarkerList::Remove(const TPGMarkerItemInfo* marker) {
  const int i = IndexOf(marker);
  if (i < 0) return -1;
  markers_.erase(markers_.begin() + i);
  // Erasing shifts the later markers without renumbering them. IndexOf corrects their indexes on
  // next use.
  const_cast<TPGMarkerItemInfo*>(marker)->RegistryIndex = -1;
  return i;
}

void TPGMarkerList::RemoveAll(const std::vector<const TPGMarkerItemInfo*>& gone) {
  if (gone.empty()) return;
  // Sorting a copy lets each registry entry be tested by binary search. Duplicates in gone do no
  // harm.
  std::vector<const TPGMarkerItemInfo*> sorted(gone.begin(), gone.end());
  std::sort(sorted.begin(), sorted.end());
  markers_.erase(std::remove_if(markers_.begin(), markers_.end(),
                                [&](TPGMarkerItemInfo* m) {
                                  if (!std::binary_search(sorted.begin(), sorted.end(), m)) return false;
                                  m->RegistryIndex = -1;
                                  return true;
                                }),
                 markers_.end());
  RefreshIndexes();
}

void TPGMarkerList::Assign(std::vector<TPGMarkerItemInfo*> markers) {
  markers_ = std::move(markers);
  RefreshIndexes();
}

namespace {

// The numbering state of one list while the markers go by in order.
struct ListState {
  // The most recent marker at each level, and when it came (to pick the nearest parent).
  std::vector<const TPGMarkerItemInfo*> last;
  std::vector<long> seen;
  long clock = 0;

  void Note(const TPGMarkerItemInfo* m) {
    const std::size_t l = static_cast<std::size_t>(m->LevelNo);
    if (last.size() <= l) {
      // Both vectors grow together. Levels not yet filled stay nullptr with time -1, so they never
      // count as seen.
      last.resize(l + 1, nullptr);
      seen.resize(l + 1, -1);
    }
    last[l] = m;
    // The clock rises by one per noted marker, so the seen times order markers by their place in
    // the walk.
    seen[l] = ++clock;
  }
  // The nearest marker of a lower level than level, and when it came; none: nullptr.
  const TPGMarkerItemInfo* NearestBelow(int level, long before, long* when) const {
    const TPGMarkerItemInfo* best = nullptr;
    long bestSeen = -1;
    // Only levels shallower than level, noted before the cut-off, qualify, and the latest of them
    // wins. With level 0 seen at 3 and level 1 at 5, a level-2 marker's parent is the level-1 one.
    for (int l = 0; l < level && l < static_cast<int>(last.size()); ++l) {
      const long s = seen[static_cast<std::size_t>(l)];
      if (last[static_cast<std::size_t>(l)] && s < before && s > bestSeen) {
        best = last[static_cast<std::size_t>(l)];
        bestSeen = s;
      }
    }
    if (when) *when = bestSeen;
    return best;
  }
  // When the most recent marker of a deeper level than level came, or -1.
  long LatestAbove(int level) const {
    long best = -1;
    for (std::size_t l = static_cast<std::size_t>(level) + 1; l < last.size(); ++l)
      if (last[l]) best = std::max(best, seen[l]);
    return best;
  }
};

TPGListType TypeAt(const TPGListInfo& list, int level, bool legal, bool converting) {
  if (list.Levels.empty()) return pglstBullet;
  // Levels past the last defined one use the last level's settings.
  const int l = std::min<int>(level, static_cast<int>(list.Levels.size()) - 1);
  TPGListType t = list.Levels[static_cast<std::size_t>(l)].ListType;
  const bool alphaOrRoman = t >= pglstLowerAlpha && t <= pglstUpperRoman;
  // With legal-style numbering, letter and Roman levels show as decimal when they stand as
  // ancestors in another level's text.
  if (converting && legal && alphaOrRoman) t = pglstDecimal;
  return t;
}

std::string MarkerTextFor(const TPGMarkerItemInfo& m, const TPGListInfo& list, const TPGListLevel& level,
                          const ListState& state, const ListState* preceding) {
  // Bullets show their format string as it is. The other levels without number text (pictures,
  // image lists, Unicode bullets) get no text.
  if (level.ListType == pglstBullet) return level.FormatString;
  if (!HasNumberText(level.ListType)) return {};
  TPGMarkerArguments args;
  const bool legal = level.Options.Contains(pgloLegalStyleNumbering);
  int a = m.LevelNo;
  const TPGMarkerItemInfo* c = &m;
  long cSeen = state.clock + 1;  // the marker itself has not been noted yet
  bool inPreceding = false;
  for (;;) {
    // The marker's own level keeps its type. Only the ancestors filled in later passes are
    // converted.
    args[static_cast<std::size_t>(a)] = NumberText(c->CounterValue, TypeAt(list, c->LevelNo, legal, a < m.LevelNo));
    if (a == 0) break;
    long parentSeen = -1;
    const TPGMarkerItemInfo* parent = inPreceding ? nullptr : state.NearestBelow(c->LevelNo, cSeen, &parentSeen);
    if (!parent && preceding) {
      // The search goes on into the markers that stand before the document, from their end.
      if (!inPreceding) cSeen = preceding->clock + 1;
      inPreceding = true;
      parent = preceding->NearestBelow(c->LevelNo, cSeen, &parentSeen);
    }
    const int d = parent ? parent->LevelNo : -1;
    // Levels skipped between a marker and its parent get their start value. A level-2 marker whose
    // nearest parent is at level 0 fills argument 1 with level 1's StartFrom.
    for (int l = a - 1; l > d; --l) {
      const int lv = std::min<int>(l, static_cast<int>(list.Levels.size()) - 1);
      args[static_cast<std::size_t>(l)] =
          NumberText(list.Levels[static_cast<std::size_t>(lv)].StartFrom, TypeAt(list, l, legal, true));
    }
    if (!parent) break;
    c = parent;
    cSeen = parentSeen;
    a = d;
  }
  return FormatMarkerString(level.FormatString, args);
}

}  // namespace

void TPGMarkerList::RecalcCounters(const TPGStyle* style, int listStyleNo) {
  if (!style) return;
  std::map<int, ListState> states;
  // Markers before the document count as parents of marker texts, not in the counting.
  std::map<int, ListState> preceding;
  for (const TPGMarkerItemInfo* m : PrecedingMarkers)
    if (m->ListStyleNo >= 0 && (listStyleNo < 0 || m->ListStyleNo == listStyleNo)) preceding[m->ListStyleNo].Note(m);
  for (TPGMarkerItemInfo* m : markers_) {
    // A negative list number means the marker is in no list. A negative listStyleNo recounts every
    // list, and any other value only that one.
    if (m->ListStyleNo < 0 || (listStyleNo >= 0 && m->ListStyleNo != listStyleNo)) continue;
    const TPGListLevel* level = m->LevelOf(style);
    if (!level) continue;  // a list without levels numbers nothing
    const TPGListInfo& list = style->ListStyles[m->ListStyleNo];
    ListState& state = states[m->ListStyleNo];
    if (m->RestartNumbering) {
      // A restart sets the counter outright, ignoring the history.
      m->CounterValue = m->RestartValue;
    } else {
      const int v = level->StartFrom;
      const std::size_t a = static_cast<std::size_t>(m->LevelNo);
      const TPGMarkerItemInfo* same = a < state.last.size() ? state.last[a] : nullptr;
      const long sameSeen = same ? state.seen[a] : -1;
      long lowerSeen = -1;
      // Only the time of the nearest lower-level marker is needed: it tells whether a parent came
      // after the last marker at this level.
      state.NearestBelow(m->LevelNo, state.clock + 1, &lowerSeen);
      const bool reset = level->Options.Contains(pgloLevelReset);
      // With reset, the level-1 markers 1 and 2, then a level-0 marker, then a level-1 marker: the
      // level-0 one came last, so the count starts again at StartFrom. A first marker at its
      // level, with no lower one seen, gets StartFrom + 1 if a deeper level was already seen,
      // StartFrom otherwise.
      if (reset && lowerSeen > sameSeen) m->CounterValue = v;  // a higher level came after it
      // Counting stops at the largest number rather than wrapping to negative ones.
      else if (same) m->CounterValue = SaturateToInt(std::int64_t{same->CounterValue} + 1);
      else m->CounterValue = state.LatestAbove(m->LevelNo) >= 0 ? SaturateToInt(std::int64_t{v} + 1) : v;
    }
    const auto before = preceding.find(m->ListStyleNo);
    m->MarkerText = MarkerTextFor(*m, list, *level, state, before == preceding.end() ? nullptr : &before->second);
    // Noting after the text is built keeps the marker out of its own parent search. That is why
    // MarkerTextFor uses clock + 1 as the cut-off.
    state.Note(m);
  }
}

}  // namespace pagora
