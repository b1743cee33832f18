// Replays the seed corpora of the picture and shape fuzz targets through the
// targets' own bodies: decoding may refuse, nothing may crash, and the seeds
// named valid_* must give their pictures and shapes. With
// LANMO_WRITE_PICTURE_SEEDS set, first writes the seeds built here.
#include "draw_fixture.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/data_rectangle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/frame_image.h"
#include "component/draw/group_obj.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "fuzz/picture_fuzz_body.h"
#include "fuzz/shape_fuzz_body.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>

namespace lanmo::test {
namespace {

const QString kPictureCorpus = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/dib_fuzz");
const QString kShapeCorpus = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/shape_fuzz");

using Seeds = std::vector<std::pair<QString, QByteArray>>;

// Fills a w×h RGB32 image with a gradient, so every encoder sees varied pixels: pixel (1, 1), for
// example, gets (40, 70, 60).
QImage Sample(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor((x * 40) % 256, (y * 70) % 256, ((x + y) * 30) % 256));
    return img;
}

// Writes img in the named Qt format into an in-memory buffer and returns the bytes the writer
// produced.
QByteArray Encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(img);
    return bytes;
}

// Appends 16- and 32-bit values low byte first, the byte order of BMP header fields.
void Put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
// Overwrites four bytes at offset at, low byte first, in place; the array must already hold at + 4
// bytes.
void Set32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A BMP with a 40-byte header of the given bit count and compression, the
// palette and mask bytes, and rows filled by `row`.
QByteArray Bmp(int w, int h, uint16_t bpp, uint32_t compression, const QByteArray& tables,
               const std::function<QByteArray(int)>& row)
{
    // The 14-byte file header starts with its size at offset 2 and its pixel-data offset at offset
    // 10 both zero; both are patched once the later parts are appended.
    QByteArray b("BM", 2);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    // 40 is the info-header size. Width, height, one plane, bit count and compression follow, then
    // image size 0 and the two resolution fields.
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, compression);
    Put32(b, 0);
    Put32(b, 3780);
    Put32(b, 3780);
    Put32(b, 0);
    Put32(b, 0);
    b += tables;
    // The pixels begin right after the palette and masks; with the 8 palette bytes of valid_bmp1
    // this offset is 14 + 40 + 8 = 62.
    Set32(b, 10, uint32_t(b.size()));
    // Rows are appended in order y = 0, 1, …, and each row the caller returns must already carry
    // its padding to 4 bytes.
    for (int y = 0; y < h; ++y)
        b += row(y);
    Set32(b, 2, uint32_t(b.size()));
    return b;
}

