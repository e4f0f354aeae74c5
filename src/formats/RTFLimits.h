// Bounds on what an RTF file may make the reader keep. Each breach is handled without
// allocating more: the extra is dropped, or the read ends with a code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagora {

// Deeper nesting ends the read with rteNoMemory. Real files stay below 50; each level
// holds a copy of the group state (a few hundred bytes).
inline constexpr int kMaxRTFGroupDepth = 1000;
// Table nesting (\itap) is clamped here, as the table layer limits nesting.
inline constexpr int kMaxRTFTableDepth = 32;
// Cell definitions (\cellx) of one row beyond this are ignored, as the table layer's
// column limit.
inline constexpr int kMaxRTFCellsPerRow = 1000;
// A group that changes the row definition it inherited works on its own copy. The cells
// copied that way in one read are bounded (about 12 MB of definitions): a thousand nested
// groups each changing a thousand-cell row would otherwise hold a million. Beyond it the
// read ends with rteNoMemory.
inline constexpr std::size_t kMaxRTFCopiedCells = 100000;
// Picture and object data beyond this is not kept; the picture is reported as failed.
inline constexpr std::size_t kMaxRTFPictureBytes = std::size_t{128} << 20;
// Entries of the font, colour and style tables, lists and list overrides beyond these are
// ignored.
inline constexpr std::size_t kMaxRTFTableEntries = 32768;
inline constexpr std::size_t kMaxRTFLists = 4096;
inline constexpr int kMaxRTFListLevels = 9;
// Names (fonts, styles, lists) and texts (field instructions, numbering texts) are cut here.
inline constexpr std::size_t kMaxRTFNameBytes = 256;
inline constexpr std::size_t kMaxRTFFieldInstructionBytes = 65536;
// Lengths in twips: four times the largest page (22 inches). Rows of the most cells, their
// edges, gaps and paddings summed, stay far inside 32 bits.
inline constexpr int kMaxRTFTwips = 4 * 31680;
// Letters of a control word that are kept; longer words are unknown anyway (RTF allows 32).
inline constexpr std::size_t kMaxRTFWordLetters = 32;

}  // namespace pagora
