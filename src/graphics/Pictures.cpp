// The picture classes: bytes kept as loaded, pixels decoded on demand within the budget
// of their picture cache; metafile headers and the bitmaps they wrap.
#include "graphics/Pictures.h"

#include <algorithm>
#include <exception>

#include "graphics/BmpWriter.h"
#include "graphics/ImageLimits.h"
#include "graphics/InvalidPicture.h"
#include "graphics/codecs/Codecs.h"
#include "graphics/codecs/MetafileCodec.h"
#include "platform/IntMath.h"

namespace pagora {

// ---- TCodedGraphic -------------------------------------------------------------------

void TCodedGraphic::Clear() noexcept {
  info_ = TPictureInfo{};
  bytes_.reset();
  slot_.reset();
  error_.clear();
}

void TCodedGraphic::SetPictureCache(std::shared_ptr<TPictureCache> cache) {
  // A null cache falls back to the default, so cache_ is never null.
  cache_ = cache ? std::move(cache) : DefaultPictureCache();
  // A fresh slot makes this graphic decode again under the new cache; the old slot leaves this
  // graphic but stays with any clone that shares it.
  slot_ = bytes_ ? std::make_shared<TCachedRaster>(cache_) : nullptr;
}

bool TCodedGraphic::LoadFromBytes(std::string_view bytes) {
  // Clearing first means every failing path below leaves the graphic empty, with only error_ set.
  Clear();
  try {
    const TPictureFormat format = SniffPictureFormat(bytes);
    // The format comes from the bytes, not the class; ClassName is virtual, so the message names
    // the actual class.
    if (!AcceptsFormat(format)) {
      error_ = format == TPictureFormat::None
                   ? std::string("not a picture in a known format")
                   : std::string(PictureFormatName(format)) + " data cannot be held by " + ClassName();
      return false;
    }
    TPictureInfo info;
    std::string error;
    // Metafiles skip the pixel check here; TMetafile::ReadInfo bounds their sides, and their
    // decode is bounded by DecodedPixels.
    if (!ReadInfo(bytes, format, info, error) ||
        (!IsMetafileFormat(format) &&
         !CheckPixelBudget(info.Width, info.Height, bytes.size(), PictureFormatName(format), error))) {
      // Cleared again because ReadInfo may already have set subclass fields, such as a metafile's
      // extent.
      Clear();
      error_ = std::move(error);
      return false;
    }
    // The bytes are copied once into a shared string, which clones, SaveToBytes and Bytes all
    // reuse.
    bytes_ = std::make_shared<const std::string>(bytes);
    slot_ = std::make_shared<TCachedRaster>(cache_);
    info_ = info;
    return true;
  } catch (const std::exception&) {
    Clear();
    error_ = "out of memory";
    return false;
  }
}

std::string TCodedGraphic::SaveToBytes() const { return bytes_ ? *bytes_ : std::string(); }

std::string_view TCodedGraphic::Bytes() const noexcept {
  return bytes_ ? std::string_view(*bytes_) : std::string_view();
}

bool TCodedGraphic::ReadInfo(std::string_view bytes, TPictureFormat format, TPictureInfo& info, std::string& error) {
  return codec::ReadRasterInfo(bytes, format, info, error);
}

std::int64_t TCodedGraphic::DecodedPixels(std::int64_t maxPixels) const {
  return codec::DecodedRasterPixels(info_, maxPixels);
}

bool TCodedGraphic::Decode(std::string_view bytes, const TPictureInfo& info, std::int64_t maxPixels,
                           TRasterImage& raster, std::string& error) const {
  return codec::DecodeRaster(bytes, info, maxPixels, raster, error);
}

const TRasterImage& TCodedGraphic::Pixels() const {
  static const TRasterImage empty;
  // An empty graphic returns one static empty raster, which is never counted or cached.
  if (!bytes_) return empty;
  try {
    // Made here when absent, so every graphic with bytes has a slot before it decodes.
    if (!slot_) slot_ = std::make_shared<TCachedRaster>(cache_);
    TCachedRaster& slot = *slot_;
    // A raster still held is returned and marked most recently drawn; no decode happens.
    if (const TRasterImage* held = slot.Raster()) {
      slot.Touch();
      return *held;
    }
    const std::int64_t maxPixels = cache_->MaxPicturePixels();
    // A 2000 x 2000 PNG asks for 4,000,000 pixels; when that exceeds maxPixels,
    // DecodedRasterPixels returns 0 and the branch below is taken.
    const std::int64_t pixels = DecodedPixels(maxPixels);
    if (pixels <= 0) {
      // Checked before anything is allocated: the picture alone is more than we allow.
      error_ = std::string(PictureFormatName(info_.Format)) + ": " + std::to_string(Width()) + " x " +
               std::to_string(Height()) + " pixels do not fit the memory for pictures (" + std::to_string(maxPixels) +
               " pixels)";
      // The invalid picture is held as a placeholder that counts no bytes; it stays until
      // released, for example when SetBudget raises the budget.
      slot.Hold(InvalidPicturePixels(), true);
      return *slot.Raster();
    }
    // Reserving before anything is allocated lets eviction happen first and puts the raster being
    // decoded into the used and peak figures; pixels is positive here.
    slot.Reserve(static_cast<std::size_t>(pixels * kBytesPerPixel));
    auto raster = std::make_shared<TRasterImage>();
    std::string error;
    if (!Decode(*bytes_, info_, maxPixels, *raster, error)) {
      *raster = TRasterImage{};
      error_ = std::move(error);
    }
    // Hold swaps the reservation for the raster's actual size, which is 0 for an empty one.
    slot.Hold(std::move(raster), false);
    return *slot.Raster();
  } catch (const std::exception&) {
    error_ = "out of memory while decoding";
    // Releasing keeps a reservation from staying counted after the exception.
    if (slot_) slot_->Release();
    return empty;
  }
}

const TRasterImage& TCodedGraphic::DisplayPixels() const {
  const TRasterImage& pixels = Pixels();
  std::uint32_t key = 0;
  // Placeholders are never keyed, and a key applies only when DisplayKey supplies one.
  if (!slot_ || slot_->Placeholder() || !DisplayKey(pixels, key)) return pixels;
  TCachedRaster& slot = *slot_;
  // A copy already made for this key is reused.
  if (const TRasterImage* keyed = slot.Keyed(key)) return *keyed;
  try {
    // The copy counts against the budget too; when it cannot fit, the picture is shown
    // without its transparent colour rather than not at all.
    slot.ReleaseKeyed();
    // The old copy is released before room is measured, and &slot keeps the raster itself from
    // being evicted.
    if (!cache_->MakeRoom(pixels.Pixels.size() * sizeof(std::uint32_t), &slot)) return pixels;
    auto keyed = std::make_shared<TRasterImage>(pixels);
    for (std::uint32_t& p : keyed->Pixels) {
      // Only the low 24 colour bits are compared, so with key 0xFF00FF the pixel 0x80FF00FF
      // matches whatever its alpha, and becomes 0.
      if ((p & 0xFFFFFFu) == key) p = 0;
    }
    // Moving the shared_ptr does not move the image, so this reference stays valid while the slot
    // holds the copy.
    const TRasterImage& shown = *keyed;
    // HoldKeyed makes room again and may still fail; the code then falls through and shows the
    // unkeyed pixels.
    if (slot.HoldKeyed(std::move(keyed), key)) return shown;
  } catch (const std::exception&) {
  }
  return pixels;
}

// ---- TBitmap -------------------------------------------------------------------------

bool TBitmap::LoadFromRaster(const TRasterImage& raster) {
  try {
    // The raster goes through the same sniffing and header reading as loaded bytes, so the BMP
    // encoding is what SaveToBytes returns.
    return LoadFromBytes(EncodeBMP(raster));
  } catch (const std::exception&) {
    Clear();
    return false;
  }
}

// ---- TMetafile -----------------------------------------------------------------------

bool TMetafile::ReadInfo(std::string_view bytes, TPictureFormat format, TPictureInfo& info, std::string& error) {
  codec::TMetafileHeader h;
  if (!codec::ReadMetafileHeader(bytes, format, h, error)) return false;
  enhanced_ = h.Enhanced;
  placeable_ = h.Placeable;
  // A WMF whose header gives no units per inch uses 1440; an EMF is sized by its frame instead.
  inch_ = h.Enhanced ? 0 : (h.Inch > 0 ? h.Inch : kDefaultInch);
  unitsWidth_ = h.UnitsWidth;
  unitsHeight_ = h.UnitsHeight;
  frameWidth_ = h.FrameWidth;
  frameHeight_ = h.FrameHeight;
  info.Format = format;
  // Width() reads the fields just set; a WMF 2880 units wide at 1440 units per inch is 2 inches,
  // or 192 pixels.
  info.Width = Width();
  info.Height = Height();
  // Metafiles skip the pixel-budget check in LoadFromBytes, so this is their only bound on size.
  if (info.Width > kMaxImageSide || info.Height > kMaxImageSide) {
    error = std::string(PictureFormatName(format)) + ": the picture is too large";
    return false;
  }
  return true;
}

int TMetafile::UnitsToPixels(int units) const noexcept {
  // An inch of 0 or below, for example from SetInch, falls back to 1440 rather than dividing by
  // it.
  return MulDiv(units, kReferencePpi, inch_ > 0 ? inch_ : kDefaultInch);
}

void TMetafile::Clear() noexcept {
  TCodedGraphic::Clear();
  enhanced_ = placeable_ = false;
  inch_ = unitsWidth_ = unitsHeight_ = frameWidth_ = frameHeight_ = 0;
}

int TMetafile::Width() const {
  // The frame is in hundredths of a millimetre, 2540 to the inch; a frame 25,400 wide is 10
  // inches, or 960 pixels.
  if (enhanced_) return MulDiv(frameWidth_, kReferencePpi, 2540);
  return UnitsToPixels(unitsWidth_);
}

int TMetafile::Height() const {
  if (enhanced_) return MulDiv(frameHeight_, kReferencePpi, 2540);
  return UnitsToPixels(unitsHeight_);
}

int TMetafile::MMWidth() const {
  return enhanced_ ? frameWidth_ : MulDiv(unitsWidth_, 2540, inch_ > 0 ? inch_ : kDefaultInch);
}

int TMetafile::MMHeight() const {
  return enhanced_ ? frameHeight_ : MulDiv(unitsHeight_, 2540, inch_ > 0 ? inch_ : kDefaultInch);
}

std::string_view TMetafile::WMFRecords() const noexcept {
  if (enhanced_) return {};
  const std::string_view b = Bytes();
  // min keeps substr in range when the bytes are shorter than the header.
  return placeable_ ? b.substr(std::min(b.size(), codec::kPlaceableHeaderSize)) : b;
}

bool TMetafile::LoadFromWMFBits(std::string_view records, int mmWidth, int mmHeight) {
  // The units per inch are chosen so that the extent fits the header's 16-bit fields.
  int inch = 2540;
  // The finest candidate that fits is kept; 100,000 hundredths of a millimetre gives 100,000 at
  // 2540 and 56,692 at 1440, both too large, and 28,346 at 720. When none fits, 25 is used and
  // clamped below.
  for (const int candidate : {2540, 1440, 720, 254, 96, 72, 25}) {
    inch = candidate;
    if (MulDiv(mmWidth, inch, 2540) <= 32767 && MulDiv(mmHeight, inch, 2540) <= 32767) break;
  }
  // Clamping keeps negative or oversized extents within the signed 16-bit field.
  const int right = std::max(0, std::min(32767, MulDiv(mmWidth, inch, 2540)));
  const int bottom = std::max(0, std::min(32767, MulDiv(mmHeight, inch, 2540)));
  // The placeable header's ten words: the two-word key, a handle, the bounding box left, top,
  // right and bottom, units per inch, and two reserved words.
  std::uint16_t words[10] = {0xCDD7,
                             0x9AC6,
                             0,
                             0,
                             0,
                             static_cast<std::uint16_t>(right),
                             static_cast<std::uint16_t>(bottom),
                             static_cast<std::uint16_t>(inch),
                             0,
                             0};
  std::uint16_t checksum = 0;
  // The checksum is the XOR of the ten words, making the 22-byte header.
  for (const std::uint16_t w : words) checksum ^= w;
  std::string bytes;
  try {
    bytes.reserve(codec::kPlaceableHeaderSize + records.size());
    for (const std::uint16_t w : words) {
      // Each word is written low byte first.
      bytes.push_back(static_cast<char>(w & 0xFF));
      bytes.push_back(static_cast<char>(w >> 8));
    }
    bytes.push_back(static_cast<char>(checksum & 0xFF));
    bytes.push_back(static_cast<char>(checksum >> 8));
    bytes.append(records);
  } catch (const std::exception&) {
    Clear();
    return false;
  }
  // Loading the assembled bytes lets ReadInfo parse the new header like that of any loaded file.
  return LoadFromBytes(bytes);
}

std::string TMetafile::ExtractBitmapBytes() const {
  if (Bytes().empty()) return {};
  codec::TMetafileHeader h;
  std::string error;
  // The header is parsed again from the bytes on each call; only its sizes were kept at load.
  if (!codec::ReadMetafileHeader(Bytes(), Format(), h, error)) return {};
  return codec::SingleBitmapAsBmp(Bytes(), h);
}

std::unique_ptr<TBitmap> TMetafile::ExtractBitmap() const {
  try {
    const std::string bmp = ExtractBitmapBytes();
    // Empty means the metafile does not consist of a single bitmap.
    if (bmp.empty()) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    if (!bitmap->LoadFromBytes(bmp)) return nullptr;
    return bitmap;
  } catch (const std::exception&) {
    return nullptr;
  }
}

namespace {

// The wrapped bitmap's header when it is one we decode within maxPixels.
bool UsableBitmap(const std::string& bmp, std::int64_t maxPixels, TPictureInfo& info) {
  // Error text is discarded, because a bitmap that fails here only makes the caller draw a
  // placeholder.
  std::string ignored;
  return !bmp.empty() && codec::ReadBmpInfo(bmp, info, ignored) &&
         CheckPixelBudget(info.Width, info.Height, bmp.size(), "BMP", ignored) &&
         std::int64_t{info.Width} * info.Height <= maxPixels;
}

}  // namespace

std::int64_t TMetafile::DecodedPixels(std::int64_t maxPixels) const {
  TPictureInfo info;
  if (UsableBitmap(ExtractBitmapBytes(), maxPixels, info)) return std::int64_t{info.Width} * info.Height;
  const std::int64_t shown = std::int64_t{std::max(Width(), 0)} * std::max(Height(), 0);
  // A 300 x 200 metafile without a usable bitmap gives 60,000, limited by kMaxPlaceholderPixels
  // and maxPixels; it is never below 1, so Pixels reserves and draws instead of showing the
  // invalid picture.
  return std::max<std::int64_t>(1, std::min({shown, kMaxPlaceholderPixels, maxPixels}));
}

bool TMetafile::Decode(std::string_view, const TPictureInfo&, std::int64_t maxPixels, TRasterImage& raster,
                       std::string& error) const {
  // The wrapped bitmap is decoded straight into the raster: no second copy of it.
  const std::string bmp = ExtractBitmapBytes();
  TPictureInfo info;
  std::string ignored;
  if (UsableBitmap(bmp, maxPixels, info) && codec::DecodeBmp(bmp, info, raster, ignored)) return true;
  // The placeholder is drawn at the shown size within the same pixel limit that DecodedPixels
  // used.
  codec::DrawPlaceholder(Width(), Height(), std::min(kMaxPlaceholderPixels, maxPixels), raster);
  // An empty placeholder means the metafile has no size to draw.
  if (raster.Empty()) {
    error = "the metafile has no size";
    return false;
  }
  return true;
}

// ---- registration --------------------------------------------------------------------

namespace {

template <class T>
void RegisterOnce(const char* name) {
  // A class already registered under this name, by the application or an earlier call, is left in
  // place.
  if (!IsGraphicClassRegistered(name)) RegisterGraphicClass(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterStandardGraphicClasses() {
  RegisterOnce<TBitmap>("TBitmap");
  RegisterOnce<TIcon>("TIcon");
  RegisterOnce<TMetafile>("TMetafile");
  RegisterOnce<TJPEGImage>("TJPEGImage");
}

void RegisterGIFAndPNGClasses() {
  RegisterOnce<TGIFImage>("TGIFImage");
  RegisterOnce<TPNGObject>("TPNGObject");
}

void RegisterAllGraphicClasses() {
  RegisterStandardGraphicClasses();
  RegisterGIFAndPNGClasses();
}

// ---- dispatch ------------------------------------------------------------------------

namespace codec {

bool ReadRasterInfo(std::string_view bytes, TPictureFormat format, TPictureInfo& info, std::string& error) {
  // Only raster formats are handled; metafile formats reach their headers through
  // TMetafile::ReadInfo.
  switch (format) {
    case TPictureFormat::BMP: return ReadBmpInfo(bytes, info, error);
    case TPictureFormat::PNG: return ReadPngInfo(bytes, info, error);
    case TPictureFormat::JPEG: return ReadJpegInfo(bytes, info, error);
    case TPictureFormat::GIF: return ReadGifInfo(bytes, info, error);
    case TPictureFormat::ICO: return ReadIcoInfo(bytes, info, error);
    default: error = "not a raster picture"; return false;
  }
}

std::int64_t DecodedRasterPixels(const TPictureInfo& info, std::int64_t maxPixels) {
  if (info.Format == TPictureFormat::JPEG) {
    // JPEG can decode at a reduced scale; a reduction of 0 means no scale fits within maxPixels.
    const int reduction = JpegReduction(info.Width, info.Height, maxPixels);
    if (reduction == 0) return 0;
    return std::int64_t{ReducedSide(info.Width, reduction)} * ReducedSide(info.Height, reduction);
  }
  const std::int64_t pixels = std::int64_t{info.Width} * info.Height;
  // Other formats decode at full size or not at all.
  return pixels <= maxPixels ? pixels : 0;
}

bool DecodeRaster(std::string_view bytes, const TPictureInfo& info, std::int64_t maxPixels, TRasterImage& raster,
                  std::string& error) {
  // The limit is checked again here, so callers that skip DecodedPixels get it too.
  if (DecodedRasterPixels(info, maxPixels) <= 0) {
    error = std::string(PictureFormatName(info.Format)) + ": too large to decode";
    return false;
  }
  switch (info.Format) {
    case TPictureFormat::BMP: return DecodeBmp(bytes, info, raster, error);
    case TPictureFormat::PNG: return DecodePng(bytes, info, raster, error);
    case TPictureFormat::JPEG: return DecodeJpeg(bytes, info, maxPixels, raster, error);
    case TPictureFormat::GIF: return DecodeGif(bytes, info, raster, error);
    case TPictureFormat::ICO: return DecodeIco(bytes, info, raster, error);
    default: error = "not a raster picture"; return false;
  }
}

}  // namespace codec

}  // namespace pagora
