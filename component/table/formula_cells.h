#pragma once
// What the formula engine sees of a document's tables: cells addressed by
// table and position, their value texts, formulas and flags, and the
// document-wide table lookup by sheet and name. The table frame implements
// it for real documents; FormulaGrid (formula_grid.h) is a plain in-memory
// grid of named tables for tests and benchmarks.

#include "platform/gbk.h"
#include "platform/prompt.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace lanmo {

// A table of the document, stable while the document's tables stay.
using FormulaTableId = int;

// A cell position: row line and column line of the table (0-based).
struct CellKey {
    FormulaTableId table = -1;
    int row = 0;
    int column = 0;

    friend bool operator==(const CellKey&, const CellKey&) = default;
    friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const noexcept
    {
        std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(k.table));
        h = h * 0x9E3779B97F4A7C15ull + static_cast<unsigned>(k.row);
        h = h * 0x9E3779B97F4A7C15ull + static_cast<unsigned>(k.column);
        return h ^ (h >> 29);
    }
};

// Where the table's page stands in its work form, for CURPAGEINDEX and
// TOTALPAGENUM.
struct FormulaPageInfo {
    bool hasPage = false;          // false: the table is on no page of a work form
    int pageIndex = 0;             // the page's index in the work form
    int pageCount = 0;             // pages of the work form
    int firstPageNumber = 1;       // the work form's first page number
    bool firstPageUnnumbered = false;
};

class FormulaCells {
public:
    virtual ~FormulaCells() = default;

    // Every table of the document, in document order.
    virtual std::vector<FormulaTableId> Tables() const = 0;
    // The table's name ("Tab%d" with its number when it has none) and the
    // name of its sheet (work form).
    virtual GbkString TableName(FormulaTableId table) const = 0;
    virtual GbkString SheetName(FormulaTableId table) const = 0;
    // Whether a sheet of that name exists, names compared case-insensitively
    // (a sheet may hold no table).
    virtual bool SheetExists(const GbkString& sheet) const = 0;

    virtual int RowCount(FormulaTableId table) const = 0;
    virtual int ColumnCount(FormulaTableId table) const = 0;
    // True when a cell's top-left corner is at the position; a position
    // covered by a merged cell or outside the table has no cell.
    virtual bool HasCell(const CellKey& cell) const = 0;
    // The text a formula reads: the value format's raw text when the cell
    // shows formatted text, else the cell's text.
    virtual GbkString ValueText(const CellKey& cell) const = 0;
    virtual GbkString Formula(const CellKey& cell) const = 0;
    // "隐藏公式零值": a formula result of exactly "0" is shown as nothing.
    virtual bool HideZero(const CellKey& cell) const = 0;
    // The cell's value format is text: a typed "=" starts no formula.
    virtual bool IsTextFormat(const CellKey& cell) const = 0;
    // The cells of the table that hold a formula, row by row, left to right.
    virtual std::vector<CellKey> FormulaCellKeys(FormulaTableId table) const = 0;

    // Stores a formula text (without "="; empty removes it).
    virtual void SetFormula(const CellKey& cell, const GbkString& formula) = 0;
    // Writes a cell's text (a typed value or a formula result); the cell's
    // value format formats it.
    virtual void SetText(const CellKey& cell, const GbkString& text) = 0;

    virtual FormulaPageInfo PageInfo(FormulaTableId table) const = 0;
};

// The host's database door for GETSUBFIELDVALUE: it receives the request as
// data (an "<Input>...</Input>" text) and answers with the field's value.
class FieldValueSource {
public:
    virtual ~FieldValueSource() = default;
    // The component's record condition text.
    virtual GbkString RecordCondition() const = 0;
    virtual GbkString RequestFieldValue(const GbkString& request) = 0;
};

struct FormulaDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// "Today" for the date functions; tests fix it.
using FormulaClock = std::function<FormulaDate()>;
// The local date of the machine.
FormulaDate LocalToday();

// Where messages for the user go: the prompt service by default.
using FormulaMessageSink = std::function<void(const GbkString& text, PromptIcon icon)>;
// Shows the message in a box of the component (caption and icon).
void ShowFormulaMessage(const GbkString& text, PromptIcon icon);

// What an evaluation needs besides the formula: the document's cells, the
// message sink, the clock and the database door (may be null).
struct FormulaServices {
    FormulaCells* cells = nullptr;
    FormulaMessageSink messages = ShowFormulaMessage;
    FormulaClock clock = LocalToday;
    FieldValueSource* fields = nullptr;
};

} // namespace lanmo
