// Edges of a selection and the table formats: each format starts from a bare
// table (invisible edges, no outer border, white fills) and applies a short
// recipe of fills, edges and border sides.
#include "component/table/table_frame.h"

#include <algorithm>

namespace lanmo {

namespace {

// Which cells a recipe step addresses.
enum class CellSet { All, Row0, Column0, EvenRows, OddRows, EvenColumns, OddColumns };
// Which edges an Edges step sets.
enum class EdgeSet { All, BottomOfAll, RightOfAll, BottomOfRow0, RightOfColumn0 };

// One recipe step. kind picks the action, and which, style and colour feed it. Unused fields stay
// zero, so a step written as {Step::RowStripes} carries only its kind.
struct Step {
    enum Kind { Fill, SetEdges, OuterAll, OuterTopBottom, OuterLeftRight, RowStripes, ColumnStripes } kind;
    // Cast back to CellSet for Fill steps and to EdgeSet for SetEdges steps; the other kinds
    // ignore it.
    int which = 0;        // CellSet or EdgeSet
    // Pen style, read only by SetEdges and OuterAll steps.
    int style = 0;
    uint32_t colour = 0;
};

// The helpers fill Step in member order (kind, which, style, colour); F passes style 0 because a
// fill uses no pen.
constexpr Step F(CellSet c, uint32_t colour) { return {Step::Fill, static_cast<int>(c), 0, colour}; }
constexpr Step E(EdgeSet e, int style, uint32_t colour) { return {Step::SetEdges, static_cast<int>(e), style, colour}; }
constexpr Step OA(int style, uint32_t colour) { return {Step::OuterAll, 0, style, colour}; }
// OTB and OLR take no style, so their steps leave borderStyle_ as it was before the format was
// applied.
constexpr Step OTB(uint32_t colour) { return {Step::OuterTopBottom, 0, 0, colour}; }
constexpr Step OLR(uint32_t colour) { return {Step::OuterLeftRight, 0, 0, colour}; }

using C = CellSet;
using G = EdgeSet;

// The recipes, after the bare table, by format number.
const std::vector<std::vector<Step>>& Recipes()
{
    // Built once, on the first call. Entry i holds the steps of format i, run in order, so a later
    // step overrides an earlier one on the same cells. In recipe 5 the Column0 fill comes before
    // the Row0 fill, so the top-left cell ends with the Row0 colour.
    static const std::vector<std::vector<Step>> recipes = {
        /* 0 */ {},
        /* 1 */ {OTB(0), E(G::BottomOfRow0, 0, 0)},
        /* 2 */ {E(G::BottomOfRow0, 100, 0), E(G::RightOfColumn0, 100, 0)},
        /* 3 */ {OA(100, 0), F(C::Row0, 0)},
        /* 4 */ {OTB(0), E(G::BottomOfRow0, 0, 0), E(G::RightOfColumn0, 0, 0)},
        /* 5 */ {OTB(0), E(G::BottomOfRow0, 0, 0), F(C::Column0, 0xC0C0C0), F(C::Row0, 0x800080)},
        /* 6 */ {OA(100, 0), E(G::BottomOfRow0, 0, 0), F(C::All, 0xC0C0C0), F(C::Row0, 0x800000)},
        /* 7 */ {F(C::All, 0x808040), OA(100, 0x808040), F(C::Row0, 0), E(G::BottomOfAll, 0, 0xFFFF00),
                 F(C::Column0, 0x800000)},
        /* 8 */ {F(C::All, 0x80FFFF), OTB(0), F(C::Row0, 0x000080)},
        /* 9 */ {F(C::All, 0xA6FFFF), OA(100, 0), F(C::EvenColumns, 0xC0C0C0), E(G::BottomOfRow0, 0, 0)},
        /* 10 */ {F(C::EvenColumns, 0x888888), F(C::OddColumns, 0x80FF80), F(C::Row0, 0x800000)},
        /* 11 */ {OA(0, 0x800000), F(C::EvenColumns, 0x888888), F(C::OddColumns, 0xC8C8C8), F(C::Row0, 0x800000)},
        /* 12 */ {F(C::EvenColumns, 0xC4C488), F(C::OddColumns, 0xC8C8C8), F(C::Row0, 0)},
        /* 13 */ {OA(0, 0x808080), E(G::BottomOfRow0, 0, 0x808080), F(C::EvenColumns, 0xC8C8C8),
                  F(C::OddColumns, 0xFFFFFF)},
        /* 14 */ {OA(0, 0), E(G::All, 0, 0)},
        /* 15 */ {E(G::All, 0, 0)},
        /* 16 */ {E(G::BottomOfRow0, 0, 0), E(G::RightOfAll, 0, 0), OTB(0), OLR(0)},
        /* 17 */ {E(G::All, 0, 0), OLR(0), F(C::Row0, 0x80FFFF)},
        /* 18 */ {E(G::All, 0, 0), OA(100, 0), E(G::BottomOfRow0, 100, 0)},
        /* 19 */ {E(G::RightOfAll, 0, 0), OA(100, 0), E(G::BottomOfRow0, 0, 0)},
        /* 20 */ {E(G::All, 0, 0x800000), OA(0, 0x800000), F(C::Row0, 0x800000)},
        /* 21 */ {OA(100, 0x808000), F(C::Row0, 0xB4B4B4), F(C::OddRows, 0xB4B4B4), E(G::BottomOfRow0, 0, 0)},
        /* 22 */ {OTB(0x808080), E(G::BottomOfRow0, 0, 0x800000), F(C::Row0, 0x808040)},
        /* 23 */ {OTB(0), E(G::BottomOfAll, 0, 0), E(G::BottomOfRow0, 100, 0)},
        /* 24 */ {OA(100, 0), E(G::BottomOfAll, 0, 0), E(G::BottomOfRow0, 100, 0), F(C::Row0, 0x808080)},
        /* 25 */ {OA(0, 0), E(G::BottomOfAll, 0, 0), E(G::BottomOfRow0, 100, 0)},
        /* 26 */ {F(C::All, 0xC0C0C0), OA(0, 0), E(G::BottomOfAll, 0, 0), E(G::BottomOfRow0, 100, 0),
                  E(G::RightOfColumn0, 100, 0), F(C::OddRows, 0x808080)},
        /* 27 */ {F(C::All, 0xC0C0C0), OA(100, 0x408000), E(G::BottomOfAll, 0, 0), E(G::BottomOfRow0, 100, 0x408000)},
        /* 28 */ {F(C::All, 0xFFFFC8), OA(0, 0), E(G::BottomOfRow0, 0, 0), F(C::EvenRows, 0x8080FF),
                  F(C::Row0, 0x00FFFF), E(G::RightOfAll, 0, 0)},
        /* 29 */ {F(C::All, 0xC0C0C0), {Step::RowStripes}},
        /* 30 */ {F(C::All, 0xC0C0C0), {Step::ColumnStripes}},
        /* 31 */ {F(C::All, 0xE6E6E6), F(C::EvenRows, 0xC0C0C0), E(G::RightOfAll, 100, 0xFFFFFF),
                  E(G::BottomOfAll, 100, 0xFFFFFF)},
        /* 32 */ {F(C::EvenRows, 0xC0C0C0), E(G::RightOfAll, 0, 0xFFFFFF)},
        /* 33 */ {F(C::EvenColumns, 0xC0C0C0), E(G::BottomOfAll, 0, 0xFFFFFF)},
        /* 34 */ {OA(102, 0), E(G::RightOfAll, 0, 0), E(G::BottomOfAll, 0, 0)},
        /* 35 */ {OA(0, 0), E(G::RightOfAll, 0, 0), E(G::BottomOfAll, 0, 0), F(C::Row0, 0)},
    };
    return recipes;
}

} // namespace

// Holds 36 display names, the same count as the recipe table. They are converted from UTF-8
// literals to GbkString once, on the first call.
const std::vector<GbkString>& TableFormatNames()
{
    static const std::vector<GbkString> names = [] {
        const char* utf8[] = {"(无)", "简明型 1", "简明型 2", "简明型 3", "古典型 1", "古典型 2", "古典型 3",
                              "彩色型 1", "彩色型 2", "竖列型 1", "竖列型 2", "竖列型 3", "竖列型 4", "竖列型 5",
                              "网格型 1", "网格型 2", "网格型 3", "网格型 4", "网格型 5", "网格型 6", "网格型 7",
                              "列表型 1", "列表型 2", "列表型 3", "列表型 4", "列表型 5", "列表型 6", "列表型 7",
                              "列表型 8", "立体型 1", "立体型 2", "流行型 1", "流行型 2", "流行型 3", "典雅型",
                              "专业型"};
        std::vector<GbkString> v;
        for (const char* n : utf8)
            v.push_back(Gbk(n));
        return v;
    }();
    return names;
}

// Resets the table to the bare look, then runs recipe type over it. An out-of-range type returns a
// change with formatted still false and records no undo. The returned change always carries the
// bounds from before the format.
TableChange CTableFrame::ApplyTableFormat(ObjectView& view, int type)
{
    TableChange change;
    change.tableBefore = GetBounds();
    // type indexes Recipes() below, so it must lie both below kFormatCount and inside the recipe
    // table.
    if (type < 0 || type >= kFormatCount)
        return change;
    // Undo is recorded before any cell is touched, so it captures the old edges and fills.
    view.RecordUndo(*this);
    tableFormat_ = type;
    change.formatted = true;
    // Gives the cells of line i, or an empty list when i is past the end, so Row0 and Column0
    // steps do nothing on a table with no rows or columns.
    const auto lineCells = [](const std::vector<std::unique_ptr<CTableRC>>& lines, int i) {
        return i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)]->Cells()
                                                  : std::vector<CTableCell*>{};
    };
    const auto forCells = [&](CellSet which, auto&& act) {
        switch (which) {
        case CellSet::All:
            for (const auto& c : cells_) act(*c);
            break;
        case CellSet::Row0:
            for (CTableCell* c : lineCells(rows_, 0)) act(*c);
            break;
        case CellSet::Column0:
            for (CTableCell* c : lineCells(columns_, 0)) act(*c);
            break;
        // Rows count from zero, so EvenRows starts with the first row: with five rows, EvenRows
        // visits 0, 2 and 4 and OddRows visits 1 and 3.
        case CellSet::EvenRows:
        case CellSet::OddRows:
            for (int i = which == CellSet::EvenRows ? 0 : 1; i < RowCount(); i += 2)
                for (CTableCell* c : lineCells(rows_, i)) act(*c);
            break;
        case CellSet::EvenColumns:
        case CellSet::OddColumns:
            for (int i = which == CellSet::EvenColumns ? 0 : 1; i < ColumnCount(); i += 2)
                for (CTableCell* c : lineCells(columns_, i)) act(*c);
            break;
        }
    };
    // The bare table.
    for (const auto& c : cells_) {
        // Only the pen is cleared; each cell keeps its current edge colour until a later step
        // overwrites it.
        c->SetEdge(0, kPenNull, c->GetEdgeColor(0));
        c->SetEdge(1, kPenNull, c->GetEdgeColor(1));
        c->SetFillColour(0xFFFFFF);
    }
    // Every outer border side is hidden; only OuterAll, OuterTopBottom and OuterLeftRight steps
    // turn sides back on.
    std::fill(std::begin(visible_), std::end(visible_), 0);
    SetFillColour(0xFFFFFF);
    for (const Step& s : Recipes()[static_cast<std::size_t>(type)]) {
        switch (s.kind) {
        case Step::Fill:
            forCells(static_cast<CellSet>(s.which), [&](CTableCell& c) { c.SetFillColour(s.colour); });
            break;
        case Step::SetEdges:
            switch (static_cast<EdgeSet>(s.which)) {
            case EdgeSet::All:
                // Edge 0 is a cell's right edge and edge 1 its bottom edge, as in
                // SetSelectionEdges.
                forCells(CellSet::All, [&](CTableCell& c) { c.SetEdge(0, s.style, s.colour); c.SetEdge(1, s.style, s.colour); });
                break;
            case EdgeSet::BottomOfAll:
                forCells(CellSet::All, [&](CTableCell& c) { c.SetEdge(1, s.style, s.colour); });
                break;
            case EdgeSet::RightOfAll:
                forCells(CellSet::All, [&](CTableCell& c) { c.SetEdge(0, s.style, s.colour); });
                break;
            case EdgeSet::BottomOfRow0:
                forCells(CellSet::Row0, [&](CTableCell& c) { c.SetEdge(1, s.style, s.colour); });
                break;
            case EdgeSet::RightOfColumn0:
                forCells(CellSet::Column0, [&](CTableCell& c) { c.SetEdge(0, s.style, s.colour); });
                break;
            }
            break;
        case Step::OuterAll:
            std::fill(std::begin(visible_), std::end(visible_), 1);
            borderStyle_ = s.style;
            borderColor_ = s.colour;
            break;
        case Step::OuterTopBottom:
            // Shows sides 1 and 3 and sets the colour, leaving the border style unchanged.
            visible_[1] = visible_[3] = 1;
            borderColor_ = s.colour;
            break;
        case Step::OuterLeftRight:
            visible_[0] = visible_[2] = 1;
            borderColor_ = s.colour;
            break;
        case Step::RowStripes:
            // Sets bottom edges row by row with a solid pen in alternating colours: with three
            // rows, rows 0 and 2 get 0x808080 and row 1 gets 0xFFFFFF. RowCount() bounds the loop,
            // and lineCells guards the index into rows_.
            for (int i = 0; i < RowCount(); ++i)
                for (CTableCell* c : lineCells(rows_, i))
                    c->SetEdge(1, kPenSolid, i % 2 ? 0xFFFFFF : 0x808080);
            break;
        case Step::ColumnStripes:
            // The same alternation, applied to right edges column by column.
            for (int i = 0; i < ColumnCount(); ++i)
                for (CTableCell* c : lineCells(columns_, i))
                    c->SetEdge(0, kPenSolid, i % 2 ? 0xFFFFFF : 0x808080);
            break;
        }
    }
    view.MarkModified();
    Invalidate(view, false);
    return change;
}

