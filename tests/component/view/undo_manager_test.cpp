// The page view's undo manager: the limit, undo and redo of typing in the
// body text through Ctrl+Z and Ctrl+Y, the object steps that the tools
// record (added, removed, moved, resized, snapshots), pages, the modified
// flag across a save, read-only documents and steps whose objects are gone.
#include "tests/component/view/table_view_fixture.h"

#include "component/draw/rectangle.h"
#include "component/model/table_page.h"
#include "component/view/undo_manager.h"
#include "component/view/view_commands.h"

#include <QFile>

namespace lanmo::test {
namespace {

using UndoTest = TableViewTest;

QString BodyText(const CTextObj* box) { return box ? box->GetText().ToQString() : QString(); }

CBasicObj* AddRectangle(CTablePage& page, Rect r)
{
    auto rect = std::make_unique<CRectangle>();
    rect->SetBounds(r.left, r.top, r.right, r.bottom);
    rect->SetAboveText();
    return page.AppendObject(std::move(rect));
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(UndoTest, TabAndEnterAreOneStepEachAndCtrlZCtrlYWalkThem)
{
    CTableView& view = MakeView();
    Type(QStringLiteral("ab"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    Type(QStringLiteral("c"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("ab    \r\nc"));
    EXPECT_EQ(view.Undos().UndoCount(), 5);

    const QString states[] = {QStringLiteral("ab    \r\nc"), QStringLiteral("ab    \r\n"),
                              QStringLiteral("ab    "), QStringLiteral("ab"), QStringLiteral("a"), QString()};
    for (int i = 1; i < 6; ++i) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(BodyText(FirstBodyBox()), states[i]) << i;
    }
    EXPECT_FALSE(view.Undos().CanUndo());
    EXPECT_FALSE(ViewCommandEnabled(view, viewcmd::kUndo));
    for (int i = 4; i >= 0; --i) {
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(BodyText(FirstBodyBox()), states[i]) << i;
    }
    // Undo, redo, undo loses nothing; a new action empties the redo list.
    EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
    EXPECT_TRUE(view.RunCommand(viewcmd::kRedo));
    EXPECT_TRUE(view.RunCommand(viewcmd::kUndo));
    EXPECT_EQ(BodyText(FirstBodyBox()), states[1]);
    EXPECT_EQ(view.Undos().RedoCount(), 1);
    Type(QStringLiteral("x"));
    EXPECT_EQ(view.Undos().RedoCount(), 0);
    // The caret follows the undone text: typing goes on where it ended.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Type(QStringLiteral("y"));
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("ab    \r\ny"));
}

TEST_F(UndoTest, BackspaceDeleteAndSelectionsComeBackWithTheirAttributes)
{
    MakeView();
    Type(QStringLiteral("abcdef"));
    CTextObj* box = FirstBodyBox();
    // Bold over "cd", then delete a selection over the bold and plain runs.
    box->ApplyAttributeToRange(4, 8, kAttrWeight, 700);
    const int runsBefore = box->Row(0)->RunCount();
    box->SetSelection(box->FromAbsolute(2), box->FromAbsolute(8));
    Key(Qt::Key_Delete);
    EXPECT_EQ(BodyText(box), QStringLiteral("aef"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(BodyText(box), QStringLiteral("ef"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyText(box), QStringLiteral("aef"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyText(box), QStringLiteral("abcdef"));
    EXPECT_EQ(box->Row(0)->RunCount(), runsBefore);
    const CSentence* bold = box->Row(0)->Run(box->FromAbsolute(6).run);
    EXPECT_EQ(bold->Attributes().style().weight, 700);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(BodyText(box), QStringLiteral("aef"));
}

TEST_F(UndoTest, LimitFromMaxUndoTimes)
{
    struct Case {
        const char* value;   // nullptr: not in the profile
        int limit;
    };
    const Case cases[] = {{nullptr, 30}, {"5", 5}, {"0", 0}, {"-3", 0}};
    for (const Case& c : cases) {
        if (c.value)
            Profile::Instance().WriteInt(Gbk("Settings"), Gbk("MaxUndoTimes"), std::atoi(c.value));
        CTableView& view = MakeView();
        EXPECT_EQ(view.Undos().Limit(), c.limit) << c.value;
        // One more creation than the limit: all but the first can be undone.
        CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
        for (int i = 0; i <= c.limit; ++i) {
            CBasicObj* obj = AddRectangle(page, {100 + i, 100, 600, 400});
            view.Undos().RecordAdded({obj});
        }
        int undone = 0;
        while (view.RunCommand(viewcmd::kUndo) && undone < 100)
            ++undone;
        EXPECT_EQ(undone, c.limit) << c.value;
        EXPECT_EQ(page.Objects().size(), 1u) << c.value;
        EXPECT_EQ(page.Objects().front()->GetBounds().left, 100) << c.value;
        Profile::Instance().WriteInt(Gbk("Settings"), Gbk("MaxUndoTimes"), 30);
    }
}

TEST_F(UndoTest, ObjectStepsPutBackTheSameObjects)
{
    CTableView& view = MakeView();
    CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
    CBasicObj* rect = AddRectangle(page, {400, 400, 900, 700});
    view.Undos().RecordAdded({rect});
    // Moved by the arrow keys, resized, then deleted.
    view.Select(rect);
    Key(Qt::Key_Right);
    view.Undos().RecordBounds({rect});
    rect->SetBounds(402, 400, 1200, 900);
    view.Select(rect);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(page.Objects().empty());

    Key(Qt::Key_Z, Qt::ControlModifier);   // the deletion
    ASSERT_EQ(page.Objects().size(), 1u);
    EXPECT_EQ(page.Objects().front().get(), rect);
    EXPECT_EQ(rect->GetBounds(), (Rect{402, 400, 1200, 900}));
    Key(Qt::Key_Z, Qt::ControlModifier);   // the resize
    EXPECT_EQ(rect->GetBounds(), (Rect{402, 400, 902, 700}));
    Key(Qt::Key_Z, Qt::ControlModifier);   // the move
    EXPECT_EQ(rect->GetBounds(), (Rect{400, 400, 900, 700}));
    Key(Qt::Key_Z, Qt::ControlModifier);   // the creation
    EXPECT_TRUE(page.Objects().empty());
    EXPECT_TRUE(view.Selection().empty());
    // Redo re-adds it where it was made and re-applies the move.
    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(page.Objects().size(), 1u);
    EXPECT_EQ(page.Objects().front().get(), rect);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(rect->GetBounds(), (Rect{402, 400, 902, 700}));
}

TEST_F(UndoTest, MoveAcrossPagesComesBackToItsPage)
{
    // What the move tool does when a drag ends on the next page: the step
    // first, then the object changes page and place.
    CTableView& view = MakeView(1000, 800, 2);
    CWorkForm* wf = session_.Data().GetWorkForm(0);
    CBasicObj* rect = AddRectangle(*wf->GetPage(0), {400, 400, 900, 700});
    ASSERT_TRUE(view.Undos().RecordMove({rect}, 100, 200, 0, 1));
    EXPECT_FALSE(view.Undos().RecordMove({rect}, 0, 0, 1, 1));   // no move: no step
    wf->GetPage(1)->AddObject(view, wf->GetPage(0)->RemoveObject(view, rect, false), true);
    rect->MoveBy(view, 100, 200);
    view.Undo();
    ASSERT_EQ(wf->GetPage(0)->Objects().size(), 1u);
    EXPECT_EQ(wf->GetPage(0)->Objects().front().get(), rect);
    EXPECT_TRUE(wf->GetPage(1)->Objects().empty());
    EXPECT_EQ(rect->GetBounds(), (Rect{400, 400, 900, 700}));
    view.Redo();
    EXPECT_EQ(wf->GetPage(1)->Objects().front().get(), rect);
    EXPECT_EQ(rect->GetBounds(), (Rect{500, 600, 1000, 900}));
    // The page it goes back to was deleted meanwhile: it is added again.
    view.Undo();
    view.Redo();
    wf->GetPage(0)->AddObject(view, wf->GetPage(1)->RemoveObject(view, rect, false), true);
    view.Undos().ClearUndo();
    ASSERT_TRUE(view.Undos().RecordMove({rect}, 0, 0, 2, 0));
    EXPECT_TRUE(view.Undos().Undo());
    EXPECT_EQ(wf->GetPageCount(), 3);
    EXPECT_EQ(wf->GetPage(2)->Objects().front().get(), rect);
}

TEST_F(UndoTest, SnapshotAndTextBoxStepsCopyBackIntoTheSameObject)
{
    CTableView& view = MakeView();
    CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
    CBasicObj* rect = AddRectangle(page, {400, 400, 900, 700});
    view.RecordUndo(*rect);
    rect->SetProtect(CBasicObj::kProtected);
    // A text box that is not body text: typing and Enter record snapshots.
    auto owned = std::make_unique<CTextObj>();
    owned->SetBounds(1000, 1000, 1800, 1600);
    auto* box = static_cast<CTextObj*>(page.AppendObject(std::move(owned)));
    box->InsertPlainText(Gbk("ab"));
    box->InsertText(view, Gbk("c"));
    box->InsertParagraph(view);
    box->DeleteBackward(view);
    EXPECT_EQ(box->GetText().ToQString(), QStringLiteral("abc"));
    EXPECT_EQ(view.Undos().UndoCount(), 4);
    view.Undo();
    EXPECT_EQ(box->GetText().ToQString(), QStringLiteral("abc\r\n"));
    view.Undo();
    view.Undo();
    EXPECT_EQ(box->GetText().ToQString(), QStringLiteral("ab"));
    EXPECT_EQ(page.Objects().back().get(), box);
    view.Undo();
    EXPECT_EQ(rect->GetProtect(), CBasicObj::kFree);
    view.Redo();
    EXPECT_EQ(rect->GetProtect(), CBasicObj::kProtected);
}

TEST_F(UndoTest, ModifiedFlagFollowsTheSavedFile)
{
    const QString saved = dir_.filePath(QStringLiteral("a.kwd"));
    const QString now = dir_.filePath(QStringLiteral("b.kwd"));
    CTableView& view = MakeView();
    CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
    CBasicObj* rect = AddRectangle(page, {400, 400, 900, 700});
    view.Undos().RecordAdded({rect});
    session_.MarkModified();
    ASSERT_TRUE(session_.SaveDocument(saved));
    ASSERT_FALSE(session_.IsModified());

    // Save, move, undo: unmodified, and the bytes are the saved ones.
    view.Select(rect);
    Key(Qt::Key_Down);
    EXPECT_TRUE(session_.IsModified());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(session_.IsModified());
    ASSERT_TRUE(session_.SaveDocumentAs(now));
    EXPECT_EQ(FileBytes(now), FileBytes(saved));
    // Undoing past the save (the creation) leaves the document modified;
    // redoing back to the saved state clears the flag again.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(page.Objects().empty());
    EXPECT_TRUE(session_.IsModified());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(session_.IsModified());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(session_.IsModified());
}

TEST_F(UndoTest, ReadOnlyRefusesAndVanishedObjectsClearTheLists)
{
    CTableView& view = MakeView();
    Type(QStringLiteral("ab"));
    session_.Data().m_protectType = 1;
    ASSERT_TRUE(session_.IsReadOnly());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("ab"));
    EXPECT_FALSE(ViewCommandEnabled(view, viewcmd::kUndo));
    session_.Data().m_protectType = 0;

    // A move recorded for an object that then left without a step: the
    // undo touches nothing and both lists are emptied.
    CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
    CBasicObj* rect = AddRectangle(page, {400, 400, 900, 700});
    view.Select(rect);
    Key(Qt::Key_Right);
    view.Select(nullptr);
    page.RemoveObject(view, rect, true);
    EXPECT_FALSE(view.Undos().Undo());
    EXPECT_EQ(view.Undos().UndoCount(), 0);
    EXPECT_EQ(view.Undos().RedoCount(), 0);
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("ab"));
}

TEST_F(UndoTest, BodyEditsAcrossPagesComeBackWhole)
{
    // Text over several pages; the first page's text from a click to its
    // end is deleted (the next pages' text flows up), undone (the text put
    // back pushes the rest down again over the pages) and redone (the erase
    // spans boxes).
    CTableView& view = MakeView(1000, 800, 1);
    QString paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += QStringLiteral("第%1段文字，撤消时整段回来。 words too\r\n").arg(i);
    Commit(paragraph.repeated(6));
    CWorkForm* wf = session_.Data().GetWorkForm(0);
    ASSERT_GE(wf->GetPageCount(), 3);
    const auto whole = [&] {
        QString text;
        for (const auto& page : wf->Pages())
            for (const auto& column : page->ColumnTexts())
                text += BodyText(dynamic_cast<CTextObj*>(column.get()));
        return text;
    };
    const QString before = whole();
    CTextObj* first = FirstBodyBox(0);
    view.SetCurrentPage(0);
    Click(view.PageToWindow({first->GetBounds().left + 300, first->GetBounds().top + 400}));
    ASSERT_EQ(view.EditBox(), first);
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(first->HasSelection());
    Key(Qt::Key_Delete);
    const QString deleted = whole();
    EXPECT_LT(deleted.size(), before.size());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(whole(), before);
    EXPECT_EQ(view.EditBox(), first);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(whole(), deleted);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(whole(), before);
}

TEST_F(UndoTest, CancelledOpenKeepsTheHistory)
{
    const QString other = dir_.filePath(QStringLiteral("other.kwd"));
    CTableView& view = MakeView();
    Type(QStringLiteral("x"));
    ASSERT_TRUE(session_.SaveDocumentAs(other));
    Type(QStringLiteral("ab"));
    prompts_.QueueAnswer(PromptAnswer::Cancel);   // "文档已修改，是否保存？"
    EXPECT_FALSE(session_.OpenDocument(other));
    EXPECT_EQ(view.Undos().UndoCount(), 3);
    view.Undo();
    EXPECT_EQ(BodyText(FirstBodyBox()), QStringLiteral("xa"));
}

TEST_F(UndoTest, PageDeletedWithoutAStepEmptiesTheLists)
{
    // The fixture's session hands deleted pages to nobody: the rectangle's
    // step would refer to a page that is gone.
    CTableView& view = MakeView(1000, 800, 2);
    CBasicObj* rect = AddRectangle(*session_.Data().GetWorkForm(0)->GetPage(1), {400, 400, 900, 700});
    view.SetCurrentPage(1);
    view.Select(rect);
    Key(Qt::Key_Right);
    ASSERT_EQ(view.Undos().UndoCount(), 1);
    ASSERT_TRUE(view.RunCommand(viewcmd::kDeletePage));
    EXPECT_EQ(view.Undos().UndoCount(), 0);
    EXPECT_FALSE(view.RunCommand(viewcmd::kUndo));
}

// Tells the view of pages the delete-page command took, as the control does.
class ViewHost : public DocumentHost {
public:
    CTableView* view = nullptr;
    void PageRemoved(std::unique_ptr<CTablePage> page, int index) override
    {
        if (view)
            view->PageRemoved(std::move(page), index);
    }
    void ClearUndo() override
    {
        if (view)
            view->ClearUndo();
    }
};

TEST_F(UndoTest, DeletedPageComesBackAndNewDocumentsForgetTheSteps)
{
    ViewHost host;
    DocumentSession session(&dialogs_, &host);
    session.NewDocument();
    CWorkForm* wf = session.Data().GetWorkForm(0);
    wf->BuildColumnTexts(*wf->AddPage());
    wf->RelinkBodyText();
    CTableView view(session);
    host.view = &view;
    view.resize(800, 600);
    ASSERT_TRUE(view.InitialUpdate(0));
    CTablePage* second = wf->GetPage(1);
    CBasicObj* rect = AddRectangle(*second, {400, 400, 900, 700});
    view.SetCurrentPage(1);
    ASSERT_TRUE(view.RunCommand(viewcmd::kDeletePage));
    EXPECT_EQ(wf->GetPageCount(), 1);
    ASSERT_TRUE(view.RunCommand(viewcmd::kUndo));
    ASSERT_EQ(wf->GetPageCount(), 2);
    EXPECT_EQ(wf->GetPage(1), second);
    EXPECT_EQ(second->Objects().front().get(), rect);
    ASSERT_TRUE(view.RunCommand(viewcmd::kRedo));
    EXPECT_EQ(wf->GetPageCount(), 1);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    // A new document replaces the pages: no step may refer to them.
    session.NewDocument();
    view.InitialUpdate(0);
    EXPECT_EQ(view.Undos().UndoCount(), 0);
    EXPECT_EQ(view.Undos().RedoCount(), 0);
}

} // namespace
} // namespace lanmo::test
