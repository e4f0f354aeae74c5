// Following a hyperlink: its address and whether it opens without asking.
#include "actions/Hyperlinks.h"

#include <array>
#include <cctype>

#include "layout/Pagora.h"

namespace pagora {

namespace {

std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string JumpTarget(const TCustomPagora& control, int id) {
  // Jump numbers start at the control's FirstJumpNo; an id below it names no link.
  const int index = id - control.FirstJumpNo;
  if (index < 0) return {};
  const auto areas = control.PGData().JumpAreas(index);
  // Only the first area of the jump is used; its draw item leads to the item whose tag holds the
  // address.
  if (areas.empty() || areas.front().Data == nullptr) return {};
  const TCustomPGFormattedData& data = *areas.front().Data;
  const int drawItem = areas.front().DrawItemNo;
  // Both indices are range-checked, so a stale draw item or item number yields an empty address.
  if (drawItem < 0 || drawItem >= data.DrawItemCount()) return {};
  const int itemNo = data.DrawItem(drawItem).ItemNo;
  if (itemNo < 0 || itemNo >= data.CountItems()) return {};
  return std::string(Trimmed(data.TagOf(itemNo).AsString()));
}

bool OpensWithoutAsking(std::string_view target) {
  target = Trimmed(target);
  // Without a colon there is no scheme, so relative paths and bare names never open without
  // asking.
  const auto colon = target.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  // The scheme is lower-cased in ASCII, so "HTTPS:" matches; "C:\file" gives scheme "c", which is
  // not listed.
  for (char c : target.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> kSafe{"http", "https", "mailto", "ftp"};
  for (std::string_view safe : kSafe)
    if (scheme == safe) return true;
  return false;
}

}  // namespace pagora
