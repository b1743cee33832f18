/*
 * Implements the table line: an ordered list of cell pointers with lookup, ordered insertion,
 * removal and a bounds union. Loading reads owned cells into loaded_, drops nulls and points
 * cells_ at them. TakeLoadedCells then hands that ownership to the table, and cells_ keeps
 * pointing at the same cells.
 */
#include "component/table/table_rc.h"

#include "component/model/archive.h"
#include "component/table/table_cell.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTableRC, CBasicObj, 2000)

CTableRC::CTableRC() = default;
CTableRC::~CTableRC() = default;

void CTableRC::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObjectList(cells_);
        return;
    }
    // Cleared first so a reload keeps no pointers from before.
    cells_.clear();
    loaded_ = ar.ReadOwnedArray<CTableCell>();
    // Nulls are dropped before pointers are taken, so a load never puts a null into cells_.
    std::erase(loaded_, nullptr);
    for (const auto& cell : loaded_)
        cells_.push_back(cell.get());
}

CTableCell* CTableRC::Cell(int i) const
{
    // An index out of range gives null.
    return i >= 0 && i < CellCount() ? cells_[static_cast<std::size_t>(i)] : nullptr;
}

void CTableRC::InsertOrdered(CTableCell* cell, bool byLeft)
{
    const Rect r = cell->GetBounds();
    const int32_t key = byLeft ? r.left : r.top;
    // upper_bound places the cell after equal keys: with keys 0, 30, 30, 60 a new 30 goes to index
    // 3.
    const auto at = std::upper_bound(cells_.begin(), cells_.end(), key, [byLeft](int32_t k, const CTableCell* c) {
        return k < (byLeft ? c->GetLeft() : c->GetTop());
    });
    cells_.insert(at, cell);
}

void CTableRC::Remove(const CTableCell* cell)
{
    // Removes every occurrence of the pointer; a cell not in the line leaves it unchanged.
    std::erase(cells_, cell);
}

void CTableRC::RecomputeBounds()
{
    if (cells_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first cell's rectangle, not an empty one, keeps the origin out of the
    // union.
    Rect u = cells_.front()->GetBounds();
    for (const CTableCell* c : cells_) {
        const Rect r = c->GetBounds();
        u.left = std::min(u.left, r.left);
        u.top = std::min(u.top, r.top);
        u.right = std::max(u.right, r.right);
        u.bottom = std::max(u.bottom, r.bottom);
    }
    bounds_ = u;
}

std::vector<std::unique_ptr<CTableCell>> CTableRC::TakeLoadedCells()
{
    return std::move(loaded_);
}

} // namespace lanmo
