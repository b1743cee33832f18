// Grouping, ungrouping and locking the selected objects, chosen with real
// clicks: each command is one undo step that puts back the same objects in
// their places, their stacking order and their protect states.
#include "tests/component/view/tool_test_support.h"

#include "component/draw/group_obj.h"
#include "component/view/tools/group_lock.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

using GroupLockTest = ToolTest;

std::vector<Rect> BoundsOf(const std::vector<CBasicObj*>& objects)
{
    std::vector<Rect> bounds;
    for (const CBasicObj* obj : objects)
        bounds.push_back(obj->GetBounds());
    return bounds;
}

TEST_F(GroupLockTest, GroupAndUngroupKeepTheSameObjectsThroughUndoAndRedo)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 150, 600, 350});
    CBasicObj* c = AddRect({700, 100, 900, 300});
    const std::vector<CBasicObj*> before = {a, b, c};
    const std::vector<Rect> places = BoundsOf(before);
    // a and c, clicked with Shift, become one group where c (the upper) was.
    PageClick({200, 200});
    PageClick({800, 200}, Qt::ShiftModifier);
    ASSERT_EQ(view.Selection().size(), 2u);
    ASSERT_FALSE(session_.IsModified());
    EXPECT_TRUE(view.RunCommand(groupcmd::kGroup));
    ASSERT_EQ(Page().Objects().size(), 2u);
    EXPECT_EQ(Page().Objects()[0].get(), b);
    auto* group = dynamic_cast<CGroupObj*>(Page().Objects()[1].get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(view.SelectedObject(), group);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(a->GetParent(), group);
    const Rect g = group->GetBounds();
    EXPECT_EQ(a->GetBounds().left + g.left, 100);
    EXPECT_EQ(c->GetBounds().left + g.left, 700);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    EXPECT_TRUE(session_.IsModified());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageOrder(Page()), before);
    EXPECT_EQ(BoundsOf(before), places);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_FALSE(session_.IsModified());
    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(PageOrder(Page()), (std::vector<CBasicObj*>{b, group}));
    EXPECT_EQ(group->GetBounds(), g);
    EXPECT_TRUE(session_.IsModified());

    // Ungrouping the group (clicked) puts the members back in its place.
    PageClick({800, 200});
    ASSERT_EQ(view.SelectedObject(), group);
    EXPECT_TRUE(view.RunCommand(groupcmd::kUngroup));
    EXPECT_EQ(PageOrder(Page()), (std::vector<CBasicObj*>{b, a, c}));
    EXPECT_EQ(BoundsOf(before), places);
    EXPECT_EQ(view.Selection().size(), 2u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageOrder(Page()), (std::vector<CBasicObj*>{b, group}));
    EXPECT_EQ(group->GetBounds(), g);
    // Undo twice more: the grouping goes too, back to the first order.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageOrder(Page()), before);
    EXPECT_EQ(BoundsOf(before), places);
    EXPECT_FALSE(view.Undos().CanUndo());
}

TEST_F(GroupLockTest, EnabledOnlyForWhatTheCommandsCanTake)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    struct Case {
        std::vector<CBasicObj*> selected;
        bool group, ungroup, lock;
    };
    for (const Case& c : {Case{{}, false, false, false}, Case{{a}, false, false, true},
                          Case{{a, b}, true, false, true}}) {
        view.SetSelection(c.selected);
        EXPECT_EQ(ViewCommandEnabled(view, groupcmd::kGroup), c.group);
        EXPECT_EQ(ViewCommandEnabled(view, groupcmd::kUngroup), c.ungroup);
        EXPECT_EQ(ViewCommandEnabled(view, groupcmd::kLock), c.lock);
        EXPECT_EQ(ViewCommandEnabled(view, groupcmd::kLockAbsolutely), c.lock);
    }
    ASSERT_TRUE(view.RunCommand(groupcmd::kGroup));
    EXPECT_TRUE(ViewCommandEnabled(view, groupcmd::kUngroup));
    EXPECT_FALSE(ViewCommandEnabled(view, groupcmd::kGroup));
    // A protected document: nothing, and nothing recorded.
    session_.Data().m_protectType = 1;
    EXPECT_FALSE(ViewCommandEnabled(view, groupcmd::kUngroup));
    EXPECT_FALSE(view.RunCommand(groupcmd::kUngroup));
    EXPECT_FALSE(view.RunCommand(groupcmd::kLock));
    EXPECT_EQ(Page().Objects().size(), 1u);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
}

TEST_F(GroupLockTest, LockStatesComeBackWithUndoEvenFromTheAbsoluteLock)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    struct Case {
        int command;
        int32_t state;
    };
    for (const Case& c : {Case{groupcmd::kLock, CBasicObj::kProtected},
                          Case{groupcmd::kLockAbsolutely, CBasicObj::kLocked}}) {
        SCOPED_TRACE(c.command);
        PageClick({500, 600});  // on nothing: the selection ends
        PageClick({200, 200});
        PageClick({500, 200}, Qt::ShiftModifier);
        ASSERT_EQ(view.Selection().size(), 2u);
        EXPECT_TRUE(view.RunCommand(c.command));
        EXPECT_EQ(a->GetProtect(), c.state);
        EXPECT_EQ(b->GetProtect(), c.state);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(a->GetProtect(), CBasicObj::kFree);
        EXPECT_EQ(b->GetProtect(), CBasicObj::kFree);
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(b->GetProtect(), c.state);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(b->GetProtect(), CBasicObj::kFree);
    }
}

TEST_F(GroupLockTest, UndoingAGroupingGivesTheMembersTheirLocksBack)
{
    // Grouping frees its members (the group is what a lock then applies to);
    // undoing it must not leave an absolutely locked object unlocked.
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    a->SetProtect(CBasicObj::kLocked);
    b->SetProtect(CBasicObj::kProtected);
    view.SetSelection({a, b});
    ASSERT_TRUE(view.RunCommand(groupcmd::kGroup));
    EXPECT_EQ(a->GetProtect(), CBasicObj::kFree);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a->GetProtect(), CBasicObj::kLocked);
    EXPECT_EQ(b->GetProtect(), CBasicObj::kProtected);
}

TEST_F(GroupLockTest, AStepWhoseObjectsAreGoneDoesNothing)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    view.SetSelection({a, b});
    ASSERT_TRUE(view.RunCommand(groupcmd::kGroup));
    CBasicObj* group = Page().Objects()[0].get();
    // The group leaves the page without a step (as a structural deletion
    // would): undoing the grouping finds nothing to take apart.
    Page().RemoveObject(view, group, true);
    EXPECT_FALSE(view.Undos().Undo());
    EXPECT_TRUE(Page().Objects().empty());
}

} // namespace
} // namespace lanmo::test
