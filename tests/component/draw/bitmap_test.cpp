/*
 * Tests CDibmap's decoding of BMP bytes and its conversion of PNG and JPEG data into BMP bytes.
 * They also cover the handling of damaged headers, and how CImage, CFrameImage and CRectangle
 * size, draw and store pictures. Pictures come from Sample or from hand-built bytes patched with
 * Put32; results are checked by reading pixels of images from Render, where with the 254 dpi
 * TestView one unit is one pixel. The damaged-header cases also store and reload each frame, to
 * show the original bytes survive.
 */
#include "draw_fixture.h"

#include "component/draw/frame_image.h"
#include "component/draw/image.h"
#include "component/draw/rectangle.h"

#include <QBuffer>

#include <functional>
#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawClasses(); }
    TestView view;
};

// A 4 x 2 picture: top row red, green, blue, white; bottom row black.
QImage Sample()
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setPixelColor(0, 0, Qt::red);
    img.setPixelColor(1, 0, Qt::green);
    img.setPixelColor(2, 0, Qt::blue);
    img.setPixelColor(3, 0, Qt::white);
    return img;
}

// Overwrites four bytes at `at` little-endian; the bytes must already exist, because it changes
// the array and never appends.
void Put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

TEST_F(BitmapTest, DecodesBmpFormats)
{
    const QByteArray bmp32 = CDibmap::EncodeBmp(Sample());
    // A 14-byte file header, a 40-byte info header and 4 x 2 pixels of 4 bytes each make 86 bytes:
    // no palette, and 32-bit rows need no padding.
    EXPECT_EQ(bmp32.size(), 14 + 40 + 4 * 2 * 4);
    const QImage back = DecodeBmp(bmp32);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(back.pixelColor(2, 0), QColor(Qt::blue));
    // Black at (1, 1) shows the bottom row lands at the bottom.
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::black));

    // An 8-bit core-header bitmap with a two-entry palette, 2 x 1.
    QByteArray core("BM", 2);
    // Bytes 2 to 13 of the file header start as zero; the pixel offset at byte 10 is patched in
    // once the palette's size is known.
    core.append(QByteArray(12, '\0'));
    core.append(QByteArray("\x0C\0\0\0\x02\0\x01\0\x01\0\x08\0", 12));
    core.append(QByteArray("\xFF\0\0\0\0\xFF", 6));  // entry 0 blue, entry 1 red (BGR)
    // Core-header palette entries take three bytes, so 256 entries need 768 bytes: the two written
    // above plus 254 more.
    core.append(QByteArray(254 * 3, 0));            // rest of the 256 entries
    // 2 + 12 + 12 + 768 = 794, the first pixel byte.
    const int offset = core.size();
    // Indices 1 and 0, then two zero bytes to fill the row to four bytes.
    core.append(QByteArray("\x01\x00\0\0", 4));      // red, blue, row padding
    Put32(core, 10, uint32_t(offset));
    const QImage pal = DecodeBmp(core);
    ASSERT_FALSE(pal.isNull());
    EXPECT_EQ(pal.size(), QSize(2, 1));
    EXPECT_EQ(pal.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(pal.pixelColor(1, 0), QColor(Qt::blue));
}

TEST_F(BitmapTest, BrokenHeadersGiveNoPicture)
{
    const QByteArray good = CDibmap::EncodeBmp(Sample());
    // Each damage is applied to a fresh copy of the good 86-byte BMP; the patched offsets are the
    // standard BMP header fields: pixel offset 10, header size 14, width 18, height 22, bit count
    // 28, compression 30, colours used 46.
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"not BM", [](QByteArray& b) { b[0] = 'X'; }},
        {"pixel offset past the end", [](QByteArray& b) { Put32(b, 10, 0x7FFFFFF0); }},
        {"pixel offset inside the header", [](QByteArray& b) { Put32(b, 10, 20); }},
        {"rows past the end", [](QByteArray& b) { Put32(b, 22, 3); }},
        {"huge width", [](QByteArray& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"negative width", [](QByteArray& b) { Put32(b, 18, 0xFFFFFFFF); }},
        {"header size past the end", [](QByteArray& b) { Put32(b, 14, 0x10000); }},
        {"bad bit count", [](QByteArray& b) { b[28] = 7; }},
        {"run-length compressed", [](QByteArray& b) { Put32(b, 30, 1); }},
        {"palette past the end", [](QByteArray& b) { b[28] = 8; Put32(b, 46, 256); }},
        {"truncated", [](QByteArray& b) { b.truncate(60); }},
        {"only the file header", [](QByteArray& b) { b.truncate(14); }},
    };
    for (const Case& c : cases) {
        QByteArray b = good;
        c.damage(b);
        CDibmap dib(b);
        EXPECT_TRUE(dib.Image().isNull()) << c.what;
        EXPECT_EQ(dib.PixelWidth(), 0) << c.what;
        // A broken picture draws as its empty frame and saves its bytes back.
        CFrameImage f;
        f.SetBitmap(nullptr, dib);
        f.SetBounds(10, 10, 60, 40);
        f.SetPenStyle(view, kPenSolid);
        f.SetPenWidth(view, 1);
        const QImage img = Render({&f}, 80, 60);
        // Nothing is drawn inside the frame, so (30, 25) stays white, while the 1-unit pen draws
        // the left edge at x = 10.
        EXPECT_EQ(Pixel(img, 30, 25), kWhite) << c.what;
        EXPECT_EQ(Pixel(img, 10, 25), kBlack) << c.what;
        // Storing and reloading the frame gives back the damaged bytes exactly, so a broken
        // picture is kept as it was read.
        EXPECT_EQ(Load<CFrameImage>(Store(f))->Bitmap().Bytes(), b) << c.what;
    }
}

