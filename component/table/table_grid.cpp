// The grid queries of a table: which row and column line a coordinate falls
// in, the cell at a crossing, line heights and widths, and the cells a line
// drawn across the table meets.
#include "component/table/table_frame.h"

#include <algorithm>

namespace lanmo {

namespace {

// The last line whose start (top or left) is <= v; -1 before the first.
int LastLineStartingBy(const std::vector<std::unique_ptr<CTableRC>>& lines, int32_t v, bool rows)
{
    // Needs the lines sorted ascending by start. upper_bound finds the first line starting after
    // v, so with tops 0, 20, 45: v=30 gives 2-1=1, v=20 also gives 1 (a line starting exactly at v
    // counts), and v below 0 gives -1.
    const auto after = std::upper_bound(lines.begin(), lines.end(), v, [rows](int32_t k, const auto& line) {
        return k < (rows ? line->GetTop() : line->GetLeft());
    });
    return static_cast<int>(after - lines.begin()) - 1;
}

} // namespace

int CTableFrame::RowIndexAt(int32_t y) const
{
    // y equal to Height() is still accepted, so the bottom edge maps to the last row line rather
    // than to -1.
    if (y < 0 || y > Height() || rows_.empty())
        return -1;
    return LastLineStartingBy(rows_, y, true);
}

int CTableFrame::ColumnIndexAt(int32_t x) const
{
    if (x < 0 || x > Width() || columns_.empty())
        return -1;
    return LastLineStartingBy(columns_, x, false);
}

CTableCell* CTableFrame::CellAt(int row, int column) const
{
    // Out-of-range row or column indexes give null lines and so a null result.
    const CTableRC* r = RowLine(row);
    const CTableRC* c = ColumnLine(column);
    if (!r || !c)
        return nullptr;
    const int32_t left = c->GetLeft();
    const auto& cells = r->Cells();
    // The row line holds only cells whose top is that row's top, ascending by left. The lookup
    // succeeds only when a cell begins exactly at this crossing; a crossing covered by a cell that
    // starts in an earlier row or column returns null.
    auto it = std::lower_bound(cells.begin(), cells.end(), left,
                               [](const CTableCell* cell, int32_t k) { return cell->GetLeft() < k; });
    return it != cells.end() && (*it)->GetLeft() == left ? *it : nullptr;
}

std::pair<int, int> CTableFrame::CellPosition(const CTableCell* cell) const
{
    if (!cell)
        return {-1, -1};
    // Matches by pointer identity with a linear scan; a cell whose line is not in the table's
    // index gets -1.
    const auto index = [](const std::vector<std::unique_ptr<CTableRC>>& lines, const CTableRC* line) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].get() == line)
                return static_cast<int>(i);
        return -1;
    };
    return {index(rows_, cell->RowLine()), index(columns_, cell->ColumnLine())};
}

int32_t CTableFrame::RowTop(int row) const
{
    const CTableRC* r = RowLine(row);
    // An index out of range also gives 0, the same value a first line at 0 gives.
    return r ? r->GetTop() : 0;
}

int32_t CTableFrame::ColumnLeft(int column) const
{
    const CTableRC* c = ColumnLine(column);
    return c ? c->GetLeft() : 0;
}

int32_t CTableFrame::RowLineHeight(int row) const
{
    const CTableRC* r = RowLine(row);
    if (!r)
        return 0;
    // Height is the gap to the next row's top, not the tallest cell. With tops 0 and 20 row 0
    // measures 20 even if a merged cell runs to 45; only the last row uses its bounds.
    if (const CTableRC* next = RowLine(row + 1))
        return next->GetTop() - r->GetTop();
    return r->GetBounds().Height();
}

int32_t CTableFrame::ColumnLineWidth(int column) const
{
    const CTableRC* c = ColumnLine(column);
    if (!c)
        return 0;
    if (const CTableRC* next = ColumnLine(column + 1))
        return next->GetLeft() - c->GetLeft();
    return c->GetBounds().Width();
}

std::vector<CTableCell*> CTableFrame::CellsOnVerticalLine(int32_t x, int32_t y1, int32_t y2) const
{
    std::vector<CTableCell*> met;
    // Either order of the ends is accepted, and the span is clamped to 0..Height()-1; a
    // zero-height table gives to=-1 and an empty result.
    const int32_t from = std::max(std::min(y1, y2), 0);
    const int32_t to = std::min(std::max(y1, y2), Height() - 1);
    const int first = RowIndexAt(from);
    const int last = RowIndexAt(to);
    if (first < 0 || last < 0)
        return met;
    for (int r = first; r <= last; ++r)
        for (CTableCell* c : rows_[static_cast<std::size_t>(r)]->Cells())
            if (c->GetLeft() < x && x <= c->GetRight()) {
                met.push_back(c);
                break;
            }
    return met;
}

std::vector<CTableCell*> CTableFrame::CellsOnHorizontalLine(int32_t y, int32_t x1, int32_t x2) const
{
    std::vector<CTableCell*> met;
    const int32_t from = std::max(std::min(x1, x2), 0);
    const int32_t to = std::min(std::max(x1, x2), Width() - 1);
    const int first = ColumnIndexAt(from);
    const int last = ColumnIndexAt(to);
    if (first < 0 || last < 0)
        return met;
    for (int c = first; c <= last; ++c)
        for (CTableCell* cell : columns_[static_cast<std::size_t>(c)]->Cells())
            if (cell->GetTop() < y && y <= cell->GetBottom()) {
                met.push_back(cell);
                break;
            }
    return met;
}

CTableCell* CTableFrame::CellAtPoint(int32_t x, int32_t y) const
{
    for (const auto& line : rows_) {
        // Rows are ascending by top, so once a row starts below y no later row can hold the point.
        // Earlier rows are still searched whole, which finds merged cells that began above y's
        // row.
        if (line->GetTop() > y)
            break;
        for (CTableCell* c : line->Cells())
            if (c->GetBounds().Contains({x, y}))
                return c;
    }
    return nullptr;
}

CTableCell* CTableFrame::FindCell(const GbkString& name) const
{
    // Both names pass through GbkAsciiUpper, so the match ignores whatever that function folds.
    // With duplicate names the first cell in row order wins.
    const std::string wanted = GbkAsciiUpper(name.bytes());
    for (const auto& line : rows_)
        for (CTableCell* c : line->Cells())
            if (GbkAsciiUpper(c->GetName().bytes()) == wanted)
                return c;
    return nullptr;
}

} // namespace lanmo
