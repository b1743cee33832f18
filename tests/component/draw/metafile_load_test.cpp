// Metafiles from files: the placeable header, the size checks against the
// bytes left, the conversion to an enhanced metafile, the stored record and
// playback into a rectangle.
#include "draw_fixture.h"
#include "metafile_fixture.h"

#include "component/draw/meta_file.h"
#include "component/draw/metafile_play.h"

#include <gtest/gtest.h>

#include <functional>

namespace lanmo::test {
namespace {

class MetafileLoadTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawClasses(); }
};

// The image is 20 pixels larger than the target, and the picture is played into the rectangle
// starting at (10, 10). This leaves a 10-pixel white border that shows any drawing outside the
// rectangle. Play's result is passed back through ok when asked for.
QImage Play(const CMetaFile& m, int w, int h, bool* ok = nullptr)
{
    QImage img(w + 20, h + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    DrawContext dc(img, DeviceKind::Image, 254, 100);
    const bool played = m.Play(dc, {10, 10, 10 + w, 10 + h});
    if (ok)
        *ok = played;
    return img;
}

TEST_F(MetafileLoadTest, PlaceableHeaderIsKeptAndGivesTheNaturalSize)
{
    const QByteArray file = RedBlueHalves().Placeable(0, 0, 1440, 720, 1440);
    const auto m = CMetaFile::FromWmfData(file);
    ASSERT_TRUE(m.has_value());
    // 1440 x 720 units at 1440 per inch is 1 x 0.5 inch, read back as 254 x 127.
    EXPECT_EQ(m->NaturalSize(), (Size{254, 127}));
    // The 22 bytes of the placeable header, padded with two zero bytes.
    const auto& h = m->HeaderBytes();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.data()), 22), file.left(22));
    EXPECT_EQ(h[22], 0);
    EXPECT_EQ(h[23], 0);
    // Box keeps the placeable header's rectangle and units per inch unchanged.
    const MetafileBox box = m->Box();
    EXPECT_EQ(box.right, 1440);
    EXPECT_EQ(box.bottom, 720);
    EXPECT_EQ(box.unitsPerInch, 1440);

    // Without the key: read from the first byte, a zero header, no natural size.
    const auto plain = CMetaFile::FromWmfData(RedBlueHalves().Metafile());
    ASSERT_TRUE(plain.has_value());
    for (uint8_t b : plain->HeaderBytes())
        EXPECT_EQ(b, 0);
    EXPECT_EQ(plain->NaturalSize(), (Size{0, 0}));
}

TEST_F(MetafileLoadTest, RecordIsTheHeaderTheCountAndTheEnhancedMetafile)
{
    const auto m = CMetaFile::FromWmfData(RedBlueHalves().Placeable(0, 0, 1440, 720, 1440));
    ASSERT_TRUE(m.has_value());
    ASSERT_TRUE(IsEnhancedMetafile(m->EmfBytes()));
    QByteArray bytes;
    {
        CArchive ar(CArchive::Mode::Store, bytes);
        CMetaFile copy = *m;
        copy.Serialize(ar);
        ar.Flush();
    }
    const QByteArray emf = m->EmfBytes();
    // The stored record is the 24 header bytes, a little-endian 4-byte count of EMF bytes, then
    // the EMF itself. An EMF of N bytes gives 28 + N.
    ASSERT_EQ(bytes.size(), 24 + 4 + emf.size());
    EXPECT_EQ(bytes.left(22), RedBlueHalves().Placeable(0, 0, 1440, 720, 1440).left(22));
    EXPECT_EQ(bytes.mid(22, 2), QByteArray(2, '\0'));
    const auto* count = reinterpret_cast<const uchar*>(bytes.constData() + 24);
    EXPECT_EQ(uint32_t(count[0] | (count[1] << 8) | (count[2] << 16) | (count[3] << 24)), uint32_t(emf.size()));
    EXPECT_EQ(bytes.mid(28), emf);
    // The enhanced metafile starts with its header record and signature.
    EXPECT_EQ(uchar(emf[0]), 1);
    // An EMF begins with record type 1, the header record, and carries the " EMF" signature at
    // byte offset 40.
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF", 4));

    // Reading the record back must restore both the header bytes and the EMF bytes.
    CArchive in(bytes.constData(), size_t(bytes.size()));
    CMetaFile back;
    back.Serialize(in);
    EXPECT_EQ(back.EmfBytes(), emf);
    EXPECT_EQ(back.HeaderBytes(), m->HeaderBytes());

    // An empty metafile is 24 zero bytes and a zero count.
    QByteArray empty;
    {
        CArchive ar(CArchive::Mode::Store, empty);
        CMetaFile none;
        none.Serialize(ar);
        ar.Flush();
    }
    // An empty metafile still writes the full layout: 24 zero header bytes and a zero count, 28
    // bytes in all.
    EXPECT_EQ(empty, QByteArray(28, '\0'));
}

