/*
 * Holds each table as a row-major vector of rows × columns cells and identifies a table by its
 * index in tables_, which only grows. Merging marks every non-top-left cell of a block as covered
 * and gives the top-left cell the block's spans. Find treats covered and out-of-range positions as
 * having no cell, so every getter then returns an empty or false value and every setter does
 * nothing. Sheets are kept as a list of names compared after upper-casing.
 */
#include "component/table/formula_grid.h"

#include <algorithm>

namespace lanmo {

namespace {

// Sheet names are compared through this, so names that are equal after GbkAsciiUpper count as the
// same sheet.
std::string Upper(const GbkString& s) { return GbkAsciiUpper(s.bytes()); }

} // namespace

FormulaTableId FormulaGrid::AddTable(const GbkString& name, const GbkString& sheet, int rows, int columns)
{
    // AddSheet skips a sheet already listed, so many tables can share one sheet entry.
    AddSheet(sheet);
    Table table;
    // The 1-based position the new table will take: with two tables already added, an unnamed
    // table becomes "Tab3" and gets id 2.
    const auto number = static_cast<int>(tables_.size()) + 1;
    table.name = name.empty() ? GbkString("Tab" + std::to_string(number)) : name;
    table.sheet = sheet;
    // Negative sizes become 0, giving a table with no cells. The cells are row-major, so position
    // (r, c) is at r * columns + c.
    table.rows = std::max(rows, 0);
    table.columns = std::max(columns, 0);
    table.cells.resize(static_cast<std::size_t>(table.rows) * static_cast<std::size_t>(table.columns));
    tables_.push_back(std::move(table));
    return static_cast<FormulaTableId>(tables_.size()) - 1;
}

void FormulaGrid::AddSheet(const GbkString& sheet)
{
    if (!SheetExists(sheet))
        sheets_.push_back(sheet);
}

bool FormulaGrid::Merge(FormulaTableId id, int row1, int column1, int row2, int column2)
{
    if (id < 0 || id >= static_cast<int>(tables_.size()))
        return false;
    Table& table = tables_[static_cast<std::size_t>(id)];
    // The corners may come in any order. After the swaps row1 ≤ row2 and column1 ≤ column2, so the
    // bounds test below needs only four comparisons.
    if (row1 > row2)
        std::swap(row1, row2);
    if (column1 > column2)
        std::swap(column1, column2);
    if (row1 < 0 || column1 < 0 || row2 >= table.rows || column2 >= table.columns)
        return false;
    const auto at = [&](int r, int c) -> Cell& {
        return table.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(table.columns)
                           + static_cast<std::size_t>(c)];
    };
    // Every cell met must lie wholly inside the block, and together they
    // must fill it (else a merged cell from outside reaches in).
    long long area = 0;
    // Covered cells are skipped because their owner is counted where it stands. Example: a 2×2
    // block at (0,0) holding a 2×1 merged cell at (0,0) sums 2 + 1 + 1 = 4 and passes. If (0,1)
    // were covered by a cell starting outside the block, it would add nothing, and the sum of 3
    // would fail the area test.
    for (int r = row1; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c) {
            const Cell& cell = at(r, c);
            if (cell.covered)
                continue;
            // An owner inside the block whose span runs past the block's bottom or right edge
            // would be cut, so the merge is refused.
            if (r + cell.rowSpan - 1 > row2 || c + cell.columnSpan - 1 > column2)
                return false;
            area += static_cast<long long>(cell.rowSpan) * cell.columnSpan;
        }
    }
    if (area != static_cast<long long>(row2 - row1 + 1) * (column2 - column1 + 1))
        return false;
    // Cells change only after both checks pass, so a refused merge leaves the table as it was.
    for (int r = row1; r <= row2; ++r) {
        for (int c = column1; c <= column2; ++c) {
            if (r == row1 && c == column1)
                continue;
            // Resetting drops the covered cell's text, formula, flags and any earlier spans before
            // marking it covered.
            at(r, c) = Cell{};
            at(r, c).covered = true;
        }
    }
    // The top-left cell keeps its own text and formula and now spans the whole block, replacing
    // any span it had before.
    at(row1, column1).rowSpan = row2 - row1 + 1;
    at(row1, column1).columnSpan = column2 - column1 + 1;
    return true;
}

const FormulaGrid::Table* FormulaGrid::FindTable(FormulaTableId id) const
{
    if (id < 0 || id >= static_cast<int>(tables_.size()))
        return nullptr;
    return &tables_[static_cast<std::size_t>(id)];
}

