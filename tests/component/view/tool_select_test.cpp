// The selection tool with real mouse and key events: Shift-click adds and
// removes, drags move (onto the next page too) and resize, Ctrl-drags copy,
// the rubber band selects, and every change is one undo step.
#include "tests/component/view/tool_test_support.h"

#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

using ToolSelectTest = ToolTest;

TEST_F(ToolSelectTest, ShiftClickAddsAndRemoves)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({500, 100, 700, 300});
    struct Step {
        Point at;
        bool shift;
        std::vector<CBasicObj*> selection;
    };
    const Step steps[] = {
        {{200, 200}, false, {a}},  {{600, 200}, true, {a, b}}, {{600, 200}, true, {a}},
        {{200, 200}, true, {}},    {{600, 200}, true, {b}},    {{200, 200}, false, {a}},
    };
    for (const Step& s : steps) {
        PageClick(s.at, s.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(view.Selection(), s.selection) << s.at.x << (s.shift ? " shift" : "");
    }
    // Shift with the right button deselects the object under the pointer.
    PageClick({600, 200}, Qt::ShiftModifier);
    PageRightClick({200, 200}, Qt::ShiftModifier);
    EXPECT_EQ(view.Selection(), (std::vector<CBasicObj*>{b}));
    // A click on empty page area deselects and hands over to the text tool.
    PageClick({1500, 1500});
    EXPECT_TRUE(view.Selection().empty());
    EXPECT_TRUE(view.TextToolCurrent());
}

TEST_F(ToolSelectTest, DragMovesAndAHandleResizesWithOneStepEach)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    PageClick({200, 200});
    PageDrag({200, 200}, {260, 240});
    EXPECT_EQ(a->GetBounds(), (Rect{160, 140, 360, 340}));
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    // Handle 5, the bottom-right corner.
    PageDrag({360, 340}, {500, 600});
    EXPECT_EQ(a->GetBounds(), (Rect{160, 140, 500, 600}));
    EXPECT_EQ(view.Undos().UndoCount(), 2);
    view.Undo();
    EXPECT_EQ(a->GetBounds(), (Rect{160, 140, 360, 340}));
    view.Undo();
    EXPECT_EQ(a->GetBounds(), (Rect{100, 100, 300, 300}));
    // A press and release without movement changes nothing.
    PageDrag({200, 200}, {200, 200});
    EXPECT_EQ(a->GetBounds(), (Rect{100, 100, 300, 300}));
}

TEST_F(ToolSelectTest, CtrlDragCopiesAndCtrlClickCopiesNothing)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    // Ctrl-click without movement: no copy and no step.
    PageClick({200, 200}, Qt::ControlModifier);
    EXPECT_EQ(Page().Objects().size(), 1u);
    EXPECT_EQ(view.Undos().UndoCount(), 0);
    EXPECT_FALSE(session_.IsModified());
    EXPECT_EQ(view.Selection(), (std::vector<CBasicObj*>{a}));
    // Ctrl-drag: the original stays, the copy lands; one undo removes it.
    PageDrag({200, 200}, {700, 600}, Qt::ControlModifier);
    ASSERT_EQ(Page().Objects().size(), 2u);
    EXPECT_EQ(a->GetBounds(), (Rect{100, 100, 300, 300}));
    CBasicObj* copy = Page().Objects().back().get();
    EXPECT_EQ(copy->GetBounds(), (Rect{600, 500, 800, 700}));
    EXPECT_EQ(view.Selection(), (std::vector<CBasicObj*>{copy}));
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    view.Undo();
    ASSERT_EQ(Page().Objects().size(), 1u);
    EXPECT_EQ(Page().Objects().front().get(), a);
}

