// The RTF tokenizer.
#include "formats/RTFScanner.h"

#include <algorithm>
#include <limits>

#include "formats/RTFLimits.h"

namespace pagora {
namespace {

// Only ASCII letters count, so a byte of 128 or more ends a control word just as a digit or a
// space does.
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// Gives -1 for any non-hexadecimal byte and also for the -1 that Get returns at the end, so
// ReadControl tests both digits the same way.
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TRTFScanner::TRTFScanner(std::istream& input, std::function<void(std::uint64_t)> refilled)
    : input_(input), refilled_(std::move(refilled)) {}

// Adds the finished block to consumed_ before pos_ and end_ are reset, so Consumed() stays an
// offset into the whole input. A short read leaves the stream failed, so the next call reads
// nothing and returns false. The callback gets the running total, 8192 after a second full block.
bool TRTFScanner::Fill() {
  consumed_ += end_;
  pos_ = end_ = 0;
  if (!input_) return false;
  input_.read(buffer_, kBufferSize);
  end_ = static_cast<std::size_t>(std::max<std::streamsize>(input_.gcount(), 0));
  if (end_ > 0 && refilled_) refilled_(consumed_ + end_);
  return end_ > 0;
}

int TRTFScanner::Peek() {
  if (pushedBack_ >= 0) return pushedBack_;
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

int TRTFScanner::Get() {
  if (pushedBack_ >= 0) {
    const int c = pushedBack_;
    pushedBack_ = -1;
    return c;
  }
  if (pos_ == end_ && !Fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

std::string_view TRTFScanner::Lookahead() {
  if (pushedBack_ < 0 && pos_ == end_) Fill();
  return std::string_view(buffer_ + pos_, end_ - pos_);
}

// Line breaks outside control words are dropped. The default token has Kind End, which is what the
// caller gets once the input runs out between tokens.
TRTFToken TRTFScanner::Next() {
  for (;;) {
    const int c = Get();
    if (c < 0) return TRTFToken{};
    if (c == '\r' || c == '\n') continue;
    TRTFToken t;
    if (c == '{') {
      t.Kind = TRTFTokenKind::GroupStart;
    } else if (c == '}') {
      t.Kind = TRTFTokenKind::GroupEnd;
    } else if (c == '\\') {
      return ReadControl();
    } else {
      t.Kind = TRTFTokenKind::Text;
      t.Byte = static_cast<unsigned char>(c);
    }
    return t;
  }
}

TRTFToken TRTFScanner::ReadControl() {
  TRTFToken t;
  int c = Get();
  if (c < 0) {
    t.Kind = TRTFTokenKind::Truncated;
    return t;
  }
  if (!IsLetter(c)) {
    if (c != '\'') {
      t.Kind = TRTFTokenKind::ControlSymbol;
      t.Byte = static_cast<unsigned char>(c);
      return t;
    }
    // Both bytes are taken before either is checked, so \'4g consumes the g and yields BadHex,
    // while \'e9 yields HexByte 14 * 16 + 9 = 233.
    const int h = Get();
    const int l = h < 0 ? -1 : Get();
    if (l < 0) {
      t.Kind = TRTFTokenKind::Truncated;
      return t;
    }
    if (HexValue(h) < 0 || HexValue(l) < 0) {
      t.Kind = TRTFTokenKind::BadHex;
      return t;
    }
    t.Kind = TRTFTokenKind::HexByte;
    t.Byte = static_cast<unsigned char>(HexValue(h) * 16 + HexValue(l));
    return t;
  }
  // Letters beyond the limit are read but not kept: such a word matches nothing.
  word_.clear();
  while (c >= 0 && IsLetter(c)) {
    // The <= keeps one letter more than the limit, so an overlong word can never equal the shorter
    // word that is its prefix.
    if (word_.size() <= kMaxRTFWordLetters) word_.push_back(static_cast<char>(c));
    c = Get();
  }
  t.Kind = TRTFTokenKind::ControlWord;
  t.Word = word_;
  // In \li-x the '-' is pushed back, and the next call to Next returns it as Text.
  if (c == '-' && !IsDigit(Peek())) {
    Unget(c);  // the '-' is text
    return t;
  }
  if (c == '-' || IsDigit(c)) {
    const bool negative = c == '-';
    if (negative) c = Get();
    // Every digit is consumed, so that a long number never leaks into the text; the value
    // saturates.
    std::int64_t value = 0;
    while (c >= 0 && IsDigit(c)) {
      // Capping at 2^32 keeps value * 10 from overflowing. \fs99999999999 stops at 2^32 and is
      // clamped to 2147483647, or to -2147483648 with a minus sign.
      value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 32);
      c = Get();
    }
    if (negative) value = -value;
    t.HasParam = true;
    t.Param = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max()));
  }
  // A single space ends the word and is dropped. Any other byte is pushed back for the next token.
  if (c >= 0 && c != ' ') Unget(c);
  return t;
}

std::uint64_t TRTFScanner::ReadBinary(std::uint64_t count, const std::function<void(std::string_view)>& sink) {
  std::uint64_t done = 0;
  // A pushed-back byte comes before the buffer's bytes, so it is handed over first on its own.
  // Later pieces are slices of buffer_, each at most what is left of the block: 10000 bytes read
  // from the start of a block arrive as 4096, 4096 and 1808. A null sink just skips them.
  if (count > 0 && pushedBack_ >= 0) {
    const char c = static_cast<char>(pushedBack_);
    pushedBack_ = -1;
    if (sink) sink(std::string_view(&c, 1));
    ++done;
  }
  while (done < count) {
    if (pos_ == end_ && !Fill()) break;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - pos_, count - done));
    if (sink) sink(std::string_view(buffer_ + pos_, n));
    pos_ += n;
    done += n;
  }
  return done;
}

}  // namespace pagora
