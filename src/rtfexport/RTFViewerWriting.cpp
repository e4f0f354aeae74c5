// A viewer's document and selection as RTF.
#include "rtfexport/RTFViewerWriting.h"

#include "layout/Pagora.h"

namespace pagora {
namespace {

// The viewer's colour becomes the RTF background colour.
void Configure(TPGRTFWriter& writer, const TCustomPagora& viewer, const TPGRTFWriteSettings& settings) {
  writer.Options = settings.Options;
  writer.PixelsPerInch = settings.PixelsPerInch;
  writer.BackgroundColor = viewer.Color;
}

}  // namespace

// The hook always writes only the selection, using the settings this object points to.
bool TPGRTFViewerWriting::operator()(TCustomPagora& viewer, std::string& rtf) const {
  return WriteViewerRTF(viewer, rtf, true, *settings_);
}

void ConnectRTFWriting(TCustomPagora& viewer, TPGRTFWriteSettings& settings) {
  // This replaces any earlier hook on the viewer. The settings are held by pointer, not copied.
  viewer.RTFSelectionWriter = TPGRTFViewerWriting(settings);
}

TPGRTFWriteSettings* ConnectedRTFWriting(const TCustomPagora& viewer) noexcept {
  // target only finds the settings when the hook holds a TPGRTFViewerWriting. Any other callable,
  // or an empty hook, gives null.
  const auto* writing = viewer.RTFSelectionWriter.target<TPGRTFViewerWriting>();
  return writing ? &writing->Settings() : nullptr;
}

bool WriteViewerRTF(TCustomPagora& viewer, std::string& rtf, bool selectionOnly, const TPGRTFWriteSettings& settings) {
  try {
    // A selection inside a table cell is written from the cell's document.
    TCustomPGFormattedData& data = selectionOnly ? viewer.SelectionData() : viewer.PGData();
    TPGRTFWriter writer(data);
    Configure(writer, viewer, settings);
    if (selectionOnly) {
      TPGTextRange range;
      // When the selection cannot be given as an item range, nothing is written and the result is
      // false.
      if (!data.SelectionAsItemRange(range)) return false;
      writer.Selection = range;
    }
    return writer.WriteRTF(rtf, selectionOnly);
  } catch (const std::exception&) {
    // Any std::exception thrown while writing becomes a false result instead of reaching the
    // caller.
    return false;
  }
}

bool WriteViewerRTFFile(TCustomPagora& viewer, const std::string& fileName, const TPGRTFWriteSettings& settings,
                        std::string* error) {
  try {
    TPGRTFWriter writer(viewer.PGData());
    Configure(writer, viewer, settings);
    return writer.WriteRTFFile(fileName, false, error);
  } catch (const std::exception& e) {
    // The exception's message is reported only when the caller asked for one.
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace pagora
