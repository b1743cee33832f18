// The toolbar and menu pictures: every button the toolbars show carries a
// picture of the icon theme or one of our own drawings (never the fallback
// letter), and our drawings render.
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QToolBar>

namespace lanmo::test {
namespace {

using ToolbarIconsTest = ShellFixture;

// A theme icon has its theme name; our SVG drawings are scalable (no fixed
// sizes); the fallback letter is a 16 x 16 pixmap.
bool IsPicture(const QIcon& icon)
{
    return !icon.isNull() && (!icon.name().isEmpty() || icon.availableSizes().isEmpty());
}

bool Drawn(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST_F(ToolbarIconsTest, EveryShownButtonHasAPicture)
{
    ASSERT_TRUE(Start());
    int buttons = 0;
    for (int n = 1; n <= 4; ++n) {
        for (QAction* action : window->Toolbar(n)->actions()) {
            if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
                continue;
            ++buttons;
            EXPECT_TRUE(IsPicture(action->icon())) << n << " " << action->text().toStdString();
            EXPECT_TRUE(Drawn(action->icon())) << n << " " << action->text().toStdString();
        }
    }
    EXPECT_GT(buttons, 60);
    // Same caption, other command, other picture: the object alignment of
    // toolbar 3 is not the paragraph alignment of toolbar 2.
    EXPECT_EQ(window->ToolbarButton(2, 15)->text(), window->ToolbarButton(3, 0)->text());
    EXPECT_NE(window->ToolbarButton(2, 15)->icon().cacheKey(), window->ToolbarButton(3, 0)->icon().cacheKey());
    EXPECT_EQ(window->ToolbarButton(1, 0)->icon().name(), QStringLiteral("document-new"));
    // Menu items of the same commands carry the pictures too.
    for (const char* caption : {"新建(&N)...", "剪切(&T)", "查找(&F)", "合并表元(&U)", "五角星(&L)"})
        EXPECT_TRUE(IsPicture(window->MenuItem(QString::fromUtf8(caption))->icon())) << caption;
}

} // namespace
} // namespace lanmo::test
