// A picture's natural size and fitting to it, writing its BMP bytes to a
// file, and pictures too large for memory.
#include "draw_fixture.h"

#include "component/draw/image.h"
#include "component/model/protection.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Encodes a solid green picture of w by h pixels as BMP bytes, used both as picture data and as
// the bytes a save must write back.
QByteArray Bmp(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::green);
    return CDibmap::EncodeBmp(img);
}

// Natural size is pixels times 254 over the view's dpi: 254 pixels at 96 dpi give 672 units, at
// 254 dpi give 254, and 96 pixels at 96 dpi give 254.
TEST(ImageFitSaveTest, FitsToTheNaturalSizeAtTheViewsResolution)
{
    RegisterDrawClasses();
    struct Case {
        int pixels, dpi, zoom;
        int units;
    } cases[] = {
        {254, 96, 100, 672},
        {254, 254, 100, 254},
        {254, 96, 200, 672},   // the zoom does not count: natural size is at 100 %
        {96, 96, 100, 254},
    };
    for (const Case& c : cases) {
        TestView view;
        view.dpi = c.dpi;
        view.zoom = c.zoom;
        CImage image;
        // The starting bounds are arbitrary; fitting keeps the top-left at (30, 40) and replaces
        // only the size.
        image.SetBounds(30, 40, 50, 60);
        image.SetBitmap(nullptr, CDibmap(Bmp(c.pixels, c.pixels)));
        image.FitToNaturalSize(view);
        EXPECT_EQ(image.GetBounds(), (Rect{30, 40, 30 + c.units, 40 + c.units})) << c.pixels << " at " << c.dpi;
        // A fresh view per case keeps the count of modifications at one fit each.
        EXPECT_EQ(view.modified, 1);
    }
}

TEST(ImageFitSaveTest, SaveBitmapWritesTheBytesOrSaysWhichFileFailed)
{
    ScriptedPromptService prompts;
    QTemporaryDir dir;
    CImage image;
    const QByteArray bytes = Bmp(3, 2);
    image.SetBitmap(nullptr, CDibmap(bytes));
    const QString good = dir.filePath(QStringLiteral("out.bmp"));
    // A writable path receives exactly the bytes given to SetBitmap and raises no prompt.
    ASSERT_TRUE(image.SaveBitmap(good));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_TRUE(prompts.records().empty());

    // A path through folders that do not exist fails, and the one message names that path under
    // the component caption.
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/out.bmp"));
    EXPECT_FALSE(image.SaveBitmap(bad));
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, bad + QStringLiteral(" : Write file error!"));
    EXPECT_EQ(prompts.records()[0].caption, ComponentCaption());
}

TEST(ImageFitSaveTest, TooLargeAPictureSaysSoAndGivesNone)
{
    ScriptedPromptService prompts;
    QTemporaryDir dir;
    QByteArray huge = Bmp(2, 2);
    // 40000 x 40000 pixels, more than a bitmap may take.
    for (int at : {18, 22})
        for (int i = 0; i < 4; ++i)
            huge[at + i] = char((40000u >> (8 * i)) & 0xFF);
    const QString path = dir.filePath(QStringLiteral("huge.bmp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(huge);
    f.close();
    // LoadPicture refuses the oversized header with the memory message, raised once.
    EXPECT_EQ(LoadPicture(path), nullptr);
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Allocate DIB memory error!"));

    // A picture that is merely broken is refused without that message.
    prompts.clear();
    // Cut to 30 bytes, the file is too short to read; it is refused silently, which tells it apart
    // from a picture that is too large.
    QByteArray broken = Bmp(2, 2).left(30);
    QFile g(dir.filePath(QStringLiteral("broken.bmp")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(broken);
    g.close();
    EXPECT_EQ(LoadPicture(g.fileName()), nullptr);
    EXPECT_TRUE(prompts.records().empty());
}

} // namespace
} // namespace lanmo::test
