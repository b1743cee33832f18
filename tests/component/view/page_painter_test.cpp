// Pages drawn in layers: background colour or picture, watermark, behind-text
// objects, body text, above-text objects; and pages exported as pictures.
#include "component/draw/frame_image.h"
#include "component/draw/image.h"
#include "component/draw/rectangle.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/picture_insert.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "tests/component/view/picture_file_fixture.h"
#include "tests/support/colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace lanmo {
namespace {

// The colours and the pixel reader of rendered pages.
using namespace test;


// A pixel counts as ink only when each of its three lowest bytes is below 128, so 0x7F7F7F is ink
// but 0x807F7F is not; the test uses this to tell glyph pixels from the white page and from
// coloured boxes.
bool IsInk(ColorRef c)
{
    return (c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128;
}

// One pixel to check: its position in the rendered image and the exact colour expected there.
struct Probe {
    int x, y;
    ColorRef expected;
};

void ExpectPixels(const QImage& img, std::initializer_list<Probe> probes, const char* what)
{
    // EXPECT rather than ASSERT, so every probe that fails is reported with its label and
    // coordinates instead of stopping at the first one.
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << what << " at " << p.x << "," << p.y;
}

// A 16 x 8 picture: left half red, right half blue.
QImage HalfAndHalf()
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Columns 8 to 15 turn blue, so x 0 to 7 stay red; the background cases below depend on this
    // split.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            img.setPixelColor(x, y, Qt::blue);
    return img;
}

// Encodes the pixels as a BMP into the picture's bitmap and sets its display mode, the value the
// background cases switch between.
std::unique_ptr<CImage> Picture(const QImage& pixels, int mode)
{
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(pixels)));
    picture->SetDisplayMode(mode);
    return picture;
}

std::unique_ptr<CRectangle> Box(Rect r, ColorRef fill, bool above)
{
    auto box = std::make_unique<CRectangle>();
    box->SetBounds(r.left, r.top, r.right, r.bottom);
    box->SetFill(0, fill);
    // With a null pen the box draws no outline, so a probe at its edge sees only the fill colour.
    box->SetPen({kPenNull, 0, 1});
    if (above)
        box->SetAboveText();
    else
        box->SetBehindText();
    return box;
}

class PagePainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Classes are registered before the form builds its first page.
        RegisterAllClasses();
        // 508 x 254 units: 192 x 96 pixels at 96 dpi and 100 %.
        form.pageWidth_ = 508;
        form.pageHeight_ = 254;
        form.m_headerDistance = form.m_footerDistance = 0;
        // Margins of 20 units on each side put the column's top-left corner at (20, 20), which is
        // where the glyph scan in the first test starts.
        ASSERT_TRUE(form.SetMargins(20, 20, 20, 20));
        // Every test dereferences page, so setup stops here if no page was added.
        page = form.AddPage();
        ASSERT_NE(page, nullptr);
    }

    // Returns null if the first column text is not a CTextObj; at(0) throws if the page has no
    // column at all.
    CTextObj* Column() const { return dynamic_cast<CTextObj*>(page->ColumnTexts().at(0).get()); }

    // The page at 254 dpi, one unit one pixel.
    QImage Draw(const PagePaintOptions& options = {}, bool omitNoPrint = false)
    {
        // At 254 dpi one unit is one pixel, so the image is exactly pageWidth_ x pageHeight_ (508
        // x 254); the white fill is what the kWhite probes compare against.
        QImage img(form.pageWidth_, form.pageHeight_, QImage::Format_RGB32);
        img.fill(Qt::white);
        OffscreenPageView view(100, 254);
        DrawContext dc(img, DeviceKind::Image, 254, 100);
        // When set, the context leaves out objects marked no-print, as printing does.
        dc.SetOmitNoPrintObjects(omitNoPrint);
        DrawPage(view, form, *page, dc, options);
        return img;
    }

    CWorkForm form;
    CTablePage* page = nullptr;
};

