// The table in cell mode: clicks choose and select cells, typing edits the
// current cell, and leaving a cell formats what was typed.
#include "component/table/table_frame.h"

#include <algorithm>

namespace lanmo {

namespace {

// The platform's button-state bit for Shift, as the view passes it.
constexpr uint32_t kShiftHeld = 0x0004;

// Does nothing for a cell already in edit mode, so repeated typing keeps the caret where it is.
// Otherwise the caret goes to the normalized end of the text and the typing attributes are taken
// from there.
void StartEditing(ObjectView& view, CTableCell& cell)
{
    if (cell.GetEditMode() != 0)
        return;
    cell.BeginEdit(view);
    cell.SetCaret(cell.NormalizeCaret(cell.EndPosition()));
    cell.SyncTypingAttributes();
}

} // namespace

CTableCell* CTableFrame::EditingCell() const
{
    // The current cell counts only while it is in edit mode.
    return current_ && current_->GetEditMode() != 0 ? current_ : nullptr;
}

void CTableFrame::OnButtonDown(ObjectView& view, uint32_t flags, Point point)
{
    // The click arrives in view coordinates; cells are positioned relative to the table's
    // top-left.
    const int32_t x = point.x - bounds_.left;
    const int32_t y = point.y - bounds_.top;
    CTableCell* cell = CellAtPoint(x, y);
    if (!cell)
        return;
    if ((flags & kShiftHeld) && current_ && current_ != cell) {
        // The block of lines that holds both cells, merged cells whole.
        const auto corners = [&](const CTableCell& c) {
            const Rect r = c.GetBounds();
            // The far corner uses bottom-1 and right-1 because a cell's bottom is the next line's
            // start. A cell 20..45 with a next row at 45 would otherwise name that next row.
            return std::array{RowIndexAt(r.top), ColumnIndexAt(r.left), RowIndexAt(r.bottom - 1),
                              ColumnIndexAt(r.right - 1)};
        };
        const auto a = corners(*current_);
        const auto b = corners(*cell);
        // current_ is set back after SelectBlock so the first cell stays the anchor for further
        // Shift-clicks.
        CTableCell* anchor = current_;
        if (CTableCell* editing = EditingCell())
            editing->EndEdit(view);
        SelectBlock(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3]));
        current_ = anchor;
        Invalidate(view, false);
        return;
    }
    // A plain click is offered to ClickControl first; if it takes the click, selection and editing
    // stay unchanged.
    if (ClickControl(view, x, y))
        return;
    // Clicking the cell already being edited keeps its edit; only moving to another cell ends it.
    if (current_ != cell)
        if (CTableCell* editing = EditingCell())
            editing->EndEdit(view);
    current_ = cell;
    selection_ = {cell};
    CBasicObj::SetEditMode(view, 1);
    // Reached with Shift only when there is no current cell or the same cell was clicked; those
    // clicks are not reported as cell clicks.
    if (!(flags & kShiftHeld))
        view.CellClicked(*cell);
    // Editing starts only for unprotected cells in a document that is not read-only.
    if (cell->GetProtect() == kFree && view.Protection() != DocProtection::ReadOnly)
        StartEditing(view, *cell);
    Invalidate(view, false);
}

void CTableFrame::InsertText(ObjectView& view, const GbkString& text)
{
    CTableCell* cell = current_;
    if (!cell || cell->GetProtect() != kFree)
        return;
    StartEditing(view, *cell);
    CBasicObj::SetEditMode(view, 1);
    // A cell with text records its own edit; typing into an empty one
    // records nothing, so the table records the step.
    if (cell->Rows().empty())
        view.RecordUndo(*this);
    cell->InsertTyped(view, text, cell->IsOvertype());
    Invalidate(view, false);
}

void CTableFrame::InsertParagraph(ObjectView& view)
{
    CTableCell* cell = current_;
    if (!cell || cell->GetProtect() != kFree)
        return;
    StartEditing(view, *cell);
    cell->InsertParagraph(view);
    Invalidate(view, false);
}

void CTableFrame::SetEditMode(ObjectView& view, int32_t on)
{
    // Leaving cell mode ends any open cell edit before the base state changes, so no cell stays
    // editing.
    if (on == 0)
        if (CTableCell* editing = EditingCell())
            editing->EndEdit(view);
    CBasicObj::SetEditMode(view, on);
    Invalidate(view, false);
}

namespace {

CellPropertiesRunner& CellSheet()
{
    // Built on first use; SetCellPropertiesRunner replaces it.
    static CellPropertiesRunner runner;
    return runner;
}

} // namespace

void SetCellPropertiesRunner(CellPropertiesRunner runner) { CellSheet() = std::move(runner); }

void CTableFrame::ShowProperties(ObjectView& view)
{
    // Outside cell mode, or with neither a current cell nor a selection, the frame's own property
    // sheet is shown.
    if (GetEditMode() == 0 || (!current_ && Selection().empty())) {
        CFilledObj::ShowProperties(view);
        return;
    }
    // With no runner installed the call does nothing.
    if (CellSheet())
        CellSheet()(view, *this);
}

bool CTableFrame::ToggleCellProtection(ObjectView& view)
{
    // Falls back to the current cell when nothing is selected; false means there was nothing to
    // change.
    std::vector<CTableCell*> cells = selection_;
    if (cells.empty() && current_)
        cells.push_back(current_);
    if (cells.empty())
        return false;
    // If every chosen cell is protected they all become free; if any is free they all become
    // protected. Two protected and one free cell all end up protected.
    const bool allProtected =
        std::all_of(cells.begin(), cells.end(), [](const CTableCell* c) { return c->GetProtect() != kFree; });
    for (CTableCell* c : cells) {
        // An open edit is ended before its cell's protection changes.
        if (c->GetEditMode() != 0)
            c->EndEdit(view);
        c->SetProtect(allProtected ? kFree : kProtected);
    }
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

} // namespace lanmo
