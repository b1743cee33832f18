/*
 * Starts the main window through ShellFixture with a recording component and checks what the start
 * reads and writes: placement and toolbar heights from peizhi.ini, the stacking of toolbars and
 * control, the view menu, the zoom, font and size boxes, the command line and the failing starts.
 * Most tests write the settings first with WriteSettings, then call Start, which runs Create;
 * Close waits for the template scan before closing, and the file is read back after it. Component
 * events go in through the recording component's eventHandler, and messages are checked through
 * the scripted prompt service.
 */
#include "platform/ini_file.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace lanmo::test {
namespace {

using StartupTest = ShellFixture;

// Without a settings file every toolbar is 24 pixels high and every view item checked; closing
// writes the section's keys in exactly the order SettingsKeys gives.
TEST_F(StartupTest, FirstStartShowsEverythingMaximisedAndWritesAllElevenKeysOnExit)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(window->ToolbarHeight(n), 24) << n;
    for (const char* item : {"常用工具", "文本格式工具", "对齐/数据库工具", "表格工具", "水平标尺(&H)", "垂直标尺(&V)"})
        EXPECT_TRUE(window->MenuItem(QString::fromUtf8(item))->isChecked()) << item;
    EXPECT_TRUE(window->CloseAllowed());

    ASSERT_TRUE(Close());
    IniFile ini;
    ASSERT_TRUE(ini.Load(QFile::encodeName(SettingsPath()).toStdString()));
    std::vector<GbkString> expected;
    // The expected list comes from SettingsKeys, so the file's key count and order are compared
    // whole.
    for (const QString& key : SettingsKeys())
        expected.push_back(GbkString::FromQString(key));
    EXPECT_EQ(ini.Keys(GbkString::FromQString(SettingsSection())), expected);
    const auto saved = LoadShellSettings(SettingsPath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->toolbars, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(saved->horizontalRuler, 1);
    EXPECT_EQ(saved->verticalRuler, 1);
}

// A zero width makes the start ignore the file entirely: the toolbars and the ruler set to 0 still
// come up shown, and the window is maximised.
TEST_F(StartupTest, ZeroWidthInTheFileGivesTheFirstStartDefaults)
{
    ShellSettings s = ShellSettings::InstallerDefaults();
    s.width = 0;
    s.toolbars = {0, 0, 0, 0};
    s.horizontalRuler = 0;
    WriteSettings(s);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(window->ToolbarHeight(n), 24) << n;
    EXPECT_TRUE(window->MenuItem(QStringLiteral("水平标尺(&H)"))->isChecked());
}

TEST_F(StartupTest, ToolbarTwoOffHidesItsBoxesAndMovesToolbarThreeUp)
{
    ShellSettings s = ShellSettings::InstallerDefaults();
    s.toolbars = {1, 0, 1, 1};
    s.verticalRuler = 0;
    WriteSettings(s);
    ASSERT_TRUE(Start());
    // A nonzero width means the file's placement is used, so the window is not maximised.
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->ToolbarHeight(2), 0);
    EXPECT_EQ(window->Toolbar(2)->height(), 0);
    EXPECT_EQ(window->FontNameBox()->height(), 0);
    EXPECT_EQ(window->FontSizeBox()->height(), 0);
    // Toolbar 2 takes no height, so toolbar 3 sits one 24-pixel row below toolbar 1.
    EXPECT_EQ(window->Toolbar(3)->y(), window->Toolbar(1)->y() + 24);
    EXPECT_EQ(window->RecordBox()->y(), window->Toolbar(3)->y() + 4);
    EXPECT_FALSE(window->MenuItem(QStringLiteral("文本格式工具"))->isChecked());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("垂直标尺(&V)"))->isChecked());
    // The ruler setting reaches the component as well as the menu check.
    EXPECT_FALSE(component->VerticalRuler());
    EXPECT_TRUE(component->HorizontalRuler());
}

TEST_F(StartupTest, WindowPlacedFromTheFileIsWrittenBackUnmoved)
{
    WriteSettings(ShellSettings::InstallerDefaults());
    ASSERT_TRUE(Start());
    // The installer defaults place the window at (43, 85) with size 1064 x 680, and closing writes
    // the same values back.
    EXPECT_EQ(window->pos(), QPoint(43, 85));
    EXPECT_EQ(window->size(), QSize(1064, 680));
    ASSERT_TRUE(Close());
    EXPECT_EQ(LoadShellSettings(SettingsPath()), ShellSettings::InstallerDefaults());
}

