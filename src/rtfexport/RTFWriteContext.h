// What writing one item of a document as RTF may ask of the writer: the output, the colour
// and font tables built for the document, the unit conversion and the nesting of tables,
// and writing a held document (a table cell) paragraph by paragraph.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Colors.h"

namespace pagora {

class TCustomPGData;

// The writer's options (bit order as stored).
enum TPGRTFOption : std::uint8_t {
  pgrtfSaveStyleSheet,
  pgrtfDuplicateUnicode,
  pgrtfSaveEMFAsWMF,
  pgrtfSaveJpegAsJpeg,
  pgrtfSaveBitmapDefault,
  pgrtfSaveEMFDefault,
};

class IPGRTFWriteContext {
public:
  virtual ~IPGRTFWriteContext() = default;

  // Everything written goes here (7-bit text).
  virtual void Write(std::string_view rtf) = 0;
  [[nodiscard]] virtual bool HasOption(TPGRTFOption option) const = 0;
  // 1440 / screen pixels per inch.
  [[nodiscard]] virtual double TwipsPerPixel() const = 0;
  // Round(pixels x twips per pixel), halves to even.
  [[nodiscard]] virtual int Twips(int pixels) const = 0;
  // The colour table index of a colour the preparation collected; 0 (automatic) for
  // clWindowText and for colours not in the table.
  [[nodiscard]] virtual int ColorIndex(TColor color) const = 0;
  // Tables: 0 in the document's own paragraphs, 1 inside a table's cells, 2 inside a table in
  // a cell, and so on. The table writer raises it around its cells.
  [[nodiscard]] virtual int NestingLevel() const = 0;
  virtual void SetNestingLevel(int level) = 0;
  // Writes the paragraphs of a held document (a cell's content) with the paragraph and
  // character formatting of the document's own, each paragraph marked as in a table at the
  // current nesting level; what a cell writes between "{" and "\cell}".
  virtual void WriteHeldDocument(const TCustomPGData& data) = 0;
};

}  // namespace pagora
