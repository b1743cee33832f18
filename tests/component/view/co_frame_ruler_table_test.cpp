// The rulers' table modes: with a table selected the rulers show its
// rectangle, its column and row lines with their labels, and a press on a
// ruler selects the table's columns or rows.
#include "tests/component/view/co_frame_test_fixture.h"

#include "component/model/table_page.h"
#include "component/table/table_cell.h"
#include "component/table/table_frame.h"
#include "component/view/view_commands.h"
#include "platform/muldiv.h"

namespace lanmo::test {
namespace {

class RulerTableTest : public FrameTest {
protected:
    // A 3 x 2 table of 400 x 150 cells at (300, 500) on the first page, its
    // header cell of column B saying "金额".
    CTableFrame& AddTable()
    {
        CTablePage& page = *Data().GetWorkForm(0)->GetPage(0);
        auto grid = CTableFrame::MakeGrid(3, 2, 400, 150, 300, 500);
        grid->CellAt(0, 1)->SetPlainText(Gbk("金额"));
        return *static_cast<CTableFrame*>(page.AppendObject(std::move(grid)));
    }
    static QStringList Labels(const Ruler& ruler)
    {
        QStringList labels;
        for (const RulerBox& box : ruler.Boxes())
            labels << box.label;
        return labels;
    }
    static std::vector<bool> Selected(const Ruler& ruler)
    {
        std::vector<bool> selected;
        for (const RulerBox& box : ruler.Boxes())
            selected.push_back(box.selected);
        return selected;
    }
    // A press on the ruler, at `along` pixels along it, in its middle.
    static void Press(Ruler& ruler, int along, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const int across = ruler.Orientation() == Qt::Horizontal ? ruler.height() : ruler.width();
        const QPointF at = ruler.Orientation() == Qt::Horizontal ? QPointF(along, across / 2) : QPointF(across / 2, along);
        QMouseEvent press(QEvent::MouseButtonPress, at, ruler.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(&ruler, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, ruler.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
        QApplication::sendEvent(&ruler, &release);
    }
    static int Middle(const Ruler& ruler, int box) { return (ruler.Boxes()[box].start + ruler.Boxes()[box].end) / 2; }
};

TEST_F(RulerTableTest, ASelectedTableGivesTheRulersItsLinesAndLabels)
{
    CTableFrame& table = AddTable();
    CTableView& view = *frame_->ActiveView();
    view.SetZoom(kZoomPercent, 100);
    Ruler& h = *frame_->HorizontalRuler();
    Ruler& v = *frame_->VerticalRuler();
    EXPECT_FALSE(frame_->CommandEnabled(framecmd::kRulerLabels));

    view.Select(&table);
    frame_->RefreshRulers();
    ASSERT_TRUE(h.HasTable());
    // The scale runs over the table's rectangle instead of the printable area.
    EXPECT_EQ(h.Placement().printStart, h.Placement().pageStart + DocToDevice(300, 100, view.Dpi()));
    EXPECT_EQ(h.Placement().printEnd, h.Placement().pageStart + DocToDevice(1100, 100, view.Dpi()));
    EXPECT_EQ(v.Placement().printStart, v.Placement().pageStart + DocToDevice(500, 100, view.Dpi()));
    EXPECT_FALSE(h.ShowsTable());

    // The mode items are enabled now, also through the view's command table.
    EXPECT_TRUE(ViewCommandEnabled(view, framecmd::kRulerLabels));
    EXPECT_TRUE(view.RunCommand(framecmd::kRulerLabels));
    EXPECT_TRUE(frame_->CommandChecked(framecmd::kRulerLabels));
    EXPECT_TRUE(h.ShowsTable());
    EXPECT_TRUE(v.ShowsTable());
    EXPECT_EQ(Labels(h), (QStringList{"A", "B"}));
    EXPECT_EQ(Labels(v), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(h.Boxes()[1].start, h.Placement().pageStart + DocToDevice(700, 100, view.Dpi()));
    EXPECT_EQ(v.Boxes()[2].end, v.Placement().pageStart + DocToDevice(950, 100, view.Dpi()));

    EXPECT_TRUE(frame_->Command(framecmd::kRulerTableHeader));
    EXPECT_EQ(Labels(h), (QStringList{"A", "金额"}));
    EXPECT_EQ(Labels(v), (QStringList{"1", "2", "3"}));

    // Nothing selected: no table flag, the items off, the scale painted.
    view.Select(nullptr);
    frame_->RefreshRulers();
    EXPECT_FALSE(h.HasTable());
    EXPECT_FALSE(h.ShowsTable());
    EXPECT_FALSE(frame_->CommandEnabled(framecmd::kRulerTableHeader));
    EXPECT_FALSE(frame_->Command(framecmd::kRulerLabels));
}

TEST_F(RulerTableTest, PressesOnTheRulersSelectColumnsRowsAndTheWholeTable)
{
    CTableFrame& table = AddTable();
    CTableView& view = *frame_->ActiveView();
    view.SetZoom(kZoomPercent, 100);
    view.Select(&table);
    frame_->RefreshRulers();
    ASSERT_TRUE(frame_->Command(framecmd::kRulerLabels));
    Ruler& h = *frame_->HorizontalRuler();
    Ruler& v = *frame_->VerticalRuler();

    struct Step {
        const char* what;
        Ruler* ruler;
        int box;                 // -1: the corner square
        Qt::KeyboardModifiers mods;
        std::size_t cells;
        std::vector<bool> columns, rows;
    };
    const Step steps[] = {
        {"column B", &h, 1, Qt::NoModifier, 3, {false, true}, {true, true, true}},
        {"Ctrl adds column A", &h, 0, Qt::ControlModifier, 6, {true, true}, {true, true, true}},
        {"row 2 replaces", &v, 1, Qt::NoModifier, 2, {true, true}, {false, true, false}},
        {"Ctrl adds row 3", &v, 2, Qt::ControlModifier, 4, {true, true}, {false, true, true}},
        {"the corner: all", &h, -1, Qt::NoModifier, 6, {true, true}, {true, true, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Press(*s.ruler, s.box < 0 ? s.ruler->Thickness() / 2 : Middle(*s.ruler, s.box), s.mods);
        EXPECT_EQ(table.Selection().size(), s.cells);
        EXPECT_EQ(Selected(h), s.columns);
        EXPECT_EQ(Selected(v), s.rows);
    }
}

} // namespace
} // namespace lanmo::test