TEST_F(PagePainterTest, ObjectsLieBehindOrOverTheBodyText)
{
    ASSERT_NE(Column(), nullptr);
    // The text is reformatted before drawing so that the glyphs are laid out in the column.
    Column()->SetPlainText(GbkString::FromUtf8("墨墨墨墨墨墨"));
    Column()->ReformatText();
    const QImage text = Draw();
    // A pixel of a glyph, and a blank one beside the text, inside the column.
    std::optional<Point> ink, blank;
    // Scans row by row from the column's top-left corner for the first ink pixel.
    for (int y = 20; y < 80 && !ink; ++y)
        for (int x = 20; x < 200 && !ink; ++x)
            if (IsInk(Pixel(text, x, y)))
                ink = Point{x, y};
    ASSERT_TRUE(ink.has_value()) << "the body text drew nothing";
    // Walks down from the ink pixel until two white pixels follow each other; the lower of the two
    // counts as blank.
    for (int y = ink->y; y < 230 && !blank; ++y)
        if (Pixel(text, ink->x, y) == kWhite && Pixel(text, ink->x, y + 1) == kWhite)
            blank = Point{ink->x, y + 1};
    ASSERT_TRUE(blank.has_value());
    // The cover reaches 4 units past both points, so one box lies over a glyph pixel and over a
    // blank pixel.
    const Rect cover{ink->x - 4, ink->y - 4, ink->x + 4, blank->y + 4};

    auto* behind = page->AppendObject(Box(cover, kGreen, false));
    const QImage under = Draw();
    EXPECT_TRUE(IsInk(Pixel(under, ink->x, ink->y))) << "the text must stay over a behind-text object";
    EXPECT_EQ(Pixel(under, blank->x, blank->y), kGreen);

    // The same object is only moved to the above-text layer; its position in the list does not
    // change.
    behind->SetAboveText();
    const QImage over = Draw();
    EXPECT_EQ(Pixel(over, ink->x, ink->y), kGreen) << "an above-text object covers the text";

    // Above-text objects keep their list order among themselves; behind-text
    // ones always go first, whatever their place in the list.
    page->AppendObject(Box({cover.left, cover.top, cover.left + 2, cover.top + 2}, kRed, true));
    // This blue box is behind-text but appended after the red one. At (7, 7) it still lies under
    // the yellow box, and (2, 2) shows blue only because nothing else covers that spot.
    page->AppendObject(Box({0, 0, 10, 10}, kBlue, false));
    page->AppendObject(Box({5, 5, 15, 15}, kYellow, true));
    ExpectPixels(Draw(), {{cover.left, cover.top, kRed}, {2, 2, kBlue}, {7, 7, kYellow}, {12, 12, kYellow}},
                 "layers");
}

TEST_F(PagePainterTest, NoPrintAndSelectedOnlyLeaveObjectsOut)
{
    auto* hidden = page->AppendObject(Box({10, 10, 30, 30}, kRed, true));
    // The no-print flag is set on the above-text red box only; the blue box shows that the other
    // objects still draw.
    hidden->SetNoPrint(1);
    page->AppendObject(Box({40, 10, 60, 30}, kBlue, false));
    ExpectPixels(Draw({}, false), {{20, 20, kRed}, {50, 20, kBlue}}, "on screen");
    ExpectPixels(Draw({}, true), {{20, 20, kWhite}, {50, 20, kBlue}}, "printing");
    PagePaintOptions selected;
    selected.selectedOnly = true;   // the off-screen view selects nothing
    ExpectPixels(Draw(selected), {{20, 20, kWhite}, {50, 20, kWhite}}, "selected only");
}

