#include "formats/RTFParameterRanges.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#include "formats/RTFLimits.h"

namespace pagora {
namespace {

constexpr TRTFParameterRange kSwitch{0, 1, true};
// Indents, edges and offsets may be negative; sizes, margins and spacings may not.
constexpr TRTFParameterRange kOffset{-kMaxRTFTwips, kMaxRTFTwips};
constexpr TRTFParameterRange kLength{0, kMaxRTFTwips};
// Numbers that name fonts, styles and lists: only compared, never computed with.
constexpr TRTFParameterRange kName{INT_MIN, INT_MAX};
// An index into the colour table; -1 stays outside it (the default colour).
constexpr TRTFParameterRange kColorIndex{-1, static_cast<int>(kMaxRTFTableEntries)};
// Units of a width, padding or spacing (0 none, 1 auto, 2 percent, 3 twips).
constexpr TRTFParameterRange kUnit{0, 3};
constexpr TRTFParameterRange kFontHalfPoints{0, 3276};  // up to 1638 points
constexpr TRTFParameterRange kShading{0, 10000};        // hundredths of a percent
constexpr TRTFParameterRange kStartNumber{0, 32767};
// Pictures' sizes in pixels, twips or hundredths of a millimetre, and their scales in percent:
// a picture may be shown far larger than a page.
constexpr TRTFParameterRange kPictureExtent{0, 1 << 24};
// Best sizes of tables and cells: pixels, or a percentage when negative.
constexpr TRTFParameterRange kBestSize{-(1 << 24), 1 << 24};
constexpr TRTFParameterRange kSixteenBits{0, 0xFFFF};

struct TRTFRangeEntry {
  TRTFWord Word;
  TRTFParameterRange Range;
};

// Every property word whose value comes from the file.
// clang-format off
constexpr TRTFRangeEntry kRanges[] = {
    // Characters.
    {TRTFWord::b, kSwitch}, {TRTFWord::i, kSwitch}, {TRTFWord::ul, kSwitch}, {TRTFWord::strike, kSwitch},
    {TRTFWord::striked, kSwitch}, {TRTFWord::caps, kSwitch}, {TRTFWord::v, kSwitch},
    {TRTFWord::fs, kFontHalfPoints}, {TRTFWord::f, kName}, {TRTFWord::cs, kName},
    {TRTFWord::cf, kColorIndex}, {TRTFWord::cb, kColorIndex}, {TRTFWord::chcbpat, kColorIndex},
    {TRTFWord::highlight, kColorIndex}, {TRTFWord::charscalex, {1, 1000}}, {TRTFWord::expndtw, {-32767, 32767}},
    {TRTFWord::lang, kSixteenBits},
    // Paragraphs.
    {TRTFWord::li, kOffset}, {TRTFWord::lin, kOffset}, {TRTFWord::ri, kOffset}, {TRTFWord::rin, kOffset},
    {TRTFWord::fi, kOffset}, {TRTFWord::sb, kLength}, {TRTFWord::sa, kLength},
    {TRTFWord::sl, kOffset},  // negative: exactly that height
    {TRTFWord::slmult, kSwitch}, {TRTFWord::keep, kSwitch}, {TRTFWord::keepn, kSwitch},
    {TRTFWord::intbl, kSwitch}, {TRTFWord::itap, {0, kMaxRTFTableDepth}}, {TRTFWord::ls, kName},
    {TRTFWord::ilvl, {0, kMaxRTFListLevels - 1}}, {TRTFWord::cbpat, kColorIndex}, {TRTFWord::cfpat, kColorIndex},
    {TRTFWord::shading, kShading}, {TRTFWord::absnoovrlp, kSwitch}, {TRTFWord::s, kName},
    // Borders.
    {TRTFWord::brdrw, kLength}, {TRTFWord::brdrcf, kColorIndex}, {TRTFWord::brsp, kLength},
    // Sections and the document.
    {TRTFWord::cols, {1, 100}}, {TRTFWord::pgnx, kLength}, {TRTFWord::pgny, kLength},
    {TRTFWord::headery, kLength}, {TRTFWord::footery, kLength}, {TRTFWord::paperw, kLength},
    {TRTFWord::paperh, kLength}, {TRTFWord::margl, kLength}, {TRTFWord::margr, kLength},
    {TRTFWord::margt, kLength}, {TRTFWord::margb, kLength}, {TRTFWord::pgnstart, kStartNumber},
    {TRTFWord::deff, kName}, {TRTFWord::deflang, kSixteenBits}, {TRTFWord::ansicpg, kSixteenBits},
    // Font, colour and style tables.
    {TRTFWord::fcharset, kSixteenBits},  // above 255: a Mac charset
    {TRTFWord::red, {0, 255}}, {TRTFWord::green, {0, 255}},
    {TRTFWord::blue, {0, 255}}, {TRTFWord::ds, kName}, {TRTFWord::sbasedon, kName}, {TRTFWord::snext, kName},
    // Text.
    {TRTFWord::u, {-32768, 65535}}, {TRTFWord::uc, {0, 255}},
    // Pictures and objects.
    {TRTFWord::picw, kPictureExtent}, {TRTFWord::pich, kPictureExtent}, {TRTFWord::picwgoal, kPictureExtent},
    {TRTFWord::pichgoal, kPictureExtent}, {TRTFWord::picscalex, kPictureExtent}, {TRTFWord::picscaley, kPictureExtent},
    {TRTFWord::wbmbitspixel, {1, 32}}, {TRTFWord::wbmplanes, {1, 4}}, {TRTFWord::wbmwidthbytes, kPictureExtent},
    {TRTFWord::dibitmap, kSixteenBits}, {TRTFWord::wbitmap, kSixteenBits}, {TRTFWord::wmetafile, kSixteenBits},
    {TRTFWord::pmmetafile, kSixteenBits}, {TRTFWord::objw, kPictureExtent}, {TRTFWord::objh, kPictureExtent},
    // Old-style numbering.
    {TRTFWord::pnb, kSwitch}, {TRTFWord::pni, kSwitch}, {TRTFWord::pnstrike, kSwitch},
    {TRTFWord::pncf, kColorIndex}, {TRTFWord::pnf, kName}, {TRTFWord::pnfs, kFontHalfPoints},
    {TRTFWord::pnindent, kOffset}, {TRTFWord::pnsp, kLength}, {TRTFWord::pnstart, kStartNumber},
    {TRTFWord::pnlvl, {0, 9}},
    // Lists.
    {TRTFWord::listid, kName}, {TRTFWord::listsimple, kSwitch}, {TRTFWord::levelstartat, kStartNumber},
    {TRTFWord::levelnfc, {0, 255}}, {TRTFWord::levelnfcn, {0, 255}}, {TRTFWord::leveljc, {0, 2}},
    {TRTFWord::leveljcn, {0, 2}}, {TRTFWord::levelold, kSwitch}, {TRTFWord::levelindent, kOffset},
    {TRTFWord::levelspace, kLength}, {TRTFWord::levelfollow, {0, 2}}, {TRTFWord::levellegal, kSwitch},
    {TRTFWord::levelnorestart, kSwitch}, {TRTFWord::listoverridecount, {0, kMaxRTFListLevels}},
    {TRTFWord::tx, kLength},
    // Tables.
    {TRTFWord::trgaph, kLength}, {TRTFWord::trleft, kOffset}, {TRTFWord::trrh, kOffset},  // negative: exact
    {TRTFWord::trhdr, kSwitch}, {TRTFWord::trpaddl, kLength}, {TRTFWord::trpaddt, kLength},
    {TRTFWord::trpaddr, kLength}, {TRTFWord::trpaddb, kLength}, {TRTFWord::trpaddfl, kUnit},
    {TRTFWord::trpaddft, kUnit}, {TRTFWord::trpaddfr, kUnit}, {TRTFWord::trpaddfb, kUnit},
    {TRTFWord::trspdl, kLength}, {TRTFWord::trspdt, kLength}, {TRTFWord::trspdr, kLength},
    {TRTFWord::trspdb, kLength}, {TRTFWord::trspdfl, kUnit}, {TRTFWord::trspdft, kUnit},
    {TRTFWord::trspdfr, kUnit}, {TRTFWord::trspdfb, kUnit}, {TRTFWord::trwWidth, kLength},
    {TRTFWord::trftsWidth, kUnit}, {TRTFWord::clwWidth, kLength}, {TRTFWord::clftsWidth, kUnit},
    {TRTFWord::clcbpat, kColorIndex}, {TRTFWord::clcfpat, kColorIndex}, {TRTFWord::clshdng, kShading},
    {TRTFWord::clpadl, kLength}, {TRTFWord::clpadt, kLength}, {TRTFWord::clpadr, kLength},
    {TRTFWord::clpadb, kLength}, {TRTFWord::clpadfl, kUnit}, {TRTFWord::clpadft, kUnit},
    {TRTFWord::clpadfr, kUnit}, {TRTFWord::clpadfb, kUnit}, {TRTFWord::cellx, kOffset},
    {TRTFWord::pagoracbw, kBestSize}, {TRTFWord::pagoracbh, kBestSize}, {TRTFWord::pagoratbw, kBestSize},
};
// clang-format on

constexpr std::size_t kWordCount = static_cast<std::size_t>(TRTFWord::star) + 1;

// Indexed by word; the rest have Min > Max (no range: their value is fixed).
constexpr std::array<TRTFParameterRange, kWordCount> kByWord = [] {
  std::array<TRTFParameterRange, kWordCount> byWord{};
  for (TRTFParameterRange& r : byWord) r = TRTFParameterRange{1, 0};
  for (const TRTFRangeEntry& e : kRanges) byWord[static_cast<std::size_t>(e.Word)] = e.Range;
  return byWord;
}();

}  // namespace

const TRTFParameterRange* RTFParameterRange(TRTFWord word) noexcept {
  const auto index = static_cast<std::size_t>(word);
  if (index >= kWordCount || kByWord[index].Min > kByWord[index].Max) return nullptr;
  return &kByWord[index];
}

int ClampRTFParameter(TRTFWord word, int value) noexcept {
  const TRTFParameterRange* range = RTFParameterRange(word);
  if (range == nullptr) return value;
  if (range->Switch) return value != 0 ? 1 : 0;
  return std::clamp(value, range->Min, range->Max);
}

}  // namespace pagora