TEST_F(StartupTest, RelayoutStacksVisibleToolbarsAndGivesTheRestToTheControl)
{
    struct Case { std::array<bool, 4> shown; };
    // All shown, the first hidden, the middle two hidden, none shown.
    const Case cases[] = {{{true, true, true, true}}, {{false, true, true, true}},
                          {{true, false, false, true}}, {{false, false, false, false}}};
    WriteSettings(ShellSettings::InstallerDefaults());
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        int sum = 0;
        for (int n = 1; n <= 4; ++n) {
            window->SetToolbarShown(n, c.shown[static_cast<std::size_t>(n - 1)]);
            sum += c.shown[static_cast<std::size_t>(n - 1)] ? 24 : 0;
        }
        const QSize client = window->centralWidget()->size();
        SCOPED_TRACE(sum);
        // The toolbar area starts 5 pixels above the client top and is 5 pixels taller than the
        // shown rows: with all four shown, sum is 96 and the area 101 high.
        EXPECT_EQ(window->ToolbarArea()->geometry(), QRect(2, -5, client.width() - 4, sum + 5));
        // Toolbars start at y 5 inside the area; a hidden one has height 0, so the next shown one
        // takes its place.
        int top = 5;
        for (int n = 1; n <= 4; ++n) {
            const int h = c.shown[static_cast<std::size_t>(n - 1)] ? 24 : 0;
            EXPECT_EQ(window->Toolbar(n)->geometry(), QRect(1, top, client.width() - 6, h)) << n;
            top += h;
        }
        // The zoom box stays at (410, 8) whichever toolbars are shown.
        EXPECT_EQ(window->ZoomBox()->geometry().topLeft(), QPoint(410, 8));
        // The control takes the rest with a 2-pixel margin: with sum 48 it starts at y 50 and is
        // the client height minus 52.
        EXPECT_EQ(component->geometry(), QRect(2, sum + 2, client.width() - 4, client.height() - sum - 4));
    }
}

TEST_F(StartupTest, ViewMenuTogglesToolbarsAndRulers)
{
    WriteSettings(ShellSettings::InstallerDefaults());
    ASSERT_TRUE(Start());
    QAction* item = window->MenuItem(QStringLiteral("表格工具"));
    item->trigger();
    EXPECT_EQ(window->ToolbarHeight(4), 0);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_EQ(window->ToolbarHeight(4), 24);
    EXPECT_TRUE(item->isChecked());

    // After these toggles the file must record toolbar 2 off, toolbar 4 back on and the horizontal
    // ruler off.
    window->MenuItem(QStringLiteral("水平标尺(&H)"))->trigger();
    EXPECT_FALSE(component->HorizontalRuler());
    window->MenuItem(QStringLiteral("文本格式工具"))->trigger();
    ASSERT_TRUE(Close());
    const auto saved = LoadShellSettings(SettingsPath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->toolbars, (std::array<int, 4>{1, 0, 1, 1}));
    EXPECT_EQ(saved->horizontalRuler, 0);
    EXPECT_EQ(saved->verticalRuler, 1);
}

TEST_F(StartupTest, BoxesAreFilledAndTheZoomBoxShowsHundredForUnlistedZooms)
{
    struct Case { int zoom; const char* shown; };
    // Zooms without an item of their own, here 40, 0 and 401, map to the 100% item; 75, 400 and 10
    // keep their own.
    const Case cases[] = {{100, "100%"}, {75, "75%"}, {400, "400%"}, {10, "10%"}, {40, "100%"}, {0, "100%"},
                          {401, "100%"}};
    const auto items = ZoomItems();
    for (const Case& c : cases)
        EXPECT_EQ(items[static_cast<std::size_t>(ZoomBoxPosition(items, c.zoom))].text, QString::fromUtf8(c.shown))
            << c.zoom;
    // A start without a document shows 100% whatever the component reports.
    ASSERT_TRUE(Start({}, [&](RecordingComponent& rc) { rc.answers[QStringLiteral("GetZoom")] = 75; }));
    EXPECT_EQ(window->ZoomBox()->currentText(), QStringLiteral("100%"));
    // The first window is destroyed before the second Start builds another on the same folder.
    window.reset();
    ASSERT_TRUE(Start());
    // The boxes are filled during the start: 8 zooms, 33 sizes whose item data is the size, and 3
    // font names.
    EXPECT_EQ(window->ZoomBox()->count(), 8);
    ASSERT_EQ(window->FontSizeBox()->count(), 33);
    EXPECT_EQ(window->FontSizeBox()->itemText(0), QStringLiteral("初号"));
    EXPECT_EQ(window->FontSizeBox()->itemData(0).toInt(), 42);
    EXPECT_EQ(window->FontSizeBox()->itemText(32), QStringLiteral("405"));
    ASSERT_EQ(window->FontNameBox()->count(), 3);
    EXPECT_EQ(window->FontNameBox()->itemText(0), QStringLiteral("Arial"));
    EXPECT_EQ(window->FontNameBox()->itemText(1), QStringLiteral("黑体"));
    EXPECT_EQ(window->FontNameBox()->itemText(2), QStringLiteral("宋体"));
}

