/*
 * A straight line object whose bounds hold the start at (left, top) and the end at (right,
 * bottom), never normalised. Hit-testing, handles, visual bounds and the status text all come from
 * those two points. Serialize writes the base data, then the pen fields, then the wrap data, and
 * loading must read them in that order. Draw paints the segment first and then lets
 * CBasicObj::Draw run.
 */
#include "component/draw/line.h"

#include "component/draw/shape_support.h"
#include "component/model/archive.h"
#include "component/model/class_kind.h"

#include <cmath>

namespace lanmo {

// Registered with 2001, the schema number that Serialize compares the stored schema against when
// loading.
LANMO_IMPLEMENT_CLASS(CLine, CBasicObj, 2001)

void CLine::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    // Pen fields follow the base data in both directions, so storing and loading must keep this
    // order.
    SerializePenFields(ar);
    // Storing always writes the wrap data, but loading reads it only from schema 2001 on. A file
    // at schema 2000, for example, ends after the pen fields.
    if (ar.IsStoring())
        SerializeWrap(ar);
    else if (ar.StoredSchema() >= 2001)
        SerializeWrap(ar);
}

void CLine::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    // The pen is copied only from another CLine. Any other object passes on just the base fields,
    // and this line keeps its own pen.
    if (const auto* o = dynamic_cast<const CLine*>(&other))
        pen_ = o->pen_;
}

void CLine::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Stored raw so that the direction from start to end survives; normalising would swap the ends
    // of a line drawn right to left.
    SetRectRaw(l, t, r, b);
}

Rect CLine::GetVisualBounds() const
{
    // A horizontal or vertical line would give an empty rectangle, so each zero side is widened by
    // one unit; for example, (5,5)-(20,5) becomes (5,5)-(20,6).
    Rect r = bounds_.Normalized();
    if (r.right == r.left)
        ++r.right;
    if (r.bottom == r.top)
        ++r.bottom;
    return r;
}

std::optional<Point> CLine::GetHandlePoint(const ObjectView& view, int n) const
{
    // Only handle 1 (the start) and handle 5 (the end) exist; any other index gives nothing.
    if (n != 1 && n != 5)
        return std::nullopt;
    Point p = n == 1 ? Start() : End();
    const Point other = n == 1 ? End() : Start();
    if (parent_) {
        // Inside a parent the handles sit a little inside the line, so that
        // they stay apart from the parent's own.
        const int inset = view.DeviceToDoc(6);
        // Each coordinate moves inset units toward the other end and stays put when the two are
        // equal. For example, start (0,0), end (100,0) and inset 6 put the start handle at (6,0).
        auto towards = [inset](int32_t v, int32_t to) { return v < to ? v + inset : v > to ? v - inset : v; };
        p = {towards(p.x, other.x), towards(p.y, other.y)};
    }
    return p;
}

bool CLine::IntersectsRect(const ObjectView& view, const Rect& rect) const
{
    const Rect n = rect.Normalized();
    // A rectangle of at most one unit each way counts as a click: it hits within 3 device pixels
    // of the segment. A larger rectangle hits only when it contains an end point, so a box that
    // crosses only the middle of the line misses.
    if (n.Width() <= 1 && n.Height() <= 1)
        return DistanceToSegment({n.left, n.top}, Start(), End()) <= view.DeviceToDoc(3);
    auto inside = [&n](Point p) { return p.x >= n.left && p.x <= n.right && p.y >= n.top && p.y <= n.bottom; };
    return inside(Start()) || inside(End());
}

bool CLine::MoveBy(ObjectView& view, int32_t dx, int32_t dy)
{
    // A line drawn in a table cell moves with its cell only.
    if (parent_ && IsKindOfName(*parent_, "CTableCell"))
        return false;
    return CBasicObj::MoveBy(view, dx, dy);
}

GbkString CLine::GetInfoText() const
{
    // The length is the raw distance between the corners, divided by 10 for the text. The
    // coordinates go through Mm instead.
    const double len = std::hypot(double(bounds_.right) - bounds_.left, double(bounds_.bottom) - bounds_.top);
    return StatusText(QString::asprintf("起点:( %.1f, %.1f), 终点:( %.1f, %.1f), 长度: %.1f (毫米)", Mm(bounds_.left),
                                        Mm(bounds_.top), Mm(bounds_.right), Mm(bounds_.bottom), len / 10.0));
}

void CLine::DrawSegment(DrawContext& dc) const
{
    // keep lasts to the end of the method, so whatever the Saver restores is back before Draw
    // continues with the base class.
    DrawContext::Saver keep(dc);
    dc.SetLinePen(pen_.style, pen_.color, pen_.width);
    dc.Line(dc.ToDevice(Start()), dc.ToDevice(End()));
}

void CLine::Draw(ObjectView& view, DrawContext& dc)
{
    // The segment is painted before the base class draws.
    DrawSegment(dc);
    CBasicObj::Draw(view, dc);
}

void CLine::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "直线属性");
}

} // namespace lanmo
