/*
 * Checks a drawing context that paints onto a QImage. It covers conversion between document units
 * and device pixels at a given dpi and zoom, which edges of a shape are filled, pen widths and
 * hatch brushes, origin and clip saving, XOR drawing, compound borders, regions and geometry
 * helpers, text placement and turning, unsmoothed image stretching, and the mapping of stored font
 * faces to installed families. Each test draws inside a scope that ends the DrawContext before its
 * pixels are probed against the white background Blank provides.
 */
#include "platform/draw/draw_context.h"
#include "platform/draw/font_table.h"

#include "tests/support/colours.h"

#include <QFontInfo>
#include <gtest/gtest.h>

#include <vector>

namespace lanmo {
namespace {

using test::kBlack;
using test::kBlue;
using test::kRed;
using test::kWhite;

// Reads one pixel as a ColorRef so it compares directly with the shared colour constants.
ColorRef At(const QImage& img, int x, int y)
{
    return test::Pixel(img, x, y);
}

// Starts every canvas white, so any pixel that is not white was painted by the test. The default
// size is 40 by 40.
QImage Blank(int w = 40, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

struct Probe {
    int x, y;
    ColorRef expected;
};

// Each failure names the drawing and the coordinates, so a wrong edge pixel can be told from a
// wrong fill pixel.
void ExpectPixels(const QImage& img, const std::vector<Probe>& probes, const char* what)
{
    for (const Probe& p : probes)
        EXPECT_EQ(At(img, p.x, p.y), p.expected) << what << " at (" << p.x << "," << p.y << ")";
}

TEST(DrawContextTest, ConvertsThroughMulDiv)
{
    QImage img = Blank();
    // The context draws at 96 dpi and 100 % zoom, matching the arithmetic in the comment below.
    DrawContext dc(img, DeviceKind::Image, 96, 100);
    // 2100 units at 96 dpi: 2100 * 100 * 96 / 25400 = 793.7 -> 794.
    EXPECT_EQ(dc.ToDevice(2100), 794);
    // 2970 * 100 * 96 / 25400 = 1122.52, which rounds to 1123.
    EXPECT_EQ(dc.ToDevice(2970), 1123);
    // The reverse conversion also rounds to nearest: 794 * 25400 / 9600 = 2100.875, which gives
    // 2101, so a round trip need not return 2100.
    EXPECT_EQ(dc.ToDoc(794), 2101);   // 794 px = 2100.9 units
    dc.SetZoom(200);
    // 254 * 200 * 96 / 25400 = 192 exactly, since doubling the zoom doubles the pixels.
    EXPECT_EQ(dc.ToDevice(254), 192);
    // Zoom times length exceeds 32 bits long before the result does.
    DrawContext fine(img, DeviceKind::Printer, 600, 400);
    // 10,000,000 * 400 = 4e9 already passes 32 bits. The full product 2.4e12 / 25400 =
    // 94,488,188.97 rounds to 94,488,189.
    EXPECT_EQ(fine.ToDevice(10'000'000), 94'488'189);
    // 94,488,189 * 25400 / 240,000 = 10,000,000.003, which rounds back to the original length.
    EXPECT_EQ(fine.ToDoc(94'488'189), 10'000'000);
    // A page of 2100 by 2970 units comes out at the same 794 by 1123 pixels as the conversions
    // above, and it starts white.
    const QImage page = MakePageImage({2100, 2970}, 100, 96);
    EXPECT_EQ(page.size(), QSize(794, 1123));
    EXPECT_EQ(At(page, 400, 500), kWhite);
}

TEST(DrawContextTest, RectangleExcludesRightAndBottomEdges)
{
    QImage img = Blank();
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.SetPen({kPenSolid, kRed, 1});
        dc.SetBrush(Brush::Solid(kBlue));
        // The rectangle {10, 10, 20, 30} covers columns 10 to 19 and rows 10 to 29. The one-pixel
        // red outline sits on those outermost pixels, and blue fills the rest.
        dc.Rectangle({10, 10, 20, 30});
    }
    ExpectPixels(img,
                 {{10, 10, kRed}, {19, 10, kRed}, {19, 29, kRed}, {10, 29, kRed}, {20, 15, kWhite},
                  {15, 30, kWhite}, {9, 15, kWhite}, {15, 9, kWhite}, {15, 15, kBlue}, {11, 11, kBlue},
                  {18, 28, kBlue}},
                 "rectangle");
}

TEST(DrawContextTest, FillRectCoversExactlyTheRectangle)
{
    QImage img = Blank();
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        // {5, 6, 8, 9} fills columns 5 to 7 and rows 6 to 8 only, so (8, 8) and (7, 9) stay white.
        dc.FillRect({5, 6, 8, 9}, Brush::Solid(kBlack));
    }
    ExpectPixels(img, {{5, 6, kBlack}, {7, 8, kBlack}, {8, 8, kWhite}, {7, 9, kWhite}, {4, 6, kWhite}},
                 "fill");
}

TEST(DrawContextTest, EllipseStaysInsideItsBox)
{
    QImage img = Blank();
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.SetPen({kPenSolid, kBlack, 1});
        dc.SetBrush(Brush::Solid(kRed));
        // Within the box {0, 0, 31, 21} the outline touches columns 0 and 30 and rows 0 and 20 at
        // the middles. Column 31, row 21 and the corners stay white.
        dc.Ellipse({0, 0, 31, 21});
    }
    ExpectPixels(img,
                 {{15, 10, kRed}, {0, 10, kBlack}, {30, 10, kBlack}, {15, 0, kBlack}, {15, 20, kBlack},
                  {31, 10, kWhite}, {15, 21, kWhite}, {1, 1, kWhite}, {29, 19, kWhite}},
                 "ellipse");
}

