#pragma once
// Cell reference texts: column letters, "A1" references and the names of
// cells in other tables ("TAB2@B3", "SHEET@TAB2@B3"), the one resolver that
// turns a table prefix into a table, and the shifting of references that
// formula fill does.

#include "component/table/formula_cells.h"

#include <optional>
#include <string_view>
#include <utility>

namespace lanmo {

// Columns 0-25 are "A".."Z", 26-625 two letters ("AA" 26, "AZ" 51, "BA" 52,
// "XB" 625). Beyond 625 a column has no name: empty text.
inline constexpr int kLastNamedColumn = 625;
GbkString ColumnLetters(int column);
// "B3" for row 2, column 1; empty when the column has no name.
GbkString CellRefText(int row, int column);

struct ParsedCellRef {
    int row = 0;      // may be -1 ("A0") or far beyond any table: then no cell
    int column = 0;
};
// One or two letters (either case) followed by decimal digits and nothing
// else. Row numbers too large for an int saturate (they address no cell).
std::optional<ParsedCellRef> ParseCellRef(std::string_view text);

// The reference text of a cell: level 0 "A1", level 1 "TABLE@A1", level 2
// "SHEET@TABLE@A1"; upper-cased.
GbkString RefName(const FormulaCells& cells, const CellKey& cell, int level);

// Splits a qualified name at its last "@": {"TAB1", "B2"} for "TAB1@B2",
// {"", "B2"} for "B2".
std::pair<std::string_view, std::string_view> SplitAtLastAt(std::string_view name);

enum class TableLookup { Found, NoSheet, NoTable };
struct TableLookupResult {
    TableLookup status = TableLookup::NoTable;
    FormulaTableId table = -1;
    GbkString sheet;   // the sheet name asked for, for the "no such sheet" message
};
// The table a name prefix addresses: "" is `own`, "TABLE" a table of own's
// sheet, "SHEET@TABLE" a table of that sheet. Names compare case-insensitively.
TableLookupResult FindTableByPrefix(const FormulaCells& cells, FormulaTableId own, std::string_view prefix);

// Formula fill: every reference standing alone in `formula` (not inside a
// text constant, not after a letter, digit or "@", not before a letter or
// digit) to a cell of the source's column (horizontal; rows of the table) or
// of the source's row (vertical; columns of the table) moves by `delta`
// columns or rows. Other references stay.
struct FillShift {
    bool horizontal = true;
    int sourceRow = 0;
    int sourceColumn = 0;
    int delta = 0;
    int rowCount = 0;
    int columnCount = 0;
};
GbkString ShiftFormulaReferences(std::string_view formula, const FillShift& shift);

} // namespace lanmo
