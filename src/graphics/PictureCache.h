// The memory budget that decoded pictures share. A decoded raster is only a cache over
// the bytes its picture keeps: beyond the budget the least recently drawn rasters are
// released, and a picture decodes again the next time it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "platform/RasterImage.h"

namespace pagora {

class TPictureCache;

// One picture's decoded raster and its colour-keyed copy, as the cache accounts for them.
// A picture and its clones share one; it leaves its cache when destroyed.
class TCachedRaster {
public:
  explicit TCachedRaster(std::shared_ptr<TPictureCache> cache);
  ~TCachedRaster();
  TCachedRaster(const TCachedRaster&) = delete;
  TCachedRaster& operator=(const TCachedRaster&) = delete;

  [[nodiscard]] TPictureCache& Cache() const noexcept { return *cache_; }
  [[nodiscard]] const std::shared_ptr<TPictureCache>& SharedCache() const noexcept { return cache_; }

  // The raster held now; nullptr before decoding and after the cache released it.
  [[nodiscard]] const TRasterImage* Raster() const noexcept { return raster_.get(); }
  // The copy with colour key made clear, when one was made for that key.
  [[nodiscard]] const TRasterImage* Keyed(std::uint32_t key) const noexcept {
    return keyed_ && keyedColor_ == key ? keyed_.get() : nullptr;
  }
  // Whether the raster held is a stand-in (the picture did not fit), not the picture.
  [[nodiscard]] bool Placeholder() const noexcept { return placeholder_; }
  [[nodiscard]] std::size_t Bytes() const noexcept { return bytes_; }

  // Counts bytes against the budget ahead of a decode (releasing others to make room),
  // so that the figures include a raster being made.
  void Reserve(std::size_t bytes);
  // Holds the decoded raster (counted unless it is a shared placeholder) and marks this
  // the most recently drawn.
  void Hold(std::shared_ptr<const TRasterImage> raster, bool placeholder);
  // Holds a keyed copy beside the raster; false (nothing held) when the two do not fit
  // the budget together.
  bool HoldKeyed(std::shared_ptr<const TRasterImage> keyed, std::uint32_t key);
  void ReleaseKeyed() noexcept;
  // Marks this the most recently drawn.
  void Touch();
  // Drops the raster and the keyed copy; the next draw decodes again.
  void Release() noexcept;

private:
  friend class TPictureCache;
  void SetBytes(std::size_t bytes) noexcept;

  std::shared_ptr<TPictureCache> cache_;
  std::shared_ptr<const TRasterImage> raster_;
  std::shared_ptr<const TRasterImage> keyed_;
  std::uint32_t keyedColor_ = 0;
  bool placeholder_ = false;
  std::size_t bytes_ = 0;
  bool listed_ = false;
  std::list<TCachedRaster*>::iterator position_;
};

// A budget of decoded bytes and the rasters held within it, most recently drawn first.
// Used from one thread, like the documents whose pictures it holds.
class TPictureCache {
public:
  // A long document of photographs stays far below this: a screen or a printed page
  // shows a few pictures at once, and 1 GiB holds twenty 12-megapixel photographs (48 MB
  // each decoded) or four pictures at the 256 MiB limit. Only what was drawn long ago is
  // decoded again, while pictures made to claim huge sizes stop here.
  static constexpr std::size_t kDefaultBudget = std::size_t{1} << 30;

  explicit TPictureCache(std::size_t budget = kDefaultBudget) noexcept : budget_(budget) {}
  TPictureCache(const TPictureCache&) = delete;
  TPictureCache& operator=(const TPictureCache&) = delete;

  [[nodiscard]] std::size_t Budget() const noexcept { return budget_; }
  // A smaller budget releases the least recently drawn rasters at once; a larger one
  // lets pictures that did not fit decode when next drawn.
  void SetBudget(std::size_t budget);
  // The decoded bytes held (and being decoded) now, and the most ever held at once.
  [[nodiscard]] std::size_t UsedBytes() const noexcept { return used_; }
  [[nodiscard]] std::size_t PeakBytes() const noexcept { return peak_; }
  [[nodiscard]] std::size_t HeldRasters() const noexcept { return lru_.size(); }
  // The most pixels one picture may decode to here: the limit for any picture, or less
  // when the whole budget is smaller.
  [[nodiscard]] std::int64_t MaxPicturePixels() const noexcept;

  // Releases the least recently drawn rasters, except keep's, until bytes more fit.
  // False when they do not fit even then.
  bool MakeRoom(std::size_t bytes, const TCachedRaster* keep);
  void ReleaseAll() noexcept;

private:
  friend class TCachedRaster;
  void Recount(std::size_t before, std::size_t after) noexcept;

  std::size_t budget_;
  std::size_t used_ = 0;
  std::size_t peak_ = 0;
  std::list<TCachedRaster*> lru_;
};

// The cache pictures use unless given another: one budget for the program's documents.
[[nodiscard]] const std::shared_ptr<TPictureCache>& DefaultPictureCache();

}  // namespace pagora