const FormulaGrid::Cell* FormulaGrid::Find(const CellKey& key) const
{
    const Table* table = FindTable(key.table);
    if (!table || key.row < 0 || key.column < 0 || key.row >= table->rows || key.column >= table->columns)
        return nullptr;
    const Cell& cell = table->cells[static_cast<std::size_t>(key.row) * static_cast<std::size_t>(table->columns)
                                    + static_cast<std::size_t>(key.column)];
    // A covered position reads as no cell, so the block's contents are reached only through its
    // top-left position.
    return cell.covered ? nullptr : &cell;
}

FormulaGrid::Cell* FormulaGrid::Find(const CellKey& key)
{
    // The non-const lookup shares the const one's bounds and covered rules; the cast only restores
    // mutability on this non-const grid.
    return const_cast<Cell*>(static_cast<const FormulaGrid*>(this)->Find(key));
}

GbkString FormulaGrid::Text(const CellKey& key) const
{
    const Cell* cell = Find(key);
    return cell ? cell->text : GbkString();
}

void FormulaGrid::SetHideZero(const CellKey& key, bool hide)
{
    if (Cell* cell = Find(key))
        cell->hideZero = hide;
}

void FormulaGrid::SetTextFormat(const CellKey& key, bool text)
{
    if (Cell* cell = Find(key))
        cell->textFormat = text;
}

void FormulaGrid::SetPageInfo(FormulaTableId id, const FormulaPageInfo& page)
{
    // An unknown id is ignored, as in the cell setters.
    if (id >= 0 && id < static_cast<int>(tables_.size()))
        tables_[static_cast<std::size_t>(id)].page = page;
}

std::vector<FormulaTableId> FormulaGrid::Tables() const
{
    std::vector<FormulaTableId> ids(tables_.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<FormulaTableId>(i);
    return ids;
}

GbkString FormulaGrid::TableName(FormulaTableId id) const
{
    const Table* table = FindTable(id);
    return table ? table->name : GbkString();
}

GbkString FormulaGrid::SheetName(FormulaTableId id) const
{
    const Table* table = FindTable(id);
    return table ? table->sheet : GbkString();
}

bool FormulaGrid::SheetExists(const GbkString& sheet) const
{
    const std::string wanted = Upper(sheet);
    return std::any_of(sheets_.begin(), sheets_.end(), [&](const GbkString& s) { return Upper(s) == wanted; });
}

int FormulaGrid::RowCount(FormulaTableId id) const
{
    const Table* table = FindTable(id);
    return table ? table->rows : 0;
}

int FormulaGrid::ColumnCount(FormulaTableId id) const
{
    const Table* table = FindTable(id);
    return table ? table->columns : 0;
}

bool FormulaGrid::HasCell(const CellKey& key) const
{
    return Find(key) != nullptr;
}

// There are no other value formats, so the value text is the stored text.
GbkString FormulaGrid::ValueText(const CellKey& key) const
{
    return Text(key);
}

GbkString FormulaGrid::Formula(const CellKey& key) const
{
    const Cell* cell = Find(key);
    return cell ? cell->formula : GbkString();
}

bool FormulaGrid::HideZero(const CellKey& key) const
{
    const Cell* cell = Find(key);
    return cell && cell->hideZero;
}

bool FormulaGrid::IsTextFormat(const CellKey& key) const
{
    const Cell* cell = Find(key);
    return cell && cell->textFormat;
}

std::vector<CellKey> FormulaGrid::FormulaCellKeys(FormulaTableId id) const
{
    std::vector<CellKey> keys;
    const Table* table = FindTable(id);
    if (!table)
        return keys;
    // The scan is row-major, so keys come top to bottom and left to right. Covered positions are
    // skipped because Find returns null for them.
    for (int r = 0; r < table->rows; ++r) {
        for (int c = 0; c < table->columns; ++c) {
            const CellKey key{id, r, c};
            const Cell* cell = Find(key);
            if (cell && !cell->formula.empty())
                keys.push_back(key);
        }
    }
    return keys;
}

void FormulaGrid::SetFormula(const CellKey& key, const GbkString& formula)
{
    if (Cell* cell = Find(key))
        cell->formula = formula;
}

void FormulaGrid::SetText(const CellKey& key, const GbkString& text)
{
    if (Cell* cell = Find(key))
        cell->text = text;
}

FormulaPageInfo FormulaGrid::PageInfo(FormulaTableId id) const
{
    const Table* table = FindTable(id);
    // An unknown id gives a default-constructed page info.
    return table ? table->page : FormulaPageInfo{};
}

} // namespace lanmo
