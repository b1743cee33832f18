// Splitting a table along one of its lines into two tables, and joining two
// tables that share a whole edge into one.

#include "component/table/table_frame.h"

#include <algorithm>

namespace lanmo {

bool CTableFrame::CanSplitAt(int index, bool rows) const
{
    const int count = rows ? RowCount() : ColumnCount();
    if (index < 1 || index >= count)
        return false;
    const int32_t cut = rows ? RowTop(index) : ColumnLeft(index);
    return std::none_of(cells_.begin(), cells_.end(), [&](const auto& c) {
        const Rect r = c->GetBounds();
        // A cell straddling the cut blocks the split, while one ending exactly on it does not.
        // With row tops 0, 20, 45, cutting at row 1 (20) fails if a cell spans 0..45.
        return rows ? r.top < cut && r.bottom > cut : r.left < cut && r.right > cut;
    });
}

std::unique_ptr<CTableFrame> CTableFrame::SplitTable(ObjectView& view, int index, bool rows)
{
    if (!CanSplitAt(index, rows))
        return nullptr;
    const int32_t cut = rows ? RowTop(index) : ColumnLeft(index);
    // The old area is invalidated before the shapes change and again afterwards.
    Invalidate(view, false);
    // The new table takes this one's look; its cells are moved over, so
    // they keep their text, formats and names.
    auto part = std::make_unique<CTableFrame>();
    part->CopyFrom(*this);
    // The copied look keeps no cells, indexes or name, so the new table starts empty and unnamed.
    part->cells_.clear();
    part->rows_.clear();
    part->columns_.clear();
    part->name_.clear();
    // Moved cells are shifted by the cut so they sit at the new table's origin. For a row cut at
    // 20, a cell with top 20 gets top 0.
    const int32_t dx = rows ? 0 : cut;
    const int32_t dy = rows ? cut : 0;
    // The new table starts as a zero-size rectangle at the cut point.
    part->SetRectRaw(bounds_.left + dx, bounds_.top + dy, bounds_.left + dx, bounds_.top + dy);
    std::vector<CTableCell*> leaving;
    // The leaving cells are gathered first because TakeCell changes cells_ while it is being
    // walked.
    for (const auto& c : cells_)
        if ((rows ? c->GetTop() : c->GetLeft()) >= cut)
            leaving.push_back(c.get());
    for (CTableCell* c : leaving) {
        std::unique_ptr<CTableCell> cell = TakeCell(c);
        const Rect r = cell->GetBounds();
        cell->SetRectRaw(r.left - dx, r.top - dy, r.right - dx, r.bottom - dy);
        part->AddCell(std::move(cell));
    }
    // The selection may name cells that just moved, so it is emptied.
    selection_.clear();
    part->RebuildIndexes();
    RebuildIndexes();
    view.MarkModified();
    Invalidate(view, false);
    return part;
}

bool CTableFrame::SharesEdge(const CTableFrame& first, const CTableFrame& second, bool stacked)
{
    const Rect a = first.GetBounds();
    const Rect b = second.GetBounds();
    // A table cannot join itself or a table with no cells.
    if (&first == &second || first.cells_.empty() || second.cells_.empty())
        return false;
    // Stacked means the second table lies directly below with the same left and right; otherwise
    // it lies directly right with the same top and bottom.
    return stacked ? a.bottom == b.top && a.left == b.left && a.right == b.right
                   : a.right == b.left && a.top == b.top && a.bottom == b.bottom;
}

bool CTableFrame::JoinTable(ObjectView& view, const CTableFrame& second, bool stacked)
{
    if (!SharesEdge(*this, second, stacked))
        return false;
    Invalidate(view, false);
    const Rect at = second.GetBounds();
    // The offset carries the second table's cells into this table's coordinates. If this one
    // starts at top 100 and the second at 200, dy is 100 and a cell at top 0 lands at 100.
    const int32_t dx = at.left - bounds_.left;
    const int32_t dy = at.top - bounds_.top;
    // The second table's cells are copied, so the second table itself is left as it was.
    for (const auto& cell : second.cells_) {
        auto copy = std::make_unique<CTableCell>();
        copy->CopyFrom(*cell);
        copy->SetRectRaw(cell->GetLeft() + dx, cell->GetTop() + dy, cell->GetRight() + dx, cell->GetBottom() + dy);
        AddCell(std::move(copy));
    }
    RebuildIndexes();
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

} // namespace lanmo
