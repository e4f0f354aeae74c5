/*
 * Checks that a document's items keep the structural rules: placement flags, list-marker
 * positions, paragraph styles that agree within a paragraph, text free of framing characters, and
 * a checkpoint chain that walks in item order. Each checkpoint must point back at its item and
 * carry its current index. The check stops at the first broken rule and returns false; when why is
 * given, it names the item and the rule. Rules about the chain as a whole report the item count as
 * the item number.
 */
#include "model/DocumentCheck.h"

#include "model/CPGData.h"
#include "model/ParagraphRules.h"

namespace pagora {

namespace {
bool Fail(std::string* why, int item, const char* rule) {
  if (why) *why = "item " + std::to_string(item) + ": " + rule;
  return false;
}
}  // namespace

bool CheckDocumentStructure(const TCustomPGData& data, std::string* why) {
  int paraNo = -1;
  const TPGCPInfo* expectedCP = data.FirstCheckpoint();
  int checkpoints = 0;
  for (int i = 0; i < data.CountItems(); ++i) {
    const TCustomPGItemInfo& item = data.ItemAt(i);
    const TCustomPGItemInfo* prev = i > 0 ? &data.ItemAt(i - 1) : nullptr;
    const TCustomPGItemInfo* next = i + 1 < data.CountItems() ? &data.ItemAt(i + 1) : nullptr;
    const TPGItemFlags f = item.Flags();
    // The flags are summed as 0/1, so any two of them, e.g. continues-para plus line-break, give 2
    // and fail.
    const int placement =
        f.Contains(pgifContinuesPara) + f.Contains(pgifLineBreakBefore) + f.Contains(pgifPageBreakBefore);
    if (placement > 1) return Fail(why, i, "placement flags combined");
    if (IsListMarker(item) && !item.StartsPara()) return Fail(why, i, "a list marker inside its paragraph");
    if (MustStartPara(prev, item) && !item.StartsPara()) return Fail(why, i, "must start a paragraph");
    // paraNo starts at -1, so a first item that does not start a paragraph fails here or at the
    // negative-style check.
    if (item.StartsPara()) paraNo = item.ParaNo;
    else if (item.ParaNo != paraNo) return Fail(why, i, "paragraph style differs from its paragraph's");
    if (item.ParaNo < 0) return Fail(why, i, "negative paragraph style");
    if (MarkerStandsAlone(item, next))
      return Fail(why, i, next ? "a list marker alone in its paragraph" : "a list marker as the last item");
    const std::string& text = data.TextOf(i);
    if (f.Contains(pgifUnicode)) {
      if (!item.IsText()) return Fail(why, i, "Unicode flag on a non-text item");
      if (text.size() % 2 != 0) return Fail(why, i, "odd UTF-16 byte count");
      for (std::size_t k = 0; k + 1 < text.size(); k += 2) {
        // Each unit is read little-endian from a byte pair; 0 and U+2029 are refused.
        const int u = static_cast<unsigned char>(text[k]) | (static_cast<unsigned char>(text[k + 1]) << 8);
        if (u == 0 || u == 0x2029) return Fail(why, i, "framing character in UTF-16 text");
      }
    } else {
      for (char c : text)
        if (c == '\0' || c == '\r' || c == '\n') return Fail(why, i, "framing character in 8-bit text");
    }
    if (const TPGCPInfo* cp = item.Checkpoint.get()) {
      // expectedCP advances only as checkpoints are met, so any checkpoint reached out of chain
      // order fails here.
      if (cp != expectedCP) return Fail(why, i, "checkpoint chain out of item order");
      if (cp->Item != &item) return Fail(why, i, "checkpoint does not point at its item");
      if (cp->ItemNo != i) return Fail(why, i, "checkpoint's item number is stale");
      expectedCP = cp->Next;
      ++checkpoints;
    }
  }
  if (expectedCP) return Fail(why, data.CountItems(), "checkpoint chain longer than the items");
  // A pending checkpoint is attached to no item but is still counted by CheckpointCount, so it is
  // added back here.
  if (checkpoints + (data.PendingCheckpoint() ? 1 : 0) != data.CheckpointCount())
    return Fail(why, data.CountItems(), "checkpoint count");
  return true;
}

}  // namespace pagora
