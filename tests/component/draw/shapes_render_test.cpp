/*
 * Draws shapes through the fixture's Render and checks single pixels against expected colours,
 * which pins down fills, outlines, hatches, arrowheads, dashes and every CDrawRect figure. The
 * same shapes are then probed through IntersectsRect for hit testing and through GetHandlePoint,
 * MoveHandleTo and MoveBy for handles and dragging. One test builds a group and follows it through
 * hits, moving, proportional resizing and the archive. The fixture registers the draw classes in
 * SetUp and keeps a TestView that the hit and handle calls share.
 */
#include "draw_fixture.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/group_obj.h"
#include "component/draw/line.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class ShapesRenderTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawClasses(); }
    // Checks every probe instead of stopping at the first miss, and labels each failure with what
    // and the coordinates.
    void Expect(const QImage& img, std::initializer_list<Probe> probes, const char* what)
    {
        for (const Probe& p : probes)
            EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << what << " at (" << p.x << "," << p.y << ")";
    }
    // The last test sets this view's protection, which the remaining calls in that test then see.
    TestView view;
};

TEST_F(ShapesRenderTest, RectangleFillsThenOutlines)
{
    CRectangle r;
    r.SetBounds(20, 30, 60, 50);
    r.SetFill(0, kGreen);
    r.SetPen({kPenSolid, kRed, 1});
    const QImage img = Render({&r});
    // Bounds 20..60 × 30..50 are drawn up to but not including the right and bottom values: the
    // outline sits on x = 59 and y = 49, and x = 60 and y = 50 stay white.
    Expect(img, {{20, 30, kRed}, {59, 49, kRed}, {40, 30, kRed}, {21, 31, kGreen}, {58, 48, kGreen},
                 {60, 40, kWhite}, {40, 50, kWhite}, {19, 40, kWhite}},
           "rectangle");
    // Hatch over the fill, no outline.
    r.SetFill(0, kGreen, kHatchHorizontal, kBlue);
    r.SetPen({kPenNull, 0, 1});
    const QImage hatched = Render({&r});
    // Down column x = 40, some rows must be hatch-blue and more must be fill-green; the corner
    // then shows that the null pen drew no red.
    int blueRows = 0, greenRows = 0;
    for (int y = 30; y < 50; ++y) {
        blueRows += Pixel(hatched, 40, y) == kBlue;
        greenRows += Pixel(hatched, 40, y) == kGreen;
    }
    EXPECT_GT(blueRows, 0);
    EXPECT_GT(greenRows, blueRows);
    EXPECT_EQ(Pixel(hatched, 20, 30) == kRed, false);
}

TEST_F(ShapesRenderTest, LineAndArrowHeads)
{
    CArrowLine a;
    a.SetRectRaw(20, 100, 180, 100);
    a.SetPen({kPenSolid, kBlack, 1});
    a.SetMarkers(kMarkerNone, kMarkerArrowWide);   // half-width 8, length 20
    const QImage img = Render({&a});
    // The probes fit a head whose base, 16 wide, sits 20 before the end at x = 180 and narrows to
    // the tip. At x = 165 it reaches 6 off the line, so y = 95 is inside and y = 93 outside.
    // Before x = 160 only the 1-pixel line remains.
    Expect(img, {{100, 100, kBlack}, {100, 96, kWhite}, {170, 104, kBlack}, {170, 96, kBlack},
                 {165, 95, kBlack}, {165, 93, kWhite}, {175, 93, kWhite}, {155, 100, kBlack}, {155, 92, kWhite}, {25, 96, kWhite}},
           "end arrow");
    // Start and end coinciding: the start arrow lies to the right of the point.
    CArrowLine z;
    z.SetRectRaw(100, 100, 100, 100);
    z.SetPen({kPenSolid, kBlack, 1});
    z.SetMarkers(kMarkerArrowNarrow, kMarkerNone);
    const QImage zi = Render({&z});
    Expect(zi, {{105, 100, kBlack}, {95, 100, kWhite}}, "zero-length arrow");
    // A dash style with width 20 is one pixel wide.
    CLine d;
    d.SetRectRaw(0, 50, 199, 50);
    d.SetPen({kPenDash, kBlack, 20});
    const QImage di = Render({&d});
    int on = 0;
    for (int x = 0; x < 200; ++x)
        on += Pixel(di, x, 50) == kBlack;
    // Between 80 and 190 of the 200 pixels set means both dashes and gaps exist. The all-white
    // rows 49 and 51 show that width 20 was not applied.
    EXPECT_GT(on, 80);
    EXPECT_LT(on, 190);
    for (int x = 0; x < 200; ++x) {
        ASSERT_EQ(Pixel(di, x, 49), kWhite);
        ASSERT_EQ(Pixel(di, x, 51), kWhite);
    }
}

