// Aligning, sizing and spacing the selected objects through their command
// numbers: the first selected object is the reference, each command is one
// undo step, and the commands are enabled only with enough objects.
#include "tests/component/view/tool_test_support.h"

#include "component/draw/arrow_line.h"
#include "component/view/tools/object_layout.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

using ToolLayoutTest = ToolTest;

TEST_F(ToolLayoutTest, CommandsArrangeTheSelectionAndOneUndoPutsItBack)
{
    using namespace layoutcmd;
    const Rect a0{100, 100, 300, 300}, b0{400, 150, 500, 400}, c0{700, 50, 1000, 200};
    struct Case {
        int command;
        Rect a, b, c;
    };
    // Expected bounds keep each object's size unless the command sizes it: kAlignLeft puts b's
    // left at a's 100 and keeps its width 100, giving {100, 150, 200, 400}. Spacing keeps the
    // outermost objects and makes the gaps equal. Across, the span 100 to 1000 less the widths
    // 200, 100 and 300 leaves 300, so each gap is 150 and b starts at 300 + 150 = 450. Down,
    // ordered by top, c and b are outermost; the span 50 to 400 is shorter than the heights 150,
    // 200 and 250, so the gap is -125 and a starts at 200 - 125 = 75.
    const Case cases[] = {
        {kAlignLeft, a0, {100, 150, 200, 400}, {100, 50, 400, 200}},
        {kAlignRight, a0, {200, 150, 300, 400}, {0, 50, 300, 200}},
        {kAlignTop, a0, {400, 100, 500, 350}, {700, 100, 1000, 250}},
        {kAlignBottom, a0, {400, 50, 500, 300}, {700, 150, 1000, 300}},
        {kAlignCenterHorizontal, a0, {150, 150, 250, 400}, {50, 50, 350, 200}},
        {kAlignCenterVertical, a0, {400, 75, 500, 325}, {700, 125, 1000, 275}},
        {kSameWidth, a0, {400, 150, 600, 400}, {700, 50, 900, 200}},
        {kSameHeight, a0, {400, 150, 500, 350}, {700, 50, 1000, 250}},
        {kSameSize, a0, {400, 150, 600, 350}, {700, 50, 900, 250}},
        {kSpaceEvenlyHorizontal, a0, {450, 150, 550, 400}, c0},
        {kSpaceEvenlyVertical, {100, 75, 300, 275}, b0, c0},
    };
    for (const Case& k : cases) {
        // A new view for each case, so the undo count checked below belongs to this one command
        // alone.
        CTableView& view = MakeToolView();
        CBasicObj* a = AddRect(a0);
        CBasicObj* b = AddRect(b0);
        CBasicObj* c = AddRect(c0);
        // Selection order matters: a comes first and is the reference, so it keeps a0 in every
        // case except vertical spacing, where it is the middle object.
        view.SetSelection({a, b, c});
        ASSERT_TRUE(view.RunCommand(k.command)) << k.command;
        EXPECT_EQ(a->GetBounds(), k.a) << k.command;
        EXPECT_EQ(b->GetBounds(), k.b) << k.command;
        EXPECT_EQ(c->GetBounds(), k.c) << k.command;
        EXPECT_TRUE(session_.IsModified());
        // The whole command is one step: a single undo below restores all three bounds.
        EXPECT_EQ(view.Undos().UndoCount(), 1) << k.command;
        view.Undo();
        EXPECT_EQ(a->GetBounds(), a0) << k.command;
        EXPECT_EQ(b->GetBounds(), b0) << k.command;
        EXPECT_EQ(c->GetBounds(), c0) << k.command;
    }
}

TEST_F(ToolLayoutTest, EnabledWithTwoObjectsForAligningAndThreeForSpacing)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 150, 500, 400});
    view.SetSelection({a});
    // With one object, aligning is disabled. Two enable aligning and sizing, but spacing needs
    // three.
    EXPECT_FALSE(ViewCommandEnabled(view, layoutcmd::kAlignLeft));
    view.SetSelection({a, b});
    EXPECT_TRUE(ViewCommandEnabled(view, layoutcmd::kAlignLeft));
    EXPECT_TRUE(ViewCommandEnabled(view, layoutcmd::kSameSize));
    EXPECT_FALSE(ViewCommandEnabled(view, layoutcmd::kSpaceEvenlyHorizontal));
    // A protected object does not count, and a protected document allows none.
    b->SetProtect(CBasicObj::kProtected);
    // With b protected only a counts, fewer than two, so aligning is off again.
    EXPECT_FALSE(ViewCommandEnabled(view, layoutcmd::kAlignLeft));
    b->SetProtect(CBasicObj::kFree);
    // A document protect type of 2 disables the command even though both objects are free.
    session_.Data().m_protectType = 2;
    EXPECT_FALSE(ViewCommandEnabled(view, layoutcmd::kAlignLeft));
}

// The line runs right to left (right 800 < left 900). After taking a's size of 200 by 300, its
// left and top stay, right becomes 900 - 200 = 700 and bottom 100 + 300 = 400, so it still points
// left.
TEST_F(ToolLayoutTest, SameSizeKeepsALinesDirection)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 400});
    auto line = std::make_unique<CArrowLine>();
    line->SetBounds(900, 100, 800, 150);
    CBasicObj* l = Page().AppendObject(std::move(line));
    view.SetSelection({a, l});
    ASSERT_TRUE(view.RunCommand(layoutcmd::kSameSize));
    EXPECT_EQ(l->GetBounds(), (Rect{900, 100, 700, 400}));
}

} // namespace
} // namespace lanmo::test
