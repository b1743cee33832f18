/*
 * Backs the table dialogs and the cell value-format page. Each struct is filled from a CTableFrame
 * by a static factory, checked, and then applied back to the table. Refusals are reported with
 * ShowMessage under the component caption. Row heights and column widths travel as millimetre text
 * with one decimal and are stored in tenths of a millimetre. Every cell edit goes through one
 * helper: it takes the selection or the current cell, drops protected cells, records one table
 * undo step and runs the edit on each remaining cell, reporting whether any of them changed.
 */
#include "component/table/table_dialogs.h"

#include "component/model/protection.h"
#include "component/table/table_frame.h"
#include "platform/prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace lanmo {

namespace {

// Millimetres with one decimal, read without the C library's locale.
std::optional<int32_t> TenthsOfMillimetre(const QString& text)
{
    bool ok = false;
    // The C locale always reads a dot as the decimal point, whatever the user's locale is;
    // surrounding spaces are trimmed first.
    const double mm = QLocale::c().toDouble(text.trimmed(), &ok);
    // Non-numbers, infinities, NaN and magnitudes above 1e8 mm are refused, so mm * 10 stays
    // within int32_t, at most 1e9.
    if (!ok || !std::isfinite(mm) || std::fabs(mm) > 1e8)
        return std::nullopt;
    // The cast truncates toward zero: "12.37" gives 123.7, which is stored as 123, and "-0.05"
    // gives -0.5, which becomes 0.
    return static_cast<int32_t>(mm * 10);
}

// Turns document units back into the dialog's text with one decimal: 123 units show as "12.3".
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
        // Cells that report a negative row (column) index are skipped.
        if ((rows ? r : k) >= 0)
            lines.push_back(rows ? r : k);
    }
    // With no usable cell selected, the value stays empty and the dialog opens blank.
    if (lines.empty())
        return data;
    const auto size = [&](int i) { return rows ? table.RowLineHeight(i) : table.ColumnLineWidth(i); };
    const int32_t first = size(lines.front());
    // The tolerance is 2 units (0.2 mm). With a first height of 120, rows of 121 and 118 still
    // show "12.0", but a row of 123 leaves the field empty.
    if (std::all_of(lines.begin(), lines.end(), [&](int i) { return std::abs(size(i) - first) <= 2; }))
        data.value = Millimetres(first);
    return data;
}

std::optional<int32_t> LineSizeDialogData::Check() const
{
    const std::optional<int32_t> units = TenthsOfMillimetre(value);
    // Rows need at least 12 units (1.2 mm). Columns need 12 to 25000 units (1.2 mm to 2500 mm).
    // Text that does not parse counts as not fitting.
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
    // Counts how many minimum-height strips fit in the cell's height, with a floor of 1.
    data.maxRows = std::max(1, c->GetBounds().Height() / CTableCell::kMinHeight);
    // Each column must hold the narrowest character plus the left and right margins. The inner max
    // keeps the divisor at least 1. For example, a width of 600 with narrowest 30 and margins of
    // 10 and 10 gives 600 / 50 = 12.
    data.maxColumns = std::max(1, c->GetBounds().Width() / std::max(1, narrowest + m.left + m.right));
    return data;
}

bool SplitCellDialogData::Check() const
{
    // The values -1 and 0 pass the lower bound. SplitCell does not read them as counts: it uses
    // them to copy the lines of the neighbouring cells.
    return rows >= -1 && columns >= -1 && rows <= maxRows && columns <= maxColumns;
}

const std::vector<GbkString>& TableFormatDialogData::Names()
{
    return TableFormatNames();
}

TablePropertiesData TablePropertiesData::Of(const CTableFrame& table)
{
    // Any protect state other than kFree shows as protected. The print mode is read from the table
    // unchanged.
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
    // Protection refuses only a rename. When the name is unchanged, the protect and print settings
    // are still applied.
    if (name != table.TableName() && view.Protection() != DocProtection::None) {
        ShowMessage(QString::fromUtf8("文档已设置了只读保护或填表式保护，不能再修改别名。"), ComponentCaption(),
                    PromptIcon::Information);
        return false;
    }
    table.SetProtect(protect ? CBasicObj::kProtected : CBasicObj::kFree);
    // Print modes outside 0..2 are clamped, so the table keeps one of the three modes that Draw
    // understands.
    table.SetNoPrint(std::clamp(printMode, 0, 2));
    table.SetTableName(name);
    view.MarkModified();
    return true;
}

// ---------------------------------------------------------------- "数字"

namespace {

// The cells a table command acts on: the selection, else the current cell.
std::vector<CTableCell*> TargetCells(const CTableFrame& table)
{
    if (!table.Selection().empty())
        return table.Selection();
    if (table.CurrentCell())
        return {table.CurrentCell()};
    return {};
}

// A negative value fails before the cast to size_t, where it would otherwise become a huge index.
bool InRange(int v, std::size_t count)
{
    return v >= 0 && static_cast<std::size_t>(v) < count;
}

// Runs `edit` on every target cell under one undo step of the table, taken
// only when some cell may change.
bool EditTargetCells(ObjectView& view, CTableFrame& table, const std::function<bool(CTableCell&)>& edit)
{
    std::vector<CTableCell*> cells = TargetCells(table);
    // Protected cells are dropped before anything else. A target made only of protected cells
    // therefore records no undo step and returns false.
    std::erase_if(cells, [](const CTableCell* c) { return c->GetProtect() != CBasicObj::kFree; });
    if (cells.empty())
        return false;
    // The undo step is recorded once, before the first cell is edited.
    view.RecordUndo(table);
    bool changed = false;
    for (CTableCell* cell : cells)
        changed = edit(*cell) || changed;
    return changed;
}

} // namespace

