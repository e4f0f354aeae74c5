// The RTF tokenizer: turns bytes into groups, control words (with their parameters),
// control symbols, \'hh bytes and plain bytes. It knows nothing of destinations or
// documents; \bin data is read on request of whoever interprets the words.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace pagora {

enum class TRTFTokenKind {
  GroupStart,
  GroupEnd,
  ControlWord,    // Word, HasParam, Param
  ControlSymbol,  // Byte: the character after the backslash
  HexByte,        // Byte: the value of \'hh
  BadHex,         // \' followed by something that is not two hexadecimal digits
  Text,           // Byte
  End,            // the input is over
  Truncated,      // the input ended inside a control word or a \' escape
};

struct TRTFToken {
  TRTFTokenKind Kind = TRTFTokenKind::End;
  std::string_view Word;  // valid until the next token
  bool HasParam = false;
  std::int32_t Param = 0;  // saturated to the int32 range
  unsigned char Byte = 0;
};

class TRTFScanner {
public:
  static constexpr std::size_t kBufferSize = 4096;

  // refilled, when given, is called after each read of a block with the bytes read so far.
  explicit TRTFScanner(std::istream& input, std::function<void(std::uint64_t)> refilled = {});

  TRTFToken Next();
  // The bytes not yet taken, reading the next block when none are left: before the first
  // token, the first block of the input (or all of a shorter input).
  std::string_view Lookahead();
  // Reads up to count raw bytes and hands them to sink in pieces; gives the number read,
  // fewer than count when the input ends first.
  std::uint64_t ReadBinary(std::uint64_t count, const std::function<void(std::string_view)>& sink);
  [[nodiscard]] std::uint64_t Consumed() const noexcept { return consumed_ + pos_; }

private:
  int Get();                                       // the next byte, or -1 at the end
  int Peek();                                      // the next byte without taking it
  void Unget(int c) noexcept { pushedBack_ = c; }  // one byte at most
  bool Fill();
  TRTFToken ReadControl();

  std::istream& input_;
  std::function<void(std::uint64_t)> refilled_;
  char buffer_[kBufferSize];
  std::size_t pos_ = 0, end_ = 0;
  std::uint64_t consumed_ = 0;  // bytes of the input before buffer_
  std::string word_;
  int pushedBack_ = -1;
};

}  // namespace pagora