TEST_F(BitmapTest, JpegAndPngDecodeInMemory)
{
    // PNG keeps the colour exactly; JPEG at quality 100 may still drift, hence the tolerance of 6
    // on red.
    for (const char* format : {"PNG", "JPG"}) {
        QImage src(20, 10, QImage::Format_RGB32);
        src.fill(QColor(200, 0, 0));
        QByteArray data;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buf, format, 100));
        const auto dib = CDibmap::FromFileData(data);
        ASSERT_TRUE(dib.has_value()) << format;
        EXPECT_TRUE(dib->Bytes().startsWith("BM")) << format;
        EXPECT_EQ(dib->PixelWidth(), 20);
        EXPECT_EQ(dib->PixelHeight(), 10);
        EXPECT_NEAR(dib->Image().pixelColor(5, 5).red(), 200, 6) << format;
    }
    EXPECT_FALSE(CDibmap::FromFileData(QByteArray("not a picture")).has_value());
    // Starting with "BM" is not enough for bytes to be taken as a picture.
    EXPECT_FALSE(CDibmap::FromFileData(QByteArray("BM broken")).has_value());
}

TEST_F(BitmapTest, NaturalSizeAndDisplayModes)
{
    QImage big(254, 254, QImage::Format_RGB32);
    big.fill(Qt::red);
    CImage sized;
    sized.SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(big)));
    // NaturalSize(96) reads the pixels at 96 dpi and gives units of 1/254 inch: 254 / 96 x 254 =
    // 672.04, which becomes 672.
    EXPECT_EQ(sized.NaturalSize(96), (Size{672, 672}));

    // At 254 dpi one pixel of the picture is one unit.
    CImage img;
    img.SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(Sample())));
    // The 10 x 6 box holds 2.5 tiles across and 3 down: x = 14 and 18 start new tiles (red), y =
    // 12 and 14 start new tile rows, and (20, 10) and (10, 16) fall outside the box.
    img.SetBounds(10, 10, 20, 16);
    img.SetDisplayMode(CImage::kTiled);
    const QImage tiled = Render({&img}, 30, 30);
    struct Px { int x, y; ColorRef c; } tiles[] = {
        {10, 10, kRed}, {13, 10, kWhite}, {14, 10, kRed}, {18, 10, kRed}, {19, 10, kGreen},
        {20, 10, kWhite}, {10, 11, kBlack}, {10, 12, kRed}, {12, 14, kBlue}, {10, 16, kWhite}};
    for (const Px& p : tiles)
        EXPECT_EQ(Pixel(tiled, p.x, p.y), p.c) << "tiled " << p.x << "," << p.y;

    // Centred in a box narrower than the picture: the middle columns.
    img.SetBounds(10, 10, 12, 14);
    img.SetDisplayMode(CImage::kCentred);
    const QImage centred = Render({&img}, 30, 30);
    EXPECT_EQ(Pixel(centred, 10, 11), kGreen);
    EXPECT_EQ(Pixel(centred, 11, 11), kBlue);
    EXPECT_EQ(Pixel(centred, 10, 12), kBlack);
    EXPECT_EQ(Pixel(centred, 10, 10), kWhite) << "vertically centred: one blank row above";

    img.SetBounds(0, 0, 8, 4);
    // An 8 x 4 box doubles each pixel: x = 4 maps to column 2 (blue), and (7, 3) to the black
    // bottom-right pixel.
    img.SetDisplayMode(CImage::kStretched);
    const QImage stretched = Render({&img}, 30, 30);
    EXPECT_EQ(Pixel(stretched, 0, 0), kRed);
    EXPECT_EQ(Pixel(stretched, 1, 1), kRed);
    EXPECT_EQ(Pixel(stretched, 4, 0), kBlue);
    EXPECT_EQ(Pixel(stretched, 7, 3), kBlack);
}

TEST_F(BitmapTest, FillPictureAndKeepAspect)
{
    CRectangle r;
    r.SetBounds(5, 5, 13, 9);
    r.SetPen({kPenNull, 0, 1});
    auto pic = std::make_unique<CImage>();
    pic->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(Sample())));
    r.SetFillImage(view, std::move(pic));
    // Setting a fill picture leaves the transparency flag at 0.
    EXPECT_EQ(r.GetTransparent(), 0);
    const QImage filled = Render({&r}, 20, 20);
    EXPECT_EQ(Pixel(filled, 5, 5), kRed);
    EXPECT_EQ(Pixel(filled, 12, 8), kBlack);
    r.SetFillColor(view, 0x00FF00);
    EXPECT_EQ(r.GetFillImage(), nullptr) << "a fill colour removes the picture";

    CFrameImage f;
    f.SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(Sample())));   // 2 : 1
    f.SetBounds(0, 0, 40, 20);
    f.SetKeepAspect(true);
    // Dragging to x = 100 sets the width to 100, and the 2 : 1 ratio makes the height 50, ignoring
    // the drag's y of 5; the next drag, to y = 10, gives a height of 10 and a width of 20.
    ASSERT_TRUE(f.MoveHandleTo(6, {100, 5}, view));
    EXPECT_EQ(f.GetBounds(), (Rect{0, 0, 100, 50}));
    ASSERT_TRUE(f.MoveHandleTo(4, {0, 10}, view));
    EXPECT_EQ(f.GetBounds(), (Rect{0, 0, 20, 10}));
    // An empty picture has no ratio: the drag is taken as it is.
    CFrameImage empty;
    empty.SetBounds(0, 0, 40, 20);
    empty.SetKeepAspect(true);
    ASSERT_TRUE(empty.MoveHandleTo(5, {70, 90}, view));
    EXPECT_EQ(empty.GetBounds(), (Rect{0, 0, 70, 90}));
}

} // namespace
} // namespace lanmo::test
