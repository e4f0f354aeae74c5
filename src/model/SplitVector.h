// A sequence kept in one array with a gap at the last edit (a gap buffer): indexing is
// O(1), inserting or erasing at the gap is O(1) amortized, moving the gap costs the distance.
// Editing happens near the last edit, so a document's items cost no move of all later ones.
#pragma once

#include <algorithm>
#include <cassert>
#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace pagora {

// Slots inside the gap hold default-constructed or moved-from values; an erased value is
// reset to T{} at once, so what it owns is released when it is erased, not when the slot is reused.
// Any insertion or erasure invalidates references and iterators, as everywhere in a vector.
template <class T>
class TSplitVector {
  template <bool Const>
  class TIterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const T&, T&>;
    using pointer = std::conditional_t<Const, const T*, T*>;
    using Owner = std::conditional_t<Const, const TSplitVector, TSplitVector>;

    TIterator() = default;
    TIterator(Owner* owner, std::size_t index) : owner_(owner), index_(index) {}
    // A mutable iterator converts to a const one.
    template <bool C = Const, class = std::enable_if_t<C>>
    TIterator(const TIterator<false>& other) : owner_(other.owner_), index_(other.index_) {}

    reference operator*() const { return (*owner_)[index_]; }
    pointer operator->() const { return &(*owner_)[index_]; }
    reference operator[](difference_type d) const { return (*owner_)[Offset(d)]; }
    TIterator& operator++() {
      ++index_;
      return *this;
    }
    TIterator operator++(int) {
      TIterator t = *this;
      ++index_;
      return t;
    }
    TIterator& operator--() {
      --index_;
      return *this;
    }
    TIterator operator--(int) {
      TIterator t = *this;
      --index_;
      return t;
    }
    TIterator& operator+=(difference_type d) {
      index_ = Offset(d);
      return *this;
    }
    TIterator& operator-=(difference_type d) {
      index_ = Offset(-d);
      return *this;
    }
    friend TIterator operator+(TIterator it, difference_type d) { return it += d; }
    friend TIterator operator+(difference_type d, TIterator it) { return it += d; }
    friend TIterator operator-(TIterator it, difference_type d) { return it -= d; }
    friend difference_type operator-(const TIterator& a, const TIterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const TIterator& a, const TIterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const TIterator& a, const TIterator& b) { return a.index_ <=> b.index_; }

  private:
    friend class TSplitVector;
    friend class TIterator<!Const>;
    [[nodiscard]] std::size_t Offset(difference_type d) const {
      return static_cast<std::size_t>(static_cast<difference_type>(index_) + d);
    }
    Owner* owner_ = nullptr;
    std::size_t index_ = 0;
  };

public:
  using value_type = T;
  using iterator = TIterator<false>;
  using const_iterator = TIterator<true>;

  TSplitVector() = default;
  TSplitVector(const TSplitVector&) = delete;
  TSplitVector& operator=(const TSplitVector&) = delete;
  // The moved-from sequence is left empty (its gap bounds would not match an empty buffer).
  TSplitVector(TSplitVector&& other) noexcept
      : buf_(std::move(other.buf_)),
        gapStart_(std::exchange(other.gapStart_, 0)),
        gapEnd_(std::exchange(other.gapEnd_, 0)) {
    other.buf_.clear();
  }
  TSplitVector& operator=(TSplitVector&& other) noexcept {
    if (this != &other) {
      buf_ = std::move(other.buf_);
      other.buf_.clear();
      gapStart_ = std::exchange(other.gapStart_, 0);
      gapEnd_ = std::exchange(other.gapEnd_, 0);
    }
    return *this;
  }

  [[nodiscard]] std::size_t size() const noexcept { return buf_.size() - GapLength(); }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  // Where the gap sits, as an index into the sequence: the place of the last edit.
  [[nodiscard]] std::size_t GapPosition() const noexcept { return gapStart_; }

  [[nodiscard]] T& operator[](std::size_t i) noexcept { return buf_[Physical(i)]; }
  [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return buf_[Physical(i)]; }
  [[nodiscard]] T& back() noexcept { return (*this)[size() - 1]; }
  [[nodiscard]] const T& back() const noexcept { return (*this)[size() - 1]; }

  [[nodiscard]] iterator begin() noexcept { return {this, 0}; }
  [[nodiscard]] iterator end() noexcept { return {this, size()}; }
  [[nodiscard]] const_iterator begin() const noexcept { return {this, 0}; }
  [[nodiscard]] const_iterator end() const noexcept { return {this, size()}; }

  void push_back(T value) { insert(size(), std::move(value)); }

  // Puts value before position i (0 <= i <= size()).
  void insert(std::size_t i, T value) {
    assert(i <= size());
    if (gapStart_ == gapEnd_) Grow(i);
    else MoveGap(i);
    buf_[gapStart_++] = std::move(value);
  }

  // Erases count values from position first (first + count <= size()).
  void erase(std::size_t first, std::size_t count) {
    assert(first + count <= size());
    MoveGap(first);
    for (std::size_t k = gapEnd_; k < gapEnd_ + count; ++k) buf_[k] = T{};
    gapEnd_ += count;
  }

  // Erases every value and gives back the memory.
  void clear() noexcept {
    buf_.clear();
    buf_.shrink_to_fit();
    gapStart_ = gapEnd_ = 0;
  }

private:
  [[nodiscard]] std::size_t GapLength() const noexcept { return gapEnd_ - gapStart_; }
  [[nodiscard]] std::size_t Physical(std::size_t i) const noexcept {
    assert(i < size());
    return i < gapStart_ ? i : i + GapLength();
  }

  // Moves the values between the gap and position i across it, so the gap starts at i.
  void MoveGap(std::size_t i) {
    // Without a gap nothing moves (moving values onto themselves would empty them).
    if (gapStart_ == gapEnd_) {
      gapStart_ = gapEnd_ = i;
    } else if (i < gapStart_) {
      std::move_backward(buf_.begin() + static_cast<std::ptrdiff_t>(i),
                         buf_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                         buf_.begin() + static_cast<std::ptrdiff_t>(gapEnd_));
      gapEnd_ -= gapStart_ - i;
      gapStart_ = i;
    } else if (i > gapStart_) {
      const std::size_t d = i - gapStart_;
      std::move(buf_.begin() + static_cast<std::ptrdiff_t>(gapEnd_),
                buf_.begin() + static_cast<std::ptrdiff_t>(gapEnd_ + d),
                buf_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
      gapStart_ = i;
      gapEnd_ += d;
    }
  }

  // A new buffer twice the size with the gap at i: doubling keeps insertion O(1) amortized.
  void Grow(std::size_t i) {
    const std::size_t count = size();
    const std::size_t capacity = std::max<std::size_t>(16, count * 2);
    std::vector<T> grown(capacity);
    for (std::size_t k = 0; k < i; ++k) grown[k] = std::move((*this)[k]);
    const std::size_t tail = count - i;
    for (std::size_t k = 0; k < tail; ++k) grown[capacity - tail + k] = std::move((*this)[i + k]);
    buf_ = std::move(grown);
    gapStart_ = i;
    gapEnd_ = capacity - tail;
  }

  std::vector<T> buf_;  // values, with the gap [gapStart_, gapEnd_) in it
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
};

}  // namespace pagora
