#pragma once
// The page view's table commands on the selected table: inserting and
// deleting rows and columns of the current cell, merging and splitting
// cells, equal heights and widths, the table-format dialog, protecting
// cells, and the value-format page of the cells. Each edit that changes the
// table is one undo step. The dialogs run through TableDialogs, so that
// tests and the lanmo tool fill their data without widgets.

#include "component/table/table_dialogs.h"

#include <functional>

namespace lanmo {

class CTableFrame;
class CTableView;

// The command numbers of the table commands built here.
namespace tablecmd {
inline constexpr int kInsertRowBefore = 2918;
inline constexpr int kInsertRowAfter = 2919;
inline constexpr int kInsertColumnBefore = 2926;
inline constexpr int kInsertColumnAfter = 2927;
inline constexpr int kDeleteRow = 2928;
inline constexpr int kDeleteColumn = 2929;
inline constexpr int kMergeCells = 2930;
inline constexpr int kSplitCell = 2931;
inline constexpr int kEqualRowHeights = 2978;
inline constexpr int kEqualColumnWidths = 2979;
inline constexpr int kTableFormat = 33073;
inline constexpr int kProtectCells = 33121;
inline constexpr int kSplitTableAtRow = 2982;
inline constexpr int kSplitTableAtColumn = 33118;
inline constexpr int kMergeTablesStacked = 2983;
inline constexpr int kMergeTablesSideBySide = 33119;
} // namespace tablecmd

// The dialogs of the table commands; each returns false when cancelled.
class TableDialogs {
public:
    virtual ~TableDialogs() = default;
    // "分解表元": fields rows and columns.
    virtual bool RunSplitCell(SplitCellDialogData& data) = 0;
    // "表格外观格式": field format (0 ~ 35).
    virtual bool RunTableFormat(TableFormatDialogData& data) = 0;
    // "数字" of "表元属性".
    virtual bool RunCellValuePage(CellValuePageData& data) = 0;
};

// The editor's widgets.
class QtTableDialogs : public TableDialogs {
public:
    bool RunSplitCell(SplitCellDialogData& data) override;
    bool RunTableFormat(TableFormatDialogData& data) override;
    bool RunCellValuePage(CellValuePageData& data) override;
};

// The dialogs in force (the widgets unless others were installed); Install
// does not take ownership, null restores the widgets.
TableDialogs& CurrentTableDialogs();
void InstallTableDialogs(TableDialogs* dialogs);

// The table the commands act on: the single selected object when it is a
// table, else null.
CTableFrame* SelectedTable(const CTableView& view);

// Runs one edit of the table as one undo step: the table as it was is kept,
// and the step is recorded (and the document marked modified) only when
// `edit` answers that it changed something.
bool TableEditStep(CTableView& view, CTableFrame& table, const std::function<bool()>& edit);

// Runs table command `id` on the selected table; the two merge commands on
// the two selected tables (refused with a message unless they share a
// whole edge). Splitting and merging tables are one undo step each.
void TableCommand(CTableView& view, int id);
// Whether `id` can run now: a table is selected, the document is not
// read-only, and the cell selection suits the command (one cell for the
// row, column and split commands, more than one row or column to delete
// one, more than one cell to merge; a split needs a line that no cell
// crosses above or left of the current cell). The merge commands need
// exactly two selected tables, and 33119 that no cell is being edited.
bool TableCommandEnabled(const CTableView& view, int id);
// The same rule as the command table's enable rule of one number.
template <int Id> bool TableCommandIsEnabled(const CTableView& view) { return TableCommandEnabled(view, Id); }

// The "数字" page on the selected table's cells: opened on the current
// cell, applied to the selection as one undo step. False when cancelled or
// nothing changed.
bool CellValuePageCommand(CTableView& view);

} // namespace lanmo
