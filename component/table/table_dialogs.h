#pragma once
// The data of the table dialogs, with their checks and messages: the row
// height and column width dialogs, the split-cell dialog, the table-format
// list, and the "其它" page of the table property sheet. The widgets that
// show them read and write these structs.

#include "component/model/object_view.h"
#include "component/table/cell_attrib.h"
#include "platform/gbk.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace lanmo {

class CTableFrame;

// "行高" / "列宽": the value in millimetres with one decimal.
struct LineSizeDialogData {
    bool rows = true;
    QString value;

    // The first selected row's height (column's width) when every selected
    // row (column) is within 2 units of it; else empty.
    static LineSizeDialogData ForSelection(const CTableFrame& table, bool rows);
    // The value in document units (millimetres x 10, truncated), or nothing
    // after showing "你设置的行高太小！" / "你设置的列宽太小或太大！".
    std::optional<int32_t> Check() const;
};

// "分解表元": rows and columns, each at most what the current cell allows.
struct SplitCellDialogData {
    int rows = 1;
    int columns = 1;
    int maxRows = 1;
    int maxColumns = 1;

    // `narrowest` is the narrowest character width of the cell's font.
    static SplitCellDialogData ForCurrentCell(const CTableFrame& table, int narrowest);
    bool Check() const;
};

// "表格外观格式": the format list (0 ~ 35) and the chosen one.
struct TableFormatDialogData {
    int format = 0;
    static const std::vector<GbkString>& Names();
    bool Check() const { return format >= 0 && format < 36; }
};

// "表格属性", page "其它": protect state, print mode (0 print, 1 do not
// print, 2 overlay print) and the table's name.
struct TablePropertiesData {
    bool protect = false;
    int printMode = 0;
    GbkString name;

    static TablePropertiesData Of(const CTableFrame& table);
    // False, after "文档已设置了只读保护或填表式保护，不能修改表格属性。", under
    // read-only or form-filling protection.
    static bool MayOpen(DocProtection protection);
    // Applies the page; a changed name under protection is refused with
    // "文档已设置了只读保护或填表式保护，不能再修改别名。".
    bool Apply(ObjectView& view, CTableFrame& table) const;
};

// "数字" page of "表元属性": the value format of the selected cells. The
// category is the format type - 100 (0 "常规" ... 6 "文本").
struct CellValuePageData {
    int category = 0;
    int places = 2;            // -1 (as many as needed) .. 15
    bool separators = false;   // "使用千分位分隔"
    int negative = 0;          // index into NegativeStyleNames()
    int symbol = 1;            // index into CurrencySymbolNames()
    int special = 0;           // index into SpecialKindNames()

    // The page as it opens on the table's current cell (or first selected).
    static CellValuePageData Of(const CTableFrame& table);
    // "说明：..." for the category.
    GbkString Description() const;
    // Every field within its list or range.
    bool Check() const;
    // A new format object of the category with the page's values; null for
    // "常规".
    std::unique_ptr<CCell_Attrib> MakeFormat() const;
    // OK: every selected cell (the current one when none is selected) that
    // is not protected gets its own new format, as one undo step of the
    // table. False when nothing changed.
    bool Apply(ObjectView& view, CTableFrame& table) const;
};

// The value-format commands of the toolbar on the selected cells (the
// current cell when none is selected), one undo step of the table each.
enum class ValueFormatCommand { CurrencyStyle, ThousandsStyle, PercentStyle, MoreDecimals, FewerDecimals, ClearCells };
bool RunValueFormatCommand(ObjectView& view, CTableFrame& table, ValueFormatCommand command);

} // namespace lanmo
