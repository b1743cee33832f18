// The control with its frame, driven through the interface operations as the
// editor drives it: work forms inserted, copied, pasted, deleted and renamed
// by the worksheet handle; zoom and pages through the shown view; the ruler
// and tab-menu properties reaching the frame; mouse events in the view
// reaching the host as events.
#include "component/interface/tamsel.h"
#include "component/draw/rectangle.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/view/co_frame.h"
#include "component/view/document_session.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "component/view/work_form_tabs.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

class TamselFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldProfile_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
        control_ = std::make_unique<Tamsel>();
        control_->resize(900, 650);
        control_->show();
        QApplication::processEvents();
        sheet_ = IWorkSheete(control_->GetInterface());
        page_ = IPage(control_->GetInterface());
    }
    void TearDown() override
    {
        control_.reset();
        Profile::Instance().SetPath(oldProfile_);
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& wf : control_->Session().Data().WorkForms())
            names << wf->m_name.ToQString();
        return names;
    }
    COFrame& Frame() { return control_->Frame(); }

    QTemporaryDir dir_;
    std::string oldProfile_;
    ScriptedPromptService prompts_;
    std::unique_ptr<Tamsel> control_;
    IWorkSheete sheet_;
    IPage page_;
};

TEST_F(TamselFrameTest, WorksheetOperationsActOnTheFrame)
{
    EXPECT_EQ(Frame().geometry(), control_->rect());
    struct Step {
        std::function<void()> op;
        QStringList names;
        int shown;
    };
    const Step steps[] = {
        {[&] { sheet_.InsertWorksheet(0); }, {"工作表1", "工作表2"}, 1},
        {[&] { sheet_.InsertWorksheet(1); }, {"工作表1", "工作表2"}, 1},   // no position "before" here
        {[&] { Frame().SwitchView(0); }, {"工作表1", "工作表2"}, 0},
        {[&] { sheet_.InsertWorksheet(2); }, {"工作表1", "工作表3", "工作表2"}, 1},
        {[&] { sheet_.CopyWorksheet(); }, {"工作表1", "工作表3", "工作表2"}, 1},
        {[&] { sheet_.PasteWorksheet(2); }, {"工作表1", "工作表3", "工作表4", "工作表2"}, 2},
        {[&] { sheet_.PasteWorksheet(1); }, {"工作表1", "工作表3", "工作表4", "工作表2"}, 2},
        {[&] { sheet_.PasteWorksheet(0); }, {"工作表1", "工作表3", "工作表4", "工作表2", "工作表5"}, 4},
        {[&] {
             prompts_.QueueInput(QStringLiteral("汇总"));
             sheet_.RenameWorksheet();
         },
         {"工作表1", "工作表3", "工作表4", "工作表2", "汇总"}, 4},
        {[&] {
             prompts_.QueueAnswer(PromptAnswer::Ok);
             sheet_.DeleteWorksheet();
         },
         {"工作表1", "工作表3", "工作表4", "工作表2"}, 3},
    };
    for (const Step& s : steps) {
        s.op();
        EXPECT_EQ(Names(), s.names);
        EXPECT_EQ(Frame().ShownIndex(), s.shown);
        EXPECT_EQ(Frame().Tabs()->TabTexts(), s.names);
    }
    EXPECT_TRUE(control_->IsModified());
    // A new document leaves one work form and one view.
    prompts_.QueueAnswer(PromptAnswer::No);
    control_->NewDocument();
    EXPECT_EQ(Names(), (QStringList{"工作表1"}));
    EXPECT_EQ(Frame().ViewCount(), 1);
    EXPECT_EQ(Frame().ActiveView()->WorkForm(), control_->Session().Data().GetWorkForm(0));
}

TEST_F(TamselFrameTest, ZoomAndPagesGoThroughTheShownView)
{
    control_->SetZoom(50);
    EXPECT_EQ(control_->GetZoom(), 50);
    EXPECT_EQ(Frame().ActiveView()->Zoom(), 50);
    control_->SetZoom(401);
    EXPECT_EQ(control_->GetZoom(), 50);
    page_.AddBlankPage();
    EXPECT_EQ(page_.GetPageCount(), 2);
    EXPECT_EQ(Frame().ActiveView()->CurrentPage(), 1);
    page_.DeletePage();
    EXPECT_EQ(page_.GetPageCount(), 1);
    // Empty pages at the end go; the view's current page stays on a page.
    page_.AddBlankPage();
    page_.AddBlankPage();
    EXPECT_EQ(Frame().ActiveView()->CurrentPage(), 2);
    page_.DeleteTrailingEmptyPages();
    EXPECT_EQ(page_.GetPageCount(), 1);
    EXPECT_EQ(Frame().ActiveView()->CurrentPage(), 0);
    EXPECT_NE(Frame().ActiveView()->CurrentTablePage(), nullptr);
    // Each work form keeps its own zoom.
    sheet_.InsertWorksheet(0);
    EXPECT_EQ(control_->GetZoom(), 100);
    Frame().SwitchView(0);
    EXPECT_EQ(control_->GetZoom(), 50);
}