TEST(DrawContextTest, ArcsRunCounterClockwiseBetweenTheirPoints)
{
    // Box 0..40: centre (19.5, 19.5) in pixel terms.
    const Rect box{0, 0, 41, 41};
    QImage pie = Blank(41, 41);
    {
        DrawContext dc(pie, DeviceKind::Image, 96, 100);
        // A null pen leaves only the brush, so the probes see the filled area with no outline
        // pixels.
        dc.SetPen({kPenNull, 0, 1});
        dc.SetBrush(Brush::Solid(kBlack));
        // From the right (3 o'clock) to the top (12 o'clock): the upper right quarter.
        dc.Pie(box, {40, 20}, {20, 0});
    }
    // (30, 10) lies right of and above the centre, in the upper right quarter. The other three
    // quarters stay white.
    ExpectPixels(pie, {{30, 10, kBlack}, {10, 10, kWhite}, {10, 30, kWhite}, {30, 30, kWhite}}, "pie");

    QImage reversed = Blank(41, 41);
    {
        DrawContext dc(reversed, DeviceKind::Image, 96, 100);
        dc.SetPen({kPenNull, 0, 1});
        dc.SetBrush(Brush::Solid(kBlack));
        // From the top round to the right: three quarters.
        dc.Pie(box, {20, 0}, {40, 20});
    }
    // Swapping the start and end points paints the complement: three quarters filled and the upper
    // right left white.
    ExpectPixels(reversed, {{30, 10, kWhite}, {10, 10, kBlack}, {10, 30, kBlack}, {30, 30, kBlack}},
                 "three-quarter pie");

    QImage arc = Blank(41, 41);
    {
        DrawContext dc(arc, DeviceKind::Image, 96, 100);
        dc.SetPen({kPenSolid, kBlack, 1});
        // Left to right counter-clockwise is the lower half.
        dc.Arc(box, {0, 20}, {40, 20});
    }
    // Running counter-clockwise from the left point to the right point passes through the bottom,
    // so (20, 40) is inked and the top (20, 0) is not.
    EXPECT_EQ(At(arc, 20, 40), kBlack);
    EXPECT_EQ(At(arc, 20, 0), kWhite);

    QImage chord = Blank(41, 41);
    {
        DrawContext dc(chord, DeviceKind::Image, 96, 100);
        dc.SetPen({kPenNull, 0, 1});
        dc.SetBrush(Brush::Solid(kBlack));
        // Counter-clockwise from the right point to the left one passes over the top. The chord
        // closes that arc with the horizontal diameter, filling the upper half.
        dc.Chord(box, {40, 20}, {0, 20});   // upper half
    }
    ExpectPixels(chord, {{20, 5, kBlack}, {20, 35, kWhite}}, "chord");
}

