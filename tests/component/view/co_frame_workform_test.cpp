// The work-form commands of the component frame driven as a user does: tab
// clicks and the tab menu with real mouse events, the questions answered by
// the scripted prompt service; the identifiers, names and counter checked in
// the document and after a save and a reopen.
#include "tests/component/view/co_frame_test_fixture.h"
#include "component/view/view_commands.h"

#include "component/model/table_page.h"

#include <QDir>
#include <QScrollBar>
#include <QFile>

namespace lanmo::test {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST_F(FrameTest, InsertThroughTheTabMenuNamesPlacesAndNumbersWorkForms)
{
    TabMenu(0, QStringLiteral("在后插入工作表(&B)"));
    EXPECT_EQ(Names(), (QStringList{"工作表1", "工作表2"}));
    EXPECT_EQ(frame_->ShownIndex(), 1);
    // The shown work form carries the first identifier, the one it replaced
    // the next free one.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0xE901, 0xE900}));
    EXPECT_TRUE(session_.IsModified());

    TabMenu(1, QStringLiteral("在前插入工作表(&A)"));
    EXPECT_EQ(Names(), (QStringList{"工作表1", "工作表3", "工作表2"}));
    EXPECT_EQ(frame_->ShownIndex(), 1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0xE901, 0xE900, 0xE902}));
    EXPECT_EQ(Tabs().TabTexts(), Names());

    // After the last of three, with the third shown: index 3.
    ClickTab(2);
    EXPECT_EQ(frame_->ShownIndex(), 2);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0xE901, 0xE902, 0xE900}));
    TabMenu(2, QStringLiteral("在后插入工作表(&B)"));
    EXPECT_EQ(frame_->ShownIndex(), 3);
    EXPECT_EQ(Names().value(3), QStringLiteral("工作表4"));
    EXPECT_EQ(Data().m_workFormCounter, 4);
    EXPECT_EQ(frame_->ViewCount(), 4);

    // The counter is saved: after reopening, numbering goes on.
    const QString path = dir_.filePath(QStringLiteral("forms.kwd"));
    ASSERT_TRUE(session_.SaveDocument(path));
    session_.NewDocument();
    EXPECT_EQ(Names(), (QStringList{"工作表1"}));
    EXPECT_EQ(frame_->ViewCount(), 1);
    ASSERT_TRUE(session_.OpenDocument(path, {}, false, false));
    EXPECT_EQ(Names(), (QStringList{"工作表1", "工作表3", "工作表2", "工作表4"}));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0xE900, 0xE901, 0xE902, 0xE903}));
    EXPECT_EQ(frame_->ShownIndex(), 0);
    EXPECT_EQ(frame_->ActiveView()->WorkForm(), Data().GetWorkForm(0));
    EXPECT_TRUE(frame_->Command(framecmd::kInsertWorkFormAtEnd));
    EXPECT_EQ(Names().value(4), QStringLiteral("工作表5"));
    EXPECT_EQ(frame_->ShownIndex(), 4);
}

TEST_F(FrameTest, DeletingAskesAndShowsTheNeighbour)
{
    // One work form: the item is disabled and nothing is asked.
    TabMenu(0, QStringLiteral("删除工作表(&D)"));
    EXPECT_TRUE(prompts_.records().empty());
    EXPECT_EQ(Names().size(), 1);

    frame_->Command(framecmd::kInsertWorkFormAtEnd);
    ClickTab(0);
    CWorkForm* second = Data().GetWorkForm(1);
    // Cancel keeps everything.
    prompts_.QueueAnswer(PromptAnswer::Cancel);
    TabMenu(0, QStringLiteral("删除工作表(&D)"));
    ASSERT_EQ(prompts_.records().size(), 1u);
    EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("真的要删除工作表？"));
    EXPECT_EQ(prompts_.records()[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(Names().size(), 2);

    // Deleting the first of two shows the second, which becomes index 0.
    prompts_.QueueAnswer(PromptAnswer::Ok);
    TabMenu(0, QStringLiteral("删除工作表(&D)"));
    EXPECT_EQ(Names(), (QStringList{"工作表2"}));
    EXPECT_EQ(Data().GetWorkForm(0), second);
    EXPECT_EQ(frame_->ShownIndex(), 0);
    EXPECT_EQ(frame_->ActiveView()->WorkForm(), second);
    EXPECT_EQ(frame_->ViewCount(), 1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0xE900}));
    EXPECT_EQ(Tabs().TabTexts(), (QStringList{"工作表2"}));
}

