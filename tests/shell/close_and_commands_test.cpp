/*
 * Drives the shell's main window through ShellFixture against the recording component and checks
 * the results. The tests cover closing with and without unsaved changes, refusing a close while
 * the template scan runs, dropped files, and the template tree with its cache file. They also
 * cover the remembered template item, full-screen mode, the slide-out panel, and how menu items,
 * toolbar buttons and combo boxes turn into component calls. Each test starts a window with
 * Start(), often waits for the template scan, and sets the component's fields or answers. It then
 * acts on the window and compares component->calls, the recorded prompts, the window's state or
 * files under Folder().
 */
#include "shell/common_file_dialog.h"
#include "shell/template_panel.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

namespace lanmo::test {
namespace {

using CloseTest = ShellFixture;

// Each row walks one path through the save question asked on close. Trace "yes, dialog cancelled":
// the document is modified, the answer is Yes and the path is empty, so the shell needs a name and
// the chooser returns nullopt, which refuses the close. In "yes with path", the close succeeds
// even though the chooser would return nothing, so the existing path is used.
TEST_F(CloseTest, CloseQuestionClosesOnlyWhenNothingIsLost)
{
    // The first four fields are inputs set on the component, the fixture's prompts and the file
    // dialog; the last three are expected outcomes.
    struct Case {
        const char* name;
        bool modified;
        std::optional<PromptAnswer> answer;
        QString path;                     // current document path
        std::optional<QString> dialog;    // save dialog answer
        bool saveSucceeds;
        bool closes;
        bool asked;
    };
    const Case cases[] = {
        {"unmodified", false, std::nullopt, {}, std::nullopt, true, true, false},
        {"cancel", true, PromptAnswer::Cancel, {}, std::nullopt, true, false, true},
        {"no", true, PromptAnswer::No, {}, std::nullopt, true, true, true},
        {"yes with path", true, PromptAnswer::Yes, QStringLiteral("/d/a.kwd"), std::nullopt, true, true, true},
        {"yes, dialog confirmed", true, PromptAnswer::Yes, {}, QStringLiteral("/d/n.kwd"), true, true, true},
        {"yes, dialog cancelled", true, PromptAnswer::Yes, {}, std::nullopt, true, false, true},
        {"yes, save fails", true, PromptAnswer::Yes, QStringLiteral("/d/a.kwd"), std::nullopt, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // prompts is fixture state shared across rows; clearing it keeps Prompted() from matching
        // the previous row's question.
        prompts.clear();
        // Every row gets a fresh window, and window.reset() destroys it at the end of the row.
        ASSERT_TRUE(Start());
        WaitForScan();
        component->modified = c.modified;
        component->saveSucceeds = c.saveSucceeds;
        component->documentPath = c.path;
        // The chooser is consulted only when a save needs a name: it checks that the dialog is in
        // Save mode and returns the row's answer, where nullopt means cancelled.
        window->FileDialog().setChooser([&](const CommonFileDialog& d) {
            EXPECT_EQ(d.mode(), CommonFileDialog::Mode::Save);
            return c.dialog;
        });
        // The unmodified row queues no answer, because no question is expected there.
        if (c.answer)
            prompts.QueueAnswer(*c.answer);
        EXPECT_EQ(Close(), c.closes);
        EXPECT_EQ(Prompted(QStringLiteral("文件已被修改，是否保存？")), c.asked);
        if (c.asked) {
            // The question offers Yes/No/Cancel, so Cancel is the answer that keeps the window
            // open.
            EXPECT_EQ(prompts.records().back().buttons, PromptButtons::YesNoCancel);
            EXPECT_EQ(prompts.records().back().icon, PromptIcon::Information);
        }
        // A closed window has written its settings; an open one has not yet.
        EXPECT_EQ(QFileInfo::exists(SettingsPath()), c.closes);
        // Removing the settings file after the window is gone lets the next row's existence check
        // start from no file.
        window.reset();
        QFile::remove(SettingsPath());
    }
}

// A refused close must leave no stale state behind: once the document reports unmodified, a second
// Close succeeds with no answer queued.
TEST_F(CloseTest, CancelledCloseDoesNotLockTheWindowOnceTheDocumentIsSaved)
{
    ASSERT_TRUE(Start());
    WaitForScan();
    component->modified = true;
    prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(Close());
    component->modified = false;   // e.g. saved through the component
    EXPECT_TRUE(Close());
}

// An existing template folder makes Start() begin a scan, and a close during the scan is refused
// with a prompt. The fixture's Close() succeeds afterwards.
TEST_F(CloseTest, RunningTemplateScanRefusesTheClose)
{
    QDir(Folder()).mkpath(QStringLiteral("模板"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(window->TemplateScanRunning());
    window->close();   // no events processed: the scan has not reported back
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Prompted(QStringLiteral("载入模板，禁止关闭。")));
    EXPECT_TRUE(Close());
}

// The dropped text holds CRLF-separated paths, and only the first reaches OpenDocument and becomes
// the document path and the window title. With openSucceeds false, the open-failure prompt
// appears.
TEST_F(CloseTest, DroppedFilesOpenOnlyTheFirst)
{
    ASSERT_TRUE(Start());
    window->DropFiles(QStringLiteral("/d/一.kwd\r\n/d/二.kwd\r\n/d/三.kwd"));
    EXPECT_EQ(component->calls.filter(QStringLiteral("OpenDocument")),
              QStringList{QStringLiteral("OpenDocument /d/一.kwd")});
    EXPECT_EQ(window->DocumentPath(), QStringLiteral("/d/一.kwd"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("/d/一.kwd"));

    component->openSucceeds = false;
    window->DropFiles(QStringLiteral("/d/bad.kwd"));
    EXPECT_TRUE(Prompted(QStringLiteral("打开文件失败!")));
}

// The .txt file yields no node and the empty folder still does, so only .kwd files become leaf
// items. Each expected node holds the depth, the name without its suffix and a third value that
// the test takes as given, listed in the panel's order.
TEST_F(CloseTest, TemplateScanFillsTheTreeAndTheCacheServesTheNextStart)
{
    QDir root(Folder());
    ASSERT_TRUE(root.mkpath(QStringLiteral("模板/财务")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("模板/空")));
    for (const char* file : {"模板/通知.kwd", "模板/财务/报表.kwd", "模板/说明.txt"}) {
        QFile f(Folder() + QString::fromUtf8(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(Start());
    WaitForScan();
    const TemplateNodes expected = {{0, QStringLiteral("模板"), 66}, {1, QStringLiteral("通知"), 166},
                                    {1, QStringLiteral("空"), 66},   {1, QStringLiteral("财务"), 66},
                                    {2, QStringLiteral("报表"), 166}};
    EXPECT_EQ(window->Panel()->Nodes(), expected);
    EXPECT_EQ(window->Panel()->Tree()->topLevelItemCount(), 1);
    EXPECT_TRUE(window->Panel()->ReloadAction()->isEnabled());
    // A scan that found templates writes the cache file next to the templates, and reading it back
    // gives exactly the panel's nodes.
    const auto cached = LoadTemplateCache(Folder() + QStringLiteral("树形框项目.ini"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, window->Panel()->Nodes());
    EXPECT_EQ(window->Panel()->IndexOf(window->Panel()->Tree()->topLevelItem(0)), 0);
    // Items by their depth-first position, collapsed folders included.
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        // ItemAt and IndexOf are inverses over the depth-first position. For example, position 4
        // is the item 报表 under 财务, even while its folder is collapsed.
        QTreeWidgetItem* item = window->Panel()->ItemAt(i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->text(0), expected[static_cast<std::size_t>(i)].text) << i;
        EXPECT_EQ(window->Panel()->IndexOf(item), i);
    }
    // Out-of-range positions on both ends give nullptr, and a null item gives -1.
    EXPECT_EQ(window->Panel()->ItemAt(static_cast<int>(expected.size())), nullptr);
    EXPECT_EQ(window->Panel()->ItemAt(-1), nullptr);
    EXPECT_EQ(window->Panel()->IndexOf(nullptr), -1);
    window.reset();

    // Second start: read from the cache, no scan.
    ASSERT_TRUE(Start());
    // With the cache file present, the second start runs no scan and fills the tree from the
    // cache.
    EXPECT_FALSE(window->TemplateScanRunning());
    EXPECT_EQ(window->Panel()->Nodes(), *cached);
}

// templateItem in the settings survives a close unchanged when no template was activated. After an
// activation, the activated position replaces it.
TEST_F(CloseTest, TheLastActivatedTemplateIsKeptInTheSettings)
{
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("模板")));
    for (const char* file : {"模板/a.kwd", "模板/b.kwd"}) {
        QFile f(Folder() + QString::fromUtf8(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Starting from templateItem 1 makes the first close prove the value is written back as read.
    ShellSettings s = ShellSettings::InstallerDefaults();
    s.templateItem = 1;
    WriteSettings(s);

    // Written back as read when no template was activated.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Close());
    auto saved = LoadShellSettings(SettingsPath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->templateItem, 1);
    window.reset();

    // Items: 0 the heading, 1 "a", 2 "b"; the activated one is written.
    ASSERT_TRUE(Start());
    WaitForScan();
    // Activating position 2 marks the document as derived from a template, and that position is
    // what the close writes.
    window->ActivateTemplate(2);
    EXPECT_TRUE(window->TemplateDerived());
    ASSERT_TRUE(Close());
    saved = LoadShellSettings(SettingsPath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->templateItem, 2);
}

TEST_F(CloseTest, TemplateFolderWithoutTemplatesInSubfoldersWritesNoCache)
{
    QDir root(Folder());
    ASSERT_TRUE(root.mkpath(QStringLiteral("模板/甲")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("模板/乙")));
    ASSERT_TRUE(Start());
    WaitForScan();
    EXPECT_EQ(window->Panel()->Nodes().size(), 3u);
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("树形框项目.ini")));
}

// Installer defaults put the window at (43, 85) sized 1064×680. Full-screen mode remembers that
// rectangle, hides all nine top menus and the toolbar area, and drops the frame. Esc restores
// position and size from the remembered rectangle.
TEST_F(CloseTest, FullScreenHidesMenusAndToolbarsAndEscRestoresTheWindow)
{
    WriteSettings(ShellSettings::InstallerDefaults());
    ASSERT_TRUE(Start());
    window->ToolbarButton(1, 35)->trigger();
    EXPECT_TRUE(window->IsFullScreenMode());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(window->TopMenu(i)->menuAction()->isVisible()) << i;
    EXPECT_FALSE(window->ToolbarArea()->isVisible());
    EXPECT_EQ(window->RememberedRect(), QRect(43, 85, 1064, 680));

    // The key handler returns true only for keys the shell consumes: A is left to the document,
    // and Esc is taken only in full-screen mode.
    EXPECT_FALSE(component->keyHandler(Qt::Key_A));
    EXPECT_TRUE(component->keyHandler(Qt::Key_Escape));
    EXPECT_FALSE(window->IsFullScreenMode());
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->TopMenu(0)->menuAction()->isVisible());
    EXPECT_TRUE(window->ToolbarArea()->isVisible());
    EXPECT_EQ(window->pos(), QPoint(43, 85));
    EXPECT_EQ(window->size(), QSize(1064, 680));
    // Esc outside full-screen mode belongs to the document.
    EXPECT_FALSE(component->keyHandler(Qt::Key_Escape));
    EXPECT_TRUE(window->isVisible());
}

// SlideOutTick takes a cursor position. With the window's left edge at 43, a point 20 px in leaves
// the panel hidden, while 3 px in shows it at x 0.
TEST_F(CloseTest, SlideOutShowsThePanelNearTheLeftEdge)
{
    WriteSettings(ShellSettings::InstallerDefaults());
    ASSERT_TRUE(Start());
    TemplatePanel* panel = window->Panel();
    window->SlideOutTick(QPoint(43 + 20, 85 + 100));
    EXPECT_FALSE(panel->isVisible());
    window->SlideOutTick(QPoint(43 + 3, 85 + 100));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->x(), 0);
    // The text-format refresh (left button down in the document) hides it.
    component->eventHandler({ComponentEventId::LeftButtonDown, {}, {}, 0, false});
    EXPECT_FALSE(panel->isVisible());
}

using CommandTest = ShellFixture;

// Each caption must trigger exactly one recorded call with its argument. Clearing calls before
// each trigger makes the comparison exact.
TEST_F(CommandTest, MenuItemsCallTheirInterfaceOperations)
{
    struct Case { const char* caption; const char* call; };
    const Case cases[] = {
        {"页面设置(&U)...", "PageSetup"},      {"打印(&P)...", "Print 0"},
        {"撤消(&U)", "Undo"},                  {"删除(&D)", "Delete"},
        {"组合(&G)", "Group"},                 {"垂直居中(&M)", "AlignCenterVertical"},
        {"等比填充(&S)", "FillCells 3"},       {"在前插入(&B)", "InsertWorksheet 1"},
        {"在后粘贴(&A)", "PasteWorksheet 2"},  {"图表(&E)...", "InsertObject 25"},
        {"圆锥(&P)", "InsertObject 3"},        {"OLE对象(&k)", "InsertObject 26"},
        {"水平合并(&H)", "MergeTablesVertical"}, {"垂直合并(&V)", "MergeTablesHorizontal"},
        {"前插一行(&A)", "InsertRow 1"},        {"后插一列(&D)", "InsertColumn 2"},
        {"锁定选中对象(&P)", "LockSelection 1"}, {"接受或拒绝修订...", "AcceptRejectRevisions"},
        {"表格外观格式(&0)...", "TableAppearance"}, {"插入表格(&I)...", "InsertObject 21"},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        component->calls.clear();
        QAction* item = window->MenuItem(QString::fromUtf8(c.caption));
        ASSERT_NE(item, nullptr) << c.caption;
        item->trigger();
        EXPECT_EQ(component->calls, QStringList{QString::fromUtf8(c.call)}) << c.caption;
    }
    // Besides the calls, the menu keeps shortcuts, disabled and hidden items, and top-menu titles
    // padded with spaces.
    EXPECT_EQ(window->MenuItem(QStringLiteral("撤消(&U)"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_FALSE(window->MenuItem(QStringLiteral("首记录(&P)"))->isEnabled());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("文件信息(&I)..."))->isVisible());
    EXPECT_EQ(window->TopMenu(0)->title(), QStringLiteral(" 文件(&F) "));
}

// With IsMarkingRevisions unset (read as 0), the toggle turns marking on. With it at 1, the toggle
// turns it off and then also calls ApplyRevisionMarkingOff, in that order.
TEST_F(CommandTest, RevisionToggleFollowsTheMarkingState)
{
    ASSERT_TRUE(Start());
    QAction* item = window->MenuItem(QStringLiteral("标记修订"));
    item->trigger();
    EXPECT_EQ(component->calls.last(), QStringLiteral("SetMarkingRevisions 1"));
    component->answers[QStringLiteral("IsMarkingRevisions")] = 1;
    component->calls.clear();
    item->trigger();
    EXPECT_EQ(component->calls, (QStringList{QStringLiteral("SetMarkingRevisions 0"),
                                             QStringLiteral("ApplyRevisionMarkingOff")}));
}

// Activating the size box applies the whole record once with bold off. Each bold click applies it
// again with the new bold state, so three SetTextAttributes calls carry the same size and font.
// The second click also unchecks the button and clears the record's bold flag.
TEST_F(CommandTest, BoldTwiceAppliesTheWholeRecordAndReleasesTheButton)
{
    ASSERT_TRUE(Start());
    window->FontSizeBox()->setCurrentIndex(9);   // 小四号 = 12
    window->FontNameBox()->setCurrentIndex(1);   // 黑体
    emit window->FontSizeBox()->activated(9);
    QAction* bold = window->ToolbarButton(2, 9);
    bold->trigger();
    EXPECT_TRUE(bold->isChecked());
    bold->trigger();
    EXPECT_FALSE(bold->isChecked());
    EXPECT_FALSE(window->TextRecord().bold);
    EXPECT_EQ(component->calls.filter(QStringLiteral("SetTextAttributes")),
              (QStringList{QStringLiteral("SetTextAttributes b0 i0 u0 12 黑体"),
                           QStringLiteral("SetTextAttributes b1 i0 u0 12 黑体"),
                           QStringLiteral("SetTextAttributes b0 i0 u0 12 黑体")}));
}

// Each row is the button, the current GetScript answer and the expected SetScript value. Button 24
// sets 1 unless the script is already 1, in which case it sets 0; button 25 does the same with 2.
// For example, {25, 1, 2} means current 1 gives 2.
TEST_F(CommandTest, ScriptButtonsCycleAndZoomBoxSetsTheZoom)
{
    struct Case { int button; int current; int set; };
    const Case cases[] = {{24, 0, 1}, {24, 2, 1}, {24, 1, 0}, {25, 0, 2}, {25, 1, 2}, {25, 2, 0}};
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        component->answers[QStringLiteral("GetScript")] = c.current;
        component->calls.clear();
        window->ToolbarButton(2, c.button)->trigger();
        EXPECT_EQ(component->calls, QStringList{QStringLiteral("SetScript %1").arg(c.set)});
    }
    component->calls.clear();
    // Zoom box index 4 produces SetZoom 75.
    emit window->ZoomBox()->activated(4);
    EXPECT_EQ(component->calls, QStringList{QStringLiteral("SetZoom 75")});
}

// Each LeftButtonUp event makes the shell re-query the selection answers and set the enabled state
// of toolbars 3 and 4 and of the fill menu item from them.
TEST_F(CommandTest, ObjectAndTableStatesFollowTheSelection)
{
    ASSERT_TRUE(Start());
    component->answers[QStringLiteral("HasSelection")] = 1;
    component->answers[QStringLiteral("HasTwoSelected")] = 1;
    component->eventHandler({ComponentEventId::LeftButtonUp, {}, {}, 0, false});
    for (int n : {0, 1, 2, 3, 5, 6, 11, 12, 13})
        EXPECT_TRUE(window->ToolbarButton(3, n)->isEnabled()) << n;
    for (int n : {8, 9, 15, 16, 17, 18})
        EXPECT_FALSE(window->ToolbarButton(3, n)->isEnabled()) << n;
    EXPECT_FALSE(window->ToolbarButton(4, 0)->isEnabled());
    EXPECT_FALSE(window->MenuItem(QStringLiteral("填充表元(&A)"))->isEnabled());

    // Adding a third selected object and the fill and split answers enables button 8 of toolbar 3,
    // the fill menu item and more toolbar-4 buttons.
    component->answers[QStringLiteral("HasThreeSelected")] = 1;
    component->answers[QStringLiteral("CanFillCells")] = 1;
    component->answers[QStringLiteral("CanSplitCell")] = 1;
    component->eventHandler({ComponentEventId::LeftButtonUp, {}, {}, 0, false});
    EXPECT_TRUE(window->ToolbarButton(3, 8)->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("填充表元(&A)"))->isEnabled());
    for (int n : {3, 10, 11, 14, 15})
        EXPECT_TRUE(window->ToolbarButton(4, n)->isEnabled()) << n;

    // A table becomes current: kind 2 is remembered at the next left-button-down.
    component->answers[QStringLiteral("GetObjectKind")] = 2;
    component->eventHandler({ComponentEventId::LeftButtonDown, {}, {}, 0, false});
    component->eventHandler({ComponentEventId::LeftButtonUp, {}, {}, 0, false});
    EXPECT_TRUE(window->ToolbarButton(4, 0)->isEnabled());
    component->answers[QStringLiteral("GetObjectKind")] = 0;
    component->eventHandler({ComponentEventId::LeftButtonDown, {}, {}, 0, false});
    component->eventHandler({ComponentEventId::LeftButtonUp, {}, {}, 0, false});
    EXPECT_FALSE(window->ToolbarButton(4, 0)->isEnabled());

    // After a toolbar 4 click the table-only buttons are enabled regardless.
    window->ToolbarButton(4, 10)->trigger();
    EXPECT_EQ(component->calls.filter(QStringLiteral("InsertRow")), QStringList{QStringLiteral("InsertRow 1")});
    for (int n : {0, 1, 18, 19, 20, 25, 26})
        EXPECT_TRUE(window->ToolbarButton(4, n)->isEnabled()) << n;
}

} // namespace
} // namespace lanmo::test
