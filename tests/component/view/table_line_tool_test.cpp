// The table line tools with real mouse events: "绘制表格" (2897) splits the
// cells a drag crosses, "擦表格线" (2898) hides the edges a drag runs along,
// each drag one undo step; and a table dragged onto another page keeps the
// number its formulas use.
#include "tests/component/view/tool_test_support.h"

#include "component/table/table_frame.h"
#include "component/view/tools/table_line_tool.h"
#include "component/view/tools/table_tool.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

// A 2 x 2 table of cells 200 x 100 at (100, 100).
constexpr int kLeft = 100, kTop = 100;

class TableLineToolTest : public ToolTest {
protected:
    CTableFrame& AddTable(int page = 0, int left = kLeft, int top = kTop)
    {
        auto grid = CTableFrame::MakeGrid(2, 2, 200, 100, left, top);
        grid->SetAboveText();
        CTableFrame* table = AddTableToPage(*view_, Page(page), std::move(grid));
        // Clears the modified flag after the table is added, so later checks see only what the
        // tool changed.
        session_.Data().SetModified(false);
        return *table;
    }
    // Counts the cells on each row line: an untouched 2 x 2 grid gives {2, 2}, and a split through
    // the first column of both rows gives {3, 3}.
    static std::vector<int> RowLines(const CTableFrame& t)
    {
        std::vector<int> out;
        for (int r = 0; r < t.RowCount(); ++r)
            out.push_back(static_cast<int>(t.RowLine(r)->Cells().size()));
        return out;
    }
};

TEST_F(TableLineToolTest, DrawnLinesSplitTheCrossedCellsAsOneStepEach)
{
    struct Case {
        const char* what;
        Point from, to;   // table points
        std::vector<int> rowLines;
        int columns;
    } cases[] = {
        {"vertical through the first column", {100, 3}, {102, 196}, {3, 3}, 3},
        {"vertical through the top row only", {300, 4}, {300, 96}, {3, 2}, 3},
        {"horizontal through both columns", {3, 50}, {397, 52}, {2, 2, 2}, 2},
        {"horizontal ending half way", {2, 150}, {200, 150}, {2, 2, 1}, 2},
        {"along an existing line: nothing", {200, 3}, {200, 197}, {2, 2}, 2},
    };
    for (const Case& c : cases) {
        // Each case gets a new view and table, so splits from one case do not affect the next.
        CTableView& view = MakeToolView();
        CTableFrame& table = AddTable();
        ASSERT_TRUE(view.RunCommand(2897)) << c.what;
        EXPECT_EQ(view.ToolType(), kDrawTableLinesTool);
        // Case points are relative to the table's top-left corner and are shifted by kLeft and
        // kTop into page coordinates.
        PageDrag({kLeft + c.from.x, kTop + c.from.y}, {kLeft + c.to.x, kTop + c.to.y});
        EXPECT_EQ(RowLines(table), c.rowLines) << c.what;
        EXPECT_EQ(table.ColumnCount(), c.columns) << c.what;
        // Only a drag that leaves every row at two cells counts as no change; in that case no undo
        // step is expected and the document stays unmodified.
        const bool changed = c.rowLines != std::vector<int>{2, 2};
        EXPECT_EQ(view.Undos().UndoCount(), changed ? 1 : 0) << c.what;
        EXPECT_EQ(session_.IsModified(), changed) << c.what;
        // The tool stays chosen for the next line; undo puts the cells back.
        EXPECT_EQ(view.ToolType(), kDrawTableLinesTool) << c.what;
        view.Undo();
        EXPECT_EQ(RowLines(table), (std::vector<int>{2, 2})) << c.what;
        // Resets the draw tool's class-level state before the next case builds its view.
        CDrawTool::Reset();
    }
}

TEST_F(TableLineToolTest, TheEraserHidesTheEdgesAlongTheDrag)
{
    struct Case {
        const char* what;
        Point from, to;
        std::vector<std::pair<int, int>> hidden;   // (cell index, edge 0 right / 1 bottom)
    } cases[] = {
        {"the middle column line", {198, 4}, {203, 197}, {{0, 0}, {2, 0}}},
        {"the middle row line", {4, 101}, {396, 98}, {{0, 1}, {1, 1}}},
        {"half the row line: only the cell wholly along it", {2, 100}, {250, 100}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        CTableView& view = MakeToolView();
        CTableFrame& table = AddTable();
        ASSERT_TRUE(view.RunCommand(2898)) << c.what;
        PageDrag({kLeft + c.from.x, kTop + c.from.y}, {kLeft + c.to.x, kTop + c.to.y});
        // Checks both edges of all four cells: edges along the drag must have style 5, and every
        // other edge must have style 0.
        for (int i = 0; i < 4; ++i)
            for (int edge = 0; edge < 2; ++edge) {
                const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), std::pair{i, edge}) != c.hidden.end();
                EXPECT_EQ(table.Cells()[size_t(i)]->GetEdgeStyle(edge), hidden ? 5 : 0)
                    << c.what << " cell " << i << " edge " << edge;
            }
        // Erasing hides edges but does not merge cells, so the cell count stays at 4.
        EXPECT_EQ(table.CellCount(), 4) << c.what;
        EXPECT_EQ(view.Undos().UndoCount(), 1) << c.what;
        view.Undo();
        for (const auto& cell : table.Cells())
            EXPECT_EQ(cell->GetEdgeStyle(0) + cell->GetEdgeStyle(1), 0) << c.what;
        CDrawTool::Reset();
    }
}