TEST_F(ShapesRenderTest, DrawRectFigures)
{
    struct Case {
        int16_t shape;
        std::vector<Probe> probes;
    } cases[] = {
        // Ellipse in 20..180: centre filled, corner empty, rim outlined.
        {CDrawRect::kEllipse, {{100, 100, kGreen}, {22, 22, kWhite}, {20, 100, kBlack}, {100, 179, kBlack}}},
        // Rectangle outline only.
        {CDrawRect::kRectOutline, {{100, 100, kWhite}, {20, 100, kBlack}, {179, 100, kBlack}}},
        // Cross with arms 50 from each corner: the corner squares stay empty.
        {CDrawRect::kCross, {{100, 100, kGreen}, {30, 30, kWhite}, {100, 25, kGreen}, {25, 100, kGreen}}},
        // Five-pointed star: the top tip and the centre filled, the top corners empty.
        {CDrawRect::kStar5, {{100, 100, kGreen}, {100, 25, kGreen}, {30, 30, kWhite}, {170, 30, kWhite}}},
        // Cube: front face, side face and top face filled; the top-left corner empty.
        {CDrawRect::kCube, {{60, 140, kGreen}, {165, 100, kGreen}, {100, 40, kGreen}, {25, 25, kWhite}}},
        // Cylinder: body filled, the bottom ellipse's outer corners empty.
        {CDrawRect::kCylinder, {{100, 100, kGreen}, {22, 178, kWhite}, {100, 179, kBlack}}},
        // Pyramid: apex region filled, top corners empty.
        {CDrawRect::kPyramid, {{100, 100, kGreen}, {30, 30, kWhite}, {170, 30, kWhite}}},
        // Cone: the base filled, the upper corners empty.
        {CDrawRect::kCone, {{100, 150, kGreen}, {30, 30, kWhite}, {100, 179, kBlack}}},
    };
    // Every figure shares the bounds 20..180 × 20..180, a green fill and a 1-pixel black pen, so
    // the probes in each case differ only by figure.
    for (const Case& c : cases) {
        CDrawRect r(c.shape);
        r.SetBounds(20, 20, 180, 180);
        r.SetFill(0, kGreen);
        r.SetPen({kPenSolid, kBlack, 1});
        const QImage img = Render({&r});
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << "shape " << c.shape << " at " << p.x << "," << p.y;
    }
}

TEST_F(ShapesRenderTest, CirclesWholeAndPartial)
{
    CCircle c;
    c.SetCircle({100, 100}, 60);
    c.SetFill(0, kBlue);
    c.SetPen({kPenSolid, kBlack, 1});
    // A 0–359 pie still counts as whole, so it draws like a full circle.
    c.SetArc(CCircle::kPie, 0, 359);
    EXPECT_FALSE(c.IsPartial());
    const QImage whole = Render({&c});
    Expect(whole, {{100, 100, kBlue}, {70, 130, kBlue}, {45, 45, kWhite}}, "whole");
    c.SetArc(CCircle::kPie, 0, 90);
    EXPECT_TRUE(c.IsPartial());
    const QImage pie = Render({&c});
    // In screen coordinates, with y growing downward, 0–90 degrees covers only the upper-right
    // quarter.
    Expect(pie, {{130, 70, kBlue}, {70, 70, kWhite}, {70, 130, kWhite}, {130, 130, kWhite}}, "pie");
    c.SetArc(CCircle::kArc, 0, 300);
    const QImage arc = Render({&c});
    // The arc kind is still filled as a pie. Point (135, 80) lies about 30 degrees above the axis
    // and is filled. Point (135, 115) lies about 337 degrees, outside 0–300, and stays white.
    Expect(arc, {{70, 70, kBlue}, {70, 130, kBlue}, {135, 80, kBlue}, {135, 115, kWhite}}, "arc with pie fill");
}

