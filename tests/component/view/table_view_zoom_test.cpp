// The page view's zoom, desk arrangement, conversions and scrolling.
#include "tests/component/view/table_view_fixture.h"

#include "platform/muldiv.h"

#include <QLabel>
#include <QScrollBar>

namespace lanmo::test {
namespace {

using ViewZoomTest = TableViewTest;

TEST_F(ViewZoomTest, A4At100PercentIs794By1123Pixels)
{
    CTableView& view = MakeView();
    view.SetZoom(kZoomPercent, 100);
    EXPECT_EQ(view.Zoom(), 100);
    EXPECT_EQ(view.PageSizePixels().cx, 794);
    EXPECT_EQ(view.PageSizePixels().cy, 1123);
    // One page on a window 1000 wide: centred, 3 pixels of desk around it.
    EXPECT_EQ(view.PagesPerRow(), 1);
    EXPECT_EQ(view.DeskSize().cx, 794 + 6);
    EXPECT_EQ(view.DeskSize().cy, 1123 + 6);
    const int cw = view.viewport()->width();
    EXPECT_EQ(view.PageWindowRect(0).left, (cw - 800) / 2 + 3);
    // Conversions through MulDiv both ways, relative to the current page.
    const Rect page = view.PageWindowRect(0);
    EXPECT_EQ(view.PageToWindow({1000, 500}).x, page.left + MulDiv(100 * 1000, 96, 25400));
    EXPECT_EQ(view.WindowToPage({page.left + 378, page.top + 189}).x, MulDiv(378, 25400, 96 * 100));
}

TEST_F(ViewZoomTest, ZoomModesFollowTheWindow)
{
    struct Case {
        int mode, value;
        int expectedMode;
        int (*expected)(int cw, int ch);
    };
    // A4 at 100 % is 794 x 1123 pixels at 96 dpi.
    const Case cases[] = {
        {kZoomPercent, 150, kZoomPercent, [](int, int) { return 150; }},
        {kZoomPercent, 5, kZoomPercent, [](int, int) { return 10; }},        // clamped, then side by side below
        {kZoomPercent, 900, kZoomPercent, [](int, int) { return 400; }},
        {kZoomFitWidth, 0, kZoomFitWidth, [](int cw, int) { return MulDiv(cw - 9, 100, 794); }},
        {kZoomFitHeight, 0, kZoomFitHeight, [](int, int ch) { return MulDiv(ch - 9, 100, 1123); }},
        {kZoomWholePage, 0, kZoomWholePage,
         [](int cw, int ch) { return std::min(MulDiv(cw - 9, 100, 794), MulDiv(ch - 9, 100, 1123)); }},
        {kZoomTwoPages, 0, kZoomTwoPages,
         [](int cw, int ch) { return std::min(MulDiv(cw - 9, 100, 2 * 794 + 3), MulDiv(ch - 9, 100, 1123)); }},
        {kZoomSideBySide, 0, kZoomSideBySide, [](int cw, int) { return MulDiv(cw - 15, 100, 5 * 794) - 1; }},
    };
    CTableView& view = MakeView(1000, 800, 12);
    const int cw = view.viewport()->width(), ch = view.viewport()->height();
    for (const Case& c : cases) {
        view.SetZoom(kZoomPercent, 100);
        view.SetZoom(c.mode, c.value);
        const int want = c.expected(cw, ch);
        EXPECT_EQ(view.Zoom(), want) << "mode " << c.mode << " value " << c.value;
        if (want >= 100 || c.mode == kZoomTwoPages) {
            EXPECT_EQ(view.ZoomMode(), c.expectedMode) << "mode " << c.mode;
        }
    }
    // Mode 0 adds to the percent and becomes mode 1.
    view.SetZoom(kZoomPercent, 120);
    view.SetZoom(kZoomAdd, 30);
    EXPECT_EQ(view.Zoom(), 150);
    EXPECT_EQ(view.ZoomMode(), kZoomPercent);
    // An unknown mode changes nothing.
    view.SetZoom(9, 50);
    EXPECT_EQ(view.Zoom(), 150);
}

TEST_F(ViewZoomTest, PercentWithSeveralPagesPerRowSwitchesToSideBySideAndBack)
{
    CTableView& view = MakeView(1000, 800, 12);
    view.SetZoom(kZoomPercent, 25);
    const int w = view.PageSizePixels().cx;
    EXPECT_EQ(w, MulDiv(25 * 2100, 96, 25400));
    const int cw = view.viewport()->width();
    const int perRow = (cw - 3) / (w + 3);
    ASSERT_GT(perRow, 1);
    EXPECT_EQ(view.ZoomMode(), kZoomSideBySide);
    EXPECT_EQ(view.PagesPerRow(), perRow);
    // The grid: left to right, top to bottom, 3 pixels apart, the desk at the
    // window's left edge in this mode.
    EXPECT_EQ(view.DeskOrigin().x, 0);
    EXPECT_EQ(view.PageDeskRect(1).left, 3 + w + 3);
    EXPECT_EQ(view.PageDeskRect(perRow).top, 3 + view.PageSizePixels().cy + 3);
    EXPECT_EQ(view.DeskSize().cx, perRow * (w + 3) + 3);
    // Narrowing the window until one page fits goes back to mode 1.
    view.resize(w + 40, 800);
    QApplication::processEvents();
    EXPECT_EQ(view.PagesPerRow(), 1);
    EXPECT_EQ(view.ZoomMode(), kZoomPercent);
    EXPECT_EQ(view.Zoom(), 25);
    // Widening it again keeps the grid consistent with the width.
    view.resize(1000, 800);
    QApplication::processEvents();
    EXPECT_EQ(view.ZoomMode(), kZoomSideBySide);
    EXPECT_EQ(view.PagesPerRow(), (view.viewport()->width() - 3) / (w + 3));
}

TEST_F(ViewZoomTest, ZoomIsKeptByTheWorkFormAndTheCommandsSwitchModes)
{
    CTableView& view = MakeView(1000, 800, 3);
    EXPECT_TRUE(view.RunCommand(33095));
    EXPECT_EQ(view.ZoomMode(), kZoomTwoPages);
    EXPECT_EQ(view.PagesPerRow(), 2);
    EXPECT_EQ(session_.Data().GetWorkForm(0)->m_zoomMode, kZoomTwoPages);
    EXPECT_TRUE(view.RunCommand(33094));
    EXPECT_EQ(view.ZoomMode(), kZoomWholePage);
    EXPECT_EQ(session_.Data().GetWorkForm(0)->m_zoomPercent, view.Zoom());
    // A new view on the same work form takes its zoom.
    view.SetZoom(kZoomPercent, 75);
    CTableView again(session_);
    again.resize(1000, 800);
    again.show();
    QApplication::processEvents();
    ASSERT_TRUE(again.InitialUpdate(0));
    EXPECT_EQ(again.Zoom(), 75);
}

TEST_F(ViewZoomTest, ScrollRatioKeepsScrollBarsBelow32767)
{
    struct Case {
        int desk, client, ratio;
    };
    const Case cases[] = {
        {1000, 800, 1},
        {32767, 800, 2},                 // (32767 - 800 + 8) / (32767 - 800) + 1
        {500000, 800, 500000 / 31967 + 1},
        {100000, 32766, 67242 / 1 + 1},
        {100000, 32767, 1},              // the client alone fills the range: no division by zero
        {100000, 40000, 1},              // nor by a negative number
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeskScrollRatio(c.desk, c.client), c.ratio) << c.desk << " " << c.client;
    // A long document at a large zoom: the bar's range stays within 16 bits.
    CTableView& view = MakeView(900, 700, 60);
    view.SetZoom(kZoomPercent, 400);
    EXPECT_GT(view.ScrollRatio(), 1);
    EXPECT_LE(view.verticalScrollBar()->maximum(), 32767);
}

TEST_F(ViewZoomTest, PageDownScrollsTheClientHeightLessSixAndLinesATenth)
{
    CTableView& view = MakeView(1000, 800, 5);
    view.SetZoom(kZoomPercent, 400);
    Key(Qt::Key_Home, Qt::ControlModifier);
    const int ch = view.viewport()->height();
    const int before = view.ScrollY();
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view.ScrollY(), before + ch - 6);
    view.ScrollLines(1);
    EXPECT_EQ(view.ScrollY(), before + ch - 6 + ch / 10);
    // The wheel: one line per 120 units, up for positive movement.
    const QPointF at(10, 10);
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.ScrollY(), before + ch - 6 - ch / 10);
    // Never past the end: at most a few pixels below the last row.
    view.ScrollTo(1 << 30);
    EXPECT_LE(view.ScrollY() + ch, view.DeskSize().cy + 6);
    // Only the pages whose rows meet the window are visible.
    const std::vector<int> visible = view.VisiblePages();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back(), 4);
    EXPECT_GE(visible.front(), 3);
}

