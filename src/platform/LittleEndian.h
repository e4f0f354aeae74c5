// Little-endian integers in byte strings, as picture and file headers store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pagora {

inline void AppendLE16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void AppendLE32(std::string& s, std::uint32_t v) {
  AppendLE16(s, v & 0xFFFF);
  AppendLE16(s, v >> 16);
}

// The caller makes sure that four bytes are there.
inline std::uint32_t ReadLE32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

}  // namespace pagora