TEST_F(TamselFrameTest, RulerAndTabMenuPropertiesReachTheFrame)
{
    ASSERT_TRUE(control_->SetPropertyAt(Tamsel::kHorizontalRuler, false));
    EXPECT_FALSE(Frame().RulerShown(Qt::Horizontal));
    EXPECT_FALSE(Frame().HorizontalRuler()->isVisible());
    EXPECT_TRUE(Frame().RulerShown(Qt::Vertical));
    // The frame's own ruler command: the property reads what the frame shows.
    Frame().Command(framecmd::kHorizontalRuler);
    EXPECT_TRUE(control_->PropertyAt(Tamsel::kHorizontalRuler).toBool());
    control_->SetVerticalRuler(false);
    EXPECT_FALSE(control_->PropertyAt(Tamsel::kVerticalRuler).toBool());
    EXPECT_EQ(Frame().ActiveView()->geometry().left(), 0);

    control_->SetWorkFormTabMenu(false);
    EXPECT_FALSE(Frame().TabMenuEnabled());
    EXPECT_EQ(control_->PropertyAt(Tamsel::kWorkFormTabMenu).toBool(), false);
}

TEST_F(TamselFrameTest, MouseInTheViewRaisesTheHostsEvents)
{
    std::vector<int> events;
    control_->SetEventHandler([&](const ComponentEvent& e) { events.push_back(int(e.id)); });
    CTableView* view = Frame().ActiveView();
    const Rect page = view->PageWindowRect(0);
    const QPointF at(page.left + 50, page.top + 50);
    QWidget* target = view->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
}

// The control hands the page its delete-page command removed to the shown
// view's undo list, and empties the lists when pages go without a step.
TEST_F(TamselFrameTest, ADeletedPageComesBackWithUndo)
{
    page_.AddBlankPage();
    ASSERT_EQ(page_.GetPageCount(), 2);
    page_.DeletePage();
    ASSERT_EQ(page_.GetPageCount(), 1);
    CTableView& view = *Frame().ActiveView();
    ASSERT_TRUE(view.Undos().CanUndo());
    view.Undo();
    EXPECT_EQ(page_.GetPageCount(), 2);
    page_.DeleteTrailingEmptyPages();
    EXPECT_EQ(page_.GetPageCount(), 1);
    EXPECT_FALSE(view.Undos().CanUndo());
}

// The object handle groups and locks what the shown view has selected;
// each is one undo step, and a protected document keeps its objects as
// they are.
TEST_F(TamselFrameTest, ObjectsAreGroupedAndLockedThroughTheInterface)
{
    IObject object(control_->GetInterface());
    CTableView& view = *Frame().ActiveView();
    CTablePage& page = *view.CurrentTablePage();
    std::vector<CBasicObj*> made;
    for (int i = 0; i < 2; ++i) {
        auto rect = std::make_unique<CRectangle>();
        rect->SetBounds(100 + 400 * i, 100, 300 + 400 * i, 300);
        made.push_back(page.AppendObject(std::move(rect)));
    }
    view.SetSelection(made);
    object.LockSelection(1);
    EXPECT_EQ(made[0]->GetProtect(), CBasicObj::kProtected);
    EXPECT_EQ(made[1]->GetProtect(), CBasicObj::kProtected);
    view.Undo();
    EXPECT_EQ(made[0]->GetProtect(), CBasicObj::kFree);
    view.SetSelection(made);
    object.Group();
    ASSERT_EQ(page.Objects().size(), 1u);
    EXPECT_EQ(page.Objects()[0]->GetChildCount(), 2);
    object.Ungroup();
    EXPECT_EQ(page.Objects().size(), 2u);
    EXPECT_EQ(view.Undos().UndoCount(), 2);
    control_->Session().Data().m_protectType = 1;
    view.SetSelection(made);
    object.LockSelectionAbsolutely();
    object.LockSelection(2);
    EXPECT_EQ(made[0]->GetProtect(), CBasicObj::kFree);
    EXPECT_EQ(view.Undos().UndoCount(), 2);
}

} // namespace
} // namespace lanmo
