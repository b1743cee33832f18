/*
 * Supplies the default unit conversions of ObjectView. Single lengths go through the shared MulDiv
 * helpers with the view's zoom and DPI; points convert each coordinate, and rectangles convert
 * their two corners.
 */
#include "component/model/object_view.h"

#include "platform/muldiv.h"

namespace lanmo {

ObjectView::~ObjectView() = default;

int ObjectView::DocToDevice(int v) const { return lanmo::DocToDevice(v, Zoom(), Dpi()); }

int ObjectView::DeviceToDoc(int p) const { return lanmo::DeviceToDoc(p, Zoom(), Dpi()); }

Point ObjectView::DocToDevice(Point p) const { return {DocToDevice(p.x), DocToDevice(p.y)}; }

Point ObjectView::DeviceToDoc(Point p) const { return {DeviceToDoc(p.x), DeviceToDoc(p.y)}; }

Rect ObjectView::DocToDevice(const Rect& r) const
{
    // Rectangles go through the virtual Point overloads, so a derived view's origin shift applies
    // to both corners.
    const Point a = DocToDevice(Point{r.left, r.top});
    const Point b = DocToDevice(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

Rect ObjectView::DeviceToDoc(const Rect& r) const
{
    const Point a = DeviceToDoc(Point{r.left, r.top});
    const Point b = DeviceToDoc(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

} // namespace lanmo