TEST_F(StartupTest, TextFormatRefreshSelectsExactFontAndSize)
{
    struct Case { int size; const char* font; int sizeIndex; int fontIndex; };
    // Each row sets the component's text attributes; -1 means no item is selected, and 楷体 is not
    // among the three font names.
    const Case cases[] = {
        {42, "黑体", 0, 1},     // 初号
        {9, "宋体", 11, 2},     // 小五号 comes before the bare 9
        {4, "宋体", -1, 2},     // not listed: no item, never 初号 (42)
        {28, "楷体", 24, -1},
        {1, "Arial", -1, 0},    // never 10, 13, 128 ...
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        component->textAttributes.size = c.size;
        component->textAttributes.fontName = QString::fromUtf8(c.font);
        // A left button down event is what makes the window refresh the font name and size boxes.
        component->eventHandler({ComponentEventId::LeftButtonDown, {}, {}, 0, false});
        EXPECT_EQ(window->FontSizeBox()->currentIndex(), c.sizeIndex) << c.size;
        EXPECT_EQ(window->FontNameBox()->currentIndex(), c.fontIndex) << c.font;
    }
}

TEST_F(StartupTest, CommandLineIsJoinedAndOpened)
{
    struct Case { QStringList args; bool opens; const char* path; };
    // Arguments are joined with one space and an empty last argument adds nothing; no arguments
    // open nothing and leave the path empty.
    const Case cases[] = {
        {{QStringLiteral("a"), QStringLiteral("b.kwd")}, true, "a b.kwd"},
        {{QStringLiteral("x.kwd"), QString()}, true, "x.kwd"},
        {{}, false, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.args));
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(component->Count(QStringLiteral("OpenDocument ") + path), c.opens ? 1 : 0) << c.path;
        EXPECT_EQ(window->DocumentPath(), path);
        if (c.opens) {
            // The window title becomes the opened path.
            EXPECT_EQ(window->windowTitle(), path);
        }
        window.reset();
    }
}

TEST_F(StartupTest, CommandLineDocumentThatCannotBeOpened)
{
    // With openSucceeds false the component refuses the document.
    ASSERT_TRUE(Start({QStringLiteral("bad.xyz")}, [](RecordingComponent& rc) { rc.openSucceeds = false; }));
    EXPECT_TRUE(Prompted(QStringLiteral("此类型文件无法打开。")));
    // A failed open leaves no document path, and the window stays up.
    EXPECT_TRUE(window->DocumentPath().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartupTest, ComponentWithoutHandlesStopsStartWithAnError)
{
    // With emptyHandles set Create fails, the window is never shown, and exactly one error prompt
    // appears.
    EXPECT_FALSE(Start({}, [](RecordingComponent& rc) { rc.emptyHandles = true; }));
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
}

TEST_F(StartupTest, UnitsCarryTheirFormNames)
{
    ASSERT_TRUE(Start());
    // Each name must be found as the object name of some child of the window.
    for (const char* name : {"分组框1", "工具条1", "工具条2", "工具条3", "工具条4", "显示比例组合框", "字体名称组合框",
                             "字体号组合框", "字体名称组合框1", "编辑框1", "办公组件1", "通用对话框1", "时钟1", "拖放对象1"})
        EXPECT_NE(window->findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("岚墨编辑器"));
    EXPECT_EQ(window->objectName(), QStringLiteral("窗口"));
    // 字体名称组合框1 exists but is not visible, and the record box starts disabled.
    EXPECT_FALSE(window->findChild<QObject*>(QStringLiteral("字体名称组合框1"))->property("visible").toBool());
    EXPECT_FALSE(window->RecordBox()->isEnabled());
}

} // namespace
} // namespace lanmo::test
