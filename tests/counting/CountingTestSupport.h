// What the counting tests share: a full count made the plain way, paragraph by paragraph
// from the documents' UTF-16 text, to hold the incremental counter against.
#pragma once

#include <string>
#include <vector>

#include "counting/TextCounts.h"
#include "model/CPGData.h"
#include "model/PGItem.h"

namespace pagora::test {

inline TPGTextCounts FullCount(const TCustomPGData& d) {
  TPGTextCounts sum;
  std::u16string paragraph;
  for (int i = 0; i < d.CountItems(); ++i) {
    if (i > 0 && d.StartsPara(i)) {
      sum += CountText(paragraph);
      paragraph.clear();
    } else if (i > 0 && d.StartsLine(i)) {
      paragraph += kPieceSeparator;
    }
    if (d.ItemAt(i).IsText()) {
      paragraph += d.TextOfW(i);
      continue;
    }
    paragraph += kPieceSeparator;
    std::vector<TCustomPGData*> documents;
    d.ItemAt(i).AppendSubDocuments(documents);
    for (const TCustomPGData* sub : documents) sum += FullCount(*sub);
  }
  return sum + CountText(paragraph);
}

}  // namespace pagora::test
