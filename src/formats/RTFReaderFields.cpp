// Fields: the instruction text, linked pictures (INCLUDEPICTURE, IMPORT) confined to the
// base folder, and SYMBOL fields. Other fields deliver their result as text.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "formats/RTFReader.h"
#include "graphics/PictureFormat.h"
#include "graphics/Pictures.h"
#include "platform/FileIO.h"

namespace pagora {
namespace {

// Uppercases byte by byte through unsigned char, so bytes above 127 reach toupper as non-negative
// values.
std::string Upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

// Only spaces and tabs are trimmed, not other whitespace.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The first argument: quoted (without its quotes) or up to the next space.
std::string FirstArgument(std::string_view args, std::string_view* rest = nullptr) {
  // For ` "a b.png" \d` the result is "a b.png" and rest is ` \d`. A quoted argument without a
  // closing quote runs to the end. Unquoted, the argument stops at the first space but not at a
  // tab.
  args = TrimView(args);
  std::size_t end;
  std::string arg;
  if (!args.empty() && args.front() == '"') {
    end = args.find('"', 1);
    arg = std::string(args.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    end = end == std::string_view::npos ? args.size() : end + 1;
  } else {
    end = std::min(args.find(' '), args.size());
    arg = std::string(args.substr(0, end));
  }
  if (rest) *rest = args.substr(end);
  return arg;
}

// A linked name is loaded only when it stays inside the base folder: relative, without
// a scheme, a drive or a ".." step.
bool IsConfinedName(const std::string& name) {
  // Any ":" is refused, which covers both schemes and drive letters. The name must already use "/"
  // separators.
  if (name.empty() || name.front() == '/' || name.find("://") != std::string::npos ||
      name.find(':') != std::string::npos)
    return false;
  std::size_t start = 0;
  // Each "/"-separated segment is checked, and only a segment of exactly ".." fails.
  // "img/../x.png" is refused, while "img/..x.png" and empty segments from "//" pass.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::unique_ptr<TGraphic> GraphicFromBytes(const std::string& bytes) {
  std::unique_ptr<TCodedGraphic> g;
  // The class is chosen from the bytes' sniffed format. An unknown format or a failed load gives
  // nullptr.
  switch (SniffPictureFormat(bytes)) {
    case TPictureFormat::PNG: g = std::make_unique<TPNGObject>(); break;
    case TPictureFormat::JPEG: g = std::make_unique<TJPEGImage>(); break;
    case TPictureFormat::GIF: g = std::make_unique<TGIFImage>(); break;
    case TPictureFormat::BMP: g = std::make_unique<TBitmap>(); break;
    case TPictureFormat::ICO: g = std::make_unique<TIcon>(); break;
    case TPictureFormat::WMF:
    case TPictureFormat::EMF: g = std::make_unique<TMetafile>(); break;
    case TPictureFormat::None: return nullptr;
  }
  if (!g->LoadFromBytes(bytes)) return nullptr;
  return g;
}

}  // namespace

void TPGRTFReader::StartField() {
  TPGRTFReaderState& s = S();
  // A field outside normal text is skipped. In normal text, pending text is flushed first so the
  // field's output starts a new run.
  if (s.Destination != rtdNormal) {
    s.Destination = rtdSkip;
    return;
  }
  Flush(TFlush::Split);
  s.Destination = rtdField;
  s.Field = std::make_shared<TPGRTFFieldState>();
}

void TPGRTFReader::EndFieldInstruction(TPGRTFFieldState& field) {
  std::string_view instruction = TrimView(field.Instruction);
  // The field word may carry a leading backslash and ends at a space, tab or quote, and it is
  // compared case-insensitively. `includepicture "x.png"` gives INCLUDEPICTURE with args `
  // "x.png"`.
  if (!instruction.empty() && instruction.front() == '\\') instruction.remove_prefix(1);
  const std::size_t wordEnd = std::min(instruction.find_first_of(" \t\""), instruction.size());
  const std::string word = Upper(instruction.substr(0, wordEnd));
  const std::string_view args = instruction.substr(wordEnd);
  if (word == "INCLUDEPICTURE" || word == "IMPORT") {
    LinkedPicture(args, field);
  } else if (word == "SYMBOL") {
    SymbolField(args, field);
  }
}

void TPGRTFReader::LinkedPicture(std::string_view args, TPGRTFFieldState& field) {
  // Without OnNewPicture nothing is looked up, and PictureInserted stays false, so the field's
  // result is read instead.
  if (!OnNewPicture) return;
  std::string name = FirstArgument(args);
  // Doubled backslashes from the field's escaping collapse to one.
  for (std::size_t at = name.find("\\\\"); at != std::string::npos; at = name.find("\\\\", at + 1)) name.erase(at, 1);
  // A leading separator is dropped when BasePath already ends with one.
  if (!BasePath.empty() && (BasePath.back() == '/' || BasePath.back() == '\\') && !name.empty() &&
      (name.front() == '/' || name.front() == '\\'))
    name.erase(0, 1);
  if (name.empty()) return;
  std::unique_ptr<TGraphic> graphic;
  // The handler is asked first, with the full path. A file is read only when the handler returned
  // no graphic, loading is allowed and a base folder is set, with backslashes turned to "/" for
  // the confinement check.
  Fire(OnImportPicture, BasePath + name, graphic);
  if (!graphic && LoadLinkedPictures && !BasePath.empty()) {
    std::string local = name;
    std::replace(local.begin(), local.end(), '\\', '/');
    if (IsConfinedName(local)) {
      std::string bytes, error;
      if (ReadFileBytes(BasePath + local, bytes, error)) graphic = GraphicFromBytes(bytes);
    }
  }
  if (!graphic) return;
  Flush(TFlush::Split);
  bool inserted = false;
  DeliverPicture(nullptr, std::move(graphic), inserted);
  // Marks the field so that its result and any \pict inside it are skipped.
  field.PictureInserted = true;
}

// SYMBOL code [\f "font"] [\s size]: the character in that font and size, delivered as
// text. The field's result shows the same character, so it is not read again.
void TPGRTFReader::SymbolField(std::string_view args, TPGRTFFieldState& field) {
  std::string_view rest;
  const std::string number = FirstArgument(args, &rest);
  char* end = nullptr;
  // Base 0 accepts decimal, 0x hex and leading-0 octal. The whole token must parse to a value from
  // 1 to 0xFFFF, or the field is left to its result.
  const long code = std::strtol(number.c_str(), &end, 0);
  if (number.empty() || *end != '\0' || code <= 0 || code > 0xFFFF) return;
  TPGRTFCharProperties props = S().Char;
  while (!(rest = TrimView(rest)).empty()) {
    if (rest.size() >= 2 && rest[0] == '\\' && (rest[1] == 'f' || rest[1] == 'F')) {
      const std::string font = Upper(FirstArgument(rest.substr(2), &rest));
      // Font names match case-insensitively, and when several match, the last one wins.
      for (int i = 0; i < fonts_.Count(); ++i)
        if (Upper(fonts_.At(i)->Name) == font) props.FontIndex = i;
    } else if (rest.size() >= 2 && rest[0] == '\\' && (rest[1] == 's' || rest[1] == 'S')) {
      const std::string size = FirstArgument(rest.substr(2), &rest);
      const int points = std::atoi(size.c_str());
      // The size is taken as whole points and kept only from 1 to 1638.
      if (points > 0 && points <= 1638) props.Size = points;
    } else {
      // Unknown switches consume one token each, so the loop always advances.
      FirstArgument(rest, &rest);  // a switch we do not know
    }
  }
  // Flushing before and after gives the symbol a run of its own with props. The group's character
  // properties are restored afterwards.
  Flush(TFlush::Split);
  const TPGRTFCharProperties saved = S().Char;
  S().Char = props;
  // Codes under 256 go in as a byte of the current code page, and higher ones through the Unicode
  // path.
  if (code < 256) {
    AppendByte(static_cast<unsigned char>(code));
  } else {
    UnicodeCharacter(static_cast<int>(code));
  }
  Flush(TFlush::Split);
  S().Char = saved;
  field.SkipResult = true;
}

}  // namespace pagora
