// The page view's input: typing into the body text, the input method, the
// caret, the key order with protection, arrow moves of selected objects and
// the user context menu. Real Qt events are delivered to the view.
#include "tests/component/view/table_view_fixture.h"

#include "component/draw/rectangle.h"
#include "component/view/view_commands.h"

#include "tests/support/local_server.h"

#include <QDir>
#include <QFile>

namespace lanmo::test {
namespace {

using ViewInputTest = TableViewTest;

QString BodyText(const CTextObj* box) { return box ? box->GetText().ToQString() : QString(); }

TEST_F(ViewInputTest, TypingOnAnEmptyPageGoesIntoTheBodyText)
{
    CTableView& view = MakeView();
    // Nothing clicked, the selection tool current: typing starts text.
    view.UseSelectionTool();
    Type(QStringLiteral("abc"));
    EXPECT_TRUE(view.TextToolCurrent());
    EXPECT_EQ(view.EditBox(), FirstBodyBox());
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("abc"));
    EXPECT_TRUE(session_.IsModified());
    // The caret stands after the "c", on the first row of the page's text.
    ASSERT_TRUE(view.CaretRect().has_value());
    const auto place = FirstBodyBox()->CaretPlacement();
    ASSERT_TRUE(place.has_value());
    const Rect box = FirstBodyBox()->GetBounds();
    const Point expected = view.PageToWindow({box.left + place->point.x, box.top + place->point.y});
    EXPECT_EQ(view.CaretRect()->left(), expected.x);
    EXPECT_EQ(view.CaretRect()->top(), expected.y);
    EXPECT_GT(view.CaretRect()->height(), 5);
    // Control characters are dropped; Backspace deletes before the caret.
    Key(0, Qt::NoModifier, QString(QChar(7)));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("ab"));
}

