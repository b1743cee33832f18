// Outlines of closed figures are one closed path (no notch where the outline
// closes, no spikes at sharp corners), wide pens have round ends; print
// output leaves out objects marked "do not print" inside groups, and in
// monochrome output the end markers are black like their lines.
#include "draw_fixture.h"

#include "component/draw/arrow_line.h"
#include "component/draw/draw_rect.h"
#include "component/draw/group_obj.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class ClosedOutlineTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawClasses(); }
};

std::unique_ptr<CPolyLine> Square(int32_t kind, int width)
{
    auto p = std::make_unique<CPolyLine>();
    p->SetKind(kind);
    for (Point pt : {Point{50, 50}, Point{150, 50}, Point{150, 150}, Point{50, 150}})
        p->AddPoint(pt, nullptr);
    p->SetPen({kPenSolid, kBlack, width});
    return p;
}

TEST_F(ClosedOutlineTest, WideOutlinesCloseWithoutANotch)
{
    // A 20-unit pen round the square (50, 50)-(150, 150): the outer corner
    // where the outline closes is covered like the other three corners.
    auto polygon = Square(CPolyLine::kClosed, 20);
    auto polygonCurve = Square(CPolyLine::kClosedCurve, 20);
    COutCirPoly diamond;
    diamond.SetSides(4);
    diamond.SetCircle({100, 100}, 60);   // first vertex (160, 100), the closing one
    diamond.SetPen({kPenSolid, kBlack, 20});

    const QImage square = Render({polygon.get()});
    for (Point corner : {Point{44, 44}, Point{155, 44}, Point{155, 155}, Point{44, 155}})
        EXPECT_EQ(Pixel(square, corner.x, corner.y), kBlack) << "corner " << corner.x << "," << corner.y;

    const QImage curve = Render({polygonCurve.get()});
    // The closing span joins the first: no gap in the band round (50, 50).
    int black = 0;
    for (int d = -8; d <= 8; ++d)
        black += Pixel(curve, 50 + d, 50 + d) == kBlack;
    EXPECT_GE(black, 10);

    const QImage poly = Render({&diamond});
    // Just past the closing vertex, outside: covered by the round join.
    EXPECT_EQ(Pixel(poly, 165, 100), kBlack);
}

TEST_F(ClosedOutlineTest, SharpCornersGrowNoSpikes)
{
    // A five-pointed star's top tip with a 16-unit pen: the join ends within
    // half the pen width of the tip, no mitred spike runs on above it.
    CDrawRect star(CDrawRect::kStar5);
    star.SetBounds(40, 60, 160, 180);
    star.SetPen({kPenSolid, kBlack, 16});
    const QImage img = Render({&star}, 200, 200);
    int top = 200;
    for (int y = 0; y < 200 && top == 200; ++y)
        for (int x = 90; x <= 110; ++x)
            if (Pixel(img, x, y) == kBlack) {
                top = y;
                break;
            }
    // The tip lies at y = 59 (the bounds grown by one); a round join reaches
    // 8 units above it.
    EXPECT_GE(top, 59 - 9);

    CDrawRect cross(CDrawRect::kCross);
    cross.SetBounds(40, 40, 160, 160);
    cross.SetShapeSize(40, 40);
    cross.SetPen({kPenSolid, kBlack, 16});
    const QImage c = Render({&cross});
    // Outer corner of the closing point (a, 0) = (80, 40), outside the arm.
    EXPECT_EQ(Pixel(c, 75, 36), kBlack);
}

TEST_F(ClosedOutlineTest, WideLinesHaveRoundEnds)
{
    CArrowLine line;
    line.SetRectRaw(50, 100, 150, 100);
    line.SetPen({kPenSolid, kBlack, 20});
    const QImage img = Render({&line});
    // Beyond the end point along the line: a flat end stops at x = 150.
    EXPECT_EQ(Pixel(img, 155, 100), kBlack);
    // Off the corner of the would-be square end: rounded away.
    EXPECT_EQ(Pixel(img, 158, 108), kWhite);
}

TEST_F(ClosedOutlineTest, MonochromeMarkersAreBlack)
{
    CArrowLine a;
    a.SetRectRaw(20, 100, 180, 100);
    a.SetPen({kPenSolid, kRed, 1});
    a.SetMarkers(kMarkerSquare, kMarkerArrowWide);
    CPolyLine p;
    p.AddPoint({20, 50}, nullptr);
    p.AddPoint({180, 50}, nullptr);
    p.SetPen({kPenSolid, kBlue, 1});
    p.SetMarkers(kMarkerCircle, kMarkerNone);

    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    TestView view;
    {
        DrawContext dc(img, DeviceKind::Printer, view.dpi, view.zoom);
        dc.SetMonochrome(true);
        a.Draw(view, dc);
        p.Draw(view, dc);
    }
    EXPECT_EQ(Pixel(img, 100, 100), kBlack);   // the line
    EXPECT_EQ(Pixel(img, 170, 103), kBlack);   // inside the arrow head
    EXPECT_EQ(Pixel(img, 22, 102), kBlack);    // inside the square marker
    EXPECT_EQ(Pixel(img, 22, 52), kBlack);     // inside the circle marker
}

TEST_F(ClosedOutlineTest, NoPrintMembersOfGroupsAreLeftOutOfPrintOutput)
{
    auto kept = std::make_unique<CRectangle>();
    kept->SetBounds(0, 0, 40, 40);
    kept->SetFill(0, kGreen);
    kept->SetPen({kPenNull, 0, 1});
    auto hidden = std::make_unique<CRectangle>();
    hidden->SetBounds(60, 0, 100, 40);
    hidden->SetFill(0, kRed);
    hidden->SetPen({kPenNull, 0, 1});
    hidden->SetNoPrint(1);
    CGroupObj group;
    group.SetBounds(20, 20, 120, 60);
    group.AddChild(std::move(kept));
    group.AddChild(std::move(hidden));
    group.SetRectRaw(20, 20, 120, 60);

    struct Case {
        DeviceKind kind;
        ColorRef hiddenPixel;
    };
    for (const Case& c : {Case{DeviceKind::Image, kRed}, Case{DeviceKind::Printer, kWhite},
                          Case{DeviceKind::Preview, kWhite}}) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        TestView view;
        {
            DrawContext dc(img, c.kind, view.dpi, view.zoom);
            group.Draw(view, dc);
        }
        EXPECT_EQ(Pixel(img, 40, 40), kGreen) << int(c.kind);
        EXPECT_EQ(Pixel(img, 100, 40), c.hiddenPixel) << int(c.kind);
    }
}

// A polyline's point handles move one point each: the cross cursor, not a
// resize arrow.
TEST_F(ClosedOutlineTest, PolylinePointHandlesShowTheCrossCursor)
{
    CPolyLine p;
    for (Point pt : {Point{20, 50}, Point{180, 50}, Point{100, 150}})
        p.AddPoint(pt, nullptr);
    for (int handle : {1, 2, 3})
        EXPECT_EQ(p.GetHandleCursor(handle), HandleCursor::Cross) << handle;
    EXPECT_NE(p.GetHandleCursor(4), HandleCursor::Cross);
}

} // namespace
} // namespace lanmo::test
