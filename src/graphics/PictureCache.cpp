// The shared budget of decoded pictures: accounting and least-recently-drawn release.
#include "graphics/PictureCache.h"

#include <algorithm>

#include "graphics/ImageLimits.h"

namespace pagora {

namespace {
// Four bytes per pixel, one per uint32_t word, so a 100 x 100 raster counts 40,000 bytes.
std::size_t RasterBytes(const TRasterImage& r) noexcept { return r.Pixels.size() * sizeof(std::uint32_t); }
}  // namespace

// ---- TCachedRaster ---------------------------------------------------------------------

TCachedRaster::TCachedRaster(std::shared_ptr<TPictureCache> cache) : cache_(std::move(cache)) {
  // A null cache falls back to the shared default, so cache_ is never null afterwards and the
  // methods below dereference it without checking.
  if (!cache_) cache_ = DefaultPictureCache();
}

// The cache's list holds raw pointers, so destruction must take this out of it as well as
// uncounting its bytes.
TCachedRaster::~TCachedRaster() { Release(); }

void TCachedRaster::SetBytes(std::size_t bytes) noexcept {
  // Every change to bytes_ passes through here, so the cache's used total stays the sum of the
  // bytes its rasters count.
  cache_->Recount(bytes_, bytes);
  bytes_ = bytes;
}

void TCachedRaster::Touch() {
  auto& lru = cache_->lru_;
  if (listed_) {
    // splice moves the node to the front without invalidating position_, so the stored iterator
    // stays usable for later moves and the final erase.
    lru.splice(lru.begin(), lru, position_);
  } else {
    lru.push_front(this);
    position_ = lru.begin();
    listed_ = true;
  }
}

// Passing this as keep means a reservation never evicts its own slot; the bytes are counted even
// when MakeRoom returns false.
void TCachedRaster::Reserve(std::size_t bytes) {
  (void)cache_->MakeRoom(bytes, this);
  SetBytes(bytes);
  Touch();
}

void TCachedRaster::Hold(std::shared_ptr<const TRasterImage> raster, bool placeholder) {
  // A placeholder is the shared invalid picture and counts 0 bytes; otherwise the raster's real
  // size replaces the reservation, so reserving 40,000 and decoding 40,000 asks for no further
  // room.
  const std::size_t bytes = placeholder || !raster ? 0 : RasterBytes(*raster);
  // A decoder may make more than was reserved (a metafile's bitmap); others make room.
  if (bytes > bytes_) (void)cache_->MakeRoom(bytes - bytes_, this);
  raster_ = std::move(raster);
  // A keyed copy was made from the previous raster, so it goes with it.
  keyed_.reset();
  placeholder_ = placeholder;
  SetBytes(bytes);
  Touch();
}

void TCachedRaster::ReleaseKeyed() noexcept {
  if (!keyed_) return;
  // The keyed copy's bytes are part of bytes_, so only they are subtracted and the raster stays
  // counted.
  SetBytes(bytes_ - RasterBytes(*keyed_));
  keyed_.reset();
}

bool TCachedRaster::HoldKeyed(std::shared_ptr<const TRasterImage> keyed, std::uint32_t key) {
  // The old copy is dropped first so its bytes do not count while room is made for the new one; on
  // failure neither is held.
  ReleaseKeyed();
  const std::size_t extra = RasterBytes(*keyed);
  if (!cache_->MakeRoom(extra, this)) return false;
  keyed_ = std::move(keyed);
  keyedColor_ = key;
  SetBytes(bytes_ + extra);
  Touch();
  return true;
}

void TCachedRaster::Release() noexcept {
  raster_.reset();
  keyed_.reset();
  placeholder_ = false;
  SetBytes(0);
  if (listed_) {
    cache_->lru_.erase(position_);
    listed_ = false;
  }
}

// ---- TPictureCache ---------------------------------------------------------------------

void TPictureCache::Recount(std::size_t before, std::size_t after) noexcept {
  used_ = used_ - before + after;
  peak_ = std::max(peak_, used_);
}

std::int64_t TPictureCache::MaxPicturePixels() const noexcept {
  return std::min<std::int64_t>(kMaxImagePixels, static_cast<std::int64_t>(budget_ / kBytesPerPixel));
}

bool TPictureCache::MakeRoom(std::size_t bytes, const TCachedRaster* keep) {
  // Testing bytes <= budget_ before subtracting keeps budget_ - bytes from wrapping round as an
  // unsigned value.
  const auto fits = [&] { return bytes <= budget_ && used_ <= budget_ - bytes; };
  while (!fits()) {
    // The least recently drawn raster that is not the one being made.
    auto victim = lru_.end();
    // Walking from the back finds the least recently drawn entry, skipping keep wherever it lies.
    for (auto it = lru_.end(); it != lru_.begin();) {
      --it;
      if (*it != keep) {
        victim = it;
        break;
      }
    }
    // Only keep, or nothing, is left, so no amount of eviction makes the request fit.
    if (victim == lru_.end()) return false;
    (*victim)->Release();
  }
  return true;
}

void TPictureCache::SetBudget(std::size_t budget) {
  if (budget > budget_) {
    // Pictures that did not fit may now: they decode again when next drawn.
    for (auto it = lru_.begin(); it != lru_.end();) {
      // The iterator is advanced before Release, which erases this node from lru_.
      TCachedRaster* held = *it++;
      if (held->Placeholder()) held->Release();
    }
  }
  budget_ = budget;
  (void)MakeRoom(0, nullptr);
}

void TPictureCache::ReleaseAll() noexcept {
  while (!lru_.empty()) lru_.back()->Release();
}

const std::shared_ptr<TPictureCache>& DefaultPictureCache() {
  // A function-local static, made on first use and shared by every caller.
  static const std::shared_ptr<TPictureCache> cache = std::make_shared<TPictureCache>();
  return cache;
}

}  // namespace pagora