Seeds PictureSeeds()
{
    Seeds seeds;
    const QByteArray bmp32 = CDibmap::EncodeBmp(Sample(6, 4));
    seeds.emplace_back("valid_bmp32", bmp32);
    // Three 24-bit pixels take 9 bytes, padded to 12; only the first byte differs between the two
    // rows.
    seeds.emplace_back("valid_bmp24", Bmp(3, 2, 24, 0, {}, [](int y) {
        QByteArray row("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\x00", 12);
        row[0] = char(y * 100);
        return row;
    }));
    // Two 4-byte palette entries: entry 0 all zero, and entry 1 with its first three bytes 0xFF.
    QByteArray mono(8, '\0');
    mono[4] = mono[5] = mono[6] = '\xFF';
    seeds.emplace_back("valid_bmp1", Bmp(9, 3, 1, 0, mono, [](int y) {
        // Nine 1-bit pixels need two bytes, the second holding only the ninth pixel's bit; two
        // zero bytes pad the row to 4.
        return QByteArray(1, char(0xA5 >> y)) + QByteArray(1, '\x80') + QByteArray(2, '\0');
    }));
    // Compression 3 reads three 32-bit masks after the header. At 16 bits a pixel, two pixels fill
    // exactly 4 bytes, so the rows need no padding.
    QByteArray masks;
    Put32(masks, 0xF800);
    Put32(masks, 0x07E0);
    Put32(masks, 0x001F);
    seeds.emplace_back("valid_bmp16_bitfields", Bmp(2, 2, 16, 3, masks, [](int y) {
        return y ? QByteArray("\x00\xF8\xE0\x07", 4) : QByteArray("\x1F\x00\xFF\xFF", 4);
    }));
    seeds.emplace_back("valid_png", Encoded(Sample(7, 5), "png"));
    seeds.emplace_back("valid_jpeg", Encoded(Sample(16, 8), "jpg"));
    QByteArray record;
    // A record is a 32-bit length followed by that many picture bytes.
    Put32(record, uint32_t(bmp32.size()));
    seeds.emplace_back("record_bmp32", record + bmp32);
    seeds.emplace_back("record_empty", QByteArray(4, '\0'));
    QByteArray hugeCount;
    Put32(hugeCount, 0x7FFFFFFF);
    // A length near 2^31 followed by only two bytes.
    seeds.emplace_back("broken_record_count", hugeCount + "BM");
    // The first 60 bytes keep the headers but cut off the pixels.
    seeds.emplace_back("broken_truncated", bmp32.left(60));
    QByteArray wide = bmp32;
    // Offset 18 is the info header's width field.
    Set32(wide, 18, 0x7FFFFFFF);
    seeds.emplace_back("broken_huge_width", wide);
    QByteArray rle = bmp32;
    // Offset 30 is the compression field; 1 asks for 8-bit run-length coding of pixels that are
    // not coded that way.
    Set32(rle, 30, 1);
    seeds.emplace_back("broken_rle", rle);
    // A cut JPEG may still decode as far as it goes.
    seeds.emplace_back("cut_jpeg", Encoded(Sample(16, 8), "jpg").left(200));
    return seeds;
}

Seeds ShapeSeeds()
{
    // The classes are registered before any object is written to the archive.
    RegisterDrawClasses();
    TestView view;
    std::vector<std::unique_ptr<CBasicObj>> all;
    auto line = std::make_unique<CArrowLine>();
    line->SetBounds(5, 5, 60, 40);
    line->SetMarkers(kMarkerArrowWide, kMarkerSquare);
    all.push_back(std::move(line));
    auto poly = std::make_unique<CPolyLine>();
    for (Point p : {Point{3, 3}, Point{50, 10}, Point{20, 60}, Point{8, 30}})
        poly->AddPoint(p, nullptr);
    poly->SetKind(CPolyLine::kClosedCurve);
    poly->SetFill(0, kGreen, kHatchDiagCross, kBlue);
    all.push_back(std::move(poly));
    // One CDrawRect for each shape code from kRectOutline to kPyramid, with bounds that shift with
    // the code.
    for (int16_t shape = CDrawRect::kRectOutline; shape <= CDrawRect::kPyramid; ++shape) {
        auto r = std::make_unique<CDrawRect>(shape);
        r->SetBounds(2 * shape, shape, 40 + shape, 50);
        r->SetFill(0, kRed);
        all.push_back(std::move(r));
    }
    auto data = std::make_unique<CDataRectangle>();
    data->SetBounds(1, 1, 30, 20);
    data->SetLabel(GbkString::FromUtf8("标签"));
    all.push_back(std::move(data));
    auto circle = std::make_unique<CCircle>();
    circle->SetCircle({32, 32}, 20);
    circle->SetArc(2, 45, 270);
    all.push_back(std::move(circle));
    auto polygon = std::make_unique<COutCirPoly>();
    polygon->SetCircle({30, 30}, 18);
    polygon->SetSides(7);
    all.push_back(std::move(polygon));
    auto picture = std::make_unique<CFrameImage>();
    picture->SetBounds(0, 0, 64, 64);
    picture->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(Sample(5, 5))));
    picture->SetPenStyle(view, kPenSolid);
    all.push_back(std::move(picture));
    auto filled = std::make_unique<CRectangle>();
    filled->SetBounds(10, 10, 50, 50);
    auto fill = std::make_unique<CImage>();
    fill->SetBitmap(nullptr, CDibmap(CDibmap::EncodeBmp(Sample(3, 3))));
    filled->SetFillImage(view, std::move(fill));
    all.push_back(std::move(filled));
    auto group = std::make_unique<CGroupObj>();
    std::vector<std::unique_ptr<CBasicObj>> kids;
    auto a = std::make_unique<CRectangle>();
    a->SetBounds(10, 10, 30, 30);
    auto b = std::make_unique<CLine>();
    b->SetBounds(30, 30, 60, 50);
    kids.push_back(std::move(a));
    kids.push_back(std::move(b));
    group->MakeGroup(&view, std::move(kids));
    all.push_back(std::move(group));

    QByteArray stream;
    {
        CArchive ar(CArchive::Mode::Store, stream);
        for (const auto& obj : all)
            ar.WriteObject(obj.get());
        ar.Flush();
    }
    Seeds seeds;
    seeds.emplace_back("valid_all_shapes", stream);
    // all.back() is the group, stored alone.
    seeds.emplace_back("valid_group", fuzz::StoreObject(*all.back()));
    // Half the stream, which cuts the objects short.
    seeds.emplace_back("broken_truncated", stream.left(stream.size() / 2));
    // all[1] is the closed polyline. Four trailing bytes follow its record, so reading it must not
    // report complete.
    QByteArray badPoints = fuzz::StoreObject(*all[1]);
    seeds.emplace_back("broken_tail", badPoints + QByteArray("\xFF\xFF\x01\x00", 4));
    return seeds;
}

