// The structural edits of a table: splitting cells along drawn lines,
// inserting, deleting and resizing rows and columns, dragging line segments,
// merging and splitting cells, equal heights and widths. Every edit checks
// first and changes nothing when refused; what it changed is returned as one
// TableChange (the undo step), and it ends with the indexes rebuilt.
#include "component/table/table_frame.h"

#include "component/model/protection.h"
#include "platform/prompt.h"

#include <algorithm>
#include <cstdlib>

namespace lanmo {

namespace {

// Along the axis, vertical means x, because a vertical line cuts across the x direction: Start and
// End then read the left and right sides.
int32_t Start(const CBasicObj& c, bool vertical) { return vertical ? c.GetLeft() : c.GetTop(); }
int32_t End(const CBasicObj& c, bool vertical) { return vertical ? c.GetRight() : c.GetBottom(); }
// The least size along the axis: widths must also reach a cell's minimum width.
int32_t MinSize(bool widths) { return widths ? CTableCell::kMinWidth : CTableCell::kMinHeight; }

// Moves only the near side. Callers reformat the text afterwards.
void SetStart(CTableCell& c, bool vertical, int32_t v)
{
    if (vertical)
        c.SetRectRaw(v, c.GetTop(), c.GetRight(), c.GetBottom());
    else
        c.SetRectRaw(c.GetLeft(), v, c.GetRight(), c.GetBottom());
}

void SetEnd(CTableCell& c, bool vertical, int32_t v)
{
    if (vertical)
        c.SetRectRaw(c.GetLeft(), c.GetTop(), v, c.GetBottom());
    else
        c.SetRectRaw(c.GetLeft(), c.GetTop(), c.GetRight(), v);
}

// Moves the whole cell along the axis and keeps its size.
void Shift(CTableCell& c, bool vertical, int32_t d)
{
    if (vertical)
        c.OffsetBounds(d, 0);
    else
        c.OffsetBounds(0, d);
}

} // namespace

// ------------------------------------------------------------------ splitting

CTableCell* CTableFrame::SplitAt(CTableCell& cell, int32_t at, bool vertical, TableChange& change)
{
    const int32_t before = at - Start(cell, vertical);
    const int32_t after = End(cell, vertical) - at;
    // Both parts must be over 11 units and at least the axis minimum. For example, a cell from 0
    // to 30 cut at 10 is refused, since 10 <= 11.
    if (before <= 11 || after <= 11 || before < MinSize(vertical) || after < MinSize(vertical))
        return nullptr;
    // The original cell is registered with the change before its bounds shrink. The new part is
    // registered as added once it belongs to the table.
    change.Touch(cell);
    auto part = std::make_unique<CTableCell>();
    const Rect r = cell.GetBounds();
    if (vertical)
        part->SetRectRaw(at, r.top, r.right, r.bottom);
    else
        part->SetRectRaw(r.left, at, r.right, r.bottom);
    // The new far part copies only the fill. The text and other properties stay with the original
    // cell, which keeps the near part.
    part->SetFill(cell.GetTransparent(), cell.GetFillColor(), cell.GetHatchStyle(), cell.GetHatchColor());
    SetEnd(cell, vertical, at);
    // The original cell's text is laid out again for its smaller size.
    cell.ReformatText();
    CTableCell* added = AddCell(std::move(part));
    change.Add(*added);
    return added;
}

TableChange CTableFrame::DrawLine(ObjectView& view, int32_t at, int32_t from, int32_t to, bool vertical)
{
    TableChange change;
    change.tableBefore = GetBounds();
    // Swapping lets the line be drawn in either direction.
    if (from > to)
        std::swap(from, to);
    // A line along the table's outer edge, or one of zero length, splits nothing.
    if (at == 0 || at == (vertical ? Width() : Height()) || from == to)
        return change;
    // The undo step is taken only if at least one met cell can be split. SplitAt then simply skips
    // the cells that are too small.
    const auto met = vertical ? CellsOnVerticalLine(at, from, to) : CellsOnHorizontalLine(at, from, to);
    bool any = false;
    for (CTableCell* c : met) {
        const int32_t a = at - Start(*c, vertical);
        const int32_t b = End(*c, vertical) - at;
        any = any || (a > 11 && b > 11 && a >= MinSize(vertical) && b >= MinSize(vertical));
    }
    if (!any)
        return change;
    view.RecordUndo(*this);
    for (CTableCell* c : met)
        SplitAt(*c, at, vertical, change);
    FinishEdit(view, change);
    return change;
}

TableChange CTableFrame::DrawVerticalLine(ObjectView& view, int32_t x, int32_t y1, int32_t y2)
{
    return DrawLine(view, x, y1, y2, true);
}

TableChange CTableFrame::DrawHorizontalLine(ObjectView& view, int32_t y, int32_t x1, int32_t x2)
{
    return DrawLine(view, y, x1, x2, false);
}

// ------------------------------------------------------------------ resizing

TableChange CTableFrame::ResizeLine(ObjectView& view, int index, int32_t delta, bool rows, bool finish)
{
    TableChange change;
    change.tableBefore = GetBounds();
    const int count = rows ? RowCount() : ColumnCount();
    // index may equal count, which means the table's far edge: resizing there grows or shrinks the
    // last line and the table.
    if (index < 0 || index > count || delta == 0)
        return change;
    const bool vertical = !rows;   // columns move vertical lines
    // The line's position is the top (left) of line index, or the table's height (width) for the
    // far edge.
    const int32_t pos = index < count ? (rows ? RowTop(index) : ColumnLeft(index)) : (rows ? Height() : Width());
    const auto crossing = rows ? CellsOnHorizontalLine(pos, 0, Width()) : CellsOnVerticalLine(pos, 0, Height());
    for (const CTableCell* c : crossing) {
        const int32_t size = End(*c, vertical) - Start(*c, vertical);
        // Every crossing cell must keep the axis minimum after the change, or nothing is done. For
        // example, a 150-unit cell with a delta of -40 needs a minimum of at most 110.
        if (size + delta < MinSize(vertical))
            return change;
    }
    view.RecordUndo(*this);
    for (CTableCell* c : crossing) {
        change.Touch(*c);
        // The crossing cells move only their far side, so they grow or shrink by delta.
        SetEnd(*c, vertical, End(*c, vertical) + delta);
        c->ReformatText();
    }
    // The cells of every line from index on are shifted by delta, which moves everything past the
    // line without resizing it.
    for (int i = index; i < count; ++i)
        for (CTableCell* c : (rows ? rows_ : columns_)[static_cast<std::size_t>(i)]->Cells()) {
            change.Touch(*c);
            Shift(*c, vertical, delta);
        }
    change.formatted = true;   // the table's size changed even without crossing cells
    // With wrapping on and the table on a page, the page's text is reflowed around the new table
    // size.
    if (GetWrapMode() != 0 && GetPage())
        view.ReflowPageText(*GetPage());
    // finish is false when the caller still has more work to do and runs FinishEdit itself.
    if (finish)
        FinishEdit(view, change);
    return change;
}

TableChange CTableFrame::ResizeRow(ObjectView& view, int row, int32_t delta)
{
    return ResizeLine(view, row, delta, true);
}

TableChange CTableFrame::ResizeColumn(ObjectView& view, int column, int32_t delta)
{
    return ResizeLine(view, column, delta, false);
}

// ------------------------------------------------------------------ inserting and deleting

TableChange CTableFrame::InsertLineAfter(ObjectView& view, int index, bool rows)
{
    const int count = rows ? RowCount() : ColumnCount();
    if (index < 0 || index >= count)
        return {};
    const bool vertical = !rows;
    // The new line gets the height (width) of line index.
    const int32_t size = rows ? RowLineHeight(index) : ColumnLineWidth(index);
    // The cells of line index are read before the resize changes any bounds.
    const std::vector<CTableCell*> line = (rows ? rows_ : columns_)[static_cast<std::size_t>(index)]->Cells();
    // The lines are rebuilt once, after the split.
    TableChange change = ResizeLine(view, index + 1, size, rows, false);
    // A refused resize leaves the table unchanged, so nothing is split.
    if (change.Empty())
        return change;
    // The grown cells of the line are split back into their old part, which
    // keeps the content, and a new empty part.
    for (CTableCell* c : line)
        SplitAt(*c, Start(*c, vertical) + size, vertical, change);
    FinishEdit(view, change);
    return change;
}

TableChange CTableFrame::InsertRowAfter(ObjectView& view, int row)
{
    return InsertLineAfter(view, row, true);
}

TableChange CTableFrame::InsertColumnAfter(ObjectView& view, int column)
{
    return InsertLineAfter(view, column, false);
}

TableChange CTableFrame::DeleteLine(ObjectView& view, int index, bool rows)
{
    TableChange change;
    change.tableBefore = GetBounds();
    const int count = rows ? RowCount() : ColumnCount();
    // The only line is never deleted: a table keeps at least one cell.
    if (count <= 1 || index < 0 || index >= count)
        return change;
    const bool vertical = !rows;
    const int32_t size = rows ? RowLineHeight(index) : ColumnLineWidth(index);
    const int32_t pos = rows ? RowTop(index) : ColumnLeft(index);
    // The current cell's other index (its column when deleting rows, its row when deleting
    // columns) is kept to place the caret afterwards.
    const int column = current_ ? (rows ? CellPosition(current_).second : CellPosition(current_).first) : 0;
    // Cells passing through the line shrink; they must stay large enough.
    for (const auto& c : cells_)
        if (Start(*c, vertical) < pos && End(*c, vertical) >= pos + size
            && End(*c, vertical) - Start(*c, vertical) - size < MinSize(vertical))
            return change;
    // The check above has passed, so from here on every cell is changed without further refusal.
    view.RecordUndo(*this);
    std::vector<CTableCell*> gone;
    for (const auto& cp : cells_) {
        CTableCell& c = *cp;
        const int32_t s = Start(c, vertical);
        const int32_t e = End(c, vertical);
        // Cells fall into three cases along the axis: those crossing the line from before it,
        // those starting on it, and those after it, which just move back by size.
        if (s < pos && e > pos) {
            change.Touch(c);   // passes through: shortened by the line
            // The max keeps a cell that ends inside the deleted line from ending before pos.
            SetEnd(c, vertical, std::max(pos, e - size));
            c.ReformatText();
        } else if (s == pos) {
            if (e - s > size) {
                change.Touch(c);   // continues below: loses the deleted part
                SetEnd(c, vertical, e - size);
                c.ReformatText();
            } else {
                // Cells lying wholly within the line are collected here and removed only after the
                // loop over cells_ is done.
                gone.push_back(&c);
            }
        } else if (s >= pos + size) {
            change.Touch(c);
            Shift(c, vertical, -size);
        }
    }
    // The removed cells go into the change together with the edit.
    for (CTableCell* c : gone)
        change.removed.push_back(TakeCell(c));
    // FinishEdit rebuilds the lines, so RowCount and CellAt below see the new layout.
    FinishEdit(view, change);
    // The caret goes to the cell at the same place, or on the line before
    // when the last line went.
    const int at = std::min(index, (rows ? RowCount() : ColumnCount()) - 1);
    // A negative index from CellPosition falls back to 0.
    CTableCell* next = rows ? CellAt(at, std::max(column, 0)) : CellAt(std::max(column, 0), at);
    // When no cell sits at that spot, the first cell of the line is used.
    if (!next)
        next = rows ? (RowLine(at) ? RowLine(at)->Cell(0) : nullptr) : (ColumnLine(at) ? ColumnLine(at)->Cell(0) : nullptr);
    // The selection is reset to the new current cell alone, or emptied when there is none.
    current_ = next;
    selection_.clear();
    if (next)
        selection_.push_back(next);
    return change;
}

TableChange CTableFrame::DeleteRow(ObjectView& view, int row)
{
    return DeleteLine(view, row, true);
}

TableChange CTableFrame::DeleteColumn(ObjectView& view, int column)
{
    return DeleteLine(view, column, false);
}

// ------------------------------------------------------------------ dragging a line segment

TableChange CTableFrame::MoveLine(ObjectView& view, int32_t at, int32_t from, int32_t to, int32_t delta, bool vertical)
{
    TableChange change;
    change.tableBefore = GetBounds();
    if (from > to)
        std::swap(from, to);
    const auto& lines = vertical ? columns_ : rows_;
    const bool isLine = std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
        return (vertical ? l->GetLeft() : l->GetTop()) == at;
    });
    // Only an existing row or column line can be dragged.
    if (!isLine || delta == 0)
        return change;
    // Before the line: the cells met by it, all ending exactly there.
    const auto before = vertical ? CellsOnVerticalLine(at, from, to) : CellsOnHorizontalLine(at, from, to);
    if (before.empty())
        return change;
    int32_t spanFrom = INT32_MAX;
    int32_t spanTo = INT32_MIN;
    for (const CTableCell* c : before) {
        // Every met cell must end exactly on the line; a cell that passes through it refuses the
        // drag.
        if (End(*c, vertical) != at)
            return change;
        // spanFrom..spanTo is the extent of those cells across the axis.
        spanFrom = std::min(spanFrom, Start(*c, !vertical));
        spanTo = std::max(spanTo, End(*c, !vertical));
    }
    // After it: the cells starting there whose span overlaps, covering the
    // same span.
    std::vector<CTableCell*> after;
    int32_t afterFrom = INT32_MAX;
    int32_t afterTo = INT32_MIN;
    for (const auto& c : cells_)
        if (Start(*c, vertical) == at && Start(*c, !vertical) < std::max(to, from + 1) && End(*c, !vertical) > from) {
            after.push_back(c.get());
            afterFrom = std::min(afterFrom, Start(*c, !vertical));
            afterTo = std::max(afterTo, End(*c, !vertical));
        }
    // The cells after the line must cover exactly the same span, so the two sides move together as
    // one straight segment.
    if (after.empty() || afterFrom != spanFrom || afterTo != spanTo)
        return change;
    // One cell on each side: snap to a line within 6 units.
    if (before.size() == 1 && after.size() == 1) {
        int32_t best = 7;
        int32_t snapped = delta;
        for (const auto& l : lines) {
            const int32_t p = vertical ? l->GetLeft() : l->GetTop();
            const int32_t d = std::abs(p - (at + delta));
            // p != at stops the segment from snapping back onto itself.
            if (p != at && d < best) {
                best = d;
                snapped = p - at;
            }
        }
        delta = snapped;
    }
    const auto fits = [&](const std::vector<CTableCell*>& cells, int32_t grow) {
        return std::all_of(cells.begin(), cells.end(), [&](const CTableCell* c) {
            return End(*c, vertical) - Start(*c, vertical) + grow >= MinSize(vertical);
        });
    };
    // The cells before the line grow by delta and the cells after it shrink by delta; both must
    // keep the axis minimum.
    if (delta == 0 || !fits(before, delta) || !fits(after, -delta))
        return change;
    view.RecordUndo(*this);
    for (CTableCell* c : before) {
        change.Touch(*c);
        SetEnd(*c, vertical, at + delta);
        c->ReformatText();
    }
    for (CTableCell* c : after) {
        change.Touch(*c);
        SetStart(*c, vertical, at + delta);
        c->ReformatText();
    }
    FinishEdit(view, change);
    return change;
}