TEST_F(FrameTest, RenamingRefusesTakenAndUnsafeNamesAndKeepsFiles)
{
    frame_->Command(framecmd::kInsertWorkFormAtEnd);   // 工作表2, shown
    struct Case {
        const char* entered;
        int tab;
        const char* expectedName;   // the tab's name afterwards
        bool refused;               // a message says why
    };
    const Case cases[] = {
        {"", 1, "工作表2", false},           // an empty name changes nothing
        {"Plan", 1, "Plan", false},
        {"工作表1", 1, "Plan", true},        // the other work form's name
        {"PLAN", 1, "PLAN", false},          // its own name in other letters
        {"plan", 0, "工作表1", true},        // another's name, letter case aside
        {"../escape", 0, "工作表1", true},
        {"a/b", 0, "工作表1", true},
        {"a\\b", 0, "工作表1", true},
        {"..", 0, "工作表1", true},
        {".", 0, "工作表1", true},
    };
    for (const Case& c : cases) {
        prompts_.clear();
        ClickTab(c.tab);
        prompts_.QueueInput(QString::fromUtf8(c.entered));
        TabMenu(c.tab, QStringLiteral("重命名工作表(&R)"));
        ASSERT_GE(prompts_.records().size(), 1u) << c.entered;
        EXPECT_TRUE(prompts_.records()[0].isInput);
        EXPECT_EQ(prompts_.records()[0].caption, QStringLiteral("重命名"));
        EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("名称:"));
        EXPECT_EQ(Names().value(c.tab), QString::fromUtf8(c.expectedName)) << c.entered;
        EXPECT_EQ(prompts_.records().size(), c.refused ? 2u : 1u) << c.entered;
    }
}

TEST_F(FrameTest, RenamingMovesTheDatabaseFileButNeverOverAnother)
{
    const QString path = dir_.filePath(QStringLiteral("book.kwd"));
    ASSERT_TRUE(session_.SaveDocument(path));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("book.files")));
    const QString files = dir_.filePath(QStringLiteral("book.files/"));
    ASSERT_TRUE(WriteAll(files + QStringLiteral("工作表1.mdb"), "records"));

    prompts_.QueueInput(QStringLiteral("收入"));
    frame_->Command(framecmd::kRenameWorkForm);
    EXPECT_EQ(Names(), (QStringList{"收入"}));
    EXPECT_FALSE(QFile::exists(files + QStringLiteral("工作表1.mdb")));
    EXPECT_EQ(ReadAll(files + QStringLiteral("收入.mdb")), QByteArray("records"));
    EXPECT_TRUE(session_.IsModified());

    // A file of the new name is there already: nothing is renamed.
    ASSERT_TRUE(WriteAll(files + QStringLiteral("支出.mdb"), "other"));
    prompts_.clear();
    prompts_.QueueInput(QStringLiteral("支出"));
    frame_->Command(framecmd::kRenameWorkForm);
    EXPECT_EQ(Names(), (QStringList{"收入"}));
    ASSERT_EQ(prompts_.records().size(), 2u);
    EXPECT_TRUE(prompts_.records()[1].text.contains(QStringLiteral("支出.mdb")));
    EXPECT_EQ(ReadAll(files + QStringLiteral("收入.mdb")), QByteArray("records"));
    EXPECT_EQ(ReadAll(files + QStringLiteral("支出.mdb")), QByteArray("other"));

    // The rename is saved with the document.
    ASSERT_TRUE(session_.SaveDocument(path));
    ASSERT_TRUE(session_.OpenDocument(path, {}, false, false));
    EXPECT_EQ(Names(), (QStringList{"收入"}));
}

TEST_F(FrameTest, PasswordIsAskedOnceWhenAWorkFormIsFirstShown)
{
    frame_->Command(framecmd::kInsertWorkFormAtEnd);
    frame_->Command(framecmd::kInsertWorkFormAtEnd);
    const QString path = dir_.filePath(QStringLiteral("locked.kwd"));
    Data().GetWorkForm(1)->m_password = Gbk("pw");
    ASSERT_TRUE(session_.SaveDocument(path));
    ASSERT_TRUE(session_.OpenDocument(path, {}, false, false));
    EXPECT_EQ(Tabs().TabTexts(), (QStringList{"工作表1", "*工作表2", "工作表3"}));

    // Cancelled: the shown work form stays.
    prompts_.clear();
    ClickTab(1);
    EXPECT_EQ(frame_->ShownIndex(), 0);
    ASSERT_EQ(prompts_.records().size(), 1u);
    EXPECT_EQ(prompts_.records()[0].caption, QStringLiteral("工作表密码"));

    prompts_.clear();
    prompts_.QueueInput(QStringLiteral("pw"));
    ClickTab(1);
    EXPECT_EQ(frame_->ShownIndex(), 1);
    EXPECT_EQ(prompts_.records().size(), 1u);
    // Visited once: no more questions.
    ClickTab(2);
    ClickTab(1);
    EXPECT_EQ(frame_->ShownIndex(), 1);
    EXPECT_EQ(prompts_.records().size(), 1u);
}