TEST_F(TableLineToolTest, DragsOffTablesAndOnProtectedTablesChangeNothing)
{
    CTableView& view = MakeToolView();
    CTableFrame& table = AddTable();
    ASSERT_TRUE(view.RunCommand(2897));
    // Starting beside the table.
    PageDrag({kLeft + 600, kTop + 50}, {kLeft + 100, kTop + 50});
    table.SetProtect(1);
    PageDrag({kLeft + 100, kTop + 3}, {kLeft + 100, kTop + 197});
    EXPECT_EQ(table.CellCount(), 4);
    EXPECT_EQ(view.Undos().UndoCount(), 0);
    EXPECT_FALSE(session_.IsModified());
    // A right click puts the selection tool back.
    PageRightClick({kLeft + 600, kTop + 600});
    EXPECT_EQ(view.ToolType(), kSelectToolType);
}

TEST_F(TableLineToolTest, PointsSnapToCellEdgesAndStayInsideTheTable)
{
    MakeToolView();
    const CTableFrame& table = AddTable();
    struct Case {
        Point in, out;
    } cases[] = {
        {{5, 5}, {0, 0}},       {{194, 50}, {200, 50}}, {{206, 50}, {200, 50}}, {{193, 106}, {193, 100}},
        {{-40, 250}, {0, 200}}, {{500, 30}, {400, 30}}, {{100, 60}, {100, 60}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTableLineTool::Snap(table, c.in), c.out) << c.in.x << "," << c.in.y;
}

// The table commands that change the grid record the table once: one undo
// takes the edit back and leaves nothing more to undo.
TEST_F(TableLineToolTest, EachTableCommandIsExactlyOneUndoStep)
{
    struct Case {
        int command;
        std::vector<int> rowLines;
    } cases[] = {{2919, {2, 2, 2}}, {2927, {3, 3}}, {2928, {2}}, {2979, {2, 2}}};
    for (const Case& c : cases) {
        CTableView& view = MakeToolView();
        CTableFrame& table = AddTable();
        // The click lands inside the first cell, which makes the table the selection the commands
        // act on.
        PageClick({kLeft + 50, kTop + 50});
        ASSERT_EQ(SelectedTable(view), &table);
        ASSERT_TRUE(view.RunCommand(c.command)) << c.command;
        EXPECT_EQ(RowLines(table), c.rowLines) << c.command;
        // Command 2979 leaves the grid as it was and records no step, so its undo count is 0 both
        // before and after Undo.
        EXPECT_EQ(view.Undos().UndoCount(), c.command == 2979 ? 0 : 1) << c.command;
        view.Undo();
        EXPECT_EQ(RowLines(table), (std::vector<int>{2, 2})) << c.command;
        EXPECT_EQ(view.Undos().UndoCount(), 0) << c.command;
        CDrawTool::Reset();
    }
}

TEST_F(TableLineToolTest, ATableDraggedOntoTheNextPageKeepsItsNumber)
{
    CTableView& view = MakeView(1000, 800, 2);
    view.SetZoom(kZoomTwoPages, 0);
    ASSERT_EQ(view.PagesPerRow(), 2);
    CTableFrame& moving = AddTable(0);
    // The second table on page 0 takes number 2; the test then checks that moving the first table
    // to another page does not renumber it.
    CTableFrame& other = AddTable(0, kLeft, 600);
    ASSERT_EQ(moving.TableNumber(), 1);
    ASSERT_EQ(other.TableNumber(), 2);
    // Shift-press selects the table without entering its cells; the drag
    // carries it to the same place on page 2.
    const Point grab{kLeft + 100, kTop + 50};
    const Rect first = view.PageWindowRect(0), second = view.PageWindowRect(1);
    // Shifting the grab point by the horizontal distance between the two pages' window rects,
    // converted to document units, drops the table at the same place on page 2.
    PageDrag(grab, {grab.x + view.DeviceToDoc(second.left - first.left), grab.y}, Qt::ShiftModifier);
    ASSERT_EQ(Page(1).Objects().size(), 1u);
    EXPECT_EQ(Page(1).Objects().front().get(), &moving);
    EXPECT_EQ(moving.TableNumber(), 1);
    // Looking the table up by number 1 in the work form finds the moved table.
    EXPECT_EQ(FindTable(*session_.Data().GetWorkForm(0), 1), &moving);
    view.Undo();
    // Undo returns the table to page 0, and it still keeps number 1.
    EXPECT_EQ(moving.GetPage(), &Page(0));
    EXPECT_EQ(moving.TableNumber(), 1);
}

} // namespace
} // namespace lanmo::test
