#include "component/table/table_dialogs.h"

#include "component/model/protection.h"
#include "component/table/table_frame.h"
#include "platform/prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lanmo {

namespace {

// Millimetres with one decimal, read without the C library's locale.
std::optional<int32_t> TenthsOfMillimetre(const QString& text)
{
    bool ok = false;
    const double mm = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(mm) || std::fabs(mm) > 1e8)
        return std::nullopt;
    return static_cast<int32_t>(mm * 10);
}

QString Millimetres(int32_t units)
{
    return QString::number(units / 10.0, 'f', 1);
}

} // namespace

LineSizeDialogData LineSizeDialogData::ForSelection(const CTableFrame& table, bool rows)
{
    LineSizeDialogData data;
    data.rows = rows;
    std::vector<int> lines;
    for (const CTableCell* c : table.Selection()) {
        const auto [r, k] = table.CellPosition(c);
        if ((rows ? r : k) >= 0)
            lines.push_back(rows ? r : k);
    }
    if (lines.empty())
        return data;
    const auto size = [&](int i) { return rows ? table.RowLineHeight(i) : table.ColumnLineWidth(i); };
    const int32_t first = size(lines.front());
    if (std::all_of(lines.begin(), lines.end(), [&](int i) { return std::abs(size(i) - first) <= 2; }))
        data.value = Millimetres(first);
    return data;
}

std::optional<int32_t> LineSizeDialogData::Check() const
{
    const std::optional<int32_t> units = TenthsOfMillimetre(value);
    const bool fits = units && (rows ? *units >= 12 : (*units >= 12 && *units <= 25000));
    if (!fits) {
        ShowMessage(QString::fromUtf8(rows ? "你设置的行高太小！" : "你设置的列宽太小或太大！"), ComponentCaption(),
                    PromptIcon::Error);
        return std::nullopt;
    }
    return units;
}

SplitCellDialogData SplitCellDialogData::ForCurrentCell(const CTableFrame& table, int narrowest)
{
    SplitCellDialogData data;
    const CTableCell* c = table.CurrentCell();
    if (!c)
        return data;
    const Rect m = c->GetMargins();
    data.maxRows = std::max(1, c->GetBounds().Height() / CTableCell::kMinHeight);
    data.maxColumns = std::max(1, c->GetBounds().Width() / std::max(1, narrowest + m.left + m.right));
    return data;
}

bool SplitCellDialogData::Check() const
{
    return rows >= -1 && columns >= -1 && rows <= maxRows && columns <= maxColumns;
}

const std::vector<GbkString>& TableFormatDialogData::Names()
{
    return TableFormatNames();
}

TablePropertiesData TablePropertiesData::Of(const CTableFrame& table)
{
    return {table.GetProtect() != CBasicObj::kFree, table.GetNoPrint(), table.TableName()};
}

bool TablePropertiesData::MayOpen(DocProtection protection)
{
    if (protection == DocProtection::None)
        return true;
    ShowMessage(QString::fromUtf8("文档已设置了只读保护或填表式保护，不能修改表格属性。"), ComponentCaption(),
                PromptIcon::Information);
    return false;
}

bool TablePropertiesData::Apply(ObjectView& view, CTableFrame& table) const
{
    if (name != table.TableName() && view.Protection() != DocProtection::None) {
        ShowMessage(QString::fromUtf8("文档已设置了只读保护或填表式保护，不能再修改别名。"), ComponentCaption(),
                    PromptIcon::Information);
        return false;
    }
    table.SetProtect(protect ? CBasicObj::kProtected : CBasicObj::kFree);
    table.SetNoPrint(std::clamp(printMode, 0, 2));
    table.SetTableName(name);
    view.MarkModified();
    return true;
}

} // namespace lanmo
