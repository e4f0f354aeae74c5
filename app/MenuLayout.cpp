// The main menu and the tool bars of the word processor, by action class.
#include "app/MenuLayout.h"

#include <array>

namespace pagora::app {

namespace {

using E = TLayoutEntry;

// Exit, which is no action, follows the last entry of File.
// clang-format off
constexpr std::array kFile{E("TpgActionNew"), E("TpgActionOpen"), E("TpgActionSave"), E("TpgActionSaveAs"),
                           E("TpgActionExport"), E("TpgActionExportPDF"), E("-"), E("TpgActionPageSetup"),
                           E("TpgActionPrintPreview"), E("TpgActionPrint")};
// clang-format on
// clang-format off
constexpr std::array kEdit{E("TpgActionUndo"), E("TpgActionRedo"), E("-"), E("TpgActionCut"), E("TpgActionCopy"),
                           E("TpgActionPaste"), E("TpgActionPasteSpecial"), E("-"), E("TpgActionFind"),
                           E("TpgActionFindNext"), E("TpgActionReplace"), E("-"), E("TpgActionCharCase"), E("-"),
                           E("TpgActionInsertPageBreak"), E("TpgActionRemovePageBreak"), E("-"),
                           E("TpgActionSelectAll")};
// clang-format on
// clang-format off
constexpr std::array kView{E("TpgActionWebLayout"), E("-"), E("TpgActionZoomIn"), E("TpgActionZoomOut"),
                           E("TpgActionZoomActualSize")};
// clang-format on
// clang-format off
constexpr std::array kFont{E("TpgActionFonts"), E("TpgActionFontEx"), E("-"), E(">&Style"), E("TpgActionFontBold"),
                           E("TpgActionFontItalic"), E("TpgActionFontUnderline"), E("TpgActionFontStrikeout"), E("-"),
                           E("TpgActionFontAllCaps"), E("TpgActionFontOverline"), E("<"), E(">S&ize"),
                           E("TpgActionFontShrink"), E("TpgActionFontGrow"), E("-"), E("TpgActionFontShrinkOnePoint"),
                           E("TpgActionFontGrowOnePoint"), E("<"), E("TpgActionFontColor"),
                           E("TpgActionFontBackColor")};
// clang-format on
// clang-format off
constexpr std::array kParagraph{
    E("TpgActionParagraph"), E("TpgActionParaBorder"), E("-"), E("TpgActionAlignLeft"), E("TpgActionAlignCenter"),
    E("TpgActionAlignRight"), E("TpgActionAlignJustify"), E("-"), E("TpgActionParaList"), E("TpgActionParaBullets"),
    E("TpgActionParaNumbering"), E("-"), E("TpgActionWordWrap"), E("-"), E("TpgActionIndentDec"),
    E("TpgActionIndentInc"), E("-"), E("TpgActionLineSpacing100"), E("TpgActionLineSpacing150"),
    E("TpgActionLineSpacing200"), E("-"), E("TpgActionParaColor")};
// clang-format on
// clang-format off
constexpr std::array kFormat{E("TpgActionBackground"), E("TpgActionColor"), E("-"), E("TpgActionFillColor"),
                             E("TpgActionItemProperties")};
// clang-format on
// clang-format off
constexpr std::array kInsert{E("TpgActionInsertFile"), E("TpgActionInsertPicture"), E("TpgActionInsertHLine"),
                             E("TpgActionInsertHyperlink"), E("TpgActionInsertSymbol")};
// clang-format on
// clang-format off
constexpr std::array kTable{
    E("TpgActionInsertTable"), E("-"), E("TpgActionTableInsertColLeft"), E("TpgActionTableInsertColRight"), E("-"),
    E("TpgActionTableInsertRowsAbove"), E("TpgActionTableInsertRowsBelow"), E("-"), E("TpgActionTableDeleteRows"),
    E("TpgActionTableDeleteCols"), E("TpgActionTableDeleteTable"), E("-"), E(">S&elect"),
    E("TpgActionTableSelectTable"), E("TpgActionTableSelectCols"), E("TpgActionTableSelectRows"),
    E("TpgActionTableSelectCell"), E("<"), E("-"), E(">Align Cell Contents"), E("TpgActionTableCellVAlignTop"),
    E("TpgActionTableCellVAlignMiddle"), E("TpgActionTableCellVAlignBottom"), E("TpgActionTableCellVAlignDefault"),
    E("<"), E(">Cell Borders"), E("TpgActionTableCellLeftBorder"), E("TpgActionTableCellTopBorder"),
    E("TpgActionTableCellRightBorder"), E("TpgActionTableCellBottomBorder"), E("TpgActionTableCellAllBorders"),
    E("TpgActionTableCellNoBorders"), E("<"), E("-"), E("TpgActionTableSplitCells"), E("TpgActionTableMergeCells"),
    E("-"), E("TpgActionTableGrid"), E("-"), E("TpgActionTableProperties")};
// clang-format on

// clang-format off
constexpr std::array kMenus{
    TMenuLayout{"mitFile", 1, "&File", kFile},          TMenuLayout{"mitEdit", 2, "&Edit", kEdit},
    TMenuLayout{"mitView", 587, "&View", kView},        TMenuLayout{"mitFont", 4, "&Font", kFont},          TMenuLayout{"mitPara", 5, "&Paragraph", kParagraph},
    TMenuLayout{"mitFormat", 3, "F&ormat", kFormat},    TMenuLayout{"mitInsert", 6, "&Insert", kInsert},
    TMenuLayout{"mitTable", 7, "&Table", kTable},
};
// clang-format on

// clang-format off
constexpr std::array kMainBar{E("TpgActionNew"), E("TpgActionOpen"), E("TpgActionSave"), E("-"),
                              E("TpgActionPrintPreview"), E("TpgActionQuickPrint"), E("-"), E("TpgActionFind"),
                              E("TpgActionReplace"), E("-"), E("TpgActionCut"), E("TpgActionCopy"),
                              E("TpgActionPaste"), E("-"), E("TpgActionUndo"), E("TpgActionRedo"), E("-"),
                              E("TpgActionInsertPicture"), E("TpgActionInsertTable"), E("TpgActionInsertHyperlink")};
// clang-format on
// clang-format off
constexpr std::array kCellBordersBar{E("TpgActionTableCellLeftBorder"), E("TpgActionTableCellRightBorder"),
                                     E("TpgActionTableCellTopBorder"), E("TpgActionTableCellBottomBorder"),
                                     E("TpgActionTableCellAllBorders"), E("TpgActionTableCellNoBorders")};
// clang-format on
// clang-format off
constexpr std::array kTableBar{E("TpgActionTableInsertColLeft"), E("TpgActionTableInsertColRight"),
                               E("TpgActionTableInsertRowsAbove"), E("TpgActionTableInsertRowsBelow"), E("-"),
                               E("TpgActionTableDeleteRows"), E("TpgActionTableDeleteCols"),
                               E("TpgActionTableDeleteTable"), E("-"), E("TpgActionTableMergeCells"),
                               E("TpgActionTableSplitCells")};
// clang-format on
// clang-format off
constexpr std::array kFormattingBar{
    E("TpgActionFontBold"), E("TpgActionFontItalic"), E("TpgActionFontUnderline"), E("TpgActionFontStrikeout"),
    E("TpgActionFontOverline"), E("-"), E("TpgActionFontGrowOnePoint"), E("TpgActionFontShrinkOnePoint"), E("-"),
    E("TpgActionFontColor"), E("TpgActionFontBackColor"), E("-"), E("TpgActionAlignLeft"), E("TpgActionAlignCenter"),
    E("TpgActionAlignRight"), E("TpgActionAlignJustify"), E("-"), E("TpgActionParaBullets"),
    E("TpgActionParaNumbering"), E("-"), E("TpgActionIndentDec"), E("TpgActionIndentInc"), E("-"),
    E("TpgActionParaColor")};
// clang-format on

// clang-format off
constexpr std::array kToolBars{
    TToolBarLayout{"Main", kMainBar},
    TToolBarLayout{"Cell Borders", kCellBordersBar},
    TToolBarLayout{"Table", kTableBar},
    TToolBarLayout{"Formatting", kFormattingBar},
};
// clang-format on

}  // namespace

// Returns the eight top-level menus in menu-bar order, from File to Table, as a view of static
// constant arrays that stays valid for the whole run. Each layout gives an object name such as
// "mitFile", the message number Localize turns into the title, the stored caption shown before
// that, and its entries. In an entry list, "-" is a separator, ">Caption" opens a sub-menu that
// keeps that caption, and "<" closes it. Any other entry is an action class name that Fill looks
// up and skips when the actions module has no such action. A menu that ends up empty is never
// added.
std::span<const TMenuLayout> MainMenuLayout() { return kMenus; }
// Returns the four tool bars in the order they are added: Main, Cell Borders, Table and
// Formatting. Each name serves as both the bar's title and its object name. BuildToolBars breaks
// the row before "Formatting", so that bar starts the second row, and the Font bar with the font
// boxes is added after it. Entries follow the menu syntax but use only action names and "-". Tidy
// then drops separators that lead, trail or repeat once absent actions are skipped, and a bar left
// empty is deleted.
std::span<const TToolBarLayout> ToolBarLayout() { return kToolBars; }

}  // namespace pagora::app