TEST_F(FrameTest, TabMenuSwitchSubmenuListsAtMostThirtyWorkForms)
{
    struct Case {
        int count;
        int items;   // in the switch submenu; 0: no submenu
    };
    for (const Case c : {Case{5, 0}, Case{6, 6}, Case{40, 30}}) {
        session_.NewDocument();
        while (Data().GetWorkFormCount() < c.count)
            Data().AddWorkForm(Data().NextWorkFormId(), WorkFormName(Data().GetWorkFormCount() + 1));
        frame_->DocumentChanged();
        TabMenu(0, QString());
        EXPECT_EQ(menuTexts_.contains(QStringLiteral("切换工作表(&6)")), c.items > 0) << c.count;
        const int items = int(std::count_if(menuTexts_.begin(), menuTexts_.end(),
                                            [](const QString& t) { return t.startsWith(QLatin1Char('&')); }));
        EXPECT_EQ(items, c.items) << c.count;
        if (c.items > 0) {
            EXPECT_TRUE(menuTexts_.contains(QStringLiteral("&%1.工作表%1").arg(c.items)));
            TabMenu(0, QStringLiteral("&%1.工作表%1").arg(c.items));
            EXPECT_EQ(frame_->ShownIndex(), c.items - 1) << c.count;
        }
    }
    // Thirty switch numbers: 33306 to 33335; 33336 switches nothing.
    ASSERT_EQ(Data().GetWorkFormCount(), 40);
    EXPECT_TRUE(frame_->Command(framecmd::kFirstWorkFormSwitch + 29));
    EXPECT_EQ(frame_->ShownIndex(), 29);
    EXPECT_FALSE(frame_->Command(framecmd::kFirstWorkFormSwitch + 30));
    EXPECT_EQ(frame_->ShownIndex(), 29);

    // The tab menu property off: no menu, but the right click still shows.
    frame_->SetTabMenuEnabled(false);
    menuTexts_.clear();
    TabMenu(3, QString());
    EXPECT_TRUE(menuTexts_.isEmpty());
    EXPECT_EQ(frame_->ShownIndex(), 3);
}

TEST_F(FrameTest, ShowByNamePreviousAndNext)
{
    frame_->Command(framecmd::kInsertWorkFormAtEnd);
    frame_->Command(framecmd::kInsertWorkFormAtEnd);
    Data().RenameWorkForm(1, Gbk("Plan"));
    EXPECT_TRUE(frame_->ShowWorkFormByName(QStringLiteral("pLAN")));
    EXPECT_EQ(frame_->ShownIndex(), 1);
    EXPECT_FALSE(frame_->ShowWorkFormByName(QStringLiteral("none")));
    ASSERT_EQ(prompts_.records().size(), 1u);
    EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("工作表不存在!"));
    EXPECT_EQ(prompts_.records()[0].icon, PromptIcon::Error);
    EXPECT_EQ(frame_->ShownIndex(), 1);

    struct Step { int command; int shown; };
    for (const Step s : {Step{framecmd::kNextWorkForm, 2}, Step{framecmd::kNextWorkForm, 2},
                         Step{framecmd::kPreviousWorkForm, 1}, Step{framecmd::kPreviousWorkForm, 0},
                         Step{framecmd::kPreviousWorkForm, 0}}) {
        frame_->Command(s.command);
        EXPECT_EQ(frame_->ShownIndex(), s.shown) << s.command;
    }
}

