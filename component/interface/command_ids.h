/*
 * Declares the fixed command numbers and the insert-object lookup. Each constant is an inline
 * constexpr int, so every file that includes this header uses the same value at compile time and
 * needs no definition elsewhere. Nothing groups the values by range, so code must name each
 * constant rather than derive one from another.
 */
#pragma once
// Command numbers the interface sends to the page view. They are shared with
// the component's own menus and the auto-instructions, so they never change.

namespace lanmo::cmd {

inline constexpr int kPageSetup = 2873;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
// The numbers do not follow menu order: kCopy 57634 is one below kCut 57635, and kDelete 57632 is
// lower still.
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kDelete = 57632;
inline constexpr int kSelectAll = 57642;
inline constexpr int kFind = 57636;
inline constexpr int kReplace = 57641;
inline constexpr int kInsertDateTime = 179;
inline constexpr int kInsertPageNumber = 33124;
inline constexpr int kEditHeader = 33122;
inline constexpr int kEditFooter = 33123;
inline constexpr int kAddBlankPage = 2915;
inline constexpr int kDeletePage = 33058;
inline constexpr int kFillData = 33145;
// At-end and after are separate commands for both insert and paste, while the interface's
// InsertWorksheet and PasteWorksheet take a position instead.
inline constexpr int kInsertWorksheetAtEnd = 33357;
inline constexpr int kInsertWorksheetAfter = 33164;
inline constexpr int kPasteWorksheetAtEnd = 33228;
inline constexpr int kPasteWorksheetAfter = 33230;
inline constexpr int kCopyWorksheet = 33227;
inline constexpr int kDeleteWorksheet = 2945;
inline constexpr int kRenameWorksheet = 2946;
inline constexpr int kAlignLeft = 33025;
inline constexpr int kAlignRight = 33044;
inline constexpr int kAlignTop = 33034;
inline constexpr int kAlignBottom = 33035;
inline constexpr int kAlignCenterHorizontal = 33038;
inline constexpr int kAlignCenterVertical = 33037;
inline constexpr int kSameWidth = 33341;
inline constexpr int kSameHeight = 33342;
inline constexpr int kSameSize = 33343;
inline constexpr int kSpaceEvenlyHorizontal = 33339;
inline constexpr int kSpaceEvenlyVertical = 33340;
inline constexpr int kBringToTop = 33045;
inline constexpr int kSendToBottom = 33046;
inline constexpr int kBringForward = 33047;
inline constexpr int kSendBackward = 33048;
inline constexpr int kGroup = 33159;
inline constexpr int kUngroup = 33160;
inline constexpr int kLockSelectionAbsolutely = 33155;
inline constexpr int kShowObjectProperties = 33158;
inline constexpr int kDrawTable = 2897;
inline constexpr int kEraseTableLines = 2898;
inline constexpr int kMergeCells = 2930;
inline constexpr int kSplitCell = 2931;
inline constexpr int kSplitTableHorizontal = 2982;
inline constexpr int kSplitTableVertical = 33118;
inline constexpr int kMergeTablesHorizontal = 2983;
inline constexpr int kMergeTablesVertical = 33119;
// Before and after are separate commands here, while ComponentInterface::InsertRow and
// InsertColumn take a position argument instead.
inline constexpr int kInsertRowBefore = 2918;
inline constexpr int kInsertRowAfter = 2919;
inline constexpr int kInsertColumnBefore = 2926;
inline constexpr int kInsertColumnAfter = 2927;
inline constexpr int kDeleteRow = 2928;
inline constexpr int kDeleteColumn = 2929;
inline constexpr int kEqualRowHeights = 2978;
inline constexpr int kEqualColumnWidths = 2979;
inline constexpr int kTableAppearance = 33073;
inline constexpr int kInsertCellComment = 33138;
inline constexpr int kSort = 33009;
// Each fill mode has its own command, while ComponentInterface::FillCells takes the mode as an
// argument.
inline constexpr int kFillAuto = 33165;
inline constexpr int kFillRepeat = 33169;
inline constexpr int kFillArithmetic = 33167;
inline constexpr int kFillGeometric = 33168;
inline constexpr int kShowFillSequence = 33171;
inline constexpr int kInputFormula = 2981;
// kGrowFont is one above kShrinkFont, 41716 against 41715.
inline constexpr int kGrowFont = 41716;
inline constexpr int kShrinkFont = 41715;
inline constexpr int kFontDialog = 57696;
inline constexpr int kParagraphDialog = 2995;
inline constexpr int kAcceptRejectRevisions = 33362;

// The command that InsertObject sends for a kind (0..26); 0 for other kinds.
int InsertObjectCommand(int kind);

} // namespace lanmo::cmd