TEST_F(ToolSelectTest, DraggingOntoTheNextPageMovesTheObjectAndUndoBringsItBack)
{
    CTableView& view = MakeView(1000, 800, 2);
    view.SetZoom(kZoomTwoPages, 0);
    ASSERT_EQ(view.PagesPerRow(), 2);
    CBasicObj* a = AddRect({100, 100, 500, 500});
    const Point grab{300, 300};
    PageClick(grab);
    ASSERT_EQ(view.SelectedObject(), a);
    // The same place on page 2, in page 1's coordinates.
    const Rect first = view.PageWindowRect(0), second = view.PageWindowRect(1);
    const Point target{grab.x + view.DeviceToDoc(second.left - first.left), grab.y};
    PageDrag(grab, target);
    EXPECT_TRUE(Page(0).Objects().empty());
    ASSERT_EQ(Page(1).Objects().size(), 1u);
    EXPECT_EQ(Page(1).Objects().front().get(), a);
    EXPECT_EQ(view.CurrentPage(), 1);
    EXPECT_NEAR(a->GetBounds().left, 100, 10);
    EXPECT_NEAR(a->GetBounds().top, 100, 10);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    view.Undo();
    ASSERT_EQ(Page(0).Objects().size(), 1u);
    EXPECT_TRUE(Page(1).Objects().empty());
    EXPECT_EQ(a->GetBounds(), (Rect{100, 100, 500, 500}));
}

TEST_F(ToolSelectTest, RubberBandAfterTheSelectCommandSelectsWhatLiesInside)
{
    CTableView& view = MakeToolView();
    CBasicObj* a = AddRect({100, 100, 300, 300});
    CBasicObj* b = AddRect({400, 100, 600, 300});
    AddRect({700, 100, 900, 300});
    ASSERT_TRUE(view.RunCommand(viewcmd::kSelectTool));
    PageDrag({50, 50}, {650, 350});
    EXPECT_EQ(view.Selection(), (std::vector<CBasicObj*>{a, b}));
    // A click on empty area still places the caret.
    PageClick({1500, 1500});
    EXPECT_TRUE(view.Selection().empty());
    EXPECT_TRUE(view.TextToolCurrent());
    // Without the command a drag on empty area selects text, not objects.
    PageDrag({50, 50}, {650, 350});
    EXPECT_TRUE(view.Selection().empty());
}

TEST_F(ToolSelectTest, AMoveUnderWayShowsTheDottedOutlineWhereTheObjectWillLand)
{
    CTableView& view = MakeToolView();
    AddRect({100, 100, 200, 200});
    PageClick({150, 150});
    // Black dots along the top edge of the landing place, in the window.
    auto dotsAlongTop = [&](Rect r) {
        const QImage image = view.viewport()->grab().toImage();
        const Point from = view.PageToWindow({r.left, r.top}), to = view.PageToWindow({r.right, r.top});
        // The visual bounds may lie a pen's width outside the bounds.
        int dots = 0;
        for (int y = from.y - 4; y <= from.y + 4; ++y) {
            int row = 0;
            for (int x = from.x + 8; x < to.x - 8; ++x)
                row += image.pixelColor(x, y).lightness() < 60 ? 1 : 0;
            dots = std::max(dots, row);
        }
        return dots;
    };
    const Rect landing{300, 250, 400, 350};
    EXPECT_EQ(dotsAlongTop(landing), 0);
    Mouse(QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {350, 300}, Qt::NoButton, Qt::LeftButton);
    EXPECT_GT(dotsAlongTop(landing), 20);
    Mouse(QEvent::MouseButtonRelease, {350, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Page().Objects().front()->GetBounds(), landing);
}

TEST_F(ToolSelectTest, SelectAllThenAnArrowKeyMovesEveryObject)
{
    CTableView& view = MakeToolView();
    std::vector<CBasicObj*> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(AddRect({100 + i * 200, 100, 250 + i * 200, 250}));
    PageClick({150, 150});
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.Selection(), all);
    Key(Qt::Key_Right);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(all[size_t(i)]->GetBounds().left, 102 + i * 200);
}

} // namespace
} // namespace lanmo::test