TEST_F(ViewInputTest, ClickPlacesTheCaretAndArrowsMoveIt)
{
    CTableView& view = MakeView();
    Type(QStringLiteral("abcdef"));
    // A click left of the first character puts the caret before it.
    const Rect box = FirstBodyBox()->GetBounds();
    const CTextRow* row = FirstBodyBox()->Row(0);
    Click(view.PageToWindow({box.left + 1, box.top + row->GetTop() + 10}));
    Type(QStringLiteral("X"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("Xabcdef"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Type(QStringLiteral("Y"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("XabYcdef"));
    // Shift+Left extends a selection (the caret hides), typing replaces it.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(FirstBodyBox()->HasSelection());
    EXPECT_FALSE(view.CaretRect().has_value());
    Type(QStringLiteral("Z"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("XaZcdef"));
    // Ctrl+End and Home; End of the row.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Type(QStringLiteral("1"));
    Key(Qt::Key_End, Qt::ControlModifier);
    Type(QStringLiteral("2"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("1XaZcdef2"));
    // Ctrl+A selects the whole text, Delete removes it.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(BodyText(FirstBodyBox()), QString());
}

TEST_F(ViewInputTest, InputMethodResultGoesInWholeAndPreeditShowsAtTheCaret)
{
    CTableView& view = MakeView();
    Type(QStringLiteral("a"));
    // 60 Chinese characters: 120 bytes in GBK, all of them inserted.
    const QString phrase = QString(60, QChar(0x4E2D));
    Commit(phrase);
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("a") + phrase);
    // Mixed scripts go in as typed, in order.
    Commit(QStringLiteral("b中c"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("a") + phrase + QStringLiteral("b中c"));
    // The composition is shown at the caret and the input method is told
    // where the caret is.
    Commit(QString(), QStringLiteral("zhong"));
    EXPECT_EQ(view.Preedit(), QStringLiteral("zhong"));
    ASSERT_TRUE(view.CaretRect().has_value());
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              view.CaretRect()->translated(view.viewport()->pos()));
    EXPECT_TRUE(view.inputMethodQuery(Qt::ImEnabled).toBool());
    Commit(QStringLiteral("中"));
    EXPECT_TRUE(view.Preedit().isEmpty());
}

TEST_F(ViewInputTest, TypingAtTheEndOfAPageFollowsTheTextOntoTheNext)
{
    CTableView& view = MakeView();
    const CWorkForm& wf = *session_.Data().GetWorkForm(0);
    // Enough text to fill the first page, typed a piece at a time.
    QString typed;
    for (int i = 0; wf.GetPageCount() < 2 || i < 3; ++i) {
        const QString piece = QString(40, QChar(0x6587 + i % 5));
        Commit(piece);
        typed += piece;
        ASSERT_LT(i, 400);
    }
    Commit(QStringLiteral("XYZ"));
    typed += QStringLiteral("XYZ");
    EXPECT_EQ(ChainText(wf), typed);
    EXPECT_NE(view.EditBox(), FirstBodyBox());
    EXPECT_EQ(view.CurrentPage(), 1);
    ASSERT_TRUE(view.CaretRect().has_value());
    EXPECT_GT(view.CaretRect()->top(), view.PageWindowRect(1).top);
}

TEST_F(ViewInputTest, ProtectionBlocksTypingButPageDownStillScrolls)
{
    struct Case {
        int protect;
        bool escapeCancels;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        CTableView& view = MakeView(1000, 800, 4);
        Type(QStringLiteral("abc"));
        // With the text tool current.
        session_.Data().m_protectType = c.protect;
        Type(QStringLiteral("q"));
        Key(Qt::Key_Backspace);
        EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("abc")) << c.protect;
        session_.Data().m_protectType = 0;
        // With an object selected.
        auto rect = std::make_unique<CRectangle>();
        rect->SetBounds(300, 1500, 800, 1900);
        CBasicObj* obj = session_.Data().GetWorkForm(0)->GetPage(0)->AppendObject(std::move(rect));
        view.Select(obj);
        session_.Data().m_protectType = c.protect;
        view.SetZoom(kZoomPercent, 400);
        Type(QStringLiteral("xyz"));
        Commit(QStringLiteral("中"));
        Key(Qt::Key_Delete);
        Key(Qt::Key_Right);
        Key(Qt::Key_Return);
        EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("abc")) << c.protect;
        EXPECT_EQ(obj->GetBounds().left, 300) << c.protect;
        const int before = view.ScrollY();
        Key(Qt::Key_PageDown);
        EXPECT_EQ(view.ScrollY(), before + view.viewport()->height() - 6) << c.protect;
        Key(Qt::Key_Escape);
        EXPECT_EQ(view.Selection().empty(), c.escapeCancels) << c.protect;
        session_.Data().m_protectType = 0;
    }
}

TEST_F(ViewInputTest, ArrowKeysMoveTheSelectedObjectByMoveStep)
{
    struct Case {
        int moveStep;   // 0: not in the profile (2)
        int key;
        int dx, dy;
    };
    const Case cases[] = {
        {0, Qt::Key_Right, 2, 0},  {0, Qt::Key_Left, -2, 0}, {0, Qt::Key_Up, 0, -2},
        {0, Qt::Key_Down, 0, 2},   {10, Qt::Key_Right, 10, 0}, {10, Qt::Key_Up, 0, -10},
    };
    for (const Case& c : cases) {
        if (c.moveStep)
            Profile::Instance().WriteInt(Gbk("Settings"), Gbk("MoveStep"), c.moveStep);
        CTableView& view = MakeView();
        EXPECT_EQ(view.Settings().moveStep, c.moveStep ? c.moveStep : 2);
        auto rect = std::make_unique<CRectangle>();
        rect->SetBounds(400, 400, 900, 700);
        rect->SetFill(0, 0x00FF00);
        rect->SetAboveText();
        CBasicObj* obj = session_.Data().GetWorkForm(0)->GetPage(0)->AppendObject(std::move(rect));
        // A click on the rectangle selects it.
        Click(view.PageToWindow({600, 550}));
        ASSERT_EQ(view.SelectedObject(), obj);
        EXPECT_FALSE(view.TextToolCurrent());
        Key(c.key);
        EXPECT_EQ(obj->GetBounds().left, 400 + c.dx) << c.moveStep << " " << c.key;
        EXPECT_EQ(obj->GetBounds().top, 400 + c.dy) << c.moveStep << " " << c.key;
        // Escape: back to nothing selected; Delete then removes nothing.
        Key(Qt::Key_Escape);
        EXPECT_TRUE(view.Selection().empty());
        Profile::Instance().WriteInt(Gbk("Settings"), Gbk("MoveStep"), 2);
    }
}

TEST_F(ViewInputTest, DeleteKeyRemovesTheSelectedObject)
{
    CTableView& view = MakeView();
    auto rect = std::make_unique<CRectangle>();
    rect->SetBounds(400, 400, 900, 700);
    rect->SetAboveText();
    session_.Data().GetWorkForm(0)->GetPage(0)->AppendObject(std::move(rect));
    Click(view.PageToWindow({600, 550}));
    ASSERT_NE(view.SelectedObject(), nullptr);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(session_.Data().GetWorkForm(0)->GetPage(0)->Objects().empty());
    EXPECT_TRUE(view.Selection().empty());
}

TEST_F(ViewInputTest, OwnContextMenuOffersTheEditCommandsAndTheObjectsItems)
{
    CTableView& view = MakeView();
    auto rect = std::make_unique<CRectangle>();
    rect->SetBounds(400, 400, 900, 700);
    rect->SetAboveText();
    CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
    page.AppendObject(std::move(rect));
    Click(view.PageToWindow({600, 550}));
    ASSERT_NE(view.SelectedObject(), nullptr);

    struct Case {
        int mode;
        QString pick;        // the item chosen; empty: none
        bool offered;
        std::size_t objectsAfter;
    };
    const Case cases[] = {
        {0, {}, false, 1},                             // no menu at all
        {1, {}, true, 1},                              // offered, nothing chosen
        {1, QStringLiteral("删除(&D)"), true, 0},       // the delete command runs
    };
    for (const Case& c : cases) {
        view.SetContextMenuMode(c.mode);
        QStringList offered;
        view.SetMenuChooser([&](const QStringList& items, QPoint) -> std::optional<int> {
            offered = items;
            const qsizetype at = items.indexOf(c.pick);
            return c.pick.isEmpty() || at < 0 ? std::nullopt : std::optional<int>(int(at));
        });
        const Point at = view.PageToWindow({600, 550});
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at.x, at.y), view.viewport()->mapToGlobal(QPointF(at.x, at.y)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &press);
        EXPECT_EQ(!offered.isEmpty(), c.offered) << c.mode;
        if (c.offered) {
            EXPECT_TRUE(offered.contains(QStringLiteral("删除(&D)"))) << offered.join(',').toStdString();
            // The rectangle's own items follow a separator.
            const qsizetype separator = offered.indexOf(QString());
            ASSERT_GT(separator, 0);
            EXPECT_LT(separator, offered.size() - 1);
        }
        EXPECT_EQ(page.Objects().size(), c.objectsAfter);
    }
}

TEST_F(ViewInputTest, UserContextMenuTakesAtMostHundredItems)
{
    CTableView& view = MakeView();
    const QString path = dir_.filePath(QStringLiteral("menu.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 150; ++i)
            f.write(GbkString::FromQString(QStringLiteral("  项目%1 \r\n").arg(i)).bytes().c_str());
    }
    const UserMenu menu = ReadUserMenu(path);
    const QStringList& items = menu.items;
    EXPECT_TRUE(menu.error.isEmpty());
    ASSERT_EQ(items.size(), 100);
    EXPECT_EQ(items.front(), QStringLiteral("项目0"));
    EXPECT_EQ(items.back(), QStringLiteral("项目99"));

    // The right button with setting 2 pops the menu; the last item issues
    // 33999 and the host hears its number and text.
    std::vector<std::pair<int, QString>> heard;
    view.SetEventSink([&](int event, int value, const QString& text) {
        if (event == 15)
            heard.emplace_back(value, text);
    });
    view.SetContextMenuMode(2);
    view.SetUserMenuFile(path);
    QStringList offered;
    view.SetMenuChooser([&](const QStringList& list, QPoint) -> std::optional<int> {
        offered = list;
        return int(list.size()) - 1;
    });
    const QPointF at(200, 200);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    EXPECT_EQ(offered.size(), 100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 99);
    EXPECT_EQ(heard[0].second, QStringLiteral("项目99"));
    EXPECT_EQ(FindViewCommand(33900 + 99)->first, 33900);
    EXPECT_EQ(FindViewCommand(33900 + 100), nullptr);

    // A file that cannot be opened: the message names it.
    view.SetUserMenuFile(dir_.filePath(QStringLiteral("none.txt")));
    QApplication::sendEvent(view.viewport(), &press);
    ASSERT_FALSE(prompts_.records().empty());
    EXPECT_EQ(prompts_.records().back().text,
              QStringLiteral("打开菜单文件“%1”失败！").arg(dir_.filePath(QStringLiteral("none.txt"))));
    EXPECT_EQ(prompts_.records().back().icon, PromptIcon::Error);
}

TEST_F(ViewInputTest, UserMenuFileFetchedByHttp)
{
    QTemporaryDir served;
    {
        QFile f(QDir(served.path()).filePath(QStringLiteral("menu.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GbkString::FromQString(QStringLiteral("甲\r\n 乙 \r\n")).bytes().c_str());
    }
    const test_support::LocalServer server(served.path(),
                                           {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                                            QStringLiteral("--bind"), QStringLiteral("127.0.0.1")},
                                           QStringLiteral("port (\\d+)"));
    if (server.port() == 0)
        GTEST_SKIP() << "python3 -m http.server did not start";
    const QString base = QStringLiteral("HTTP://127.0.0.1:%1/").arg(server.port());
    const UserMenu menu = ReadUserMenu(base + QStringLiteral("menu.txt"));
    EXPECT_EQ(menu.items, (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    // A fetch that fails shows the fetch's own error, not the open failure.
    const UserMenu missing = ReadUserMenu(base + QStringLiteral("none.txt"));
    EXPECT_TRUE(missing.items.isEmpty());
    EXPECT_TRUE(missing.fetchFailed);
    EXPECT_FALSE(missing.error.isEmpty());
    // A name that would leave the private folder is refused.
    const UserMenu escaping = ReadUserMenu(base + QStringLiteral(".."));
    EXPECT_TRUE(escaping.fetchFailed);
}

} // namespace
} // namespace lanmo::test