TEST(DrawContextTest, LinePensFollowTheDocumentStyles)
{
    struct Case {
        int style;
        int widthUnits;
        // Widths round to the nearest pixel with a minimum of one. 2 units is 0.76 px and still
        // gives 1.
        int expectedPixels;   // device width at 96 dpi, 100 %
    } cases[] = {
        {kPenSolid, 2, 1},      // 2 units is under a pixel: at least one
        {kPenSolid, 5, 2},      // 5 units = 1.89 px
        {kPenSolid, 53, 20},    // 53 units = 20.03 px
        {kPenDash, 20, 1},      // dashes are always one pixel wide
        {kPenDot, 80, 1},
        {kPenTwoUnit, 0, 2},    // 4 units = 1.51 px
        {kPenThreeUnit, 0, 3},  // 8 units = 3.02 px
    };
    for (const Case& c : cases) {
        QImage img = Blank();
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.SetLinePen(c.style, kRed, c.widthUnits);
        // pen() reports the width in device pixels after conversion, not the document units passed
        // in.
        EXPECT_EQ(dc.pen().width, c.expectedPixels) << "style " << c.style;
    }
    QImage img = Blank();
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        // A null line pen draws nothing at all, whatever width is asked.
        dc.SetLinePen(kPenNull, kRed, 10);
        dc.Line({0, 5}, {39, 5});
        dc.SetLinePen(kPenSolid, kRed, 10);
        dc.SetMonochrome(true);
        // The pen is set again after monochrome is turned on. The line at row 20 uses this pen and
        // comes out black although red was asked.
        dc.SetLinePen(kPenSolid, kRed, 10);
        dc.Line({0, 20}, {39, 20});
    }
    EXPECT_EQ(At(img, 10, 5), kWhite) << "style 5 draws nothing";
    EXPECT_EQ(At(img, 10, 20), kBlack) << "monochrome draws pens black";
}

TEST(DrawContextTest, DashedLineLeavesGaps)
{
    QImage img = Blank(60, 10);
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.SetLinePen(kPenDash, kBlack, 20);
        dc.Line({0, 5}, {59, 5});
    }
    int black = 0;
    for (int x = 0; x < 60; ++x)
        black += At(img, x, 5) == kBlack;
    // The bounds require both dashes and gaps along the 60 pixels: more than 20 inked but fewer
    // than 55.
    EXPECT_GT(black, 20);
    EXPECT_LT(black, 55);
    // The rows above and below stay white, so the dash pen is one pixel wide although 20 units
    // were asked.
    EXPECT_EQ(At(img, 30, 4), kWhite);
    EXPECT_EQ(At(img, 30, 6), kWhite);
}

TEST(DrawContextTest, HatchBrushesPaintTheirLinesOnly)
{
    struct Case {
        int hatch;
        const char* name;
    } cases[] = {{kHatchHorizontal, "horizontal"}, {kHatchVertical, "vertical"}, {kHatchCross, "cross"},
                 {kHatchFDiagonal, "fdiagonal"}, {kHatchBDiagonal, "bdiagonal"}, {kHatchDiagCross, "diagcross"}};
    for (const Case& c : cases) {
        QImage img = Blank(32, 32);
        {
            DrawContext dc(img, DeviceKind::Image, 96, 100);
            dc.FillRect({0, 0, 32, 32}, Brush::Hatched(c.hatch, kBlue));
        }
        int rowsWithBlue = 0, colsWithBlue = 0, blue = 0;
        for (int y = 0; y < 32; ++y) {
            bool any = false;
            for (int x = 0; x < 32; ++x)
                any |= At(img, x, y) == kBlue;
            rowsWithBlue += any;
        }
        for (int x = 0; x < 32; ++x) {
            bool any = false;
            for (int y = 0; y < 32; ++y) {
                any |= At(img, x, y) == kBlue;
                blue += At(img, x, y) == kBlue;
            }
            colsWithBlue += any;
        }
        EXPECT_GT(blue, 0) << c.name;
        // Any hatch must paint some pixels but fewer than half of the 1024, so the background
        // shows between its lines.
        EXPECT_LT(blue, 32 * 32 / 2) << c.name << ": a hatch leaves the background showing";
        // Horizontal lines leave some rows without blue while every column crosses a line.
        // Vertical hatching is the transpose.
        if (c.hatch == kHatchHorizontal) {
            EXPECT_LT(rowsWithBlue, 32) << c.name;
            EXPECT_EQ(colsWithBlue, 32) << c.name;
        } else if (c.hatch == kHatchVertical) {
            EXPECT_EQ(rowsWithBlue, 32) << c.name;
            EXPECT_LT(colsWithBlue, 32) << c.name;
        }
    }
    // Forward diagonal runs from top-left to bottom-right.
    QImage fd = Blank(32, 32);
    {
        DrawContext dc(fd, DeviceKind::Image, 96, 100);
        dc.FillRect({0, 0, 32, 32}, Brush::Hatched(kHatchFDiagonal, kBlue));
    }
    // Every blue pixel's lower right neighbour must be blue too, so the lines run down to the
    // right. The loops stop at 30 so the neighbour stays inside the 32-pixel image.
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            if (At(fd, x, y) == kBlue) {
                ASSERT_EQ(At(fd, x + 1, y + 1), kBlue) << x << "," << y;
            }
}

