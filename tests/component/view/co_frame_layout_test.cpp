// The frame's layout, its rulers and its scroll bars: where every part sits,
// what the ruler commands do, how ticks are spaced, and the frame's scroll
// bars moving the shown view.
#include "tests/component/view/co_frame_test_fixture.h"

#include "platform/muldiv.h"

#include <QScrollBar>
#include <QStyle>

namespace lanmo::test {
namespace {

TEST_F(FrameTest, LayoutPlacesRulersTabsBarsSizeBoxAndView)
{
    const int t = frame_->HorizontalRuler()->Thickness();
    const int bar = frame_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frame_.get());
    const QRect view = frame_->ActiveView()->geometry();
    EXPECT_EQ(frame_->HorizontalRuler()->geometry(), QRect(0, 0, 900, t));
    EXPECT_EQ(frame_->VerticalRuler()->geometry(), QRect(0, t, t, 600 - t));
    EXPECT_EQ(view, QRect(t, t, 900 - t - bar, 600 - t - bar));
    EXPECT_EQ(Tabs().geometry(), QRect(t, 600 - bar, frame_->TabBarWidth(), bar));
    EXPECT_EQ(frame_->HorizontalBar()->geometry(),
              QRect(t + frame_->TabBarWidth(), 600 - bar, 900 - bar - t - frame_->TabBarWidth(), bar));
    EXPECT_EQ(frame_->VerticalBar()->geometry(), QRect(900 - bar, t, bar, 600 - t - bar));
    EXPECT_EQ(frame_->SizeBox()->geometry(), QRect(900 - bar, 600 - bar, bar, bar));
    // The view's own bars give way to the frame's.
    EXPECT_FALSE(frame_->ActiveView()->verticalScrollBar()->isVisible());
}

TEST_F(FrameTest, RulerCommandsFlipTheRulersAndWriteTheProfile)
{
    struct Step {
        int command;
        bool horizontal, vertical;
        int horValue, verValue;   // in the profile, -1: not written
    };
    const Step steps[] = {
        {framecmd::kHorizontalRuler, false, true, 0, -1},
        {framecmd::kVerticalRuler, false, false, 0, 0},
        {framecmd::kHorizontalRuler, true, false, 1, 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(frame_->Command(s.command));
        EXPECT_EQ(frame_->RulerShown(Qt::Horizontal), s.horizontal);
        EXPECT_EQ(frame_->RulerShown(Qt::Vertical), s.vertical);
        EXPECT_EQ(frame_->CommandChecked(framecmd::kHorizontalRuler), s.horizontal);
        EXPECT_EQ(frame_->HorizontalRuler()->isVisible(), s.horizontal);
        EXPECT_EQ(Profile::Instance().GetInt(Gbk("BarState"), Gbk("HorRuler"), -1), s.horValue);
        EXPECT_EQ(Profile::Instance().GetInt(Gbk("BarState"), Gbk("VerRuler"), -1), s.verValue);
        const int t = frame_->HorizontalRuler()->Thickness();
        EXPECT_EQ(frame_->ActiveView()->geometry().top(), s.horizontal ? t : 0);
        EXPECT_EQ(frame_->ActiveView()->geometry().left(), s.vertical ? t : 0);
    }
    // The table modes wait for a selected table.
    EXPECT_FALSE(frame_->CommandEnabled(framecmd::kRulerLabels));
    EXPECT_FALSE(frame_->Command(framecmd::kRulerTableHeader));
    EXPECT_TRUE(frame_->CommandChecked(framecmd::kRulerScale));
}

TEST_F(FrameTest, RulersFollowThePageMarginsZoomAndScroll)
{
    CTableView& view = *frame_->ActiveView();
    view.SetZoom(kZoomPercent, 100);
    QApplication::processEvents();
    frame_->RefreshRulers();
    const Rect page = view.PageWindowRect(view.CurrentPage());
    const RulerPlacement& h = frame_->HorizontalRuler()->Placement();
    const RulerPlacement& v = frame_->VerticalRuler()->Placement();
    const int t = frame_->HorizontalRuler()->Thickness();
    // The rulers' origins lie where the page lies on the frame; the
    // printable area starts 20 mm (200 units, 76 pixels at 100 %) in.
    EXPECT_EQ(h.pageStart, page.left + t);
    EXPECT_EQ(v.pageStart, page.top);
    EXPECT_EQ(h.printStart - h.pageStart, DocToDevice(200, 100, view.Dpi()));
    EXPECT_EQ(h.printEnd - h.pageStart, DocToDevice(1900, 100, view.Dpi()));
    EXPECT_EQ(v.printEnd - v.pageStart, DocToDevice(2770, 100, view.Dpi()));
    EXPECT_EQ(h.zoom, 100);

    // A click below the thumb of the frame's bar scrolls the view a screen,
    // and the vertical ruler moves with the page.
    QScrollBar* bar = frame_->VerticalBar();
    ASSERT_GT(bar->maximum(), 0);
    const int before = view.ScrollY();
    ClickAt(bar, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
    QApplication::processEvents();
    EXPECT_EQ(view.ScrollY(), before + view.viewport()->height() - 6);
    EXPECT_EQ(bar->value(), view.verticalScrollBar()->value());
    frame_->RefreshRulers();
    EXPECT_EQ(frame_->VerticalRuler()->Placement().pageStart, v.pageStart);   // same object, updated
    EXPECT_EQ(frame_->VerticalRuler()->Placement().pageStart, page.top - (view.ScrollY() - before));
}

TEST(RulerTicksTest, TicksAndLabelsFollowTheRoomThereIs)
{
    struct Case {
        RulerUnit unit;
        int t, p;
        int base, d, m, labelFactor;
    };
    const Case cases[] = {
        {RulerUnit::Centimetres, 24, 200, 100, 10, 1, 1},   // a tick every mm, a label every cm
        {RulerUnit::Millimetres, 24, 200, 100, 10, 1, 10},
        {RulerUnit::Millimetres, 24, 100, 100, 2, 1, 10},
        {RulerUnit::Millimetres, 24, 20, 100, 1, 2, 10},
        {RulerUnit::Millimetres, 24, 10, 200, 1, 2, 20},
        {RulerUnit::Centimetres, 24, 10, 200, 1, 2, 2},
        {RulerUnit::Inches, 24, 100, 254, 8, 1, 1},
        {RulerUnit::Inches, 24, 60, 254, 4, 1, 1},
        {RulerUnit::Inches, 24, 30, 254, 2, 2, 1},
        {RulerUnit::Inches, 24, 20, 254, 1, 2, 1},
        {RulerUnit::Points, 24, 250, 176, 20, 1, 50},
        {RulerUnit::Points, 24, 130, 176, 10, 1, 50},
        {RulerUnit::Points, 24, 30, 176, 2, 1, 50},
        {RulerUnit::Points, 24, 20, 176, 1, 2, 50},
        {RulerUnit::Points, 24, 10, 352, 1, 2, 100},
    };
    for (const Case& c : cases) {
        const RulerTicks r = ChooseRulerTicks(c.unit, c.t, c.p);
        EXPECT_EQ(r.base, c.base) << int(c.unit) << " " << c.p;
        EXPECT_EQ(r.d, c.d) << int(c.unit) << " " << c.p;
        EXPECT_EQ(r.m, c.m) << int(c.unit) << " " << c.p;
        EXPECT_EQ(r.labelFactor, c.labelFactor) << int(c.unit) << " " << c.p;
    }
    // Millimetres, d 10: tick 10 is labelled "10", tick 5 is a mark.
    const RulerTicks mm = ChooseRulerTicks(RulerUnit::Millimetres, 24, 200);
    EXPECT_TRUE(mm.Labelled(10));
    EXPECT_FALSE(mm.Labelled(5));
    EXPECT_EQ(mm.LabelAt(10), 10);
    EXPECT_EQ(ChooseRulerTicks(RulerUnit::Centimetres, 24, 200).LabelAt(20), 2);
}

} // namespace
} // namespace lanmo::test