// Sets one side of the selection's edges to style and colour. Edges owned by cells whose
// protection is not kFree are skipped. If none remain, no undo is recorded and formatted stays
// false.
TableChange CTableFrame::SetSelectionEdges(ObjectView& view, EdgeSide side, int style, uint32_t colour)
{
    TableChange change;
    change.tableBefore = GetBounds();
    if (selection_.empty())
        return change;
    // The bounding rectangle of the whole selection; a cell's side counts as an outer side only
    // when it lies on this rectangle.
    const Rect r = SelectionRect();
    std::vector<std::pair<CTableCell*, int>> edges;   // cell, edge (0 right, 1 bottom)
    for (CTableCell* c : selection_) {
        const Rect b = c->GetBounds();
        switch (side) {
        // A cell has no left edge of its own: its left line is the right edge of each cell just
        // left of it. For a cell with left 10, top 0 and bottom 20, neighbours are searched on x 9
        // from y 0 to 19, and only those whose right is exactly 10 are kept. With no such
        // neighbour, this side adds nothing.
        case EdgeSide::Left:
            if (b.left == r.left)
                for (CTableCell* n : CellsOnVerticalLine(b.left - 1, b.top, b.bottom - 1))
                    if (n->GetRight() == b.left)
                        edges.emplace_back(n, 0);
            break;
        // Top works like Left: the bottom edge of each cell just above owns the line.
        case EdgeSide::Top:
            if (b.top == r.top)
                for (CTableCell* n : CellsOnHorizontalLine(b.top - 1, b.left, b.right - 1))
                    if (n->GetBottom() == b.top)
                        edges.emplace_back(n, 1);
            break;
        case EdgeSide::Right:
            if (b.right == r.right)
                edges.emplace_back(c, 0);
            break;
        case EdgeSide::Bottom:
            if (b.bottom == r.bottom)
                edges.emplace_back(c, 1);
            break;
        // Inside sets the right edge of every cell not on the selection's right and the bottom
        // edge of every cell not on its bottom, which covers every inner line.
        case EdgeSide::Inside:
            if (b.right != r.right)
                edges.emplace_back(c, 0);
            if (b.bottom != r.bottom)
                edges.emplace_back(c, 1);
            break;
        }
    }
    // The check is made on the cell that owns the edge. For Left and Top that is the neighbour,
    // which may lie outside the selection. A neighbour beside several selected cells is listed
    // more than once and is simply set again with the same values.
    std::erase_if(edges, [](const auto& e) { return e.first->GetProtect() != kFree; });
    if (edges.empty())
        return change;
    // Undo is recorded only once at least one edge will change.
    view.RecordUndo(*this);
    for (auto [cell, edge] : edges)
        cell->SetEdge(edge, style, colour);
    change.formatted = true;
    view.MarkModified();
    Invalidate(view, false);
    return change;
}

} // namespace lanmo