TEST_F(ShapesRenderTest, PolylinesAndRegularPolygons)
{
    CPolyLine p;
    for (Point pt : {Point{20, 20}, Point{180, 20}, Point{100, 180}})
        p.AddPoint(pt, nullptr);
    p.SetKind(CPolyLine::kClosed);
    p.SetFill(0, kGreen);
    p.SetPen({kPenSolid, kBlack, 1});
    const QImage tri = Render({&p});
    Expect(tri, {{100, 60, kGreen}, {100, 20, kBlack}, {30, 150, kWhite}}, "closed polygon");
    p.SetKind(CPolyLine::kOpen);
    // After SetFill(1, 0) the inside is no longer painted, as the white probe at (100, 60) shows.
    p.SetFill(1, 0);
    const QImage open = Render({&p});
    Expect(open, {{100, 20, kBlack}, {100, 60, kWhite}}, "open: no closing side");
    // (140, 100) lies on the side from (180, 20) to (100, 180). (60, 100) would lie on the closing
    // side from (100, 180) back to (20, 20), which the open kind leaves out.
    EXPECT_EQ(Pixel(open, 140, 100), kBlack);
    EXPECT_EQ(Pixel(open, 60, 100), kWhite);

    COutCirPoly hex;
    hex.SetCircle({100, 100}, 80);
    hex.SetSides(4);
    hex.SetFill(0, kBlue);
    hex.SetPen({kPenNull, 0, 1});
    const QImage diamond = Render({&hex});
    // Four sides at radius 80 put the vertices 80 from the centre, the first at x = 180, so (170,
    // 100) is inside and (165, 165) falls outside the diamond's edge.
    Expect(diamond, {{100, 100, kBlue}, {170, 100, kBlue}, {30, 30, kWhite}, {165, 165, kWhite}}, "diamond");
    hex.SetSides(2);
    const QImage none = Render({&hex});
    // With two sides nothing is filled.
    EXPECT_EQ(Pixel(none, 100, 100), kWhite);
}

TEST_F(ShapesRenderTest, HitTestsFollowTheFigures)
{
    CPolyLine open;
    open.AddPoint({0, 0}, nullptr);
    open.AddPoint({100, 0}, nullptr);
    // 3 pixels are 3 units at 254 dpi.
    EXPECT_TRUE(open.IntersectsRect(view, {50, 2, 51, 3}));
    EXPECT_FALSE(open.IntersectsRect(view, {50, 5, 51, 6}));
    CPolyLine tri;
    for (Point pt : {Point{0, 0}, Point{100, 0}, Point{0, 100}})
        tri.AddPoint(pt, nullptr);
    tri.SetKind(CPolyLine::kClosed);
    // The triangle's long side runs along x + y = 100, so (20, 20) is inside and (80, 80) is
    // beyond it.
    EXPECT_TRUE(tri.IntersectsRect(view, {20, 20, 21, 21}));
    EXPECT_FALSE(tri.IntersectsRect(view, {80, 80, 81, 81}));

    CDrawRect ellipse(CDrawRect::kEllipse);
    ellipse.SetBounds(0, 0, 100, 100);
    EXPECT_TRUE(ellipse.IntersectsRect(view, {50, 50, 51, 51}));
    // (3, 3) lies inside the box but outside the ellipse inscribed in it.
    EXPECT_FALSE(ellipse.IntersectsRect(view, {3, 3, 4, 4}));
    CDrawRect diag(CDrawRect::kDiagonal);
    diag.SetBounds(0, 0, 100, 100);
    // The diagonal runs along y = x: two units off is within the tolerance, ten is not.
    EXPECT_TRUE(diag.IntersectsRect(view, {50, 52, 51, 53}));
    EXPECT_FALSE(diag.IntersectsRect(view, {50, 60, 51, 61}));

    CCircle ring;
    ring.SetCircle({100, 100}, 50);
    EXPECT_TRUE(ring.IntersectsRect(view, {148, 100, 149, 101}));
    EXPECT_FALSE(ring.IntersectsRect(view, {100, 100, 101, 101})) << "transparent: only the ring";
    ring.SetFill(0, kRed);
    EXPECT_TRUE(ring.IntersectsRect(view, {100, 100, 101, 101}));
    // A rectangle larger than a point selects the circle only if it encloses it entirely. 40..120
    // cuts through the circle's 50..150 box, while 40..160 contains it.
    EXPECT_FALSE(ring.IntersectsRect(view, {40, 40, 120, 120})) << "a rectangle must hold the whole circle";
    EXPECT_TRUE(ring.IntersectsRect(view, {40, 40, 160, 160}));

    CLine line;
    line.SetRectRaw(0, 0, 100, 100);
    EXPECT_TRUE(line.IntersectsRect(view, {51, 49, 52, 50}));
    EXPECT_FALSE(line.IntersectsRect(view, {60, 40, 61, 41}));
    EXPECT_TRUE(line.IntersectsRect(view, {90, 90, 120, 120})) << "holds the end point";

    COutCirPoly bad;
    // The sides are set before the circle; a count of 1025 gives no hit even at the centre.
    bad.SetSides(1025);
    bad.SetCircle({0, 0}, 100);
    EXPECT_FALSE(bad.IntersectsRect(view, {0, 0, 1, 1}));
}

