// Turns an RTF file's numbering (list tables with overrides, and old-style paragraph
// numbering) into list styles and the marker items that start numbered paragraphs.
#pragma once

#include <memory>

namespace pagora {

class TCustomPGData;
class TPGMarkerItemInfo;
class TPGRTFReader;
class TPGStyle;

class TPGRTFListImport {
public:
  TPGRTFListImport(TPGStyle& sheet, double pixelsPerTwip);
  ~TPGRTFListImport();
  TPGRTFListImport(const TPGRTFListImport&) = delete;
  TPGRTFListImport& operator=(const TPGRTFListImport&) = delete;

  // A paragraph starts in container with an item that is neither a marker nor a table:
  // the marker to put before it, or none. The caller places the marker as the paragraph's
  // first item; it stays valid until the next call or the end of the read.
  std::unique_ptr<TPGMarkerItemInfo> MarkerForParagraph(const TPGRTFReader& reader, TCustomPGData& container);
  // The reader's marker update, and the end of a table cell: the last marker given takes
  // its final list style (old-style numbering) or its level's size and font.
  void SettleMarker(const TPGRTFReader& reader);
  // The last marker given was taken back by the caller (it never reached a document).
  void ForgetMarker() noexcept;

private:
  class TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace pagora