TableChange CTableFrame::MoveColumnLine(ObjectView& view, int32_t x, int32_t y1, int32_t y2, int32_t delta)
{
    return MoveLine(view, x, y1, y2, delta, true);
}

TableChange CTableFrame::MoveRowLine(ObjectView& view, int32_t y, int32_t x1, int32_t x2, int32_t delta)
{
    return MoveLine(view, y, x1, x2, delta, false);
}

// ------------------------------------------------------------------ merging

TableChange CTableFrame::MergeCells(ObjectView& view)
{
    TableChange change;
    change.tableBefore = GetBounds();
    // At least two selected cells are needed.
    if (selection_.size() < 2)
        return change;
    Rect r = SelectionRect();
    // Snap outward to the lines.
    const int c0 = ColumnIndexAt(r.left);
    const int r0 = RowIndexAt(r.top);
    if (c0 < 0 || r0 < 0)
        return change;
    r.left = ColumnLeft(c0);
    r.top = RowTop(r0);
    int32_t sum = 0;
    for (int c = c0; c < ColumnCount() && r.left + sum < r.right; ++c)
        sum += ColumnLineWidth(c);
    r.right = r.left + sum;
    sum = 0;
    for (int k = r0; k < RowCount() && r.top + sum < r.bottom; ++k)
        sum += RowLineHeight(k);
    r.bottom = r.top + sum;
    // No cell may straddle an edge of the block.
    const auto endsAt = [](const std::vector<CTableCell*>& cells, int32_t v, bool vertical) {
        return std::all_of(cells.begin(), cells.end(), [&](const CTableCell* c) { return End(*c, vertical) == v; });
    };
    // Every cell met by each edge of the block must end on that edge; a cell that crosses an edge
    // refuses the merge.
    if (!endsAt(CellsOnVerticalLine(r.left, r.top, r.bottom - 1), r.left, true)
        || !endsAt(CellsOnVerticalLine(r.right, r.top, r.bottom - 1), r.right, true)
        || !endsAt(CellsOnHorizontalLine(r.top, r.left, r.right - 1), r.top, false)
        || !endsAt(CellsOnHorizontalLine(r.bottom, r.left, r.right - 1), r.bottom, false))
        return change;
    std::vector<CTableCell*> inside;
    // inside is filled in row-line order. Its first entry becomes the merged cell and keeps its
    // content; the rest are removed into the change.
    for (const auto& line : rows_)
        for (CTableCell* c : line->Cells()) {
            const Rect b = c->GetBounds();
            if (b.left >= r.left && b.top >= r.top && b.right <= r.right && b.bottom <= r.bottom)
                inside.push_back(c);
        }
    if (inside.size() < 2)
        return change;
    view.RecordUndo(*this);
    CTableCell* first = inside.front();
    for (std::size_t i = 1; i < inside.size(); ++i)
        change.removed.push_back(TakeCell(inside[i]));
    change.Touch(*first);
    // The surviving cell takes the whole block, and it becomes both the current cell and the only
    // selected cell.
    first->SetRectRaw(r.left, r.top, r.right, r.bottom);
    first->ReformatText();
    current_ = first;
    selection_ = {first};
    FinishEdit(view, change);
    return change;
}

