// The stored names of the tables' enumerations and option sets.
#include "tables/TableTypes.h"

namespace pagora {

namespace {
// Each entry pairs the name a stored property uses with its enumerator, and every array here lists
// all of its enumeration's enumerators in declaration order.
constexpr TIdent kTableOptions[] = {
    {"pgtoEditing", pgtoEditing},
    {"pgtoRowSizing", pgtoRowSizing},
    {"pgtoColSizing", pgtoColSizing},
    {"pgtoRowSelect", pgtoRowSelect},
    {"pgtoColSelect", pgtoColSelect},
    {"pgtoRTFSaveCellPixelBestWidth", pgtoRTFSaveCellPixelBestWidth},
    {"pgtoRTFAllowAutofit", pgtoRTFAllowAutofit},
    {"pgtoHideGridLines", pgtoHideGridLines},
    {"pgtoOverlappingCorners", pgtoOverlappingCorners},
    {"pgtoCellBelowBorders", pgtoCellBelowBorders},
};
// The print options are kept apart from kTableOptions because they belong to another enumeration
// whose values overlap, both starting at zero.
constexpr TIdent kPrintOptions[] = {
    {"pgtoHalftoneBorders", pgtoHalftoneBorders},
    {"pgtoRowsSplit", pgtoRowsSplit},
    {"pgtoWhiteBackground", pgtoWhiteBackground},
};
constexpr TIdent kBorderStyles[] = {
    {"pgtbRaised", pgtbRaised},           {"pgtbLowered", pgtbLowered},           {"pgtbColor", pgtbColor},
    {"pgtbRaisedColor", pgtbRaisedColor}, {"pgtbLoweredColor", pgtbLoweredColor},
};
constexpr TIdent kVAligns[] = {
    {"pgcTop", pgcTop},
    {"pgcMiddle", pgcMiddle},
    {"pgcBottom", pgcBottom},
    {"pgcVDefault", pgcVDefault},
};
// Each array is searched only through its own accessor below, so a name is matched only against
// the enumeration that array covers.
constexpr TIdent kBackgroundStyles[] = {
    {"pgbsColor", pgbsColor},
    {"pgbsStretched", pgbsStretched},
    {"pgbsTiled", pgbsTiled},
    {"pgbsCentered", pgbsCentered},
};
}  // namespace

// Each accessor hands out one of the file-local arrays above; they are constexpr with static
// storage duration, so they outlive every caller.
TIdentTable TableOptionIdents() noexcept { return kTableOptions; }
TIdentTable TablePrintOptionIdents() noexcept { return kPrintOptions; }
TIdentTable TableBorderStyleIdents() noexcept { return kBorderStyles; }
TIdentTable CellVAlignIdents() noexcept { return kVAligns; }
TIdentTable ItemBackgroundStyleIdents() noexcept { return kBackgroundStyles; }

}  // namespace pagora
