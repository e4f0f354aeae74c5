// The canvas on Qt: draws through a QPainter on any paint device (an image, a widget, a
// printer), or only measures, with the fonts of a device, so that formatting can run
// outside painting. Fonts are set up so that integer character advances add up (no
// kerning, no shaping, full hinting): formatting measures prefixes and must find them
// where drawing puts them. Other text (scripts whose letters join or combine, emoji) is
// shaped once per measurement, word by word, and drawn from the same shaping.
#pragma once

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPen>

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "qt/QtMeasuredRun.h"
#include "qt/QtWordShaper.h"

class QPainter;
class QPaintDevice;

namespace pagora {

// One font description as Qt draws it at one resolution and extra character spacing.
class TQtFontEntry {
public:
  TQtFontEntry(const QFont& font, bool symbol, const QPaintDevice& device);

  QFont Font;  // the extra character spacing is part of it
  QFontMetrics Metrics;
  // The same with shaping, for text in scripts whose letters join or combine: without
  // it they would be drawn apart.
  QFont ShapedFont;
  TTextMetrics TextMetrics;
  bool Symbol = false;  // text holds Symbol-font code points

  // The advance of one character measured alone, remembered.
  [[nodiscard]] int Advance(char16_t c) const;
  // Whether the advances of characters measured alone add up to the width of a run of
  // them, as they should with shaping off and full hinting; checked once on a sample.
  [[nodiscard]] bool AdvancesAddUp() const;
  // Text measured word by word, in the font with shaping or in the one without.
  [[nodiscard]] TQtWordShaper& Words(bool shaped) const;

private:
  mutable int addsUp_ = -1;       // unknown until asked
  mutable std::vector<int> low_;  // the first code units, -1 until measured
  mutable std::unordered_map<char16_t, int> high_;
  mutable std::unique_ptr<TQtWordShaper> shapedWords_, plainWords_;
};

// Fonts by description, extra spacing and resolution, the least recently used dropped
// beyond the capacity. Canvases of one window can share one, so that painting does not
// rebuild fonts. Used from one thread.
class TQtFontCache {
public:
  explicit TQtFontCache(std::size_t capacity = 256);

  [[nodiscard]] std::shared_ptr<const TQtFontEntry> Get(const TFontSpec& spec, int charExtra,
                                                        const QPaintDevice& device);
  [[nodiscard]] std::size_t Size() const noexcept { return lru_.size(); }
  [[nodiscard]] std::size_t Capacity() const noexcept { return capacity_; }
  void Clear() noexcept;

private:
  struct TKey {
    TFontSpec Spec;
    int CharExtra = 0;
    int Dpi = 0;
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct TKeyHash {
    std::size_t operator()(const TKey& key) const noexcept;
  };
  using TList = std::list<std::pair<TKey, std::shared_ptr<const TQtFontEntry>>>;

  std::size_t capacity_;
  TList lru_;  // most recently used first
  std::unordered_map<TKey, TList::iterator, TKeyHash> index_;
};

class TQtCanvas : public ICanvas {
public:
  // Measures only; the drawing calls do nothing.
  explicit TQtCanvas(const QPaintDevice& device, TQtFontCache* cache = nullptr);
  // Draws through an active painter (std::invalid_argument otherwise), which the caller
  // owns and gets back as it was.
  explicit TQtCanvas(QPainter& painter, TQtFontCache* cache = nullptr);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;
  int FontPixelsPerInch() const override;
  // The resolution answered in place of the device's (a zoomed view lays out for it); 0 is the
  // device's own.
  void SetResolution(int ppi) noexcept { resolution_ = ppi > 0 ? ppi : 0; }

