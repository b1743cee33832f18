/*
 * Implements two drag tools on tables: one draws row or column lines, the other hides cell edges.
 * A press remembers the unprotected table under the pointer, moves update the cursor and the drag
 * outline, and the release converts both ends of the drag to table coordinates and hands them to
 * DrawLine or EraseLine. Both of these snap the points to cell edges, end any cell editing and
 * apply the change through TableEditStep, so one drag adds at most one undo step.
 */
#include "component/view/tools/table_line_tool.h"

#include "component/model/table_page.h"
#include "component/table/table_frame.h"
#include "component/view/table_view.h"
#include "component/view/tools/table_tool.h"

#include <QCursor>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lanmo {
namespace {

constexpr int32_t kSnapDistance = 6;    // points this near a cell edge land on it
constexpr int32_t kEraseDistance = 2;   // edges this near an erase segment are hidden
constexpr int kHiddenEdge = 5;          // the edge style that draws no line

// The table under a page point, or null.
CTableFrame* TableAt(CTableView& view, Point at)
{
    CTablePage* page = view.CurrentTablePage();
    // Only a table hit on the current page counts; any other object under the point gives null.
    return page ? dynamic_cast<CTableFrame*>(page->ObjectAtPoint(view, at, false)) : nullptr;
}

Point ToTable(const CTableFrame& table, Point p)
{
    const Rect b = table.GetBounds().Normalized();
    return {p.x - b.left, p.y - b.top};
}

// A point snaps to `a` or `b` when within the snap distance of one.
int32_t SnapTo(int32_t v, int32_t a, int32_t b)
{
    // When both values are within reach, `a` wins, so in a cell no wider than twice the snap
    // distance the point snaps to the left or top edge.
    if (std::abs(v - a) <= kSnapDistance)
        return a;
    if (std::abs(v - b) <= kSnapDistance)
        return b;
    return v;
}

// The drag straightened to its longer direction, from its start.
Point Straightened(Point from, Point to)
{
    return std::abs(to.x - from.x) >= std::abs(to.y - from.y) ? Point{to.x, from.y} : Point{from.x, to.y};
}

} // namespace

CDrawTool* CTableLineTool::Find(int type)
{
    // One instance of each type lives for the whole program; its index is the type minus 24.
    static std::array<CTableLineTool, 2> tools{CTableLineTool(kDrawTableLinesTool),
                                               CTableLineTool(kEraseTableLinesTool)};
    if (type == kDrawTableLinesTool || type == kEraseTableLinesTool)
        return &tools[size_t(type - kDrawTableLinesTool)];
    return nullptr;
}

Point CTableLineTool::Snap(const CTableFrame& table, Point p)
{
    const int32_t width = table.Width(), height = table.Height();
    // The upper bound is never below 0, so a table with no size clamps every point to 0.
    Point q{std::clamp(p.x, 0, std::max(0, width)), std::clamp(p.y, 0, std::max(0, height))};
    // On the right or bottom border the cell is the one inside the table.
    if (const CTableCell* cell = table.CellAtPoint(std::min(q.x, width - 1), std::min(q.y, height - 1))) {
        const Rect c = cell->GetBounds();
        q = {SnapTo(q.x, c.left, c.right), SnapTo(q.y, c.top, c.bottom)};
    }
    return q;
}

bool CTableLineTool::DrawLine(CTableView& view, CTableFrame& table, Point from, Point to)
{
    from = Snap(table, from);
    to = Snap(table, to);
    if (from == to)
        return false;
    const int32_t dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    // A short diagonal inside one cell is not a line across cells.
    const CTableCell* start = table.CellAtPoint(from.x, from.y);
    // A drag 10 across and 8 down that starts and ends in the same cell is refused. A drag 10
    // across and 3 down is drawn as a horizontal line.
    if (start && start == table.CellAtPoint(to.x, to.y) && dx > kSnapDistance && dy > kSnapDistance)
        return false;
    if (CTableCell* editing = table.EditingCell())
        editing->EndEdit(view);
    // A line that ends on a row (column) line stops there: the cells beyond
    // it are not crossed.
    return TableEditStep(view, table, [&] {
        // The longer direction wins, and a tie goes vertical. The line runs through the endpoint
        // nearer the top (left) and covers the range up to one unit short of the far end.
        if (dy >= dx) {
            const Point upper = from.y <= to.y ? from : to;
            return !table.DrawVerticalLine(view, upper.x, std::min(from.y, to.y), std::max(from.y, to.y) - 1).Empty();
        }
        const Point left = from.x <= to.x ? from : to;
        return !table.DrawHorizontalLine(view, left.y, std::min(from.x, to.x), std::max(from.x, to.x) - 1).Empty();
    });
}

