// Windows metafiles with clipping, regions and palettes: converted and
// played into a picture, pixels checked; bad counts and indices stop the
// picture.
#include "draw_fixture.h"
#include "metafile_fixture.h"

#include "component/draw/metafile_play.h"
#include "platform/draw/draw_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanmo::test {
namespace {

// A region record of one scan per rectangle (left, top, right, bottom).
QByteArray RegionParams(const std::vector<Rect>& rects)
{
    QByteArray p;
    for (int v : {0, 6, 0, 0})   // next in chain, object type, object count (2 words)
        PutWord(p, uint16_t(v));
    PutWord(p, 0);                                  // region size
    PutWord(p, uint16_t(rects.size()));             // scan count
    PutWord(p, 2);                                  // largest scan
    for (int v : {0, 0, 100, 100})                  // bounding box
        PutWord(p, uint16_t(v));
    for (const Rect& r : rects) {
        PutWord(p, 2);
        PutWord(p, uint16_t(r.top));
        PutWord(p, uint16_t(r.bottom));
        PutWord(p, uint16_t(r.left));
        PutWord(p, uint16_t(r.right));
        PutWord(p, 2);
    }
    return p;
}

QByteArray PaletteParams(std::initializer_list<uint32_t> colours)
{
    QByteArray p;
    PutWord(p, 0x0300);
    PutWord(p, uint16_t(colours.size()));
    for (uint32_t c : colours)
        PutDword(p, c);   // red, green, blue, flags as 0x00BBGGRR
    return p;
}

// A 100 x 100 picture played into a 100 x 100 image (one unit a pixel).
struct Played {
    bool ok = false;
    QImage image;
};
Played PlayWmf(const WmfBuilder& w)
{
    Played out;
    out.image = QImage(100, 100, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    const QByteArray emf = ConvertWmfToEmf(w.Metafile(), MetafileBox{0, 0, 100, 100, 0});
    if (emf.isEmpty())
        return out;
    DrawContext dc(out.image, DeviceKind::Image, 254, 100);
    out.ok = PlayEnhancedMetafile(emf, dc, {0, 0, 100, 100});
    return out;
}

TEST(MetafileClipTest, ClippingRegionsAndPalettesDrawWhereTheyShould)
{
    struct Case {
        const char* name;
        WmfBuilder wmf;
        std::vector<Probe> probes;
    };
    auto redAll = [](WmfBuilder& w) -> WmfBuilder& { return w.Pen(5, 0, 0).Select(0).Brush(kRed).Select(1); };
    std::vector<Case> cases;
    {
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        redAll(w).Record(kWmfIntersectClip, {60, 60, 20, 20}).Rectangle(0, 0, 100, 100);
        cases.push_back({"intersect", w, {{40, 40, kRed}, {10, 10, kWhite}, {80, 80, kWhite}}});
    }
    {
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        redAll(w).Record(kWmfExcludeClip, {60, 60, 20, 20}).Rectangle(0, 0, 100, 100);
        cases.push_back({"exclude", w, {{40, 40, kWhite}, {10, 10, kRed}, {80, 80, kRed}}});
    }
    {
        // Restoring the state restores the clipping saved with it.
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        redAll(w)
            .Record(kWmfSaveDc, {})
            .Record(kWmfIntersectClip, {30, 30, 0, 0})
            .Record(kWmfRestoreDc, {-1})
            .Rectangle(0, 0, 100, 100);
        cases.push_back({"restored", w, {{10, 10, kRed}, {80, 80, kRed}}});
    }
    {
        // Two rectangles of a region filled with a blue brush.
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        w.Brush(kBlue).Raw(kWmfCreateRegion, RegionParams({{10, 10, 40, 40}, {60, 60, 90, 90}}))
            .Record(kWmfFillRegion, {1, 0});
        cases.push_back({"fill region", w, {{20, 20, kBlue}, {75, 75, kBlue}, {50, 50, kWhite}}});
    }
    {
        // A region as the clipping, then painted with the current brush.
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        redAll(w)
            .Raw(kWmfCreateRegion, RegionParams({{0, 0, 50, 100}}))
            .Record(kWmfSelectClipRegion, {2})
            .Rectangle(0, 0, 100, 100);
        cases.push_back({"clip region", w, {{25, 50, kRed}, {75, 50, kWhite}}});
    }
    {
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        w.Brush(kGreen).Select(0).Raw(kWmfCreateRegion, RegionParams({{0, 0, 30, 30}})).Record(kWmfPaintRegion, {1});
        cases.push_back({"paint region", w, {{15, 15, kGreen}, {50, 50, kWhite}}});
    }
    {
        // A brush of palette index 1 takes the palette's second colour.
        WmfBuilder w;
        w.Window(0, 0, 100, 100);
        w.Raw(kWmfCreatePalette, PaletteParams({0x000000, 0xFF0000}))
            .Record(kWmfSelectPalette, {0})
            .Pen(5, 0, 0)
            .Select(1)
            .Brush(0x01000001)
            .Select(2)
            .Rectangle(0, 0, 100, 100);
        cases.push_back({"palette", w, {{50, 50, kBlue}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = PlayWmf(c.wmf);
        EXPECT_TRUE(played.ok);
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(played.image, p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST(MetafileClipTest, BadCountsAndIndicesStopThePicture)
{
    struct Case {
        const char* name;
        WmfBuilder wmf;
        bool converts;   // false: no picture at all; true: converts, playback stops
    };
    std::vector<Case> cases;
    {
        // A scan whose closing count disagrees with its opening one.
        QByteArray bad = RegionParams({{0, 0, 10, 10}});
        bad[bad.size() - 2] = 4;
        WmfBuilder w;
        w.Window(0, 0, 100, 100).Raw(kWmfCreateRegion, bad);
        cases.push_back({"scan count", w, false});
    }
    {
        // More scans than the record holds.
        QByteArray bad = RegionParams({{0, 0, 10, 10}});
        bad[10] = 9;
        WmfBuilder w;
        w.Window(0, 0, 100, 100).Raw(kWmfCreateRegion, bad);
        cases.push_back({"scans beyond the record", w, false});
    }
    {
        // A palette of more entries than the record holds.
        QByteArray bad = PaletteParams({0x0000FF});
        bad[2] = 50;
        WmfBuilder w;
        w.Window(0, 0, 100, 100).Raw(kWmfCreatePalette, bad);
        cases.push_back({"palette count", w, false});
    }
    {
        // Filling with something that is not a region.
        WmfBuilder w;
        w.Window(0, 0, 100, 100).Brush(kRed).Record(kWmfFillRegion, {0, 0});
        cases.push_back({"not a region", w, false});
    }
    {
        // Selecting a brush as the palette.
        WmfBuilder w;
        w.Window(0, 0, 100, 100).Brush(kRed).Record(kWmfSelectPalette, {0});
        cases.push_back({"not a palette", w, false});
    }
    {
        // A palette index beyond the palette: the picture stops there.
        WmfBuilder w;
        w.Window(0, 0, 100, 100)
            .Raw(kWmfCreatePalette, PaletteParams({0x0000FF}))
            .Record(kWmfSelectPalette, {0})
            .Brush(0x01000007)
            .Select(1)
            .Rectangle(0, 0, 100, 100);
        cases.push_back({"palette index", w, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray emf = ConvertWmfToEmf(c.wmf.Metafile(), MetafileBox{0, 0, 100, 100, 0});
        EXPECT_EQ(!emf.isEmpty(), c.converts);
        if (!c.converts)
            continue;
        const Played played = PlayWmf(c.wmf);
        EXPECT_FALSE(played.ok);
        EXPECT_EQ(Pixel(played.image, 50, 50), kWhite);
    }
}

} // namespace
} // namespace lanmo::test