TEST_F(MetafileLoadTest, PlaysIntoTheRectangle)
{
    // The same picture with and without a placeable header must play the same way into a 200 x 100
    // rectangle.
    for (const QByteArray& file : {RedBlueHalves().Placeable(0, 0, 1440, 720, 1440), RedBlueHalves().Metafile()}) {
        const auto m = CMetaFile::FromWmfData(file);
        ASSERT_TRUE(m.has_value());
        bool ok = false;
        const QImage img = Play(*m, 200, 100, &ok);
        EXPECT_TRUE(ok);
        // The target spans x 10..210 and y 10..110. The red half ends at x 110, so (105, 105) is
        // red and (115, 15) is blue. (5, 5) and (215, 60) lie in the white border.
        const Probe probes[] = {{15, 15, kRed},  {105, 105, kRed},  {115, 15, kBlue},
                                {205, 105, kBlue}, {5, 5, kWhite}, {215, 60, kWhite}};
        for (const Probe& p : probes)
            EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST_F(MetafileLoadTest, ShapesPenAndTextArePlayed)
{
    WmfBuilder w;
    QByteArray font;
    for (int v : {-200, 0, 0, 0, 400})
        PutWord(font, uint16_t(v));
    font += QByteArray("\0\0\0\x86\0\0\0\0", 8);
    font += QByteArray("SimSun\0", 7);
    QByteArray text;
    PutWord(text, 2);
    text += "AB";
    for (int v : {400, 100})
        PutWord(text, uint16_t(v));
    // A point count of 3 followed by the points (100, 700), (700, 700) and (400, 100): a triangle
    // with its wide edge at y = 700.
    const int triangle[] = {3, 100, 700, 700, 700, 400, 100};
    QByteArray poly;
    for (int v : triangle)
        PutWord(poly, uint16_t(v));
    // A 1000 x 1000 window played into 100 x 100 pixels scales by 0.1. The 20-unit green pen
    // becomes about 2 pixels. Brush colour 0xFF0000 in 0x00BBGGRR order is blue.
    w.Window(0, 0, 1000, 1000)
        .Pen(0, 20, 0x00FF00)
        .Select(0)
        .Brush(0xFF0000)
        .Select(1)
        .Raw(kWmfPolygon, poly)
        .Raw(kWmfCreateFont, font)
        .Select(2)
        .Record(kWmfSetBkMode, {1})
        .Raw(kWmfTextOut, text);
    const auto m = CMetaFile::FromWmfData(w.Metafile());
    ASSERT_TRUE(m.has_value());
    bool ok = false;
    const QImage img = Play(*m, 100, 100, &ok);
    EXPECT_TRUE(ok);
    // Pixel (50, 65) is unit (400, 550), inside the triangle. Pixel (50, 80) is unit (400, 700),
    // on the pen-drawn bottom edge.
    EXPECT_EQ(Pixel(img, 10 + 40, 10 + 55), kBlue);    // inside the triangle
    EXPECT_EQ(Pixel(img, 10 + 40, 10 + 70), kGreen);   // its wide bottom edge
    // Counts pixels with grey below 100 in a 30 x 30 block. More than ten of them shows that the
    // font and text records produced visible glyphs.
    int dark = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 15; x < 45; ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the text AB near (10, 40) units";
}

TEST_F(MetafileLoadTest, SizesCountsAndIndexesAreCheckedAgainstTheBytes)
{
    // Every case below damages this file, which the first assertion shows loads. Each rejection is
    // therefore caused by the one change made.
    const QByteArray good = RedBlueHalves().Metafile();
    // Writes a little-endian dword into a copy. Offset 6 is the header's file size in words, and
    // offset 18 is the first record's size in words.
    auto setDword = [](QByteArray& b, int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
    } cases[] = {
        {"header size below its own 18 bytes", [&] { QByteArray b = good; setDword(b, 6, 8); return b; }},
        {"header size past the bytes left", [&] { QByteArray b = good; setDword(b, 6, uint32_t(b.size() / 2 + 1)); return b; }},
        {"huge header size", [&] { QByteArray b = good; setDword(b, 6, 0x80000000u); return b; }},
        {"type 3", [&] { QByteArray b = good; b[0] = 3; return b; }},
        {"shorter than the header", [&] { return good.left(17); }},
        {"cut placeable header", [&] { return RedBlueHalves().Placeable(0, 0, 10, 10, 1440).left(20); }},
        {"record past the end", [&] { QByteArray b = good; setDword(b, 18, 0x10000); return b; }},
        {"record of size 0", [&] { QByteArray b = good; setDword(b, 18, 0); return b; }},
        {"object index outside the table", [] { return RedBlueHalves().Select(9).Metafile(); }},
        {"selected object deleted", [] { return RedBlueHalves().Record(kWmfDeleteObject, {2}).Select(2).Metafile(); }},
        {"more objects than the table", [] { return WmfBuilder(1).Window(0, 0, 9, 9).Brush(0).Brush(0).Metafile(); }},
        {"polygon count past its record", [] { return WmfBuilder().Window(0, 0, 9, 9).Record(kWmfPolygon, {40, 1, 1}).Metafile(); }},
        {"negative polygon count", [] { return WmfBuilder().Window(0, 0, 9, 9).Record(kWmfPolygon, {-1, 1, 1}).Metafile(); }},
        {"text longer than its record", [] { return WmfBuilder().Window(0, 0, 9, 9).Record(kWmfTextOut, {500, 0x4141}).Metafile(); }},
        {"no size at all", [] { return WmfBuilder().Brush(0).Metafile(); }},
    };
    ASSERT_TRUE(CMetaFile::FromWmfData(good).has_value());
    for (const Case& c : cases)
        EXPECT_FALSE(CMetaFile::FromWmfData(c.bytes()).has_value()) << c.what;
}

TEST_F(MetafileLoadTest, EnhancedMetafilesAreCheckedAndABadRecordStopsThePicture)
{
    const auto m = CMetaFile::FromWmfData(RedBlueHalves().Metafile());
    ASSERT_TRUE(m.has_value());
    const QByteArray emf = m->EmfBytes();
    // EMF bytes produced by conversion must load directly and through FromFileData, unchanged.
    const auto direct = CMetaFile::FromEmfData(emf);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->EmfBytes(), emf);
    EXPECT_TRUE(CMetaFile::FromFileData(emf).has_value());

    // Find the last rectangle record (the blue half) and damage its size.
    qsizetype at = 0, lastRect = -1;
    while (at + 8 <= emf.size()) {
        const auto* p = reinterpret_cast<const uchar*>(emf.constData() + at);
        const uint32_t type = p[0] | (p[1] << 8), size = p[4] | (p[5] << 8) | (p[6] << 16) | (uint32_t(p[7]) << 24);
        if (type == 43)
            lastRect = at;
        at += size;
    }
    ASSERT_GT(lastRect, 0);
    QByteArray broken = emf;
    // Replaces the low 16 bits of that record's size with 0xFFF0. Both the signature check and
    // FromEmfData must then reject the whole metafile.
    broken[lastRect + 4] = char(0xF0);
    broken[lastRect + 5] = char(0xFF);
    EXPECT_FALSE(IsEnhancedMetafile(broken));
    EXPECT_FALSE(CMetaFile::FromEmfData(broken).has_value());

    // A stored picture is kept as read; playing it stops at the bad record,
    // keeping what came before.
    QByteArray record(24, '\0');
    for (int i = 0; i < 4; ++i)
        record.append(char((uint32_t(broken.size()) >> (8 * i)) & 0xFF));
    record += broken;
    CArchive in(record.constData(), size_t(record.size()));
    CMetaFile stored;
    stored.Serialize(in);
    bool ok = true;
    const QImage img = Play(stored, 200, 100, &ok);
    // Play reports failure. The red half drawn before the bad record stays, and (150, 50), in the
    // right half of the 10..210 target, stays white.
    EXPECT_FALSE(ok);
    EXPECT_EQ(Pixel(img, 15, 15), kRed);
    EXPECT_EQ(Pixel(img, 150, 50), kWhite);

    // An empty buffer, 100 zero bytes, and a lone header record that claims 0x58 bytes but has
    // none are all rejected.
    for (const QByteArray& junk : {QByteArray(), QByteArray(100, '\0'), QByteArray("\x01\0\0\0\x58\0\0\0", 8)})
        EXPECT_FALSE(CMetaFile::FromEmfData(junk).has_value());
}

} // namespace
} // namespace lanmo::test