bool CTableLineTool::EraseLine(CTableView& view, CTableFrame& table, Point from, Point to)
{
    from = Snap(table, from);
    // Only the end is straightened, onto the line through the already snapped start.
    to = Snap(table, Straightened(from, to));
    if (from == to)
        return false;
    const bool horizontal = from.y == to.y;
    const int32_t at = horizontal ? from.y : from.x;
    const int32_t low = horizontal ? std::min(from.x, to.x) : std::min(from.y, to.y);
    const int32_t high = horizontal ? std::max(from.x, to.x) : std::max(from.y, to.y);
    if (CTableCell* editing = table.EditingCell())
        editing->EndEdit(view);
    return TableEditStep(view, table, [&] {
        bool changed = false;
        for (const auto& cell : table.Cells()) {
            const Rect c = cell->GetBounds();
            const int edge = horizontal ? 1 : 0;   // the bottom or the right edge
            const int32_t position = horizontal ? c.bottom : c.right;
            const int32_t first = horizontal ? c.left : c.top, last = horizontal ? c.right : c.bottom;
            // An edge is hidden only if it lies within 2 units of the drag line and its whole
            // length lies inside the dragged range, and only bottom and right edges are examined.
            // Edges that are already hidden are left alone, so `changed` means a real change and
            // no empty step is recorded.
            if (std::abs(position - at) > kEraseDistance || first < low || last > high ||
                cell->GetEdgeStyle(edge) == kHiddenEdge)
                continue;
            cell->SetEdge(edge, kHiddenEdge, cell->GetEdgeColor(edge));
            changed = true;
        }
        if (changed)
            table.Invalidate(view, true);
        return changed;
    });
}

void CTableLineTool::OnLButtonDown(CTableView& view, uint32_t flags, Point p)
{
    CDrawTool::OnLButtonDown(view, flags, p);
    table_ = TableAt(view, p);
    // A protected table is ignored, so the release finds no table and changes nothing.
    if (table_ && table_->GetProtect() != CBasicObj::kFree)
        table_ = nullptr;
}

void CTableLineTool::OnMouseMove(CTableView& view, uint32_t, Point p)
{
    DragState& d = Drag();
    d.previous = d.current;
    d.current = p;
    // While the button is down, the cursor reflects the table that was pressed, not whatever lies
    // under the pointer now.
    const bool overTable = d.buttonDown ? table_ != nullptr : TableAt(view, p) != nullptr;
    view.viewport()->setCursor(QCursor(!overTable ? Qt::ForbiddenCursor
                                       : type_ == kDrawTableLinesTool ? Qt::CrossCursor
                                                                      : Qt::PointingHandCursor));
    if (d.buttonDown)
        view.viewport()->update();
}

void CTableLineTool::OnLButtonUp(CTableView& view, uint32_t, Point p)
{
    DragState& d = Drag();
    const bool wasDown = d.buttonDown;
    d.buttonDown = false;
    d.current = p;
    CTableFrame* table = table_;
    // Table_ is cleared before the checks, so every release ends the gesture. A release without a
    // press, with no unprotected table, or after the current page has changed then does nothing.
    table_ = nullptr;
    view.viewport()->update();
    // The tool stays chosen for the next line.
    if (!wasDown || !table || table->GetPage() != view.CurrentTablePage())
        return;
    const Point from = ToTable(*table, d.down), to = ToTable(*table, p);
    if (type_ == kDrawTableLinesTool)
        DrawLine(view, *table, from, to);
    else
        EraseLine(view, *table, from, to);
}

void CTableLineTool::OnRButtonDown(CTableView& view, uint32_t, Point)
{
    table_ = nullptr;
    view.SetToolType(kSelectToolType);
}

std::vector<Rect> CTableLineTool::DragOutlines(const CTableView&) const
{
    const DragState& d = Drag();
    if (!d.buttonDown || !table_)
        return {};
    // The erase outline shows the straightened segment that the release will act on.
    const Point end = type_ == kEraseTableLinesTool ? Straightened(d.down, d.current) : d.current;
    return {Rect{d.down.x, d.down.y, end.x, end.y}};
}

} // namespace lanmo
