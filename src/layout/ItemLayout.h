// What one layout measured of an item that lays out documents of its own (a table): kept
// by the formatted document that laid the item out, so that the same items can be laid
// out by two documents at once (a window and a print copy) and no layout writes into them.
#pragma once

namespace pagora {

class TPGItemLayout {
public:
  TPGItemLayout() = default;
  TPGItemLayout(const TPGItemLayout&) = delete;
  TPGItemLayout& operator=(const TPGItemLayout&) = delete;
  virtual ~TPGItemLayout() = default;
};

}  // namespace pagora