TEST_F(PagePainterTest, BackgroundColourAndPictureInEveryMode)
{
    // The colour is painted only when the options ask for the background; the default options
    // leave the page white.
    form.m_backColor = kGreen;
    PagePaintOptions withBackground;
    withBackground.background = true;
    // (507, 253) is the last pixel of the 508 x 254 image.
    ExpectPixels(Draw(withBackground), {{0, 0, kGreen}, {507, 253, kGreen}}, "colour only");
    ExpectPixels(Draw(), {{0, 0, kWhite}}, "no background asked");

    // At 96 dpi the 16 x 8 picture has its natural size of 16 x 8 pixels;
    // the page is 192 x 96 pixels.
    struct Case {
        int mode;
        std::vector<Probe> probes;
    } cases[] = {
        // Centred at (88, 44): the colour shows around it.
        {CImage::kCentred, {{5, 5, kGreen}, {86, 47, kGreen}, {90, 47, kRed}, {100, 47, kBlue}, {106, 47, kGreen},
                            {95, 42, kGreen}, {95, 53, kGreen}}},
        // Tiled from the top-left corner: no colour shows.
        {CImage::kTiled, {{3, 3, kRed}, {12, 3, kBlue}, {19, 3, kRed}, {28, 12, kBlue}, {187, 92, kBlue}}},
        // Stretched over the page.
        {CImage::kStretched, {{10, 50, kRed}, {90, 5, kRed}, {100, 90, kBlue}, {190, 1, kBlue}}},
        // Any other mode stretches as well.
        {7, {{10, 50, kRed}, {180, 50, kBlue}}},
    };
    // Worked positions at 192 x 96. Centred: the picture starts at ((192-16)/2, (96-8)/2) = (88,
    // 44), with red in x 88..95 and blue in x 96..103. Tiled: period 16, so x = 19 is red (19 mod
    // 16 = 3) and x = 187 is blue (11). Stretched: 12 times wider, so red covers x below 96.
    for (const Case& c : cases) {
        form.SetBackgroundImage(Picture(HalfAndHalf(), c.mode));
        // Each pass replaces the background picture; the last argument is false here and true in
        // the mirrored check below.
        const QImage img = RenderPageImage(form, 0, 100, false);
        ASSERT_EQ(img.size(), QSize(192, 96));
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << "mode " << c.mode << " at " << p.x << "," << p.y;
    }

    // Mirrored: column x goes to 191 - x.
    form.SetBackgroundImage(Picture(HalfAndHalf(), CImage::kTiled));
    // A strip 10 units wide is about 3.8 pixels at 96 dpi, so columns 0..3 are yellow and end up
    // at 188..191 when mirrored.
    page->AppendObject(Box({0, 0, 10, 254}, kYellow, true));
    const QImage plain = RenderPageImage(form, 0, 100, false);
    const QImage mirrored = RenderPageImage(form, 0, 100, true);
    // Mirrored column 2 is plain column 189, tiled 189 mod 16 = 13: blue; column 180 comes from
    // column 11: blue.
    ExpectPixels(mirrored, {{191, 50, kYellow}, {188, 50, kYellow}, {2, 50, kBlue}, {180, 3, kBlue}}, "mirrored");
    for (int x : {0, 5, 20, 100, 191})
        EXPECT_EQ(Pixel(mirrored, 191 - x, 30), Pixel(plain, x, 30)) << x;
}

TEST_F(PagePainterTest, WatermarkLiesOverTheBackgroundUnderTheObjects)
{
    // At 96 dpi, 2100 x 2970 units give 793.7 x 1122.5 pixels, so the image is 794 x 1123 with its
    // centre near (397, 561).
    form.pageWidth_ = 2100;
    form.pageHeight_ = 2970;
    form.m_watermarkText = GbkString::FromUtf8("样本");
    form.m_watermarkColor = kRed;
    form.m_backColor = kYellow;
    // Both values of the watermark's horizontal flag must draw red near the centre only.
    for (int horizontal : {1, 0}) {
        form.m_watermarkHorizontal = horizontal;
        const QImage img = RenderPageImage(form, 0, 100, false);
        ASSERT_EQ(img.size(), QSize(794, 1123));
        int red = 0, redFarOut = 0;
        // Only every second pixel in each direction is sampled.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) {
                if (Pixel(img, x, y) != kRed)
                    continue;
                ++red;
                // Red counts as far out when it lies more than 300 pixels from the centre in x or
                // in y.
                if (std::abs(x - 397) > 300 || std::abs(y - 561) > 300)
                    ++redFarOut;
            }
        EXPECT_GT(red, 500) << "horizontal " << horizontal;
        EXPECT_EQ(redFarOut, 0) << "horizontal " << horizontal;
        // The corner still shows the yellow page colour, so the watermark does not fill the page.
        EXPECT_EQ(Pixel(img, 5, 5), kYellow);
    }
    // A behind-text box over the whole page hides the watermark at the centre, so the watermark is
    // drawn below the objects.
    page->AppendObject(Box({0, 0, 2100, 2970}, kBlue, false));
    EXPECT_EQ(Pixel(RenderPageImage(form, 0, 100, false), 397, 561), kBlue);
    // With an empty watermark and the box removed, a whole row through the centre must show only
    // the yellow page colour.
    form.m_watermarkText = GbkString();
    OffscreenPageView view(100, 96);
    // Removes the last object in the list, which is the full-page box.
    page->RemoveObject(view, page->Objects().back().get(), true);
    const QImage none = RenderPageImage(form, 0, 100, false);
    for (int x = 0; x < 794; x += 7)
        ASSERT_EQ(Pixel(none, x, 561), kYellow) << x;
}

