// The table model: indexes rebuilt from the cells, the grid queries and the
// structural edits with their refusals.
#include "table_fixture.h"

#include "platform/prompt.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Every test starts from registered table classes and a view that counts modifications and undo
// steps.
class TableModel : public ::testing::Test {
protected:
    void SetUp() override { RegisterTables(); }
    // A rows x columns table of 100 x 40 cells, read back from its record as
    // a document would give it.
    std::unique_ptr<CTableFrame> ReadGrid(int rows, int columns, int w = 100, int h = 40)
    {
        // The grid is placed at (200, 300) and then stored and read back, so the row and column
        // indexes under test are the ones rebuilt by reading.
        auto made = CTableFrame::MakeGrid(rows, columns, w, h, 200, 300);
        return Load<CTableFrame>(Store(*made));
    }
    TableTestView view;
};

TEST_F(TableModel, ReadTableRebuildsBothIndexesAndItsSize)
{
    const auto t = ReadGrid(3, 3);
    EXPECT_EQ(LineCounts(*t, true), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(LineCounts(*t, false), (std::vector<int>{3, 3, 3}));
    // The table's bounds are in document units, while each cell's bounds are relative to the
    // table's corner: cell (r, c) spans c*100..c*100+100 by r*40..r*40+40.
    EXPECT_EQ(t->GetBounds(), (Rect{200, 300, 500, 420}));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const CTableCell* cell = t->CellAt(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetBounds(), (Rect{c * 100, r * 40, c * 100 + 100, r * 40 + 40}));
            EXPECT_EQ(t->CellPosition(cell), std::make_pair(r, c));
            EXPECT_EQ(cell->RowLine(), t->RowLine(r));
            EXPECT_EQ(cell->ColumnLine(), t->ColumnLine(c));
        }
    // A row line's bounds cover the full table width, 0..300, and that row's 40..80.
    EXPECT_EQ(t->RowLine(1)->GetBounds(), (Rect{0, 40, 300, 80}));
}