// ------------------------------------------------------------------ splitting one cell

TableChange CTableFrame::SplitCell(ObjectView& view, int rows, int columns)
{
    TableChange change;
    change.tableBefore = GetBounds();
    CTableCell* cell = current_;
    // Only an unprotected current cell is split. Counts of -1 and 0 are valid and copy the
    // neighbours' lines.
    if (!cell || cell->GetProtect() != kFree || rows < -1 || columns < -1)
        return change;
    const Rect r = cell->GetBounds();
    // Even counts need room for minimum-size parts. int64_t keeps the product from overflowing for
    // large counts.
    if ((rows > 0 && r.Height() < int64_t(rows) * CTableCell::kMinHeight)
        || (columns > 0 && r.Width() < int64_t(columns) * CTableCell::kMinHeight))
        return change;
    // The places of the new lines inside the cell.
    const auto follow = [&](bool horizontalLines, bool otherSide) {
        std::vector<int32_t> at;
        std::vector<const CTableCell*> neighbours;
        for (const auto& c : cells_) {
            const Rect b = c->GetBounds();
            if (horizontalLines) {   // rows: the cells left (right) of the cell
                if ((otherSide ? b.left == r.right : b.right == r.left) && b.bottom > r.top && b.top < r.bottom)
                    neighbours.push_back(c.get());
            } else if ((otherSide ? b.top == r.bottom : b.bottom == r.top) && b.right > r.left && b.left < r.right) {
                neighbours.push_back(c.get());
            }
        }
        std::sort(neighbours.begin(), neighbours.end(), [&](const CTableCell* a, const CTableCell* b) {
            return horizontalLines ? a->GetTop() < b->GetTop() : a->GetLeft() < b->GetLeft();
        });
        for (std::size_t i = 0; i + 1 < neighbours.size(); ++i) {
            const int32_t v = horizontalLines ? neighbours[i]->GetBottom() : neighbours[i]->GetRight();
            if (horizontalLines ? (v > r.top && v < r.bottom) : (v > r.left && v < r.right))
                at.push_back(v);
        }
        return at;
    };
    std::vector<int32_t> rowLines;
    std::vector<int32_t> columnLines;
    if (rows > 1)
        for (int k = 1; k < rows; ++k)
            rowLines.push_back(r.top + k * (r.Height() / rows));
    else if (rows == 0 || rows == -1)
        rowLines = follow(true, rows == -1);
    if (columns > 1)
        for (int k = 1; k < columns; ++k)
            columnLines.push_back(r.left + k * (r.Width() / columns));
    else if (columns == 0 || columns == -1)
        columnLines = follow(false, columns == -1);
    if (rowLines.empty() && columnLines.empty())
        return change;
    view.RecordUndo(*this);
    std::vector<CTableCell*> parts{cell};
    // Rows are cut first, each time cutting the lowest part made so far; a cut that SplitAt
    // refuses is skipped.
    for (int32_t y : rowLines)
        if (CTableCell* lower = SplitAt(*parts.back(), y, false, change))
            parts.push_back(lower);
    // Each row part is then cut at every column line from left to right, always splitting its
    // rightmost piece.
    for (CTableCell* part : std::vector<CTableCell*>(parts)) {
        CTableCell* piece = part;
        for (int32_t x : columnLines)
            if (CTableCell* right = SplitAt(*piece, x, true, change))
                piece = right;
    }
    FinishEdit(view, change);
    return change;
}

