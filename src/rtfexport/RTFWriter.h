// TPGRTFWriter writes a document, or its selection, as RTF: the header with the font, colour,
// style and list tables, then the paragraphs with their items.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "model/PlainText.h"
#include "platform/Colors.h"
#include "platform/EnumSet.h"
#include "rtfexport/RTFWriteContext.h"

namespace pagora {

class TCustomPGData;
class TCustomPGInfo;

using TPGRTFOptions = TSet<TPGRTFOption, std::uint8_t>;

// Where application code may add RTF of its own.
enum TPGRTFSaveArea : std::uint8_t {
  pg_rtfs_TextStyle,
  pg_rtfs_ParaStyle,
  pg_rtfs_CellProps,
  pg_rtfs_RowProps,
  pg_rtfs_Doc
};

class TPGRTFWriter {
public:
  // The document, with the style sheet its owner gives it, is read and never changed.
  explicit TPGRTFWriter(TCustomPGData& data);

  TPGRTFOptions Options;
  // The screen resolution that pixel sizes refer to.
  int PixelsPerInch = 96;
  // The viewer's background colour; any colour but clWindow gets a colour table entry.
  TColor BackgroundColor = clWindow;
  // What a selection-only save writes (the editor's selection); none saves nothing.
  std::optional<TPGTextRange> Selection;
  // The seed of the list and template identifiers; unset draws a fresh one for each save.
  std::optional<std::uint32_t> ListIdSeed;

  // Adds RTF code, written unchanged, at an area: after a text or paragraph style's
  // formatting (style is the style, number its number, inStyleSheet whether it is the style
  // sheet's entry) or at the end of the header (style null, number 0).
  std::function<void(TPGRTFSaveArea area, const TCustomPGInfo* style, int number, bool inStyleSheet,
                     std::string& rtfCode)>
      OnSaveRTFExtra;
  // The link target and field switches of an item; empty target and extras write no link.
  // Without a handler a link (a jump style or a hot item) takes its string tag as target.
  std::function<void(const TCustomPGData& data, int itemNo, std::string& target, std::string& extras)> OnWriteHyperlink;
  // May supply an item's whole RTF (a text item's after its formatting); true when it did.
  std::function<bool(const TCustomPGData& data, int itemNo, std::string& rtf)> OnSaveItemToFile;

  // Appends the RTF to out; false when writing failed (out keeps what was written).
  bool WriteRTF(std::string& out, bool selectionOnly);
  bool WriteRTFToStream(std::ostream& stream, bool selectionOnly);
  // Replaces the file atomically; nothing changes on disk when writing fails.
  bool WriteRTFFile(const std::string& fileName, bool selectionOnly, std::string* error = nullptr);

private:
  TCustomPGData& data_;
};

}  // namespace pagora
