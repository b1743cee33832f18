// Placing metafile files on a page: a metafile frame for .wmf and .emf,
// nothing for files that do not load (no empty frame) or other kinds, the
// page image showing the picture where it was placed, and the embedded
// object command refused with a message.
#include "component/draw/image.h"
#include "component/draw/wmf_frame.h"
#include "component/model/archive.h"
#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/picture_insert.h"
#include "component/view/register_all.h"
#include "platform/prompt.h"
#include "tests/component/draw/metafile_fixture.h"
#include "tests/component/view/picture_file_fixture.h"
#include "tests/support/colours.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::kBlue;
using test::kRed;
using test::kWhite;
using test::Pixel;

using MetafileInsertTest = test::PictureFileFixture;

TEST_F(MetafileInsertTest, MetafilesBecomeFramesAndFailedLoadsLeaveNothing)
{
    // The test picture as a placeable metafile; the .emf case below is built from these same
    // bytes.
    const QByteArray wmf = test::RedBlueHalves().Placeable(0, 0, 1440, 720, 1440);
    const QByteArray emf = CMetaFile::FromWmfData(wmf)->EmfBytes();
    struct Case {
        QString path;
        bool placed;
    } cases[] = {
        {Write("pic.WMF", wmf), true},
        {Write("plain.wmf", test::RedBlueHalves().Metafile()), true},
        {Write("pic.emf", emf), true},
        {Write("a.gif", QByteArray("GIF89a\x01\0\x01\0\0\0\0;", 14)), false},
        {Write("gif.gif", wmf), false},
        {Write("broken.wmf", wmf.left(60)), false},
        {Write("text.wmf", "just text"), false},
        {dir.filePath(QStringLiteral("missing.wmf")), false},
    };
    // Each case runs through InsertExpecting, which checks that the page gains exactly one object
    // when `placed` is true and none otherwise; the missing file is never written.
    for (const Case& c : cases) {
        CBasicObj* obj = InsertExpecting(c.path, c.placed);
        // Cases that place nothing return null, so the frame checks apply only to placed files.
        if (!obj)
            continue;
        auto* frame = dynamic_cast<CWMFFrame*>(obj);
        ASSERT_NE(frame, nullptr);
        // The box was passed as {300, 200, 100, 50}, yet the frame's bounds come out as {100, 50,
        // 300, 200}.
        EXPECT_EQ(frame->GetBounds(), (Rect{100, 50, 300, 200}));
        EXPECT_EQ(frame->GetPage(), page);
        ASSERT_NE(frame->MetaFile(), nullptr);
        // Written as a schema-2001 metafile frame.
        QByteArray bytes;
        {
            // The archive sits in its own block, so it is flushed and finished before the stored
            // bytes are read.
            CArchive ar(CArchive::Mode::Store, bytes);
            ar.WriteObject(frame);
            ar.Flush();
        }
        // The first 15 bytes are a fixed header followed by the class name "CWMFFrame".
        EXPECT_EQ(bytes.left(15), QByteArray("\xFF\xFF\xD1\x07\x09\x00" "CWMFFrame", 15));
    }
}

TEST_F(MetafileInsertTest, PageImageShowsThePictureWhereItWasPlaced)
{
    const QString path = Write("pic.wmf", test::RedBlueHalves().Placeable(0, 0, 1440, 720, 1440));
    // The same picture as above, placed in a box from 100 to 300 across and 100 to 200 down.
    ASSERT_NE(InsertPictureFile(view, *page, {100, 100, 300, 200}, path), nullptr);
    const QString png = dir.filePath(QStringLiteral("page.png"));
    QString error;
    ASSERT_TRUE(ExportPageImage(form, png, 1, 100, false, &error)) << error.toStdString();
    QImage img;
    ASSERT_TRUE(img.load(png));
    // 100..300 x 100..200 units are pixels 38..113 x 38..76 at 96 dpi.
    const struct {
        int x, y;
        ColorRef expected;
    } probes[] = {{45, 57, kRed},   {70, 45, kRed},   {85, 57, kBlue}, {110, 70, kBlue},
                  {30, 57, kWhite}, {120, 57, kWhite}, {75, 85, kWhite}};
    // The x probes at 45 and 70 fall in the left half of pixels 38..113 and should be red; those
    // at 85 and 110 fall in the right half and should be blue. The probes at x 30, x 120 and y 85
    // lie outside the box and should be white.
    for (const auto& p : probes)
        EXPECT_EQ(Pixel(img, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(MetafileInsertTest, EmbeddedObjectCommandIsRefusedWithAMessage)
{
    // The scripted service records each prompt raised while it exists, so the command's message
    // can be checked.
    ScriptedPromptService prompts;
    RefuseOleObjectInsert();
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.records()[0].caption, ComponentCaption());
    // The refusal adds nothing to the page.
    EXPECT_TRUE(page->Objects().empty());
}

} // namespace
} // namespace lanmo
