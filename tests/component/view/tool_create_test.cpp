// The creation tools, chosen by their commands and driven by real mouse
// events: a drag makes one object with the dragged bounds, a click makes
// nothing, polylines collect their points and end on a right click, a
// double-click or a click on the last point.
#include "tests/component/view/tool_test_support.h"

#include "component/draw/draw_rect.h"
#include "component/draw/poly_line.h"
#include "component/model/class_kind.h"
#include "component/view/view_commands.h"

namespace lanmo::test {
namespace {

using ToolCreateTest = ToolTest;

TEST_F(ToolCreateTest, RectangleDragMakesOneRectangleWithThoseBounds)
{
    CTableView& view = MakeToolView();
    ASSERT_TRUE(view.RunCommand(2864));
    EXPECT_EQ(view.ToolType(), kRectangleTool);
    PageDrag({100, 100}, {600, 400});
    ASSERT_EQ(Page().Objects().size(), 1u);
    CBasicObj* obj = Page().Objects().front().get();
    EXPECT_TRUE(IsKindOfName(*obj, "CRectangle"));
    EXPECT_EQ(obj->GetBounds(), (Rect{100, 100, 600, 400}));
    // The tool lasts one object; the new object is selected; one step.
    EXPECT_EQ(view.ToolType(), kSelectToolType);
    EXPECT_EQ(view.SelectedObject(), obj);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    view.Undo();
    EXPECT_TRUE(Page().Objects().empty());
}

TEST_F(ToolCreateTest, EveryCreationCommandMakesItsShapeAndAClickMakesNothing)
{
    struct Case {
        int command;
        const char* className;
        int drawRectKind;   // -1: not a CDrawRect
    };
    const Case cases[] = {
        {2863, "CArrowLine", -1}, {2864, "CRectangle", -1}, {2866, "CDrawRect", 1}, {2867, "CDrawRect", 2},
        {33075, "CCircle", -1},   {33176, "CDrawRect", 4},  {33178, "CDrawRect", 5}, {33180, "CDrawRect", 6},
        {33181, "CDrawRect", 7},  {33182, "CDrawRect", 8},  {33185, "CDrawRect", 9}, {33183, "CDrawRect", 10},
    };
    for (const Case& c : cases) {
        CTableView& view = MakeToolView();
        // A click without movement: nothing made, nothing modified, the
        // selection tool current again.
        ASSERT_TRUE(view.RunCommand(c.command)) << c.command;
        PageClick({300, 300});
        EXPECT_TRUE(Page().Objects().empty()) << c.command;
        EXPECT_EQ(view.ToolType(), kSelectToolType) << c.command;
        EXPECT_FALSE(session_.IsModified()) << c.command;
        EXPECT_EQ(view.Undos().UndoCount(), 0) << c.command;
        // A drag makes the shape.
        ASSERT_TRUE(view.RunCommand(c.command));
        PageDrag({200, 200}, {700, 500});
        ASSERT_EQ(Page().Objects().size(), 1u) << c.command;
        const CBasicObj& obj = *Page().Objects().front();
        EXPECT_STREQ(obj.GetRuntimeClass().name, c.className) << c.command;
        if (c.drawRectKind >= 0) {
            EXPECT_EQ(dynamic_cast<const CDrawRect&>(obj).GetShape(), c.drawRectKind) << c.command;
        }
        EXPECT_TRUE(session_.IsModified());
    }
}

TEST_F(ToolCreateTest, LineKeepsItsDirection)
{
    CTableView& view = MakeToolView();
    ASSERT_TRUE(view.RunCommand(2863));
    PageDrag({600, 100}, {100, 400});
    ASSERT_EQ(Page().Objects().size(), 1u);
    EXPECT_EQ(Page().Objects().front()->GetBounds(), (Rect{600, 100, 100, 400}));
}

TEST_F(ToolCreateTest, PolylinesCollectTheirPointsAndEndFourWays)
{
    enum class End { RightClick, DoubleClick, ClickOnLast };
    struct Case {
        int command;
        int kind;
        std::vector<Point> clicks;
        End end;
        std::vector<Point> expected;   // empty: nothing made
    };
    const Point a{100, 100}, b{500, 150}, c{300, 500};
    const Case cases[] = {
        {33134, CPolyLine::kOpen, {a, b, c}, End::RightClick, {a, b, c}},
        {33137, CPolyLine::kClosed, {a, b}, End::DoubleClick, {a, b, c}},
        {33161, CPolyLine::kClosedCurve, {a, b, c}, End::ClickOnLast, {a, b, c}},
        // One click, then a right click: the moving point is the second.
        {33134, CPolyLine::kOpen, {a}, End::RightClick, {a, c}},
        // A click on the first point again: fewer than two points, nothing.
        {33134, CPolyLine::kOpen, {a}, End::ClickOnLast, {}},
    };
    for (const Case& k : cases) {
        CTableView& view = MakeToolView();
        ASSERT_TRUE(view.RunCommand(k.command));
        for (const Point& p : k.clicks)
            PageClick(p);
        Mouse(QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton);
        switch (k.end) {
        case End::RightClick: PageRightClick(c); break;
        case End::DoubleClick: PageDoubleClick(c); break;
        case End::ClickOnLast: PageClick(k.clicks.back()); break;
        }
        EXPECT_EQ(view.ToolType(), kSelectToolType) << k.command;
        if (k.expected.empty()) {
            EXPECT_TRUE(Page().Objects().empty()) << k.command;
            EXPECT_EQ(view.Undos().UndoCount(), 0);
            continue;
        }
        ASSERT_EQ(Page().Objects().size(), 1u) << k.command;
        const auto& poly = dynamic_cast<const CPolyLine&>(*Page().Objects().front());
        EXPECT_EQ(poly.GetKind(), k.kind);
        EXPECT_EQ(poly.Points(), k.expected) << k.command << " " << int(k.end);
        // Every ending records the figure's step: one undo takes it away.
        EXPECT_EQ(view.Undos().UndoCount(), 1) << k.command << " " << int(k.end);
        view.Undo();
        EXPECT_TRUE(Page().Objects().empty());
        // Later clicks belong to the selection tool again.
        PageClick({1500, 1500});
        EXPECT_TRUE(Page().Objects().empty());
    }
}

TEST_F(ToolCreateTest, ProtectedDocumentsCreateNothing)
{
    CTableView& view = MakeToolView();
    session_.Data().m_protectType = 1;
    EXPECT_FALSE(view.RunCommand(2864));
    EXPECT_FALSE(ViewCommandEnabled(view, 33134));
    PageDrag({100, 100}, {600, 400});
    EXPECT_TRUE(Page().Objects().empty());
}

} // namespace
} // namespace lanmo::test
