/*
 * Builds and reads "A1"-style cell references, qualifies them with table and sheet names, resolves
 * a "SHEET@TABLE" prefix to a table, and rewrites references for formula fill. ColumnLetters and
 * CellRefText produce the names that ParseCellRef reads back. SplitAtLastAt walks GBK characters
 * and serves the prefix resolver. ShiftFormulaReferences copies a formula in one pass and replaces
 * only standalone references that ParseCellRef accepts and CellRefText can name again.
 */
#include "component/table/formula_refs.h"

#include <algorithm>
#include <string>

namespace lanmo {

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(unsigned char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
int LetterIndex(unsigned char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }

std::string Upper(std::string_view s) { return GbkAsciiUpper(s); }

} // namespace

GbkString ColumnLetters(int column)
{
    if (column < 0 || column > kLastNamedColumn)
        return {};
    std::string s;
    // The first letter is column/26 - 1: column 27 gives 27/26-1 = 0 ('A') and 27%26 = 1 ('B'), so
    // "AB"; column 625 gives 'X' then 'B'.
    if (column >= 26)
        s += static_cast<char>('A' + column / 26 - 1);
    s += static_cast<char>('A' + column % 26);
    return GbkString(std::move(s));
}

GbkString CellRefText(int row, int column)
{
    GbkString letters = ColumnLetters(column);
    if (letters.empty() || row < 0)
        return {};
    return letters + GbkString(std::to_string(row + 1));
}

std::optional<ParsedCellRef> ParseCellRef(std::string_view text)
{
    std::size_t letters = 0;
    while (letters < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[letters])))
        ++letters;
    // Three or more letters (function names) and letters with no digits after them are not
    // references.
    if (letters == 0 || letters > 2 || letters == text.size())
        return std::nullopt;
    long long number = 0;
    for (std::size_t i = letters; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsAsciiDigit(c))
            return std::nullopt;
        // Capping at 10^9 keeps number*10 far from overflow, and the resulting row 999999999 still
        // fits an int.
        number = std::min(number * 10 + (c - '0'), 1000000000LL);
    }
    ParsedCellRef ref;
    const int first = LetterIndex(static_cast<unsigned char>(text[0]));
    // The inverse of ColumnLetters: "AB" is 26*(0+1)+1 = 27.
    ref.column = letters == 1 ? first : 26 * (first + 1) + LetterIndex(static_cast<unsigned char>(text[1]));
    ref.row = static_cast<int>(number) - 1;
    return ref;
}

GbkString RefName(const FormulaCells& cells, const CellKey& cell, int level)
{
    GbkString name = CellRefText(cell.row, cell.column);
    // Prefixes are added inner first, so level 2 reads sheet@table@cell, and the whole result,
    // names included, is upper-cased.
    if (level >= 1)
        name = cells.TableName(cell.table) + GbkString("@") + name;
    if (level >= 2)
        name = cells.SheetName(cell.table) + GbkString("@") + name;
    return GbkString(Upper(name.bytes()));
}

std::pair<std::string_view, std::string_view> SplitAtLastAt(std::string_view name)
{
    // "@" (0x40) can be the trail byte of a double-byte character, so walk
    // by characters to find the last real one.
    std::size_t last = std::string_view::npos;
    GbkCharIterator it(name);
    GbkChar ch;
    while (it.Next(ch)) {
        if (ch.length == 1 && name[ch.offset] == '@')
            last = ch.offset;
    }
    if (last == std::string_view::npos)
        return {std::string_view(), name};
    return {name.substr(0, last), name.substr(last + 1)};
}

TableLookupResult FindTableByPrefix(const FormulaCells& cells, FormulaTableId own, std::string_view prefix)
{
    TableLookupResult result;
    if (prefix.empty()) {
        result.status = TableLookup::Found;
        result.table = own;
        return result;
    }
    const auto [sheetPart, tablePart] = SplitAtLastAt(prefix);
    std::string sheet;
    if (!sheetPart.empty()) {
        // If the sheet part still holds a real "@", the prefix had three or more parts.
        if (SplitAtLastAt(sheetPart).second.size() != sheetPart.size()) {
            // More than three parts: no table is named like that.
            result.status = TableLookup::NoTable;
            return result;
        }
        sheet = Upper(sheetPart);
        if (!cells.SheetExists(GbkString(sheet))) {
            result.status = TableLookup::NoSheet;
            result.sheet = GbkString(sheet);
            return result;
        }
    } else {
        // A bare table name is looked up on the sheet of `own`.
        sheet = Upper(cells.SheetName(own).bytes());
    }
    const std::string table = Upper(tablePart);
    // Tables are scanned in order, and the first one whose sheet and table names both match
    // case-insensitively wins.
    for (FormulaTableId id : cells.Tables()) {
        if (Upper(cells.SheetName(id).bytes()) == sheet && Upper(cells.TableName(id).bytes()) == table) {
            result.status = TableLookup::Found;
            result.table = id;
            return result;
        }
    }
    result.status = TableLookup::NoTable;
    return result;
}

GbkString ShiftFormulaReferences(std::string_view formula, const FillShift& shift)
{
    std::string out;
    out.reserve(formula.size() + 8);
    bool inText = false;
    bool previousBlocks = false;   // the character before is a letter, digit or "@"
    std::size_t i = 0;
    while (i < formula.size()) {
        const auto c = static_cast<unsigned char>(formula[i]);
        // A double-byte character is copied whole, so its trail byte is never taken for a quote,
        // letter or "@". A reference right after it can still be shifted, because previousBlocks
        // is false.
        if (IsGbkLeadByte(c) && i + 1 < formula.size()) {
            out.append(formula.substr(i, 2));
            i += 2;
            previousBlocks = false;
            continue;
        }
        // The quote itself is copied by the branch below, both when it opens and when it closes a
        // constant; nothing between quotes is parsed.
        if (c == '"')
            inText = !inText;
        if (inText || c == '"' || !IsAsciiAlnum(c)) {
            out += static_cast<char>(c);
            previousBlocks = (c == '@') || (!inText && IsAsciiAlnum(c));
            ++i;
            continue;
        }
        // The word is the whole alphanumeric run, so "A1B" fails ParseCellRef, and the "B3" of
        // "TAB2@B3" is never parsed because it follows "@".
        std::size_t j = i;
        while (j < formula.size() && IsAsciiAlnum(static_cast<unsigned char>(formula[j])))
            ++j;
        const std::string_view word = formula.substr(i, j - i);
        std::optional<ParsedCellRef> ref;
        if (!previousBlocks)
            ref = ParseCellRef(word);
        GbkString replacement;
        if (ref) {
            // With horizontal, sourceColumn 1 and delta 2, "B3" becomes "D3" and "C3" stays. A
            // target that has no name (a column past 625 or a row below 0) gives empty text, so
            // the word stays as it was.
            const bool inTable = ref->row >= 0 && ref->row < shift.rowCount && ref->column >= 0
                                 && ref->column < shift.columnCount;
            if (inTable && shift.horizontal && ref->column == shift.sourceColumn)
                replacement = CellRefText(ref->row, ref->column + shift.delta);
            else if (inTable && !shift.horizontal && ref->row == shift.sourceRow)
                replacement = CellRefText(ref->row + shift.delta, ref->column);
        }
        if (!replacement.empty())
            out += replacement.bytes();
        else
            out.append(word);
        previousBlocks = true;
        i = j;
    }
    return GbkString(std::move(out));
}

} // namespace lanmo
