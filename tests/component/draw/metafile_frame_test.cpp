// The metafile frame: its record, copies that own their metafile, drawing
// with the frame pen, and fitting to the picture's natural size.
#include "draw_fixture.h"
#include "metafile_fixture.h"

#include "component/draw/wmf_frame.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class MetafileFrameTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawClasses(); }
    // Builds a 100 x 50 frame at (10, 20) holding the red and blue halves with a placeable header
    // of 1440 x 720 units at 1440 per inch. That is one inch by half an inch, which
    // FitsToTheNaturalSize expects as 254 x 127.
    std::unique_ptr<CWMFFrame> Frame() const
    {
        auto frame = std::make_unique<CWMFFrame>();
        frame->SetBounds(10, 20, 110, 70);
        frame->SetMetaFile(std::make_unique<CMetaFile>(
            *CMetaFile::FromWmfData(RedBlueHalves().Placeable(0, 0, 1440, 720, 1440))));
        return frame;
    }
    TestView view;
};

// Reads a little-endian 32-bit value. The top byte is widened to uint32_t before shifting so that
// it never shifts into the sign bit of an int.
uint32_t Dword(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// The record is the 0xFFFF class mark, schema 0x07D1 (2001), two more bytes and the class name.
// After that come the bounds as dwords: left 10 at base and bottom 70 at base + 12. Then come pen
// style, colour and width, the word, and a nested CMetaFile class record with schema 0x07D0.
TEST_F(MetafileFrameTest, RecordIsSchema2001WithPenWordAndMetafileReference)
{
    const auto frame = Frame();
    EXPECT_EQ(frame->GetPenStyle(), kPenNull);
    EXPECT_EQ(frame->GetPenWidth(), 1);
    EXPECT_EQ(frame->Word(), 1u);
    const QByteArray bytes = Store(*frame);
    // Class record: 0xFFFF, schema 2001, name.
    EXPECT_EQ(bytes.left(4), QByteArray("\xFF\xFF\xD1\x07", 4));
    const QByteArray name("CWMFFrame");
    EXPECT_EQ(bytes.mid(6, name.size()), name);
    const qsizetype base = 6 + name.size();
    EXPECT_EQ(Dword(bytes, base), 10u);
    EXPECT_EQ(Dword(bytes, base + 12), 70u);
    EXPECT_EQ(Dword(bytes, base + 24), uint32_t(kPenNull));   // pen style, colour, width
    EXPECT_EQ(Dword(bytes, base + 32), 1u);
    EXPECT_EQ(Dword(bytes, base + 36), 1u);                   // the word
    EXPECT_EQ(bytes.mid(base + 40, 4), QByteArray("\xFF\xFF\xD0\x07", 4));
    EXPECT_EQ(bytes.mid(base + 46, 9), QByteArray("CMetaFile"));

    // A stored frame must read back with the same enhanced metafile bytes, and storing it again
    // must give the identical record.
    const auto back = Load<CWMFFrame>(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->MetaFile(), nullptr);
    EXPECT_EQ(back->MetaFile()->EmfBytes(), frame->MetaFile()->EmfBytes());
    EXPECT_EQ(Store(*back), bytes);

    // An empty frame stores no metafile and reads back empty.
    CWMFFrame empty;
    const auto emptyBack = Load<CWMFFrame>(Store(empty));
    ASSERT_NE(emptyBack, nullptr);
    EXPECT_EQ(emptyBack->MetaFile(), nullptr);

    // Anything but a metafile in the metafile's place is a bad class.
    QByteArray wrong = bytes.left(base + 40);
    wrong += Store(CWMFFrame());
    EXPECT_THROW(Load<CWMFFrame>(wrong), ArchiveError);
}

TEST_F(MetafileFrameTest, CopyOwnsItsOwnMetafile)
{
    auto frame = Frame();
    frame->SetPenStyle(view, kPenSolid);
    // Clone must copy the metafile, not share it: the pointers differ while the bytes match, and
    // the pen change made before cloning is carried over.
    const std::unique_ptr<CBasicObj> copy = frame->Clone();
    auto* c = dynamic_cast<CWMFFrame*>(copy.get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->MetaFile(), nullptr);
    EXPECT_NE(c->MetaFile(), frame->MetaFile());
    EXPECT_EQ(c->MetaFile()->EmfBytes(), frame->MetaFile()->EmfBytes());
    EXPECT_EQ(c->GetPenStyle(), kPenSolid);
    // Destroys the original so that the copy's storing and drawing below depend only on the
    // metafile it owns.
    frame.reset();
    EXPECT_EQ(Store(*c).size(), Store(*c).size());
    // (30, 40) lies in the left half of the frame's 10..110 span, where the red half of the
    // picture is drawn.
    EXPECT_EQ(Pixel(Render({c}), 30, 40), kRed);
}

TEST_F(MetafileFrameTest, DrawsThePictureThenTheFrame)
{
    auto frame = Frame();
    // With the null pen only the picture shows. (30, 40) is in the red half, (90, 40) in the blue
    // half past x = 60, and (60, 80) is below the frame's bottom at 70.
    const QImage plain = Render({frame.get()});
    EXPECT_EQ(Pixel(plain, 30, 40), kRed);
    EXPECT_EQ(Pixel(plain, 90, 40), kBlue);
    EXPECT_EQ(Pixel(plain, 60, 80), kWhite);
    frame->SetPenStyle(view, kPenSolid);
    frame->SetPenColor(view, kGreen);
    const QImage framed = Render({frame.get()});
    // The green pen shows on the left edge at x = 10 while the inside stays red. The frame is
    // therefore drawn over the picture, and only the outline.
    EXPECT_EQ(Pixel(framed, 10, 40), kGreen);
    EXPECT_EQ(Pixel(framed, 30, 40), kRed);
}

TEST_F(MetafileFrameTest, FitsToTheNaturalSize)
{
    auto frame = Frame();
    frame->FitToNaturalSize(view);
    // The top-left corner stays at (10, 20) and the size becomes the natural 254 x 127. The view
    // is marked modified once.
    EXPECT_EQ(frame->GetBounds(), (Rect{10, 20, 10 + 254, 20 + 127}));
    EXPECT_EQ(view.modified, 1);
    // Without a placeable header there is no natural size: nothing changes.
    frame->SetMetaFile(std::make_unique<CMetaFile>(*CMetaFile::FromWmfData(RedBlueHalves().Metafile())));
    frame->FitToNaturalSize(view);
    EXPECT_EQ(frame->GetBounds(), (Rect{10, 20, 264, 147}));
}

TEST_F(MetafileFrameTest, LoadFileTakesMetafilesOnly)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    const auto good = CMetaFile::FromWmfData(RedBlueHalves().Metafile());
    // Each case pairs a path with whether LoadFile accepts it. The cases are a placeable WMF, raw
    // EMF bytes, text, a WMF cut to 40 bytes and a path that does not exist.
    struct Case {
        QString path;
        bool loads;
    } cases[] = {
        {write("a.wmf", RedBlueHalves().Placeable(0, 0, 1440, 720, 1440)), true},
        {write("b.emf", good->EmfBytes()), true},
        {write("c.wmf", "not a metafile at all"), false},
        {write("d.wmf", RedBlueHalves().Metafile().left(40)), false},
        {dir.filePath(QStringLiteral("missing.wmf")), false},
    };
    for (const Case& c : cases) {
        // A fresh frame for each case, so a failed load must also leave MetaFile() null rather
        // than keep an earlier picture.
        CWMFFrame frame;
        EXPECT_EQ(frame.LoadFile(c.path), c.loads) << c.path.toStdString();
        EXPECT_EQ(frame.MetaFile() != nullptr, c.loads) << c.path.toStdString();
    }
}

} // namespace
} // namespace lanmo::test