TEST_F(TableModel, GridQueries)
{
    const auto t = ReadGrid(3, 3);
    struct Case {
        const char* what;
        int got;
        int want;
    } cases[] = {
        {"row at -1", t->RowIndexAt(-1), -1},
        {"row at 0", t->RowIndexAt(0), 0},
        {"row at 39", t->RowIndexAt(39), 0},
        {"row at 40", t->RowIndexAt(40), 1},
        {"row at height", t->RowIndexAt(120), 2},
        {"row past height", t->RowIndexAt(121), -1},
        {"column at 250", t->ColumnIndexAt(250), 2},
        {"column past width", t->ColumnIndexAt(301), -1},
        {"row height", t->RowLineHeight(1), 40},
        {"last row height", t->RowLineHeight(2), 40},
        {"row height out of range", t->RowLineHeight(3), 0},
        {"column width", t->ColumnLineWidth(0), 100},
        {"column width out of range", t->ColumnLineWidth(-1), 0},
        {"cells on vertical line", int(t->CellsOnVerticalLine(150, -50, 500).size()), 3},
        {"cells on short vertical line", int(t->CellsOnVerticalLine(150, 45, 70).size()), 1},
        {"cells on horizontal line", int(t->CellsOnHorizontalLine(60, 250, 0).size()), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(t->CellAt(3, 0), nullptr);
    EXPECT_EQ(t->CellAt(0, -1), nullptr);
    // Unlike row lookup, the point lookup does not count the right edge x = 300 as inside the
    // table.
    EXPECT_EQ(t->CellAtPoint(150, 50), t->CellAt(1, 1));
    EXPECT_EQ(t->CellAtPoint(300, 50), nullptr);
    // The line at x meets the cell with left < x <= right.
    EXPECT_EQ(t->CellsOnVerticalLine(100, 0, 10).front(), t->CellAt(0, 0));
}

TEST_F(TableModel, MergingTheFourTopLeftCellsOfThreeByThree)
{
    auto t = ReadGrid(3, 3);
    // Rows 0..1 of columns 0..1 are merged into one cell.
    t->SelectBlock(0, 0, 1, 1);
    const TableChange change = t->MergeCells(view);
    EXPECT_EQ(change.removed.size(), 3u);
    EXPECT_EQ(t->CellCount(), 6);
    EXPECT_EQ(LineCounts(*t, true), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(LineCounts(*t, false), (std::vector<int>{2, 1, 3}));
    ASSERT_NE(t->CurrentCell(), nullptr);
    EXPECT_EQ(t->CurrentCell()->GetBounds(), (Rect{0, 0, 200, 80}));
    EXPECT_EQ(t->Selection(), std::vector<CTableCell*>{t->CurrentCell()});
    EXPECT_EQ(t->CellAt(0, 0), t->CurrentCell());
    EXPECT_EQ(t->CellAt(1, 1), nullptr);
    EXPECT_EQ(view.undoSteps, 1);
    EXPECT_EQ(view.modified, 1);
}

TEST_F(TableModel, MergingHalfOfAMergedCellIsRefused)
{
    auto t = ReadGrid(3, 3);
    // This first merge must succeed, leaving a 100 x 80 cell in column 1 and 8 cells.
    t->SelectBlock(0, 1, 1, 1);   // column 1, rows 0 and 1
    ASSERT_FALSE(t->MergeCells(view).Empty());
    // Rows 1 and 2 of columns 0..1 cut through the merged cell's lower half.
    t->SetSelection({t->CellAt(1, 0), t->CellAt(2, 1)});
    // Counters are reset so that only the refused merge below could move them.
    view.modified = view.undoSteps = 0;
    // The block from (1, 0) to (2, 1) would take only the lower half of the merged cell, so the
    // merge is refused and changes nothing.
    EXPECT_TRUE(t->MergeCells(view).Empty());
    EXPECT_EQ(t->CellCount(), 8);
    EXPECT_EQ(view.modified + view.undoSteps, 0);
}

TEST_F(TableModel, SplittingAFortyUnitCellIntoRows)
{
    auto t = ReadGrid(1, 1);
    t->SetCurrent(t->CellAt(0, 0));
    // Four rows would need 48 units in a 40-unit cell, so the split is refused and the cell stays
    // whole.
    EXPECT_TRUE(t->SplitCell(view, 4, 1).Empty()) << "40 < 4 x 12";
    EXPECT_EQ(t->CellCount(), 1);
    const TableChange change = t->SplitCell(view, 3, 1);
    EXPECT_EQ(change.added.size(), 2u);
    ASSERT_EQ(t->RowCount(), 3);
    // 40 splits into 13, 13 and 14: the unit left over goes to the last row.
    EXPECT_EQ(Heights({t->CellAt(0, 0), t->CellAt(1, 0), t->CellAt(2, 0)}), (std::vector<int32_t>{13, 13, 14}));
}

TEST_F(TableModel, SplitIntoColumnsAndFollowingTheNeighbours)
{
    auto t = ReadGrid(2, 2);
    t->SetCurrent(t->CellAt(0, 0));
    t->SplitCell(view, 2, 2);   // cell 0,0 becomes 2 x 2 of 50 x 20
    EXPECT_EQ(t->CellCount(), 7);
    // The right neighbour (0, 2) follows the rows of the cells left of it.
    t->SetCurrent(t->CellAt(0, 2));
    ASSERT_NE(t->CurrentCell(), nullptr);
    // With 0 rows and 1 column asked, the split adds one cell, and the row lines end up holding 3,
    // 3 and 2 cells.
    t->SplitCell(view, 0, 1);
    EXPECT_EQ(t->CellCount(), 8);
    EXPECT_EQ(LineCounts(*t, true), (std::vector<int>{3, 3, 2}));
}

TEST_F(TableModel, DrawingLines)
{
    auto t = ReadGrid(2, 2);
    // Lines on the table's outer edges, lines of zero length and lines leaving a part too narrow
    // are each refused with an empty change.
    EXPECT_TRUE(t->DrawVerticalLine(view, 0, 0, 80).Empty()) << "outer edge";
    EXPECT_TRUE(t->DrawVerticalLine(view, 200, 0, 80).Empty()) << "outer edge";
    EXPECT_TRUE(t->DrawVerticalLine(view, 50, 30, 30).Empty()) << "zero length";
    EXPECT_TRUE(t->DrawVerticalLine(view, 105, 0, 80).Empty()) << "parts too narrow";
    // The ends are given bottom first, 30 then 10. The span stays inside row 0, so only cell (0,
    // 0) splits at x = 50, and row 1 keeps its 100-wide cell.
    const TableChange c = t->DrawVerticalLine(view, 50, 30, 10);
    EXPECT_EQ(c.added.size(), 1u);
    EXPECT_EQ(LineCounts(*t, true), (std::vector<int>{3, 2}));
    EXPECT_EQ(t->CellAt(0, 0)->GetBounds(), (Rect{0, 0, 50, 40}));
    EXPECT_EQ(t->CellAt(0, 1)->GetBounds(), (Rect{50, 0, 100, 40}));
    EXPECT_EQ(t->CellAt(1, 0)->GetBounds(), (Rect{0, 40, 100, 80}));
    // A line across a cell too narrow to split leaves it whole and splits
    // the others.
    EXPECT_EQ(t->DrawVerticalLine(view, 60, 0, 79).added.size(), 1u);
    EXPECT_EQ(t->CellAt(0, 1)->GetBounds(), (Rect{50, 0, 100, 40}));
    EXPECT_EQ(t->CellCount(), 6);
}

TEST_F(TableModel, InsertingRowsAndColumns)
{
    auto t = ReadGrid(2, 2);
    t->CellAt(0, 0)->SetPlainText(GbkString("a"));
    // "前插一行" on the first row inserts after the first row.
    const TableChange c = t->InsertRowAfter(view, 0);
    ASSERT_EQ(t->RowCount(), 3);
    EXPECT_EQ(c.added.size(), 2u);
    EXPECT_EQ(t->CellAt(0, 0)->GetText(), GbkString("a"));
    EXPECT_EQ(t->CellAt(1, 0)->GetText(), GbkString());
    EXPECT_EQ(t->CellAt(1, 0)->GetBounds(), (Rect{0, 40, 100, 80}));
    EXPECT_EQ(t->Height(), 120);
    // The new column adds a cell to each of the three row lines and widens the table to 300.
    t->InsertColumnAfter(view, 1);
    EXPECT_EQ(t->ColumnCount(), 3);
    EXPECT_EQ(t->Width(), 300);
    EXPECT_EQ(LineCounts(*t, true), (std::vector<int>{3, 3, 3}));
    // Index 3 is past the last row of three, so the insert is refused.
    EXPECT_TRUE(t->InsertRowAfter(view, 3).Empty());
}

TEST_F(TableModel, DeletingARowShortensAMergedCellThroughIt)
{
    auto t = ReadGrid(3, 2);
    // Column 0's three cells are merged into one 100 x 120 cell before the delete.
    t->SelectBlock(0, 0, 2, 0);
    t->MergeCells(view);
    t->SetCurrent(t->CellAt(1, 1));
    // Deleting row 1 removes only cell (1, 1). The merged cell loses 40 units, and the old (2, 1)
    // moves up to 40..80 and becomes current in place of the deleted one.
    const TableChange c = t->DeleteRow(view, 1);
    EXPECT_EQ(c.removed.size(), 1u);
    EXPECT_EQ(t->RowCount(), 2);
    EXPECT_EQ(t->CellAt(0, 0)->GetBounds(), (Rect{0, 0, 100, 80}));
    EXPECT_EQ(t->CellAt(1, 1)->GetBounds(), (Rect{100, 40, 200, 80}));
    EXPECT_EQ(t->CurrentCell(), t->CellAt(1, 1));
    EXPECT_EQ(t->Height(), 80);
    auto one = ReadGrid(1, 2);
    // The only row line or column line cannot be deleted, while one of two columns can.
    EXPECT_TRUE(one->DeleteRow(view, 0).Empty()) << "the only row line";
    EXPECT_FALSE(one->DeleteColumn(view, 1).Empty());
    EXPECT_TRUE(one->DeleteColumn(view, 0).Empty()) << "the only column line";
    EXPECT_EQ(one->CellCount(), 1);
}

TEST_F(TableModel, ResizingAndMarkingModifiedOnlyOnChange)
{
    auto t = ReadGrid(2, 2);
    EXPECT_TRUE(t->ResizeColumn(view, 1, -90).Empty()) << "a cell below its minimum width";
    EXPECT_TRUE(t->ResizeColumn(view, 1, 0).Empty());
    EXPECT_TRUE(t->ResizeColumn(view, 7, 10).Empty());
    EXPECT_EQ(view.modified, 0);
    EXPECT_FALSE(t->ResizeColumn(view, 1, 30).Empty());
    EXPECT_EQ(view.modified, 1);
    EXPECT_EQ(t->CellAt(0, 0)->GetBounds(), (Rect{0, 0, 130, 40}));
    EXPECT_EQ(t->CellAt(0, 1)->GetBounds(), (Rect{130, 0, 230, 40}));
    EXPECT_EQ(t->Width(), 230);
    // Past the last line the table's own edge moves.
    EXPECT_FALSE(t->ResizeRow(view, 2, 20).Empty());
    EXPECT_EQ(t->Height(), 100);
    // -29 would leave row 0 11 high, which is refused.
    EXPECT_TRUE(t->ResizeRow(view, 1, -29).Empty());
}

TEST_F(TableModel, MovingALineSegmentWithSnapping)
{
    auto t = ReadGrid(2, 3);
    // Only the top row's segment of the line at x = 100.
    EXPECT_FALSE(t->MoveColumnLine(view, 100, 0, 39, 20).Empty());
    EXPECT_EQ(t->CellAt(0, 0)->GetBounds(), (Rect{0, 0, 120, 40}));
    EXPECT_EQ(t->CellAt(1, 0)->GetBounds(), (Rect{0, 40, 100, 80}));
    // One cell on each side: 97 snaps onto the line at 100 below.
    t->MoveColumnLine(view, 120, 0, 39, -23);
    EXPECT_EQ(t->CellAt(0, 0)->GetRight(), 100);
    EXPECT_EQ(t->ColumnCount(), 3);
    // Moving the full line at 100 by -95 would leave column 0 5 wide; x = 55 lies on no line.
    EXPECT_TRUE(t->MoveColumnLine(view, 100, 0, 79, -95).Empty()) << "too narrow";
    EXPECT_TRUE(t->MoveColumnLine(view, 55, 0, 79, 5).Empty()) << "not a line";
}

TEST_F(TableModel, EqualSizesAndTheirMessages)
{
    ScriptedPromptService prompts;
    auto t = ReadGrid(2, 2);
    // Row 0 grows to 70, so the table is 110 high, and equalising gives 55 per row.
    t->ResizeRow(view, 1, 30);
    t->EqualRowHeights(view);
    EXPECT_EQ(Heights({t->CellAt(0, 0), t->CellAt(1, 0), t->CellAt(0, 1), t->CellAt(1, 1)}),
              (std::vector<int32_t>{55, 55, 55, 55}));
    t->SelectBlock(0, 0, 1, 0);
    t->MergeCells(view);
    t->SetSelection({});
    // Kept so the refusals below can be shown to leave the modification count unchanged.
    int before = view.modified;
    // A cell merged down its column leaves the column lines regular (each
    // is divided on its own) but not the row lines.
    EXPECT_TRUE(t->EqualRowHeights(view).Empty()) << "already equal";
    EXPECT_TRUE(t->EqualColumnWidths(view).Empty());
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("各列等宽对不规则表格无效!"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Information);
    EXPECT_EQ(view.modified, before);
    auto wide = ReadGrid(2, 2);
    wide->SelectBlock(0, 0, 0, 1);
    wide->MergeCells(view);
    before = view.modified;
    // Row 0 merged across both columns makes the row heights irregular, so equalising them is
    // refused with a prompt and no modification.
    EXPECT_TRUE(wide->EqualRowHeights(view).Empty());
    EXPECT_EQ(prompts.records().back().text, QString::fromUtf8("各行等高对不规则表格无效!"));
    EXPECT_EQ(view.modified, before);
}

TEST_F(TableModel, RowHeightAndColumnWidthLimits)
{
    ScriptedPromptService prompts;
    auto t = ReadGrid(2, 2);
    t->SelectBlock(0, 0, 1, 1);
    struct Case {
        bool rows;
        int32_t value;
        const char* message;
    } cases[] = {
        {true, 11, "你设置的行高太小！"},
        {false, 11, "你设置的列宽太小或太大！"},
        {false, 25001, "你设置的列宽太小或太大！"},
    };
    for (const Case& c : cases) {
        prompts.clear();
        // Rows below 12 and columns below 12 or above 25000 are refused, each with one error
        // prompt, and the table keeps its 80-unit height.
        EXPECT_TRUE((c.rows ? t->SetRowHeight(view, c.value) : t->SetColumnWidth(view, c.value)).Empty());
        ASSERT_EQ(prompts.records().size(), 1u);
        EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
    }
    EXPECT_EQ(t->Height(), 80);
    // Both selected rows take 12, giving 24, and both columns take 25000, giving 50000.
    EXPECT_FALSE(t->SetRowHeight(view, 12).Empty());
    EXPECT_EQ(t->Height(), 24);
    EXPECT_FALSE(t->SetColumnWidth(view, 25000).Empty());
    EXPECT_EQ(t->Width(), 50000);
}

TEST_F(TableModel, TallTablesStayReachable)
{
    // 400 rows of 80 units reach past 30000.
    auto t = ReadGrid(400, 1, 100, 80);
    // 400 rows x 80 = 32000. Row 399 spans 31920..32000, so y = 31990 must still find it, both by
    // row index and by point.
    EXPECT_EQ(t->Height(), 32000);
    EXPECT_EQ(t->RowIndexAt(31990), 399);
    EXPECT_EQ(t->CellAtPoint(50, 31990), t->CellAt(399, 0));
}

TEST_F(TableModel, DamagedGeometryNeverBreaksTheIndexes)
{
    // The fourth cell, (1, 1) at 100..200 by 40..80, is left intact.
    auto made = CTableFrame::MakeGrid(2, 2, 100, 40);
    // Inverted, overlapping and absurd cells, as a damaged file may hold.
    CTableCell* cells[] = {made->CellAt(0, 0), made->CellAt(0, 1), made->CellAt(1, 0)};
    cells[0]->SetRectRaw(100, 40, 0, 0);
    cells[1]->SetRectRaw(50, 0, 150, 40);
    cells[2]->SetRectRaw(0, 40, 2000000000, 80);
    auto t = Load<CTableFrame>(Store(*made));
    // Four cells were stored and the one two billion units wide is not read back; the overlapping
    // cell at 50..150 stays, and with cell (1, 1) the table is 200 wide.
    EXPECT_EQ(t->CellCount(), 3) << "the absurd cell is dropped";
    EXPECT_EQ(t->CellAt(0, 0)->GetBounds(), (Rect{0, 0, 100, 40})) << "the inverted cell is normalised";
    EXPECT_EQ(t->Width(), 200);
    // Probes every query over a grid of points past all edges of the damaged table; the results
    // are thrown away, since only a crash would fail here.
    for (int y = -5; y < 100; y += 7)
        for (int x = -5; x < 260; x += 11) {
            (void)t->CellAtPoint(x, y);
            (void)t->CellsOnVerticalLine(x, 0, y);
            (void)t->CellsOnHorizontalLine(y, 0, x);
        }
    // Structural edits run on the damaged table in turn; their results are not checked, and the
    // only demand is that at least one cell remains.
    t->SelectBlock(0, 0, 1, 2);
    t->MergeCells(view);
    t->SetCurrent(t->CellAt(0, 0));
    t->SplitCell(view, 2, 2);
    t->DeleteRow(view, 0);
    t->InsertColumnAfter(view, 0);
    EXPECT_GE(t->CellCount(), 1);
}

} // namespace
} // namespace lanmo::test
