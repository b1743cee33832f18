// Table formats and selection edges.
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Each test formats a fresh 3 x 3 grid of 100 x 40 cells; the view counts the undo steps the
// formatting records.
class TableFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTables();
        table = CTableFrame::MakeGrid(3, 3, 100, 40);
    }
    TableTestView view;
    std::unique_ptr<CTableFrame> table;
};

// Every cell's right and bottom edge style, row line by row line.
std::vector<int> EdgeStyles(const CTableFrame& t, int edge)
{
    // Edge 0 is a cell's right edge and edge 1 its bottom edge; the order follows Cells().
    std::vector<int> s;
    for (const auto& c : t.Cells())
        s.push_back(c->GetEdgeStyle(edge));
    return s;
}

TEST_F(TableFormat, TypeZeroLeavesTheBareTable)
{
    // The fill set here is expected to be overwritten, since format 0 makes every cell
    // transparent.
    table->CellAt(1, 1)->SetFillColour(0x123456);
    table->ApplyTableFormat(view, 0);
    EXPECT_EQ(table->TableFormat(), 0);
    EXPECT_EQ(EdgeStyles(*table, 0), std::vector<int>(9, 5));
    EXPECT_EQ(EdgeStyles(*table, 1), std::vector<int>(9, 5));
    for (unsigned side : {kSideLeft, kSideTop, kSideRight, kSideBottom})
        EXPECT_FALSE(table->SideVisible(side));
    for (const auto& c : table->Cells())
        EXPECT_EQ(c->GetTransparent(), 1);
    EXPECT_EQ(table->GetTransparent(), 1);
    // Formatting all nine cells records a single undo step.
    EXPECT_EQ(view.undoSteps, 1);
}

TEST_F(TableFormat, TypeThreeIsAThickBorderAndABlackFirstRow)
{
    table->ApplyTableFormat(view, 3);
    // Format 3 sets a border style of 100 in black on all four sides, keeps style-5 bottom edges
    // and fills only row 0 black.
    EXPECT_EQ(table->BorderStyle(), 100);
    EXPECT_EQ(table->BorderColor(), 0u);
    for (unsigned side : {kSideLeft, kSideTop, kSideRight, kSideBottom})
        EXPECT_TRUE(table->SideVisible(side));
    EXPECT_EQ(EdgeStyles(*table, 1), std::vector<int>(9, 5));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table->CellAt(0, c)->GetTransparent(), 0);
        EXPECT_EQ(table->CellAt(0, c)->GetFillColor(), 0u);
        EXPECT_EQ(table->CellAt(1, c)->GetTransparent(), 1);
    }
}

TEST_F(TableFormat, TypeFourteenIsAFullGrid)
{
    table->ApplyTableFormat(view, 14);
    EXPECT_EQ(table->BorderStyle(), 0);
    EXPECT_EQ(EdgeStyles(*table, 0), std::vector<int>(9, 0));
    EXPECT_EQ(EdgeStyles(*table, 1), std::vector<int>(9, 0));
    for (unsigned side : {kSideLeft, kSideTop, kSideRight, kSideBottom})
        EXPECT_TRUE(table->SideVisible(side));
}

TEST_F(TableFormat, EveryTypeStoresItselfAndStripesAlternate)
{
    // Each valid type must return a non-empty change and be stored as the table's format; 36 and
    // -1 lie outside the range and are refused with an empty change.
    for (int type = 0; type < CTableFrame::kFormatCount; ++type) {
        EXPECT_FALSE(table->ApplyTableFormat(view, type).Empty());
        EXPECT_EQ(table->TableFormat(), type);
    }
    EXPECT_EQ(TableFormatNames().size(), 36u);
    EXPECT_EQ(TableFormatNames()[34], Gbk("典雅型"));
    EXPECT_TRUE(table->ApplyTableFormat(view, 36).Empty());
    EXPECT_TRUE(table->ApplyTableFormat(view, -1).Empty());
    // Format 29 alternates its rows: row 0 gets a grey bottom edge and row 1 a white one.
    table->ApplyTableFormat(view, 29);
    EXPECT_EQ(table->CellAt(0, 2)->GetEdgeColor(1), 0x808080u);
    EXPECT_EQ(table->CellAt(1, 2)->GetEdgeColor(1), 0xFFFFFFu);
    // The border is set by hand first, so the next format shows which of its parts survive: style
    // 101 stays while the colour goes back to black.
    table->SetBorder(101, 0x123, 2);
    table->ApplyTableFormat(view, 16);   // Outer(top and bottom) keeps the style
    EXPECT_TRUE(table->SideVisible(kSideTop) && table->SideVisible(kSideLeft));
    EXPECT_EQ(table->BorderStyle(), 101);
    EXPECT_EQ(table->BorderColor(), 0u);
}

TEST_F(TableFormat, SelectionEdges)
{
    // The selection covers rows 1..2 and columns 1..2. Because a cell stores only its right and
    // bottom edges, the selection's left side is written to the right edges of column 0 in rows 1
    // and 2, and its top side to the bottom edges of row 0 in columns 1 and 2; cell (0, 0) stays
    // untouched.
    table->SelectBlock(1, 1, 2, 2);
    table->SetSelectionEdges(view, EdgeSide::Left, 1, 0xFF);
    EXPECT_EQ(table->CellAt(1, 0)->GetEdgeStyle(0), 1);
    EXPECT_EQ(table->CellAt(2, 0)->GetEdgeColor(0), 0xFFu);
    EXPECT_EQ(table->CellAt(0, 0)->GetEdgeStyle(0), 0);
    table->SetSelectionEdges(view, EdgeSide::Top, 2, 0);
    EXPECT_EQ(table->CellAt(0, 1)->GetEdgeStyle(1), 2);
    EXPECT_EQ(table->CellAt(0, 2)->GetEdgeStyle(1), 2);
    // Inside sets only the edges between selected cells, so cell (1, 2)'s right edge, on the
    // selection's outer side, keeps style 0.
    table->SetSelectionEdges(view, EdgeSide::Inside, 3, 0);
    EXPECT_EQ(table->CellAt(1, 1)->GetEdgeStyle(0), 3);
    EXPECT_EQ(table->CellAt(1, 1)->GetEdgeStyle(1), 3);
    EXPECT_EQ(table->CellAt(1, 2)->GetEdgeStyle(0), 0) << "on the selection's right";
    table->SetSelectionEdges(view, EdgeSide::Right, 5, 0);
    EXPECT_EQ(table->CellAt(2, 2)->GetEdgeStyle(0), 5);
    // At the table's left side there is no cell to the left.
    table->SelectBlock(0, 0, 0, 0);
    // A block in column 0 has no cell to its left to carry the edge, so nothing changes.
    EXPECT_TRUE(table->SetSelectionEdges(view, EdgeSide::Left, 1, 0).Empty());
    // A protected cell refuses the edge change, which again leaves the change empty.
    table->CellAt(0, 0)->SetProtect(CBasicObj::kProtected);
    EXPECT_TRUE(table->SetSelectionEdges(view, EdgeSide::Bottom, 1, 0).Empty()) << "protected cell";
}

} // namespace
} // namespace lanmo::test