CellValuePageData CellValuePageData::Of(const CTableFrame& table)
{
    CellValuePageData data;
    const std::vector<CTableCell*> cells = TargetCells(table);
    // The current cell takes precedence over the selection; the first target cell is used only
    // when there is no current cell.
    const CTableCell* cell = table.CurrentCell() ? table.CurrentCell() : (cells.empty() ? nullptr : cells.front());
    const CCell_Attrib* format = cell ? cell->ValueFormat() : nullptr;
    // With no cell, or with a cell that has no value format, the page opens with its defaults.
    if (!format)
        return data;
    // m_type counts from kGeneral, so subtracting it gives the category index. Values outside 0..6
    // are clamped.
    data.category = std::clamp(static_cast<int>(format->m_type) - CCell_Attrib::kGeneral, 0, 6);
    // Only the fields that the format's own type carries are read; the other fields keep their
    // defaults.
    if (const auto* a = dynamic_cast<const CAttrib_Amount*>(format)) {
        data.separators = a->m_separators != 0;
        data.places = a->m_places;
        data.negative = a->m_negative;
    } else if (const auto* m = dynamic_cast<const CAttrib_Money*>(format)) {
        data.symbol = m->m_symbol;
        data.places = m->m_places;
        data.negative = m->m_negative;
    } else if (const auto* c = dynamic_cast<const CAttrib_Accountant*>(format)) {
        data.symbol = c->m_symbol;
        data.places = c->m_places;
    } else if (const auto* p = dynamic_cast<const CAttrib_Percent*>(format)) {
        data.places = p->m_places;
    } else if (const auto* k = dynamic_cast<const CAttrib_Special*>(format)) {
        data.special = k->m_kind;
    }
    // Values a file may carry beyond the page's lists open as the first entry.
    if (!InRange(data.negative, NegativeStyleNames().size()))
        data.negative = 0;
    if (!InRange(data.symbol, CurrencySymbolNames().size()))
        data.symbol = 0;
    if (!InRange(data.special, SpecialKindNames().size()))
        data.special = 0;
    // -1 is kept here as the "as many as needed" setting.
    data.places = std::clamp(data.places, -1, CCell_Attrib::kMaxDialogPlaces);
    return data;
}

GbkString CellValuePageData::Description() const
{
    return ValueCategoryDescription(category);
}

bool CellValuePageData::Check() const
{
    return InRange(category, ValueCategoryNames().size()) && places >= -1 && places <= CCell_Attrib::kMaxDialogPlaces
           && InRange(negative, NegativeStyleNames().size()) && InRange(symbol, CurrencySymbolNames().size())
           && InRange(special, SpecialKindNames().size());
}

std::unique_ptr<CCell_Attrib> CellValuePageData::MakeFormat() const
{
    // Adding kGeneral turns the category back into a format type. kGeneral itself, and any type
    // without a case, falls to default and yields null.
    switch (category + CCell_Attrib::kGeneral) {
    case CCell_Attrib::kAmount: return std::make_unique<CAttrib_Amount>(separators, places, negative);
    case CCell_Attrib::kMoney: return std::make_unique<CAttrib_Money>(symbol, places, negative);
    case CCell_Attrib::kAccountant: return std::make_unique<CAttrib_Accountant>(symbol, places);
    case CCell_Attrib::kPercent: return std::make_unique<CAttrib_Percent>(places);
    case CCell_Attrib::kSpecial: return std::make_unique<CAttrib_Special>(special);
    case CCell_Attrib::kText: return std::make_unique<CAttrib_Text>();
    default: return nullptr;
    }
}

bool CellValuePageData::Apply(ObjectView& view, CTableFrame& table) const
{
    // Check keeps MakeFormat and the cells from receiving indexes outside the page's lists.
    if (!Check())
        return false;
    // MakeFormat runs inside the edit, so each cell receives its own new object, which
    // SetValueFormat takes over as a unique_ptr.
    return EditTargetCells(view, table, [&](CTableCell& cell) { return cell.SetValueFormat(view, MakeFormat()); });
}

bool RunValueFormatCommand(ObjectView& view, CTableFrame& table, ValueFormatCommand command)
{
    // Every command goes through EditTargetCells, so protected cells are skipped and one undo step
    // covers all the target cells.
    return EditTargetCells(view, table, [&](CTableCell& cell) {
        switch (command) {
        case ValueFormatCommand::CurrencyStyle: return cell.SetValueFormat(view, MakeCurrencyStyle());
        case ValueFormatCommand::ThousandsStyle: return cell.SetValueFormat(view, MakeThousandsStyle());
        case ValueFormatCommand::PercentStyle: return cell.SetValueFormat(view, MakePercentStyle());
        case ValueFormatCommand::MoreDecimals: return cell.IncreaseDecimals(view);
        case ValueFormatCommand::FewerDecimals: return cell.DecreaseDecimals(view);
        case ValueFormatCommand::ClearCells: return cell.ClearCell(view);
        }
        // Reached only for a command value outside the enumerators.
        return false;
    });
}

} // namespace lanmo