TEST(PageImageTest, ExportWritesThePageOrNoFileAtAll)
{
    RegisterAllClasses();
    CWorkForm form;
    // Two pages: page numbers are checked from 1, so 2 is accepted and 0, 3 and -1 are refused.
    form.AddPage();
    form.AddPage();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));

    struct Size2 {
        int scale, w, h;
    } sizes[] = {{100, 794, 1123}, {50, 397, 561}, {5, 79, 112}, {10, 79, 112}};
    for (const Size2& s : sizes) {
        ASSERT_TRUE(ExportPageImage(form, png, 2, s.scale, false)) << s.scale;
        const QImage back(png);
        EXPECT_EQ(back.size(), QSize(s.w, s.h)) << s.scale;
    }
    // Upper- and lower-case BMP and JPEG extensions all export; at scale 20, 794 x 0.2 = 158.8 and
    // 1123 x 0.2 = 224.6 become 159 x 225.
    for (const char* name : {"p.BMP", "p.jpeg", "p.JPG"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(ExportPageImage(form, path, 1, 20, true)) << name;
        EXPECT_EQ(QImage(path).size(), QSize(159, 225)) << name;
    }

    // The file is removed so each refused case can check that no file was written.
    QFile::remove(png);
    struct Refused {
        QString path;
        int page;
    } refused[] = {
        {QString(), 1},
        {png, 0},
        {png, 3},
        {png, -1},
        {dir.filePath(QStringLiteral("page.gif")), 1},
        {dir.filePath(QStringLiteral("page")), 1},
        {dir.filePath(QStringLiteral("missing/page.png")), 1},
    };
    for (const Refused& r : refused) {
        QString why;
        EXPECT_FALSE(ExportPageImage(form, r.path, r.page, 100, false, &why)) << r.path.toStdString() << r.page;
        // Each refusal also fills the message string.
        EXPECT_FALSE(why.isEmpty());
        if (!r.path.isEmpty()) {
            EXPECT_FALSE(QFile::exists(r.path)) << r.path.toStdString();
        }
    }
    // No file whose name starts with "page" is left in the directory after the refused exports.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("page*")}, QDir::Files).isEmpty());

    // A failed export leaves an existing file as it was.
    QFile keep(png);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    // Page 9 does not exist, so the export fails and the existing "old" contents must remain.
    EXPECT_FALSE(ExportPageImage(form, png, 9, 100, false));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("old"));

    // A page size no picture can hold is refused, not allocated.
    form.pageWidth_ = 2000000000;
    EXPECT_FALSE(ExportPageImage(form, dir.filePath(QStringLiteral("huge.png")), 1, 400, false));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("huge.png"))));
}