TEST_F(FrameTest, CopyAndPasteWorkFormsThroughTheClipboard)
{
    CWorkForm* first = Data().GetWorkForm(0);
    first->BuildColumnTexts(*first->AddPage());
    first->BuildColumnTexts(*first->AddPage());
    first->m_password = Gbk("x");
    EXPECT_FALSE(frame_->CommandEnabled(framecmd::kPasteWorkFormAfter));
    TabMenu(0, QStringLiteral("复制工作表(&C)"));
    EXPECT_TRUE(frame_->CommandEnabled(framecmd::kPasteWorkFormAfter));

    TabMenu(0, QStringLiteral("在后粘贴工作表(&B)"));
    EXPECT_EQ(Names(), (QStringList{"工作表1", "工作表2"}));
    EXPECT_EQ(Data().GetWorkForm(1)->GetPageCount(), 3);
    EXPECT_EQ(frame_->ShownIndex(), 1);
    TabMenu(1, QStringLiteral("在最后粘贴工作表(&L)"));
    TabMenu(0, QStringLiteral("在前粘贴工作表(&A)"));
    EXPECT_EQ(Names(), (QStringList{"工作表4", "工作表1", "工作表2", "工作表3"}));
    EXPECT_EQ(frame_->ShownIndex(), 0);

    // Protection stops every work-form change.
    Data().m_protectType = 1;
    const QStringList before = Names();
    for (int id : {framecmd::kPasteWorkFormAfter, framecmd::kInsertWorkFormAtEnd, framecmd::kInsertWorkFormBefore,
                   framecmd::kDeleteWorkForm, framecmd::kRenameWorkForm})
        EXPECT_FALSE(frame_->Command(id)) << id;
    EXPECT_EQ(frame_->InsertWorkForm(WorkFormPosition::AtEnd), QString());
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(prompts_.records().empty());
}

TEST_F(FrameTest, GripResizesTheTabBarAndTheArrowsScrollTheTabs)
{
    const int start = frame_->TabBarWidth();
    const QPoint grip(Tabs().width() - 2, Tabs().height() / 2);
    const QPointF g(grip);
    QMouseEvent press(QEvent::MouseButtonPress, g, Tabs().mapToGlobal(g), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&Tabs(), &press);
    // Five pixels change nothing; forty move the grip there.
    MoveTo(&Tabs(), grip + QPoint(5, 0), Qt::LeftButton);
    EXPECT_EQ(frame_->TabBarWidth(), start);
    MoveTo(&Tabs(), grip + QPoint(40, 0), Qt::LeftButton);
    EXPECT_EQ(frame_->TabBarWidth(), grip.x() + 40);
    EXPECT_EQ(Tabs().width(), grip.x() + 40);
    EXPECT_EQ(frame_->HorizontalBar()->x(), Tabs().x() + Tabs().width());
    ClickAt(&Tabs(), grip + QPoint(40, 0));

    // The arrows: never past the first tab, never past the last.
    for (int i = 0; i < 3; ++i)
        frame_->Command(framecmd::kInsertWorkFormAtEnd);
    const int h = Tabs().height();
    ClickAt(&Tabs(), QPoint(h / 2, h / 2));
    EXPECT_EQ(Tabs().Offset(), 0);
    ClickAt(&Tabs(), QPoint(h + h / 2, h / 2));
    EXPECT_EQ(Tabs().Offset(), -WorkFormTabs::kScrollStep);
    for (int i = 0; i < 100; ++i)
        ClickAt(&Tabs(), QPoint(h + h / 2, h / 2));
    EXPECT_LT(-Tabs().Offset(), Tabs().TotalTabWidth());
    ClickAt(&Tabs(), QPoint(h / 2, h / 2));
    EXPECT_LE(Tabs().Offset(), 0);
}

// The command table hands the frame's numbers to the frame that shows the
// view: the view's own command path inserts, switches and answers the
// frame's enable and check rules.
TEST_F(FrameTest, FrameRowsOfTheCommandTableRunInTheFrame)
{
    CTableView& view = *frame_->ActiveView();
    for (int id : {2848, 2849, 2945, 2946, 33163, 33164, 33227, 33282, 33283, 33284, 33306, 33335, 33345, 33346, 33357}) {
        const ViewCommand* c = FindViewCommand(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->owner, CommandOwner::Frame) << id;
        EXPECT_TRUE(c->IsBuilt()) << id;
    }
    EXPECT_EQ(FindViewCommand(33336), nullptr);   // 30 switch numbers, no more

    EXPECT_FALSE(ViewCommandEnabled(view, 2945));   // one work form cannot be deleted
    EXPECT_TRUE(view.RunCommand(33357));
    ASSERT_EQ(Data().GetWorkFormCount(), 2);
    EXPECT_TRUE(ViewCommandEnabled(*frame_->ActiveView(), 2945));
    EXPECT_TRUE(ViewCommandEnabled(*frame_->ActiveView(), 33307));
    EXPECT_FALSE(ViewCommandEnabled(*frame_->ActiveView(), 33308));   // no third work form
    EXPECT_TRUE(frame_->ActiveView()->RunCommand(33306));
    EXPECT_EQ(frame_->ShownIndex(), 0);
    EXPECT_TRUE(ViewCommandChecked(*frame_->ActiveView(), 33306));
    EXPECT_FALSE(ViewCommandChecked(*frame_->ActiveView(), 33307));
}

} // namespace
} // namespace lanmo::test