// ------------------------------------------------------------------ equal sizes

TableChange CTableFrame::EqualSizes(ObjectView& view, bool rows)
{
    TableChange change;
    change.tableBefore = GetBounds();
    // Equal heights work down the column lines, equal widths along the rows.
    const bool vertical = !rows;
    const auto& lines = rows ? columns_ : rows_;
    for (const auto& line : lines) {
        int32_t expect = 0;
        for (const CTableCell* c : line->Cells()) {
            const int32_t across = vertical ? c->GetBounds().Height() : c->GetBounds().Width();
            const int32_t first = vertical ? line->Cell(0)->GetBounds().Height() : line->Cell(0)->GetBounds().Width();
            // A line is regular only when its cells follow each other from 0 without gaps and all
            // share the first cell's size across the axis. Any other line refuses the whole
            // command with a message.
            if (Start(*c, vertical) != expect || across != first) {
                ShowMessage(QString::fromUtf8(rows ? "各行等高对不规则表格无效!" : "各列等宽对不规则表格无效!"),
                            ComponentCaption(), PromptIcon::Information);
                return change;
            }
            expect = End(*c, vertical);
        }
    }
    const int32_t total = rows ? Height() : Width();
    bool recorded = false;
    for (const auto& line : lines) {
        const int n = line->CellCount();
        if (n == 0)
            continue;
        // Parts are integer divisions and the last cell takes the remainder: a height of 1000 over
        // 3 rows gives 333, 333 and 334.
        const int32_t part = total / n;
        for (int i = 0; i < n; ++i) {
            CTableCell& c = *line->Cell(i);
            const int32_t s = i * part;
            const int32_t e = i == n - 1 ? total : s + part;
            // Cells already in place are skipped, and the undo step is recorded only when the
            // first cell actually moves.
            if (Start(c, vertical) == s && End(c, vertical) == e)
                continue;
            if (!recorded) {
                view.RecordUndo(*this);
                recorded = true;
            }
            change.Touch(c);
            SetStart(c, vertical, s);
            SetEnd(c, vertical, e);
            c.ReformatText();
        }
    }
    // FinishEdit runs even when no cell moved.
    FinishEdit(view, change);
    return change;
}

