// Run-length coded bitmaps (4 and 8 bits a pixel): runs, literal groups,
// line ends, moves and the end mark, and runs that reach past the picture
// or the data.
#include "draw_fixture.h"

#include "component/draw/image.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Little-endian writers; Put32 is two Put16 calls, low half first.
void Put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Put32(QByteArray& b, uint32_t v)
{
    Put16(b, uint16_t(v & 0xFFFF));
    Put16(b, uint16_t(v >> 16));
}

// A bottom-up run-length BMP with the palette white, red, green, blue.
QByteArray RleBmp(int w, int h, int bpp, const QByteArray& runs, bool topDown = false)
{
    QByteArray b("BM", 2);
    // File size: the 14-byte file header, the 40-byte info header, a 16-byte palette of four
    // entries, then the runs.
    Put32(b, uint32_t(14 + 40 + 16 + runs.size()));
    Put32(b, 0);
    // The pixel data begins after those 70 header and palette bytes.
    Put32(b, 14 + 40 + 16);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    // A negative height marks a top-down bitmap.
    Put32(b, uint32_t(topDown ? -h : h));
    Put16(b, 1);
    Put16(b, uint16_t(bpp));
    // Compression 1 is 8-bit run-length coding, and 2 is 4-bit.
    Put32(b, bpp == 8 ? 1 : 2);
    Put32(b, uint32_t(runs.size()));
    Put32(b, 3780);
    Put32(b, 3780);
    // Four colours used, matching the four palette entries.
    Put32(b, 4);
    Put32(b, 0);
    b += QByteArray("\xFF\xFF\xFF\0\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0", 16);
    return b + runs;
}

QByteArray Codes(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

constexpr ColorRef W = kWhite, R = kRed, G = kGreen, B = kBlue;

TEST(RleBitmapTest, RunsLiteralsMovesAndEnds)
{
    // Each case decodes a 4×2 picture, and pixels the codes never reach keep palette index 0,
    // white.
    struct Case {
        const char* what;
        int bpp;
        QByteArray runs;
        std::vector<std::vector<ColorRef>> rows;   // top row first, 4 x 2
    } cases[] = {
        {"8-bit run and literal", 8,
         Codes({2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 4, 3, 0, 1}),
         {{B, B, B, B}, {R, R, G, B}}},
        {"8-bit move right and up", 8,
         Codes({0, 2, 3, 1, 1, 2, 0, 1}),
         {{W, W, W, G}, {W, W, W, W}}},
        {"8-bit run past the right edge is cut", 8,
         Codes({9, 1, 0, 0, 1, 2, 0, 1}),
         {{G, W, W, W}, {R, R, R, R}}},
        {"4-bit runs alternate nibbles", 4,
         Codes({4, 0x12, 0, 0, 0, 4, 0x31, 0x23, 0, 1}),
         {{B, R, G, B}, {R, G, R, G}}},
        {"4-bit odd literal keeps word alignment", 4,
         Codes({0, 5, 0x32, 0x13, 0x20, 0xEE, 0, 0, 1, 0x11, 0, 1}),
         {{R, W, W, W}, {B, G, R, B}}},
        {"data ends without an end mark", 8,
         Codes({2, 3}),
         {{W, W, W, W}, {B, B, W, W}}},
        {"literal longer than the data", 8,
         Codes({1, 2, 0, 40, 1, 1}),
         {{W, W, W, W}, {G, W, W, W}}},
        {"move past the last row", 8,
         Codes({1, 1, 0, 2, 0, 200, 3, 3}),
         {{W, W, W, W}, {R, W, W, W}}},
        {"move without its two bytes", 8,
         Codes({1, 3, 0, 2, 1}),
         {{W, W, W, W}, {B, W, W, W}}},
    };
    // The bottom row is stored first, so the first codes land on y = 1. In the run-past-edge case,
    // 9, 1 paints the whole bottom row red and the extra five are dropped; 0, 0 ends the line, 1,
    // 2 puts one green pixel on the top row, and 0, 1 ends the picture.
    for (const Case& c : cases) {
        const QImage img = DecodeBmp(RleBmp(4, 2, c.bpp, c.runs));
        ASSERT_FALSE(img.isNull()) << c.what;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(FromQColor(img.pixelColor(x, y)), c.rows[size_t(y)][size_t(x)])
                    << c.what << " at " << x << "," << y;
    }
}

TEST(RleBitmapTest, WrongFormsAreRefused)
{
    EXPECT_TRUE(DecodeBmp(RleBmp(4, 2, 8, Codes({0, 1}), true)).isNull()) << "top-down";
    // Byte 30 of the file is the compression field; setting it to 1 pairs 8-bit coding with 4-bit
    // pixels.
    EXPECT_TRUE(DecodeBmp(RleBmp(4, 2, 4, Codes({0, 1})).replace(30, 1, "\x01", 1)).isNull())
        << "8-bit coding on 4-bit pixels";
    // No runs at all: the header and palette alone.
    EXPECT_TRUE(DecodeBmp(RleBmp(4, 2, 8, {})).isNull()) << "no pixel data";
    // A few bytes of runs claiming 8000 x 8000 pixels are no picture (they
    // would take 256 MB); a blank picture with a line end per row is.
    EXPECT_TRUE(DecodeBmp(RleBmp(8000, 8000, 8, Codes({0, 1}))).isNull()) << "tiny data, huge picture";
    // 200 rows of 8000 pixels make 1.6 million pixels, all given by 200 line ends and the end
    // mark.
    QByteArray rows;
    for (int y = 0; y < 200; ++y)
        rows += Codes({0, 0});
    EXPECT_FALSE(DecodeBmp(RleBmp(8000, 200, 8, rows + Codes({0, 1}))).isNull()) << "a blank picture";
}

TEST(RleBitmapTest, PictureObjectDrawsTheDecodedPixels)
{
    RegisterDrawClasses();
    // A run of four index 1 on the bottom row, a line end, a run of four index 3 on the top row,
    // then the end mark.
    const auto bitmap = CDibmap::FromFileData(RleBmp(4, 2, 8, Codes({4, 1, 0, 0, 4, 3, 0, 1})));
    ASSERT_TRUE(bitmap.has_value());
    CImage image;
    image.SetBounds(0, 0, 40, 20);
    image.SetBitmap(nullptr, *bitmap);
    // The 4×2 bitmap is stretched over 40×20, so y = 5 falls in the top, blue row and y = 15 in
    // the bottom, red row.
    const QImage img = Render({&image});
    EXPECT_EQ(Pixel(img, 20, 5), kBlue);
    EXPECT_EQ(Pixel(img, 20, 15), kRed);
}

} // namespace
} // namespace lanmo::test