TEST(DrawContextTest, OriginAndSaveRestore)
{
    QImage img = Blank();
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.Save();
        dc.MoveOrigin(10, 20);
        EXPECT_EQ(dc.Origin(), (Point{10, 20}));
        // With the origin moved to (10, 20), the 2 by 2 fill lands on device pixels 10 to 11 and
        // 20 to 21.
        dc.FillRect({0, 0, 2, 2}, Brush::Solid(kRed));
        dc.Restore();
        EXPECT_EQ(dc.Origin(), (Point{0, 0}));
        dc.FillRect({0, 0, 2, 2}, Brush::Solid(kBlue));
        {
            // The Saver undoes both the moved origin and the clip when it leaves scope. Inside,
            // the fill from -5 to 10 is clipped to the two pixels at 30 and 31. The fill at (5, 5)
            // after the scope shows the origin back at zero and the clip gone.
            DrawContext::Saver s(dc);
            dc.MoveOrigin(30, 30);
            dc.IntersectClip({0, 0, 2, 2});
            dc.FillRect({-5, -5, 10, 10}, Brush::Solid(kBlack));
        }
        dc.FillRect({5, 5, 6, 6}, Brush::Solid(kBlack));
    }
    ExpectPixels(img,
                 {{10, 20, kRed}, {11, 21, kRed}, {12, 22, kWhite}, {0, 0, kBlue}, {30, 30, kBlack},
                  {31, 31, kBlack}, {32, 32, kWhite}, {29, 29, kWhite}, {5, 5, kBlack}},
                 "origin");
}

TEST(DrawContextTest, InvertRectTwiceRestores)
{
    QImage img = Blank();
    img.setPixelColor(3, 3, QColor(0, 0, 255));
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        // Pixels 2 to 8 are inverted, and (9, 9) is untouched because the right and bottom edges
        // are excluded.
        dc.InvertRect({2, 2, 9, 9});
    }
    EXPECT_EQ(At(img, 2, 2), kBlack);
    EXPECT_EQ(At(img, 3, 3), 0x00FFFF);   // blue inverted is yellow
    EXPECT_EQ(At(img, 9, 9), kWhite);
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.InvertRect({2, 2, 9, 9});
        // The dotted outline is XORed, so drawing it twice on the same rectangle leaves row 20
        // white again.
        dc.DrawXorDottedRect({20, 20, 30, 30});
        dc.DrawXorDottedRect({20, 20, 30, 30});
    }
    EXPECT_EQ(At(img, 2, 2), kWhite);
    EXPECT_EQ(At(img, 3, 3), kBlue);
    for (int x = 20; x < 30; ++x)
        EXPECT_EQ(At(img, x, 20), kWhite) << "the second dotted outline removes the first";
}

