// Text boxes drawn: the sides of the border, no outline for style 5, the
// input-menu mark on screen only, round frames, fills in their place,
// monochrome and no-print output.
#include "draw_fixture.h"

#include "component/draw/text_frame.h"
#include "component/text/register_text.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class TextFrameDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawClasses();
        RegisterTextClasses();
    }
    QImage Draw(CTextFrame& f, DeviceKind kind, bool monochrome = false)
    {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        DrawContext dc(img, kind, view.dpi, view.zoom);
        dc.SetMonochrome(monochrome);
        f.Draw(view, dc);
        return img;
    }
    TestView view;
};

TEST_F(TextFrameDrawTest, BorderSidesStylesAndColours)
{
    CTextFrame f;
    f.SetBounds(40, 40, 160, 160);
    f.SetBorder(kPenSolid, kRed, 1);
    f.SetSides({1, 0, 0, 1});
    const QImage img = Draw(f, DeviceKind::Image);
    EXPECT_EQ(Pixel(img, 40, 100), kRed);    // left
    EXPECT_EQ(Pixel(img, 100, 159), kWhite); // inside, above the bottom line
    EXPECT_EQ(Pixel(img, 100, 160), kRed);   // bottom at y = height
    EXPECT_EQ(Pixel(img, 100, 40), kWhite);  // no top
    EXPECT_EQ(Pixel(img, 160, 100), kWhite); // no right

    // Style 5 without an input menu: no outline at all.
    f.SetBorder(kPenNull, kRed, 1);
    f.SetSides({1, 1, 1, 1});
    const QImage none = Draw(f, DeviceKind::Screen);
    for (Point p : {Point{40, 100}, Point{100, 40}, Point{100, 160}, Point{160, 100}})
        EXPECT_EQ(Pixel(none, p.x, p.y), kWhite);

    // Monochrome output: the border is black.
    f.SetBorder(kPenSolid, kRed, 1);
    EXPECT_EQ(Pixel(Draw(f, DeviceKind::Printer, true), 40, 100), kBlack);

    // A compound border lies outside the frame.
    f.SetBorder(kPenDoubleFat, kBlue, 2);
    const QImage compound = Draw(f, DeviceKind::Image);
    EXPECT_EQ(Pixel(compound, 100, 39), kBlue);
    EXPECT_EQ(Pixel(compound, 100, 41), kWhite);
}

TEST_F(TextFrameDrawTest, InputMenuMarkShowsOnScreenOnly)
{
    CTextFrame f;
    f.SetBounds(20, 60, 180, 140);
    f.SetInputMenu(Gbk("季度"));
    const QImage screen = Draw(f, DeviceKind::Screen);
    EXPECT_EQ(Pixel(screen, 20, 100), 0xD2D2D2u);   // grey outline for style 5
    // The mark: a = 46, its right edge 11 inside the frame's (at 169), the
    // square from y 77 to 123; the triangle is grey near its top and white
    // in the square's lower corners.
    EXPECT_EQ(Pixel(screen, 146, 90), 0xD2D2D2u);
    EXPECT_EQ(Pixel(screen, 127, 118), kWhite);
    EXPECT_EQ(Pixel(screen, 123, 100), 0xC6C6C6u);
    for (DeviceKind kind : {DeviceKind::Printer, DeviceKind::Preview, DeviceKind::Image}) {
        const QImage out = Draw(f, kind);
        EXPECT_EQ(Pixel(out, 20, 100), kWhite) << int(kind);
        EXPECT_EQ(Pixel(out, 146, 90), kWhite) << int(kind);
    }
}

TEST_F(TextFrameDrawTest, RoundFramesAndFillsInTheirPlace)
{
    CTextFrame f;
    f.SetBounds(50, 50, 150, 150);
    f.SetFill(0, kGreen);
    const QImage rect = Draw(f, DeviceKind::Image);
    EXPECT_EQ(Pixel(rect, 52, 52), kGreen);
    EXPECT_EQ(Pixel(rect, 148, 148), kGreen);
    EXPECT_EQ(Pixel(rect, 152, 152), kWhite);   // the fill stays in the box

    f.SetFrameKind(view, CTextFrame::kCircleFrame);
    f.SetBorder(kPenSolid, kRed, 1);
    const QImage circle = Draw(f, DeviceKind::Image);
    EXPECT_EQ(Pixel(circle, 100, 100), kGreen);
    EXPECT_EQ(Pixel(circle, 52, 52), kWhite);   // outside the circle
    EXPECT_EQ(Pixel(circle, 50, 100), kRed);    // its outline

    f.SetFrameKind(view, CTextFrame::kNoFrame);
    const QImage bare = Draw(f, DeviceKind::Image);
    EXPECT_EQ(Pixel(bare, 100, 100), kWhite);
    EXPECT_EQ(Pixel(bare, 50, 100), kWhite);

    f.SetFrameKind(view, CTextFrame::kRectFrame);
    f.SetNoPrint(1);
    EXPECT_EQ(Pixel(Draw(f, DeviceKind::Printer), 100, 100), kWhite);
    EXPECT_EQ(Pixel(Draw(f, DeviceKind::Image), 100, 100), kGreen);
}

} // namespace
} // namespace lanmo::test