TEST_F(ViewZoomTest, AutoScrollMovesTowardsThePointerOutsideTheWindow)
{
    CTableView& view = MakeView(1000, 800, 5);
    view.SetZoom(kZoomPercent, 100);
    const int before = view.ScrollY();
    view.AutoScrollStep({100, view.viewport()->height() + 20}, Qt::NoModifier);
    EXPECT_EQ(view.ScrollY(), before + view.viewport()->height() / 10);
    view.AutoScrollStep({100, -5}, Qt::NoModifier);
    EXPECT_EQ(view.ScrollY(), before);
    // Inside the window nothing scrolls.
    view.AutoScrollStep({100, 100}, Qt::NoModifier);
    EXPECT_EQ(view.ScrollY(), before);
}

TEST_F(ViewZoomTest, DraggingTheThumbShowsThePageNumberAndReleasingMakesItCurrent)
{
    CTableView& view = MakeView(1000, 800, 8);
    view.SetZoom(kZoomPercent, 100);
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_NE(view.PageIndicator(), nullptr);
    EXPECT_FALSE(view.PageIndicator()->isVisible());
    const int pageStep = view.PageSizePixels().cy + 3;
    bar->setSliderDown(true);
    bar->setSliderPosition((5 * pageStep + 20) / view.ScrollRatio());
    EXPECT_EQ(view.ScrollY(), ((5 * pageStep + 20) / view.ScrollRatio()) * view.ScrollRatio());
    EXPECT_TRUE(view.PageIndicator()->isVisible());
    EXPECT_EQ(view.PageIndicator()->text(), QStringLiteral("6"));
    bar->setSliderDown(false);
    EXPECT_FALSE(view.PageIndicator()->isVisible());
    EXPECT_EQ(view.CurrentPage(), 5);
    EXPECT_EQ(session_.CurrentPageIndex(), 5);
}

} // namespace
} // namespace lanmo::test
