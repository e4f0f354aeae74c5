// Following a hyperlink the user activated: the address its item carries, and whether the
// desktop may open it without asking (web and mail addresses only; anything else could run
// a program or open a local file).
#pragma once

#include <string>
#include <string_view>

namespace pagora {

class TCustomPagora;

// The address of the link with the control's jump number id (as OnJump gives it): the string
// tag of its first item, trimmed of surrounding spaces; empty when the number names no link
// or the link carries no address.
[[nodiscard]] std::string JumpTarget(const TCustomPagora& control, int id);

// True for http:, https:, mailto: and ftp: addresses (scheme in any letter case).
[[nodiscard]] bool OpensWithoutAsking(std::string_view target);

}  // namespace pagora