  void SetFont(const TFontSpec& font) override;
  const TFontSpec& Font() const override { return state_.Font; }
  bool GetTextMetrics(TTextMetrics& metrics) override;
  TSize TextExtent(std::u16string_view text) override;
  void PrefixWidths(std::u16string_view text, std::span<int> widths) override;
  int FitCount(std::u16string_view text, int maxWidth) override;
  void SetTextCharacterExtra(int pixels) override;
  void SetTextAlign(unsigned flags) override;
  unsigned TextAlignment() const override { return state_.Align; }
  void SetTextColor(TColor color) override;
  TColor TextColor() const override { return state_.TextColor; }

  void SetPen(const TPenSpec& pen) override;
  const TPenSpec& Pen() const override { return state_.Pen; }
  void SetBrush(const TBrushSpec& brush) override;
  const TBrushSpec& Brush() const override { return state_.Brush; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r) override;
  void Polygon(std::span<const TPoint> points) override;
  void Ellipse(const TRect& r) override;
  void TextOut(int x, int y, std::u16string_view text) override;
  void DrawImage(const TRect& dst, const TRasterImage& image, bool smooth = false) override;

  void Save() override;
  void Restore() override;
  int SaveDepth() const override { return static_cast<int>(saved_.size()); }
  void IntersectClip(const TRect& r) override;
  TRect ClipBox() const override { return state_.Clip; }
  bool MapRect(const TRect& logical, const TRect& target) override;

  // The Qt side of the current state, for the widgets and for tests.
  [[nodiscard]] const TQtFontEntry& CurrentFont();
  [[nodiscard]] TQtFontCache& FontCache() noexcept { return *cache_; }
  [[nodiscard]] bool IsPainting() const noexcept { return painter_ != nullptr; }
  [[nodiscard]] TPoint CurrentPoint() const noexcept { return state_.Current; }

private:
  struct TState {
    TFontSpec Font;
    int CharExtra = 0;
    unsigned Align = TA_LEFT | TA_TOP;
    TColor TextColor = clBlack;
    TPenSpec Pen;
    TBrushSpec Brush;
    QPen QtPen;
    QBrush QtBrush;
    QPen TextPen;
    TPoint Current;
    TRect Clip;
    std::shared_ptr<const TQtFontEntry> Entry;  // null until the font is next used
  };

  [[nodiscard]] int PenWidth() const noexcept;
  void UsePenAndBrush();
  void DrawSegment(TPoint from, TPoint to);  // with the painter's pen, without the end point
  void DrawThinDiagonal(TPoint from, TPoint to);
  void FillWithPenColor(const TRect& r);
  // Whether the run's width is the sum of its characters' remembered advances.
  [[nodiscard]] bool AddsUpAlone(const QString& run);
  // Whether the run holds characters that only shaping measures right.
  [[nodiscard]] static bool NeedsShaping(const QString& run);
  // The run shaped, in the font it is drawn with; run is text as Qt gets it.
  // The result stays valid until the next measurement.
  [[nodiscard]] const TQtMeasuredRun& Measure(std::u16string_view text, const QString& run);
  // The run measured last when text is a prefix of it that measures alike alone, else null.
  [[nodiscard]] const TQtMeasuredRun* MeasuredBefore(std::u16string_view text);

  const QPaintDevice* device_;
  int resolution_ = 0;
  QPainter* painter_ = nullptr;
  std::unique_ptr<TQtFontCache> ownCache_;
  TQtFontCache* cache_;
  TState state_;
  std::vector<TState> saved_;
  // The run measured last: formatting measures a line's worth of text, then the piece it
  // places, which mostly ends where a word of it ends.
  struct TLastMeasure {
    std::shared_ptr<const TQtFontEntry> Entry;
    bool RightToLeft = false;
    std::u16string Text;
    std::vector<bool> Cuts;  // see TQtWordShaper::Advances
    TQtMeasuredRun Run;
  };
  TLastMeasure last_;
  // The font last given to the painter (held, so that its address is not reused).
  std::shared_ptr<const TQtFontEntry> painterFont_;
};

}  // namespace pagora
