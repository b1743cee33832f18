// Cutting a table along a line into two tables and joining two tables that
// share a whole edge.
#include "tests/component/table/table_fixture.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::LineCounts;
using test::TableTestView;

// Checks that a table can be cut along a row or column line into a kept table and a new part, that
// a cut is refused where a merged cell crosses the line or at the table's outer edge, and that two
// tables join only when an edge of one fully meets an edge of the other. Each test builds grids
// with MakeGrid, acts through the shared TableTestView member, and reads back bounds, per-row cell
// counts from LineCounts, and cell counts. The last test stores a table, splits it, joins it back,
// and requires the same stored bytes, so a split followed by a join must cancel out exactly.
class TableSplitTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterTables(); }
    TableTestView view;
};

TEST_F(TableSplitTest, CutsAlongALineIntoTwoTablesInPlace)
{
    // Each case names the kind of line and its index, and gives the expected bounds and per-row
    // cell counts of the kept table and of the part cut off.
    struct Case {
        const char* name;
        bool rows;
        int index;
        Rect keptBounds, partBounds;
        std::vector<int> keptRows, partRows;
    };
    // A 3 x 3 table of 100 x 50 cells at (1000, 2000).
    const Case cases[] = {
        {"rows", true, 1, {1000, 2000, 1300, 2050}, {1000, 2050, 1300, 2150}, {3}, {3, 3}},
        {"columns", false, 2, {1000, 2000, 1200, 2150}, {1200, 2000, 1300, 2150}, {2, 2, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = CTableFrame::MakeGrid(3, 3, 100, 50, 1000, 2000);
        // The bottom-right cell gets a text and a name so it can still be found after it moves
        // into the part.
        table->CellAt(2, 2)->SetText(view, Gbk("末"));
        table->CellAt(2, 2)->SetName(Gbk("last"));
        auto part = table->SplitTable(view, c.index, c.rows);
        ASSERT_TRUE(part);
        EXPECT_EQ(table->GetBounds(), c.keptBounds);
        EXPECT_EQ(part->GetBounds(), c.partBounds);
        EXPECT_EQ(LineCounts(*table, true), c.keptRows);
        EXPECT_EQ(LineCounts(*part, true), c.partRows);
        // No cell is lost or duplicated by the cut: the two tables hold the nine cells between
        // them.
        EXPECT_EQ(table->CellCount() + part->CellCount(), 9);
        // The moved cell keeps its text and name, relative to its new table.
        const CTableCell* last = part->FindCell(Gbk("last"));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->GetText(), Gbk("末"));
        // Cell coordinates are relative to their table, so the moved corner cell's right and
        // bottom equal the part's width and height.
        EXPECT_EQ(last->GetRight(), part->Width());
        EXPECT_EQ(last->GetBottom(), part->Height());
        EXPECT_GT(view.modified, 0);
    }
}

TEST_F(TableSplitTest, RefusesALineACellCrossesOrTheTableEdge)
{
    auto table = CTableFrame::MakeGrid(3, 3, 100, 50);
    table->SelectBlock(0, 0, 1, 0);
    ASSERT_FALSE(table->MergeCells(view).Empty());   // a cell across row line 1
    EXPECT_FALSE(table->CanSplitAt(1, true));
    EXPECT_FALSE(table->CanSplitAt(0, true));
    EXPECT_FALSE(table->CanSplitAt(3, true));
    EXPECT_TRUE(table->CanSplitAt(2, true));
    EXPECT_TRUE(table->CanSplitAt(1, false));
    const int cells = table->CellCount();
    // A refused split returns no part and leaves the cell count as it was.
    EXPECT_FALSE(table->SplitTable(view, 1, true));
    EXPECT_EQ(table->CellCount(), cells);
}

TEST_F(TableSplitTest, JoinsOnlyTablesThatShareAWholeEdge)
{
    // Each case places the second table by its bounds, says whether it is asked to join below
    // (stacked) or to the right, and says whether the join must succeed.
    struct Case {
        const char* name;
        Rect second;   // 2 x 1 cells of 100 x 50
        bool stacked;
        bool joins;
    };
    // The first table: 1 x 2 cells of 100 x 50 at (0, 0), i.e. 200 x 50.
    const Case cases[] = {
        {"below, same sides", {0, 50, 200, 150}, true, true},
        {"below, narrower", {0, 50, 100, 150}, true, false},
        {"below with a gap", {0, 60, 200, 160}, true, false},
        {"right, same top and bottom", {200, 0, 400, 50}, false, true},
        {"right, taller", {200, 0, 300, 100}, false, false},
        {"below, asked side by side", {0, 50, 200, 150}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = CTableFrame::MakeGrid(1, 2, 100, 50);
        // The grid size comes from the bounds. For example, {0, 50, 200, 150} gives 100 / 50 = 2
        // rows and 200 / 100 = 2 columns.
        const int rows = c.second.Height() / 50;
        const int columns = c.second.Width() / 100;
        auto second = CTableFrame::MakeGrid(rows, columns, 100, 50, c.second.left, c.second.top);
        second->CellAt(0, 0)->SetText(view, Gbk("乙"));
        // For every case, SharesEdge and JoinTable give the same answer. A gap of 10, a narrower
        // or taller neighbour, and a table below asked to join side by side are all refused.
        EXPECT_EQ(CTableFrame::SharesEdge(*first, *second, c.stacked), c.joins);
        EXPECT_EQ(first->JoinTable(view, *second, c.stacked), c.joins);
        // A successful join grows the first table to cover both; the right-hand join, for example,
        // gives {0, 0, 400, 50}. A refused join leaves the table at 200 x 50.
        const Rect joined = c.joins ? Rect{0, 0, std::max(200, c.second.right), std::max(50, c.second.bottom)}
                                    : Rect{0, 0, 200, 50};
        EXPECT_EQ(first->GetBounds(), joined);
        EXPECT_EQ(first->CellCount(), 2 + (c.joins ? second->CellCount() : 0));
        // The second table is left whole for its caller.
        EXPECT_EQ(second->CellCount(), rows * columns);
        if (c.joins) {
            // The moved cell is found by a point one unit inside the second table's former
            // top-left corner.
            const CTableCell* moved = first->CellAtPoint(c.second.left + 1, c.second.top + 1);
            ASSERT_TRUE(moved);
            EXPECT_EQ(moved->GetText(), Gbk("乙"));
        }
    }
}

TEST_F(TableSplitTest, SplitThenJoinGivesTheTableBack)
{
    auto table = CTableFrame::MakeGrid(3, 2, 100, 50, 10, 20);
    const QByteArray before = test::Store(*table);
    auto part = table->SplitTable(view, 1, true);
    ASSERT_TRUE(part);
    ASSERT_TRUE(table->JoinTable(view, *part, true));
    EXPECT_EQ(LineCounts(*table, true), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(table->GetBounds(), (Rect{10, 20, 210, 170}));
    EXPECT_EQ(test::Store(*table), before);
}

} // namespace
} // namespace lanmo