TEST(DrawContextTest, CompoundBordersLieOutsideTheRectangle)
{
    // 103: two thick strokes T with a gap of T; band 3T.
    QImage img = Blank(60, 60);
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        // Only 1 and 2 are passed as the thin and thick stroke widths. The 6-pixel band grows
        // outward from the rectangle: rows 14 to 19 above the top edge at 20, and rows 40 to 45
        // starting at the excluded bottom edge.
        dc.DrawCompoundBorder({20, 20, 40, 40}, kPenDoubleFat, kBlack, kSideAll, 1, 2);
    }
    EXPECT_EQ(DrawContext::CompoundBandWidth(kPenDoubleFat, 1, 2), 6);
    // Top band rows 14..19: stroke 14-15, gap 16-17, stroke 18-19.
    ExpectPixels(img,
                 {{30, 13, kWhite}, {30, 14, kBlack}, {30, 15, kBlack}, {30, 16, kWhite}, {30, 17, kWhite},
                  {30, 18, kBlack}, {30, 19, kBlack}, {30, 20, kWhite}, {30, 25, kWhite},
                  // bottom band rows 40..45, right band columns 40..45
                  {30, 40, kBlack}, {30, 42, kWhite}, {30, 44, kBlack}, {30, 46, kWhite}, {40, 30, kBlack},
                  {45, 30, kBlack}, {46, 30, kWhite},
                  // corners meet: outer frame corner and inner frame corner
                  {14, 14, kBlack}, {45, 45, kBlack}, {18, 18, kBlack}, {16, 16, kWhite}},
                 "double fat");
    // For top fat bottom thin, 5 = 2 + 2 + 1: a fat stroke, a gap as wide as the fat one, and a
    // thin stroke, as the pixels checked below show.
    struct Band {
        int style, t, T, width;
    } bands[] = {{kPenDoubleThin, 1, 2, 4}, {kPenTopFatBottomThin, 1, 2, 5}, {kPenTopThinBottomFat, 2, 4, 10},
                 {kPenTriple, 1, 2, 8}};
    for (const Band& b : bands)
        EXPECT_EQ(DrawContext::CompoundBandWidth(b.style, b.t, b.T), b.width) << b.style;
    // 104 on a top side: the fat stroke on top (outer), the thin one below.
    QImage fat = Blank(60, 60);
    {
        DrawContext dc(fat, DeviceKind::Image, 96, 100);
        dc.DrawCompoundBorder({20, 20, 40, 40}, kPenTopFatBottomThin, kBlack, kSideTop | kSideBottom, 1, 2);
    }
    // On the top side, rows 15 to 16 are the fat stroke, 17 to 18 the gap, and 19 the thin stroke.
    // On the bottom side the fat stroke is still the upper one (40 to 41) and the thin one the
    // lower (44). The left side, not requested, stays white at (18, 30).
    ExpectPixels(fat,
                 {{30, 15, kBlack}, {30, 16, kBlack}, {30, 17, kWhite}, {30, 18, kWhite}, {30, 19, kBlack},
                  {30, 40, kBlack}, {30, 41, kBlack}, {30, 42, kWhite}, {30, 44, kBlack}, {30, 45, kWhite},
                  {18, 30, kWhite}},
                 "top fat bottom thin");
}

