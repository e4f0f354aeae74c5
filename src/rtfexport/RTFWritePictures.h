// Pictures and horizontal breaks written as RTF: picture groups with the picture's bytes in
// hex, and breaks as bordered empty paragraphs.
#pragma once

namespace pagora {

class IPGRTFWriteContext;
class TPGBreakItemInfo;
class TPGGraphicItemInfo;

// A picture group shown at the item's size: PNG, JPEG and metafiles with their own bytes,
// BMPs with theirs when readers can take them, anything else as a bitmap of its pixels.
// An item without a picture writes nothing.
void WritePictureRTF(IPGRTFWriteContext& writer, const TPGGraphicItemInfo& item);
// The break's own bordered paragraph, ended with \par.
void WriteBreakRTF(IPGRTFWriteContext& writer, const TPGBreakItemInfo& item);

}  // namespace pagora