QStringList CorpusFiles(const QString& dir, const Seeds& seeds)
{
    // With the variable set, each seed is first written into dir, replacing a file of the same
    // name; a seed whose file cannot be opened is skipped.
    if (qEnvironmentVariableIsSet("LANMO_WRITE_PICTURE_SEEDS")) {
        QDir().mkpath(dir);
        for (const auto& [name, bytes] : seeds) {
            QFile f(dir + "/" + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    }
    // Returns the bare names of every file in dir, seeds or not; a missing dir gives an empty
    // list.
    return QDir(dir).entryList(QDir::Files);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty bytes, which are still passed to the fuzz bodies.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PictureCorpus, EveryPictureFileDecodesOrIsRefused)
{
    const QStringList files = CorpusFiles(kPictureCorpus, PictureSeeds());
    // The floor makes a missing or empty corpus fail instead of passing with nothing checked.
    ASSERT_GE(files.size(), 10) << kPictureCorpus.toStdString();
    for (const QString& name : files) {
        const QByteArray bytes = ReadAll(kPictureCorpus + "/" + name);
        // The fuzz body runs first; a crash in it ends the test.
        fuzz::FuzzPicture(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        // Decoding again tells decoded from refused. Names with neither prefix, such as the
        // record_ and cut_ files, only have to survive the fuzz body.
        const bool decoded = CDibmap::FromFileData(bytes).has_value();
        if (name.startsWith(QStringLiteral("valid_"))) {
            EXPECT_TRUE(decoded) << name.toStdString();
        }
        if (name.startsWith(QStringLiteral("broken_"))) {
            EXPECT_FALSE(decoded) << name.toStdString();
        }
    }
}

TEST(PictureCorpus, EveryShapeStreamReadsDrawsAndRewrites)
{
    const QStringList files = CorpusFiles(kShapeCorpus, ShapeSeeds());
    ASSERT_GE(files.size(), 4) << kShapeCorpus.toStdString();
    for (const QString& name : files) {
        const QByteArray bytes = ReadAll(kShapeCorpus + "/" + name);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        // ReadShapes reports the shapes it got and, through complete, whether the whole stream was
        // read. Every name not starting with valid_ must leave complete false, even if some shapes
        // were read.
        fuzz::FuzzShapes(data, size_t(bytes.size()));
        bool complete = false;
        const auto shapes = fuzz::ReadShapes(data, size_t(bytes.size()), &complete);
        if (name.startsWith(QStringLiteral("valid_"))) {
            EXPECT_TRUE(complete) << name.toStdString();
            EXPECT_FALSE(shapes.empty()) << name.toStdString();
        } else {
            EXPECT_FALSE(complete) << name.toStdString();
        }
    }
}

} // namespace
} // namespace lanmo::test