TEST(DrawContextTest, RegionsFollowTheFigures)
{
    const Region ellipse = Region::FromEllipse({0, 0, 100, 100});
    EXPECT_TRUE(ellipse.Contains({50, 50}));
    EXPECT_FALSE(ellipse.Contains({3, 3}));
    EXPECT_TRUE(ellipse.Intersects({-10, 45, 2, 55}));
    const std::vector<Point> tri{{0, 0}, {100, 0}, {0, 100}};
    const Region triangle = Region::FromPolygon(tri);
    EXPECT_TRUE(triangle.Contains({10, 10}));
    EXPECT_FALSE(triangle.Contains({90, 90}));
    // Alternate filling leaves the overlap of a self-crossing figure out.
    const std::vector<Point> twice{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The square is traced twice, so its inside has winding count 2. The alternate rule takes even
    // crossings as outside, while the winding rule takes any non-zero count as inside.
    EXPECT_FALSE(Region::FromPolygon(twice, Region::FillRule::Alternate).Contains({5, 5}));
    EXPECT_TRUE(Region::FromPolygon(twice, Region::FillRule::Winding).Contains({5, 5}));
    // The same start and end as the drawn pie give the upper right quarter as a region.
    const Region pie = Region::FromPie({0, 0, 100, 100}, {100, 50}, {50, 0});
    EXPECT_TRUE(pie.Contains({70, 30}));
    EXPECT_FALSE(pie.Contains({30, 70}));
    // A point beside the segment is measured at a right angle to it. A point past the end (104, 0)
    // is measured to the end point (100, 0), giving 4.
    EXPECT_NEAR(DistanceToSegment({50, 3}, {0, 0}, {100, 0}), 3.0, 1e-9);
    EXPECT_NEAR(DistanceToSegment({104, 0}, {0, 0}, {100, 0}), 4.0, 1e-9);
    // Device y grows downwards, so a point straight above the origin lies at 90 degrees.
    EXPECT_NEAR(RayAngle({0, 0}, {0, -10}), 90.0, 1e-9);
}

TEST(DrawContextTest, TextIsDrawnBelowItsReferencePointAndTurns)
{
    QImage img = Blank(120, 120);
    Size extent;
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        dc.SetFont({QStringLiteral("黑体"), 20});
        dc.SetTextColor(kBlack);
        // Two full-width glyphs at size 20 should measure about 40 pixels. The range 36 to 44
        // allows for font metrics.
        extent = dc.TextExtent(QStringLiteral("国国"));
        dc.TextOut({10, 10}, QStringLiteral("国国"));
    }
    EXPECT_GE(extent.cx, 36);
    EXPECT_LE(extent.cx, 44);
    int inside = 0, outside = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool dark = At(img, x, y) != kWhite;
            // The box starts at the reference point and extends right and down by the measured
            // extent. Ink outside it would mean the text was placed on its baseline or measured
            // wrongly.
            const bool in = x >= 10 && x < 10 + extent.cx && y >= 10 && y < 10 + extent.cy;
            (in ? inside : outside) += dark;
        }
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);

    // Turned 90 degrees counter-clockwise the text runs upwards from the point.
    QImage turned = Blank(120, 120);
    {
        DrawContext dc(turned, DeviceKind::Image, 96, 100);
        FontSpec f{QStringLiteral("黑体"), 20};
        // The escapement is given in tenths of a degree, so 900 turns the text by 90 degrees.
        f.escapement = 900;
        dc.SetFont(f);
        dc.TextOut({10, 100}, QStringLiteral("国国"));
    }
    int above = 0, below = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (At(turned, x, y) != kWhite)
                (y < 100 ? above : below) += 1;
    EXPECT_GT(above, 30);
    EXPECT_EQ(below, 0);
}

TEST(DrawContextTest, ImagesStretchWithoutSmoothing)
{
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixelColor(0, 0, Qt::red);
    src.setPixelColor(1, 0, Qt::blue);
    QImage img = Blank();
    {
        DrawContext dc(img, DeviceKind::Image, 96, 100);
        // The 2 by 1 source is stretched onto 20 by 10 pixels, so each source pixel becomes a 10
        // by 10 block. Without smoothing, column 9 is still pure red and column 10 pure blue.
        dc.DrawImage({0, 0, 20, 10}, src, {0, 0, 2, 1});
    }
    ExpectPixels(img, {{0, 0, kRed}, {9, 9, kRed}, {10, 0, kBlue}, {19, 9, kBlue}, {20, 5, kWhite}, {5, 10, kWhite}},
                 "stretch");
}

TEST(FontTableTest, MapsStoredFacesToInstalledFamilies)
{
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"宋体", "Noto Serif CJK SC"},      {"黑体", "Noto Sans CJK SC"},
        {"楷体_GB2312", "AR PL UKai CN"},   {"Times New Roman", "Liberation Serif"},
        {"arial", "Liberation Sans"},       {"Courier New", "Liberation Mono"},
        {"Wingdings 9", "Noto Serif CJK SC"}, {"", "Noto Serif CJK SC"},
    };
    for (const Case& c : cases) {
        // Unknown faces and the empty face fall back to the serif CJK family. Matching ignores
        // case, as "arial" shows.
        EXPECT_EQ(InstalledFamily(QString::fromUtf8(c.face)), QString::fromUtf8(c.family)) << c.face;
        // The family must really be there, or Qt would silently substitute.
        const QFont f = MakeFont(QString::fromUtf8(c.face), 16);
        EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(c.family)) << c.face;
        // The font asked for at 16 must also resolve to exactly 16 pixels.
        EXPECT_EQ(QFontInfo(f).pixelSize(), 16);
    }
}

} // namespace
} // namespace lanmo