TEST_F(ShapesRenderTest, HandlesAndDragging)
{
    CDrawRect round(CDrawRect::kRoundRect);
    round.SetBounds(0, 0, 200, 100);
    round.SetShapeSize(40, 20);
    // The handle sits half the shape size in from the bottom-right corner: (200 − 20, 100 − 10) =
    // (180, 90).
    EXPECT_EQ(round.GetHandlePoint(view, 9), (Point{180, 90}));
    ASSERT_TRUE(round.MoveHandleTo(9, {150, 10}, view));   // y limited to the lower half
    EXPECT_EQ(round.GetShapeWidth(), 100);
    EXPECT_EQ(round.GetShapeHeight(), 100);
    CDrawRect star(CDrawRect::kStar4);
    star.SetBounds(0, 0, 100, 100);
    ASSERT_TRUE(star.MoveHandleTo(5, {300, 150}, view));
    EXPECT_EQ(star.GetBounds(), (Rect{0, 0, 300, 300})) << "stars stay square";
    EXPECT_FALSE(CDrawRect(CDrawRect::kEllipse).GetHandlePoint(view, 9).has_value());

    CCircle c;
    c.SetCircle({100, 100}, 10);
    // Handle 6 is the point one radius right of the centre.
    EXPECT_EQ(c.GetHandlePoint(view, 6), (Point{110, 100}));
    ASSERT_TRUE(c.MoveHandleTo(6, {130, 140}, view));
    // The new radius is the distance from (100, 100) to (130, 140): √(30² + 40²) = 50.
    EXPECT_EQ(c.Radius(), 50);
    ASSERT_TRUE(c.MoveHandleTo(CBasicObj::kMoveHandle, {10, 20}, view));
    EXPECT_EQ(c.Centre(), (Point{10, 20}));
    c.MoveBy(view, 5, 5);
    EXPECT_EQ(c.Centre(), (Point{15, 25}));

    COutCirPoly poly;
    poly.SetCircle({0, 0}, 100);
    ASSERT_TRUE(poly.GetHandlePoint(view, 10).has_value());
    // Dragging the rotation handle straight up from the centre gives a rotation of 90 degrees, and
    // the first vertex follows it.
    ASSERT_TRUE(poly.MoveHandleTo(10, {0, -100}, view));
    EXPECT_NEAR(poly.Rotation(), 90.0f, 1e-4);
    EXPECT_EQ(poly.Vertices().front(), (Point{0, -99}));

    CPolyLine pl;
    pl.AddPoint({0, 0}, nullptr);
    pl.AddPoint({10, 10}, nullptr);
    // Handle 2 is the second point; moving it from (10, 10) to (50, −20) makes the bounds span
    // from (0, 0) to that point.
    ASSERT_TRUE(pl.MoveHandleTo(2, {50, -20}, view));
    EXPECT_EQ(pl.GetBounds(), (Rect{0, -20, 50, 0}));

    CLine line;
    line.SetRectRaw(0, 0, 100, 0);
    // A line has no handle 2; handle 5 moves its end point.
    EXPECT_FALSE(line.GetHandlePoint(view, 2).has_value());
    ASSERT_TRUE(line.MoveHandleTo(5, {50, 60}, view));
    EXPECT_EQ(line.End(), (Point{50, 60}));

    // Protected objects and protected documents refuse resizing.
    line.SetProtect(CBasicObj::kProtected);
    EXPECT_FALSE(line.MoveHandleTo(5, {1, 1}, view));
    // The document-level protection also refuses a drag on an object that is not itself protected.
    view.protection = DocProtection::FillForm;
    EXPECT_FALSE(c.MoveHandleTo(6, {1, 1}, view));
}

