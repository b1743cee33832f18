// The stacking commands on a selected object, chosen with real clicks: each
// moves it in its page's object list and is one undo step; the enable rules
// follow where it stands; a page refuses an order that is not its objects.
#include "tests/component/view/tool_test_support.h"

#include "component/view/tools/stacking.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

using StackingTest = ToolTest;

TEST_F(StackingTest, CommandsMoveTheSelectedObjectWithOneStepEach)
{
    struct Case {
        // The click at x = 200 + 300 * pick lands in the middle of that rectangle.
        int pick;              // which of a, b, c is clicked
        int command;
        // Indexes into objects; the starting order is 0, 1, 2.
        std::vector<int> order;  // of a, b, c afterwards, bottom first
    };
    // Bring forward moves one place up, so a goes from 0 to 1, giving b, a, c. Bring to top on the
    // middle b gives a, c, b; send to bottom on it gives b, a, c.
    const Case cases[] = {
        {0, stackcmd::kBringToTop, {1, 2, 0}},   {2, stackcmd::kSendToBottom, {2, 0, 1}},
        {0, stackcmd::kBringForward, {1, 0, 2}}, {2, stackcmd::kSendBackward, {0, 2, 1}},
        {1, stackcmd::kBringToTop, {0, 2, 1}},   {1, stackcmd::kSendToBottom, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CTableView& view = MakeToolView();
        const std::vector<CBasicObj*> objects = {AddRect({100, 100, 300, 300}), AddRect({400, 100, 600, 300}),
                                                 AddRect({700, 100, 900, 300})};
        PageClick({200 + 300 * c.pick, 200});
        ASSERT_EQ(view.SelectedObject(), objects[static_cast<std::size_t>(c.pick)]);
        EXPECT_TRUE(view.RunCommand(c.command));
        std::vector<CBasicObj*> expected;
        for (int i : c.order)
            expected.push_back(objects[static_cast<std::size_t>(i)]);
        EXPECT_EQ(PageOrder(Page()), expected);
        EXPECT_EQ(view.Undos().UndoCount(), 1);
        // Ctrl+Z and Ctrl+Y go through key events, checking that the one step restores and then
        // reapplies the exact order.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PageOrder(Page()), objects);
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(PageOrder(Page()), expected);
    }
}

TEST_F(StackingTest, EnabledOnlyWhereTheObjectCanGo)
{
    CTableView& view = MakeToolView();
    CBasicObj* bottom = AddRect({100, 100, 300, 300});
    AddRect({400, 100, 600, 300});
    CBasicObj* top = AddRect({700, 100, 900, 300});
    struct Case {
        CBasicObj* selected;
        bool up, down;
    };
    // With the bottom object only the upward commands are enabled; with the top only the downward
    // ones.
    for (const Case& c : {Case{bottom, true, false}, Case{top, false, true}}) {
        view.Select(c.selected);
        EXPECT_EQ(CanBringForward(view), c.up);
        EXPECT_EQ(ViewCommandEnabled(view, stackcmd::kBringToTop), c.up);
        EXPECT_EQ(CanSendToBack(view), c.down);
        EXPECT_EQ(CanSendBackward(view), c.down);
        EXPECT_EQ(ViewCommandEnabled(view, stackcmd::kSendBackward), c.down);
    }
    // Two objects selected, or a protected document: nothing.
    view.SetSelection({bottom, top});
    // Stacking acts on one object: two selected disables it even though bottom could rise.
    EXPECT_FALSE(CanBringForward(view));
    view.Select(bottom);
    // Protect type 1 disables the check, and the command itself returns false.
    session_.Data().m_protectType = 1;
    EXPECT_FALSE(CanBringForward(view));
    EXPECT_FALSE(view.RunCommand(stackcmd::kBringToTop));
}

TEST_F(StackingTest, InFrontOfAndBehindTheTextWithAStepPerObject)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    view.SetSelection({a, b});
    // Moving behind the text records a step per object, so two objects give two steps.
    EXPECT_TRUE(view.RunCommand(stackcmd::kBehindText));
    EXPECT_FALSE(a->IsAboveText());
    EXPECT_FALSE(b->IsAboveText());
    EXPECT_EQ(view.Undos().UndoCount(), 2);
    // Objects already there record nothing.
    view.SetSelection({a, b});
    // Objects already behind the text add no step, yet the command still reports success.
    EXPECT_TRUE(view.RunCommand(stackcmd::kBehindText));
    EXPECT_EQ(view.Undos().UndoCount(), 2);
    // Two undos, one per object, put both back above the text.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(a->IsAboveText());
    EXPECT_TRUE(b->IsAboveText());
    view.SetSelection({a});
    session_.Data().m_protectType = 1;
    // In a protected document the command fails and a stays above the text.
    EXPECT_FALSE(view.RunCommand(stackcmd::kBehindText));
    EXPECT_TRUE(a->IsAboveText());
}

TEST_F(StackingTest, APageRefusesAnOrderOfOtherObjects)
{
    MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    CRectangle stranger;
    // None of these is the page's objects each exactly once: too few, a duplicate, an object not
    // on the page, or a repeat with an extra entry.
    const std::vector<std::vector<CBasicObj*>> refused = {{a}, {a, a}, {a, &stranger}, {a, b, a}};
    for (const auto& order : refused) {
        EXPECT_FALSE(Page().SetObjectOrder(order));
        // A refused order leaves the list as it was.
        EXPECT_EQ(PageOrder(Page()), (std::vector<CBasicObj*>{a, b}));
    }
    // The page's own objects, each once, in a new order, are accepted.
    EXPECT_TRUE(Page().SetObjectOrder({b, a}));
    EXPECT_EQ(PageOrder(Page()), (std::vector<CBasicObj*>{b, a}));
}

} // namespace
} // namespace lanmo::test
