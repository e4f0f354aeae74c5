// RTF written from viewers and editors: the selection for the clipboard, through the
// viewer's RTF hook, and the whole document for the file actions.
#pragma once

#include <string>

#include "rtfexport/RTFWriter.h"

namespace pagora {

class TCustomPagora;

// How a viewer writes RTF.
struct TPGRTFWriteSettings {
  TPGRTFOptions Options{pgrtfSaveStyleSheet, pgrtfDuplicateUnicode, pgrtfSaveJpegAsJpeg};
  int PixelsPerInch = 96;
};

// What a viewer's RTF hook holds: the settings it writes with (not owned).
class TPGRTFViewerWriting {
public:
  explicit TPGRTFViewerWriting(TPGRTFWriteSettings& settings) noexcept : settings_(&settings) {}
  // The selection of viewer as RTF.
  bool operator()(TCustomPagora& viewer, std::string& rtf) const;
  [[nodiscard]] TPGRTFWriteSettings& Settings() const noexcept { return *settings_; }

private:
  TPGRTFWriteSettings* settings_;
};

// Makes copies from viewer carry RTF (with pgoAutoCopyRTF), written with settings, which
// must outlive the viewer (or its next connection).
void ConnectRTFWriting(TCustomPagora& viewer, TPGRTFWriteSettings& settings);
// The settings a viewer writes RTF with; null when no RTF writing is connected.
[[nodiscard]] TPGRTFWriteSettings* ConnectedRTFWriting(const TCustomPagora& viewer) noexcept;

// The viewer's whole document (or its selection) as RTF; false when it could not be written.
bool WriteViewerRTF(TCustomPagora& viewer, std::string& rtf, bool selectionOnly, const TPGRTFWriteSettings& settings);
// The whole document to a file, replaced atomically.
bool WriteViewerRTFFile(TCustomPagora& viewer, const std::string& fileName, const TPGRTFWriteSettings& settings,
                        std::string* error = nullptr);

}  // namespace pagora
