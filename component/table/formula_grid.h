#pragma once
// FormulaGrid: a plain in-memory document of named tables for the formula
// engine. Each table is a grid of rows and columns; a merged cell covers a
// block and only its top-left position has a cell, as in a table frame.
// Cells hold a text, a formula, the hide-zero flag and whether their value
// format is text. There are no other value formats: a cell's value text is
// its text.

#include "component/table/formula_cells.h"

#include <string>
#include <vector>

namespace lanmo {

class FormulaGrid : public FormulaCells {
public:
    // A new table on `sheet` (created when new); an empty name gives "Tab%d"
    // with the table's number (1 for the first table).
    FormulaTableId AddTable(const GbkString& name, const GbkString& sheet, int rows, int columns);
    // A sheet without tables.
    void AddSheet(const GbkString& sheet);
    // Merges the block into its top-left cell; the covered cells disappear
    // with their contents. False when the block leaves the table or cuts
    // through a merged cell.
    bool Merge(FormulaTableId table, int row1, int column1, int row2, int column2);

    GbkString Text(const CellKey& cell) const;
    void SetHideZero(const CellKey& cell, bool hide);
    void SetTextFormat(const CellKey& cell, bool text);
    void SetPageInfo(FormulaTableId table, const FormulaPageInfo& page);

    std::vector<FormulaTableId> Tables() const override;
    GbkString TableName(FormulaTableId table) const override;
    GbkString SheetName(FormulaTableId table) const override;
    bool SheetExists(const GbkString& sheet) const override;
    int RowCount(FormulaTableId table) const override;
    int ColumnCount(FormulaTableId table) const override;
    bool HasCell(const CellKey& cell) const override;
    GbkString ValueText(const CellKey& cell) const override;
    GbkString Formula(const CellKey& cell) const override;
    bool HideZero(const CellKey& cell) const override;
    bool IsTextFormat(const CellKey& cell) const override;
    std::vector<CellKey> FormulaCellKeys(FormulaTableId table) const override;
    void SetFormula(const CellKey& cell, const GbkString& formula) override;
    void SetText(const CellKey& cell, const GbkString& text) override;
    FormulaPageInfo PageInfo(FormulaTableId table) const override;

private:
    struct Cell {
        GbkString text;
        GbkString formula;
        bool hideZero = false;
        bool textFormat = false;
        bool covered = false;   // inside a merged cell, not its top-left
        int rowSpan = 1;
        int columnSpan = 1;
    };
    struct Table {
        GbkString name;
        GbkString sheet;
        int rows = 0;
        int columns = 0;
        std::vector<Cell> cells;
        FormulaPageInfo page;
    };

    const Table* FindTable(FormulaTableId table) const;
    const Cell* Find(const CellKey& cell) const;
    Cell* Find(const CellKey& cell);

    std::vector<Table> tables_;
    std::vector<GbkString> sheets_;
};

} // namespace lanmo
