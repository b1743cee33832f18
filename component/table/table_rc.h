#pragma once
// CTableRC: one line of a table's index. A row line holds the cells that
// share one top, ascending by left; a column line the cells that share one
// left, ascending by top. The line owns nothing: the cells belong to the
// table, and a line only points at them. Its bounds are the union of its
// cells' rectangles.

#include "component/model/basic_obj.h"

#include <memory>
#include <vector>

namespace lanmo {

class CTableCell;

class CTableRC : public CBasicObj {
    LANMO_DECLARE_CLASS(CTableRC)
public:
    CTableRC();
    ~CTableRC() override;

    // The record is only the cells (an object array); the line's own
    // CBasicObj fields are not stored. Reading keeps the cells in
    // TakeLoadedCells until the table takes them.
    void Serialize(CArchive& ar) override;

    const std::vector<CTableCell*>& Cells() const { return cells_; }
    int CellCount() const { return static_cast<int>(cells_.size()); }
    CTableCell* Cell(int i) const;
    // Row lines compare lefts, column lines tops: the cell goes before the
    // first member whose key is greater (after equal ones).
    void InsertOrdered(CTableCell* cell, bool byLeft);
    void Append(CTableCell* cell) { cells_.push_back(cell); }
    void Remove(const CTableCell* cell);
    // The bounds become the union of the cells' rectangles.
    void RecomputeBounds();

    std::vector<std::unique_ptr<CTableCell>> TakeLoadedCells();

private:
    std::vector<CTableCell*> cells_;
    std::vector<std::unique_ptr<CTableCell>> loaded_;
};

} // namespace lanmo
