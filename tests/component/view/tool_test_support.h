#pragma once
// Mouse gestures in page units for the tool tests: real Qt events at the
// window points of page points (at 400 % a pixel is less than a unit, so
// page points come back exactly).

#include "tests/component/view/table_view_fixture.h"

#include "component/draw/rectangle.h"
#include "component/model/table_page.h"
#include "component/view/tools/draw_tool.h"
#include "component/view/undo_manager.h"

#include <QMouseEvent>

namespace lanmo::test {

// The objects of a page in their stacking order, bottom first.
inline std::vector<CBasicObj*> PageOrder(const CTablePage& page)
{
    std::vector<CBasicObj*> order;
    for (const auto& obj : page.Objects())
        order.push_back(obj.get());
    return order;
}

class ToolTest : public TableViewTest {
protected:
    void TearDown() override
    {
        CDrawTool::Reset();
        TableViewTest::TearDown();
    }

    CTableView& MakeToolView(int pages = 1)
    {
        CTableView& view = MakeView(1000, 800, pages);
        view.SetZoom(kZoomPercent, 400);
        return view;
    }
    CTablePage& Page(int i = 0) const { return *session_.Data().GetWorkForm(0)->GetPage(i); }

    void Mouse(QEvent::Type type, Point pagePoint, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Point w = view_->PageToWindow(pagePoint);
        const QPointF at(w.x, w.y);
        QMouseEvent event(type, at, view_->viewport()->mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(view_->viewport(), &event);
    }
    void PageClick(Point p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void PageDoubleClick(Point p)
    {
        PageClick(p);
        Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void PageRightClick(Point p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton, mods);
        Mouse(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton, mods);
    }
    // Press at `from`, four moves, release at `to` (points of the page that
    // is current at the press).
    void PageDrag(Point from, Point to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove,
                  {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4}, Qt::NoButton,
                  Qt::LeftButton, mods);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    // A white rectangle above the text on page `page`.
    CBasicObj* AddRect(Rect r, int page = 0)
    {
        auto rect = std::make_unique<CRectangle>();
        rect->SetBounds(r.left, r.top, r.right, r.bottom);
        rect->SetAboveText();
        return Page(page).AppendObject(std::move(rect));
    }
};

} // namespace lanmo::test
