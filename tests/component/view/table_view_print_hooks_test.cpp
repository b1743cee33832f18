// The page view's hooks for the print path and the host: painting suspended
// and resumed, the page-outline mode behind a preview, a refresh after an
// edit from outside, and the close request when there is nothing to show.
#include "tests/component/view/table_view_fixture.h"

#include <QImage>
#include <QPixmap>

namespace lanmo::test {
namespace {

class ViewPrintHooksTest : public TableViewTest {
protected:
    QImage Grab() const { return view_->viewport()->grab().toImage(); }
    QRgb At(const QImage& image, int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    // A point inside page `index`, clear of its text.
    QPoint Inside(int index) const
    {
        const Rect r = view_->PageWindowRect(index);
        return {r.left + 5, r.top + 5};
    }
};

TEST_F(ViewPrintHooksTest, PaintingIsSuspendedWhileAJobRunsAndResumedAfter)
{
    CTableView& view = MakeView(1000, 800);
    const QPoint page = Inside(0);
    ASSERT_EQ(At(Grab(), page.x(), page.y()), 0xFFFFFFu);

    view.BeginPrinting();
    EXPECT_TRUE(view.PaintingSuspended());
    // Only the desk: the sheet is not painted.
    EXPECT_EQ(At(Grab(), page.x(), page.y()), view.palette().color(QPalette::Dark).rgb() & 0xFFFFFF);

    view.EndPrinting();
    EXPECT_FALSE(view.PaintingSuspended());
    EXPECT_EQ(view.Dpi(), 96);
    EXPECT_EQ(At(Grab(), page.x(), page.y()), 0xFFFFFFu);
}

TEST_F(ViewPrintHooksTest, PageOutlineModeFramesTheCurrentPageInColourAndFollowsAClick)
{
    // Two pages side by side at 25 %: both in the window.
    CTableView& view = MakeView(1000, 800, 2);
    view.SetZoom(kZoomPercent, 25);
    ASSERT_GE(view.PagesPerRow(), 2);
    const QRgb blue = 0x0000A0, black = 0x000000;
    auto frames = [&] {
        const QImage image = Grab();
        const Rect a = view.PageWindowRect(0), b = view.PageWindowRect(1);
        // The pixel just above each page, and the second one up.
        return std::array{At(image, a.left + 20, a.top - 1), At(image, a.left + 20, a.top - 2),
                          At(image, b.left + 20, b.top - 1), At(image, b.left + 20, b.top - 2)};
    };
    const QRgb desk = view.palette().color(QPalette::Dark).rgb() & 0xFFFFFF;
    EXPECT_EQ(frames()[0], desk);   // no frames outside the mode

    view.SetPageOutlineMode(true);
    EXPECT_FALSE(view.ShowsSelection());
    EXPECT_EQ(frames(), (std::array{blue, blue, black, desk}));

    Click({Inside(1).x(), Inside(1).y()});
    ASSERT_EQ(view.CurrentPage(), 1);
    EXPECT_EQ(frames(), (std::array{black, desk, blue, blue}));

    view.SetPageOutlineMode(false);
    EXPECT_TRUE(view.ShowsSelection());
    EXPECT_EQ(frames()[2], desk);
}

TEST_F(ViewPrintHooksTest, RefreshArrangesPagesAddedFromOutside)
{
    CTableView& view = MakeView(1000, 800);
    view.SetZoom(kZoomPercent, 100);
    const int desk = view.DeskSize().cy;
    CWorkForm* wf = session_.Data().GetWorkForm(0);
    wf->BuildColumnTexts(*wf->AddPage());
    int notices = 0;
    view.SetEventSink([&](int event, int, const QString&) { notices += event == -1; });
    view.Refresh();
    EXPECT_EQ(view.DeskSize().cy, desk + view.PageSizePixels().cy + 3);
    EXPECT_EQ(notices, 1);
}

TEST_F(ViewPrintHooksTest, AViewWithoutAWorkFormAsksItsWindowToClose)
{
    QWidget window;
    auto* view = new CTableView(session_, &window);
    window.resize(600, 400);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(view->InitialUpdate(session_.Data().GetWorkFormCount()));
    EXPECT_TRUE(window.isVisible());   // posted, not done inside the update
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(view->InitialUpdate(0));
}

} // namespace
} // namespace lanmo::test