TEST(PictureInsertTest, ExtensionDecidesByTheLastDotInAnyCase)
{
    struct Case {
        const char* path;
        PictureFileKind kind;
    } cases[] = {
        {"a.bmp", PictureFileKind::Bitmap},     {"A.BMP", PictureFileKind::Bitmap},
        {"x.JpEg", PictureFileKind::Bitmap},    {"x.jpg", PictureFileKind::Bitmap},
        {"m.WMF", PictureFileKind::Metafile},   {"a.bmp.txt", PictureFileKind::None},
        {"a.jpgx", PictureFileKind::None},      {"dir.bmp/picture", PictureFileKind::None},
        {"bmp", PictureFileKind::None},         {"", PictureFileKind::None},
        {"a.png", PictureFileKind::None},       {"/tmp/a.b.c.jpeg", PictureFileKind::Bitmap},
    };
    // Only the text after the last dot decides, in any case: "a.bmp.txt" and "dir.bmp/picture" are
    // None, and wmf counts as a Metafile, not a Bitmap.
    for (const Case& c : cases)
        EXPECT_EQ(PictureFileKindOf(QString::fromUtf8(c.path)), c.kind) << c.path;
}

class PictureFileTest : public PictureFileFixture {
protected:
    void SetUp() override
    {
        PictureFileFixture::SetUp();
        // The same 16 x 8 picture is written as a BMP with an upper-case extension, as a JPEG, as
        // BMP bytes under a .txt name, and as text under a .bmp name.
        bmp = Write("pic.BMP", CDibmap::EncodeBmp(HalfAndHalf()));
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "jpg").write(HalfAndHalf());
        }
        jpg = Write("pic.Jpeg", jpeg);
        notPicture = Write("pic.bmp.txt", CDibmap::EncodeBmp(HalfAndHalf()));
        broken = Write("broken.bmp", "BM not a bitmap");
    }
    QString bmp, jpg, notPicture, broken;
};

TEST_F(PictureFileTest, InsertPlacesAFramedPictureForBitmapFilesOnly)
{
    struct Case {
        QString path;
        bool placed;
    } cases[] = {
        {bmp, true},
        {jpg, true},
        {notPicture, false},
        {broken, false},
        {dir.filePath(QStringLiteral("missing.bmp")), false},
        {dir.filePath(QStringLiteral("m.wmf")), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        // Returns null when nothing was placed, and only placed objects are checked further.
        CBasicObj* obj = InsertExpecting(c.path, c.placed);
        if (!obj)
            continue;
        auto* frame = dynamic_cast<CFrameImage*>(obj);
        ASSERT_NE(frame, nullptr);
        // A placed picture gets fixed bounds, keeps its 16 x 8 pixel size, belongs to the
        // fixture's page, and is stretched.
        EXPECT_EQ(frame->GetBounds(), (Rect{100, 50, 300, 200}));
        EXPECT_EQ(frame->Bitmap().PixelWidth(), 16);
        EXPECT_EQ(frame->Bitmap().PixelHeight(), 8);
        EXPECT_EQ(frame->GetPage(), page);
        EXPECT_EQ(frame->GetDisplayMode(), CImage::kStretched);
    }
}

TEST_F(PictureFileTest, BackgroundTakesThePictureAndItsModeOrStaysAsItWas)
{
    // On success the picture gets the requested mode and bounds covering 2100 x 2970.
    ASSERT_TRUE(SetPageBackground(form, bmp, CImage::kTiled));
    const CImage* picture = PageBackgroundPicture(form);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetDisplayMode(), CImage::kTiled);
    EXPECT_EQ(picture->GetBounds(), (Rect{0, 0, 2100, 2970}));
    EXPECT_EQ(picture->Bitmap().PixelWidth(), 16);

    // Each failing path leaves the same picture object in place with its tiled mode.
    for (const QString& path : {broken, dir.filePath(QStringLiteral("none.jpg")), QString()}) {
        EXPECT_FALSE(SetPageBackground(form, path, CImage::kCentred)) << path.toStdString();
        EXPECT_EQ(PageBackgroundPicture(form), picture);
        EXPECT_EQ(picture->GetDisplayMode(), CImage::kTiled);
    }
    // A valid JPEG replaces the background and its requested mode takes effect.
    ASSERT_TRUE(SetPageBackground(form, jpg, CImage::kCentred));
    EXPECT_EQ(PageBackgroundPicture(form)->GetDisplayMode(), CImage::kCentred);
}

} // namespace
} // namespace lanmo