TableChange CTableFrame::EqualRowHeights(ObjectView& view)
{
    return EqualSizes(view, true);
}

TableChange CTableFrame::EqualColumnWidths(ObjectView& view)
{
    return EqualSizes(view, false);
}

// ------------------------------------------------------------------ row height and column width

TableChange CTableFrame::SetLineSize(ObjectView& view, int32_t size, bool rows)
{
    TableChange change;
    change.tableBefore = GetBounds();
    // Uses the same limits and messages as LineSizeDialogData::Check.
    if (rows ? size < CTableCell::kMinHeight : (size < CTableCell::kMinHeight || size > 25000)) {
        ShowMessage(QString::fromUtf8(rows ? "你设置的行高太小！" : "你设置的列宽太小或太大！"), ComponentCaption(),
                    PromptIcon::Error);
        return change;
    }
    // The selected lines, last first, so that moving one leaves the indexes
    // of those before it unchanged.
    std::vector<int> lines;
    for (const CTableCell* c : selection_) {
        const auto [r, k] = CellPosition(c);
        const int i = rows ? r : k;
        // Duplicates are dropped, since several selected cells can share a line.
        if (i >= 0 && std::find(lines.begin(), lines.end(), i) == lines.end())
            lines.push_back(i);
    }
    std::sort(lines.rbegin(), lines.rend());
    for (int i : lines) {
        const int32_t now = rows ? RowLineHeight(i) : ColumnLineWidth(i);
        // Each line's far edge moves by the difference from the target: a row of 150 set to 120
        // gets a delta of -30. Each ResizeLine records its own undo step, and the results are
        // merged into one change.
        change.Absorb(ResizeLine(view, i + 1, size - now, rows));
    }
    return change;
}

TableChange CTableFrame::SetRowHeight(ObjectView& view, int32_t height)
{
    return SetLineSize(view, height, true);
}

TableChange CTableFrame::SetColumnWidth(ObjectView& view, int32_t width)
{
    return SetLineSize(view, width, false);
}

} // namespace lanmo