TEST_F(ShapesRenderTest, GroupMovesResizesAndHitsItsChildren)
{
    auto a = std::make_unique<CDrawRect>(CDrawRect::kEllipse);
    a->SetBounds(100, 100, 140, 140);
    a->SetFill(0, kRed);
    a->SetPen({kPenNull, 0, 1});
    auto b = std::make_unique<CRectangle>();
    b->SetBounds(140, 120, 180, 140);
    b->SetFill(0, kBlue);
    b->SetPen({kPenNull, 0, 1});
    b->SetProtect(CBasicObj::kLocked);
    CGroupObj g;
    std::vector<std::unique_ptr<CBasicObj>> kids;
    kids.push_back(std::move(a));
    kids.push_back(std::move(b));
    g.MakeGroup(&view, std::move(kids));
    EXPECT_EQ(g.GetBounds(), (Rect{100, 100, 180, 140}));
    // Children are stored relative to the group's top-left (100, 100), so b's (140, 120) becomes
    // (40, 20).
    EXPECT_EQ(g.GetChild(1)->GetBounds(), (Rect{40, 20, 80, 40}));
    // Grouping resets the locked child's protection to kFree.
    EXPECT_EQ(g.GetChild(1)->GetProtect(), CBasicObj::kFree);
    EXPECT_EQ(g.GetChild(0)->GetParent(), &g);

    // Hit tests follow the ellipse, not the group's box.
    EXPECT_TRUE(g.IntersectsRect(view, {120, 120, 121, 121}));
    // (101, 101) is inside the group box but in the ellipse's empty corner, and (150, 105) lies
    // above the rectangle child.
    EXPECT_FALSE(g.IntersectsRect(view, {101, 101, 102, 102}));
    EXPECT_FALSE(g.IntersectsRect(view, {150, 105, 151, 106}));
    EXPECT_TRUE(g.IntersectsRect(view, {150, 130, 151, 131}));

    ASSERT_TRUE(g.MoveBy(view, -100, -100));
    const QImage moved = Render({&g});
    // After moving by (−100, −100) the group spans 0..80 × 0..40.
    Expect(moved, {{20, 20, kRed}, {60, 30, kBlue}, {2, 2, kWhite}, {60, 10, kWhite}}, "moved group");

    // Doubling the width doubles the height and the children with it.
    ASSERT_TRUE(g.MoveHandleTo(6, {160, 20}, view));
    // Dragging the right edge from 80 to 160 doubles the width; the height doubles with it, from
    // 40 to 80, and the scale becomes 200.
    EXPECT_EQ(g.GetBounds(), (Rect{0, 0, 160, 80}));
    EXPECT_FLOAT_EQ(g.Scale(), 200.0f);
    const QImage big = Render({&g});
    // At double size the ellipse covers 0..80 and the rectangle 80..160 × 40..80, whose last pixel
    // is (159, 79).
    Expect(big, {{40, 40, kRed}, {120, 60, kBlue}, {120, 30, kWhite}, {4, 4, kWhite}, {159, 79, kBlue}}, "scaled");
    EXPECT_TRUE(g.IntersectsRect(view, {120, 60, 121, 61}));
    EXPECT_FALSE(g.IntersectsRect(view, {120, 30, 121, 31}));
    // The scale survives the archive.
    const auto back = Load<CGroupObj>(Store(g));
    EXPECT_FLOAT_EQ(back->Scale(), 200.0f);
    EXPECT_EQ(back->GetVisualBounds(), (Rect{0, 0, 160, 80}));

    CGroupObj empty;
    // With no children, MoveHandleTo refuses the drag.
    EXPECT_FALSE(empty.MoveHandleTo(5, {10, 10}, view)) << "an empty group has no ratio";
}

} // namespace
} // namespace lanmo::test
