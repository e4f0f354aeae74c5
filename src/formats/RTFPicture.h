// A picture or embedded object as an RTF file describes it: its kind, sizes and data bytes.
#pragma once

#include <string>

namespace pagora {

enum class TPGRTFPictureKind { None, EMF, PNG, JPEG, MacPict, PMMetafile, WMF, DIB, DDB };

struct TPGRTFPicture {
  TPGRTFPictureKind Kind = TPGRTFPictureKind::None;
  int MetafileMapMode = 0;
  int PicWidth = 0, PicHeight = 0;                   // \picw \pich
  int GoalWidth = 0, GoalHeight = 0;                 // \picwgoal \pichgoal, twips
  int ScaleX = 100, ScaleY = 100;                    // percent
  int WidthBytes = 0, BitsPerPixel = 1, Planes = 1;  // \wbitmap
  std::string Data;
  bool InShapePicture = false;
  int DisplayWidth = 0, DisplayHeight = 0;  // pixels, from the goal size; 0 when none
  // Why no graphic was made (data too large, undecodable); empty when it was, or when the
  // kind has no decoder here (the data is then all there is).
  std::string Error;
};

enum class TPGRTFObjectKind { Embedded, Link, AutoLink, Subscriber, Publisher, Icon, HTML, OCX };

struct TPGRTFObject {
  TPGRTFObjectKind Kind = TPGRTFObjectKind::Embedded;
  int Width = 0, Height = 0;  // twips
  std::string Data;
  bool DataTooLarge = false;
};

}  // namespace pagora
