#include "shell/template_panel.h"
#include "tests/shell/shell_fixture.h"

#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace lanmo::test {
namespace {

// The part of the tree that shows, in the panel's coordinates.
QRect VisibleTreeRect(const TemplatePanel& panel)
{
    const QTreeWidget* tree = panel.Tree();
    return tree->visibleRegion().boundingRect().translated(tree->mapTo(&panel, QPoint(0, 0)));
}

class PanelLayoutTest : public ShellFixture {};

// The shape toolbar stands under the tab control (at its left, its height
// + 2 down, 144 wide), clear of the template tree, for the panel the main
// window loads and after the panel is resized.
TEST_F(PanelLayoutTest, ShapeToolbarStandsBelowTheTabControl)
{
    ASSERT_TRUE(Start());
    TemplatePanel* panel = window->Panel();
    ASSERT_NE(panel, nullptr);
    WaitForScan();
    panel->show();

    struct Case {
        QSize size;
        QRect tabs;
        QRect toolbar;
    };
    const Case cases[] = {
        {QSize(148, 500), QRect(0, 0, 148, 476), QRect(0, 478, 144, 24)},
        {QSize(220, 300), QRect(0, 0, 220, 276), QRect(0, 278, 144, 24)},
    };
    for (const Case& c : cases) {
        panel->resize(c.size);
        QApplication::processEvents();
        const auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("选择夹1"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->geometry(), c.tabs) << c.size.height();
        EXPECT_EQ(panel->ShapeToolbar()->geometry(), c.toolbar) << c.size.height();
        const QRect tree = VisibleTreeRect(*panel);
        EXPECT_FALSE(tree.isEmpty()) << c.size.height();
        EXPECT_FALSE(panel->ShapeToolbar()->geometry().intersects(tree)) << c.size.height();
    }
    panel->hide();
}

} // namespace
} // namespace lanmo::test
