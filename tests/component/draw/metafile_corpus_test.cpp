// Replays the seed corpus of the metafile fuzz target through the target's
// own body: loading may refuse, nothing may crash, the seeds named valid_*
// must load as pictures, those named broken_* must not, and those named
// stops_* must stop playing at their bad record. With
// LANMO_WRITE_PICTURE_SEEDS set, first writes the seeds built here.
#include "compound_file_fixture.h"

#include "draw_fixture.h"
#include "metafile_fixture.h"

#include "component/draw/dibmap.h"
#include "fuzz/metafile_fuzz_body.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

const QString kCorpus = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/metafile_fuzz");

QByteArray Words(std::initializer_list<int> words)
{
    QByteArray b;
    for (int w : words)
        PutWord(b, uint16_t(w));
    return b;
}

// Every kind of record the conversion knows, with a plain and a
// run-length coded bitmap.
QByteArray EveryRecord()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QByteArray dib = CDibmap::EncodeBmp(img).mid(14);
    QByteArray rle = Words({40, 0, 4, 0, 2, 0, 1, 8, 1, 0, 10, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    rle += QByteArray("\xFF\xFF\xFF\0\0\0\xFF\0", 8);
    rle += QByteArray("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x01", 10);
    QByteArray font = Words({-120, 0, 0, 0, 700}) + QByteArray("\x01\x01\x00\x86\0\0\0\0", 8) + QByteArray("\xcb\xce\xcc\xe5\0", 5);
    QByteArray text = Words({4}) + QByteArray("\xd6\xd0\xce\xc4", 4) + Words({300, 20});
    QByteArray ext = Words({500, 30, 3, 4, 0, 0, 100, 100}) + QByteArray("abc\0", 4) + Words({10, 10, 10});
    WmfBuilder w(8);
    w.Window(0, 0, 1000, 800)
        .Pen(1, 1, 0x00FF00)
        .Select(0)
        .Brush(0x00FFFF, 2)
        .Select(1)
        .Rectangle(10, 10, 200, 200)
        .Record(kWmfEllipse, {300, 400, 100, 220})
        .Record(0x061C, {40, 40, 500, 600, 300, 450})             // round rectangle
        .Record(0x0817, {0, 900, 100, 700, 300, 950, 10, 650})    // arc
        .Record(0x081A, {200, 900, 0, 700, 300, 950, 10, 650})    // pie
        .Record(0x0830, {50, 650, 250, 950, 300, 950, 10, 650})   // chord
        .Record(kWmfPolyline, {3, 10, 700, 100, 790, 200, 700})
        .Record(0x0538, {2, 3, 3, 0, 0, 50, 0, 0, 50, 60, 60, 90, 60, 60, 90})
        .Record(0x0214, {780, 900})                                 // move to
        .Record(0x0213, {700, 990})                                 // line to
        .Raw(kWmfCreateFont, font)
        .Select(2)
        .Record(0x0209, {0xFF, 0})                                  // text colour
        .Record(0x012E, {24})                                       // baseline
        .Raw(kWmfTextOut, text)
        .Raw(0x0A32, ext)
        .Record(0x001E, {})                                         // save
        .Record(0x020F, {10, 10})                                   // offset window origin
        .Record(0x0410, {2, 1, 2, 1})                               // scale window extent
        .Record(0x0127, {-1})                                       // restore
        .Raw(kWmfStretchDib, Words({0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 600, 800}) + dib)
        .Raw(kWmfStretchDib, Words({0x0020, 0x00CC, 0, 2, 4, 0, 0, 100, 100, 700, 800}) + rle)
        .Record(kWmfDeleteObject, {1})
        .Record(0x00F7, {0x300, 0})                                 // palette: a slot, nothing drawn
        .Record(0x0626, {15, 0});                                   // escape: skipped
    return w.Placeable(0, 0, 1000, 800, 1440);
}

// Clipping rectangles, a region filled and made the clipping, a palette
// whose entry a brush takes; `scans` is the region's scan count (2 right).
QByteArray ClipRegionPalette(int scans = 2)
{
    QByteArray region = Words({0, 6, 1, 0, 0, scans, 2, 0, 0, 400, 300});
    region += Words({2, 0, 150, 0, 200, 2, 2, 150, 300, 100, 400, 2});
    QByteArray palette = Words({0x300, 2});
    PutDword(palette, 0x0000FF);
    PutDword(palette, 0xFF0000);
    WmfBuilder w(8);
    w.Window(0, 0, 400, 300)
        .Record(kWmfSaveDc, {})
        .Record(kWmfIntersectClip, {250, 350, 50, 50})
        .Record(kWmfExcludeClip, {120, 120, 80, 80})
        .Raw(kWmfCreatePalette, palette)
        .Record(kWmfSelectPalette, {0})
        .Record(0x0035, {})                              // realize palette
        .Brush(0x01000001)                               // palette entry 1
        .Select(1)
        .Rectangle(0, 0, 400, 300)
        .Record(kWmfRestoreDc, {-1})
        .Raw(kWmfCreateRegion, region)
        .Record(kWmfFillRegion, {2, 1})
        .Record(kWmfPaintRegion, {2})
        .Record(kWmfSelectClipRegion, {2})
        .Record(0x0220, {5, 5})                          // offset clip
        .Rectangle(0, 0, 400, 300)
        .Record(kWmfSelectClipRegion, {7});              // not a region: no clipping
    return w.Placeable(0, 0, 400, 300, 1440);
}

std::vector<std::pair<QString, QByteArray>> Seeds()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    const QByteArray every = EveryRecord();
    const QByteArray emf = CMetaFile::FromWmfData(every)->EmfBytes();
    seeds.emplace_back("valid_wmf_every_record", every);
    seeds.emplace_back("valid_wmf_placeable", RedBlueHalves().Placeable(0, 0, 1440, 720, 1440));
    seeds.emplace_back("valid_wmf_plain", RedBlueHalves().Metafile());
    seeds.emplace_back("valid_emf", emf);
    seeds.emplace_back("valid_wmf_clip_region_palette", ClipRegionPalette());
    QByteArray record(24, '\0');
    for (int i = 0; i < 4; ++i)
        record.append(char((uint32_t(emf.size()) >> (8 * i)) & 0xFF));
    seeds.emplace_back("record_metafile", record + emf);
    QByteArray presentation = Words({0xFFFF, 0xFFFF, 3, 0, 4, 0, 1, 0, 0xFFFF, 0xFFFF, 2, 0, 0, 0, 100, 0, 100, 0});
    const QByteArray plain = RedBlueHalves().Metafile();
    PutDword(presentation, uint32_t(plain.size()));
    seeds.emplace_back("presentation_metafile", presentation + plain);
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    seeds.emplace_back("storage_bitmap", CompoundFile({{"\x02OlePres000", Presentation(8, CDibmap::EncodeBmp(red).mid(14))},
                                                       {"CONTENTS", QByteArray(600, 'x')}}));
    seeds.emplace_back("storage_metafile", CompoundFile({{"\x02OlePres000", Presentation(3, every.mid(22))}}));

    auto setDword = [](QByteArray b, int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    seeds.emplace_back("broken_wmf_size_past_end", setDword(every, 22 + 6, uint32_t(every.size())));
    seeds.emplace_back("broken_wmf_size_below_header", setDword(every, 22 + 6, 5));
    seeds.emplace_back("broken_wmf_record_size", setDword(every, 22 + 18, 0x7FFFFFFF));
    seeds.emplace_back("broken_wmf_object_index", RedBlueHalves().Select(300).Metafile());
    seeds.emplace_back("broken_wmf_cut", every.left(every.size() / 2));
    seeds.emplace_back("broken_wmf_region_scans", ClipRegionPalette(40));
    seeds.emplace_back("broken_emf_record_size", setDword(emf, 108 + 4, 0xFFFFFFF0));
    seeds.emplace_back("broken_emf_cut", emf.left(emf.size() - 10));
    // A handle far outside the table, in an otherwise well-framed picture
    // as a document may store it: playing stops there.
    QByteArray badHandle = emf;
    const qsizetype select = badHandle.indexOf(QByteArray("\x25\0\0\0\x0c\0\0\0", 8));
    if (select >= 0)
        badHandle = setDword(badHandle, int(select + 8), 0x7000);
    seeds.emplace_back("stops_emf_handle_outside_table", badHandle);
    return seeds;
}

TEST(MetafileCorpus, EverySeedLoadsOrIsRefusedAndNothingCrashes)
{
    RegisterDrawClasses();
    const auto seeds = Seeds();
    if (qEnvironmentVariableIsSet("LANMO_WRITE_PICTURE_SEEDS")) {
        QDir().mkpath(kCorpus);
        for (const auto& [name, bytes] : seeds) {
            QFile f(kCorpus + "/" + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    }
    const QStringList files = QDir(kCorpus).entryList(QDir::Files);
    ASSERT_GE(files.size(), 10) << kCorpus.toStdString();
    for (const QString& name : files) {
        QFile f(kCorpus + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        fuzz::FuzzMetafile(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        const bool loaded = CMetaFile::FromFileData(bytes).has_value();
        if (name.startsWith(QStringLiteral("valid_"))) {
            EXPECT_TRUE(loaded) << name.toStdString();
        }
        if (name.startsWith(QStringLiteral("broken_"))) {
            EXPECT_FALSE(loaded) << name.toStdString();
        }
        if (name.startsWith(QStringLiteral("stops_"))) {
            QImage canvas(50, 40, QImage::Format_RGB32);
            DrawContext dc(canvas, DeviceKind::Image, 96, 100);
            EXPECT_FALSE(PlayEnhancedMetafile(bytes, dc, {0, 0, 50, 40})) << name.toStdString();
        }
    }
}

TEST(MetafileCorpus, EveryRecordKindIsConvertedAndPlayed)
{
    const auto picture = CMetaFile::FromWmfData(EveryRecord());
    ASSERT_TRUE(picture.has_value());
    QImage img(120, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    DrawContext dc(img, DeviceKind::Image, 96, 100);
    EXPECT_TRUE(picture->Play(dc, {0, 0, 100, 80}));
    // The hatched yellow rectangle at the top left; of 1000 x 800 units, the
    // red bitmap at (800, 600)-(900, 700) and below it the run-length coded
    // one: its top row white, white, red, red, its bottom row red.
    int yellow = 0;
    for (int y = 1; y < 20; ++y)
        for (int x = 1; x < 20; ++x)
            yellow += Pixel(img, x, y) == 0x00FFFF;
    EXPECT_GT(yellow, 10);
    const Probe probes[] = {{85, 65, kRed}, {82, 72, kWhite}, {88, 72, kRed}, {82, 77, kRed}};
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << p.x << "," << p.y;
}

} // namespace
} // namespace lanmo::test
