/*
 * Keeps a circle as centre and radius. SetBounds fits it into the normalized rectangle, and every
 * bounds query is derived from it. Loading checks the stored schema, so older records without the
 * wrap, angles or name fields still read. Drawing chooses between a whole ellipse and an arc, pie
 * or chord from the two angles, then hands over to CBasicObj::Draw.
 */
#include "component/draw/circle.h"

#include "component/model/archive.h"

#include <cmath>
#include <numbers>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CCircle, CFilledObj, 2003)

void CCircle::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        circle_.Serialize(ar);
        SerializePenFields(ar);
        SerializeWrap(ar);
        ar.WriteWord(uint16_t(startAngle_));
        ar.WriteWord(uint16_t(endAngle_));
        ar.WriteWord(uint16_t(arcKind_));
        ar.WriteString(name_);
    } else {
        // Writing always emits every field. Reading takes the wrap from schema 2001 on, the angles
        // from 2002 on, and the name from 2003 on. A schema-2001 record therefore keeps the
        // default angles 0 and 360.
        const int schema = ar.StoredSchema();
        circle_.Serialize(ar);
        SerializePenFields(ar);
        if (schema > 2000)
            SerializeWrap(ar);
        if (schema > 2001) {
            // Angles are written as unsigned words and read back as int16_t, so negative angles
            // survive the round trip.
            startAngle_ = int16_t(ar.ReadWord());
            endAngle_ = int16_t(ar.ReadWord());
            arcKind_ = int16_t(ar.ReadWord());
        }
        if (schema > 2002)
            name_ = ar.ReadString();
    }
}

void CCircle::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CCircle*>(&other)) {
        circle_ = o->circle_;
        pen_ = o->pen_;
        startAngle_ = o->startAngle_;
        endAngle_ = o->endAngle_;
        arcKind_ = o->arcKind_;
        name_ = o->name_;
    }
}

void CCircle::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    bounds_ = Rect{l, t, r, b}.Normalized();
    circle_.FitInto(bounds_);
}

void CCircle::Offset(int32_t dx, int32_t dy)
{
    circle_.Offset(dx, dy);
    bounds_ = bounds_.Offset(dx, dy);
}

std::optional<Point> CCircle::GetHandlePoint(const ObjectView&, int n) const
{
    return circle_.HandlePoint(n);
}

bool CCircle::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    // Invalidating before and after the change repaints both the old and the new area. If
    // ResizeAllowed refuses, the circle is left as it was.
    Invalidate(view, true);
    circle_.MoveHandle(handle, point);
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

bool CCircle::IntersectsRect(const ObjectView& view, const Rect& rect) const
{
    const Rect n = rect.Normalized();
    // A rectangle at most 1 unit each way counts as a point click. A transparent circle without a
    // fill image is hit only within 3 device pixels of its rim; any other circle is hit anywhere
    // inside. Otherwise a drag rectangle must enclose the whole circle.
    if (n.Width() <= 1 && n.Height() <= 1) {
        const double d = std::hypot(double(n.left) - circle_.centre.x, double(n.top) - circle_.centre.y);
        if (transparent_ != 0 && !fillImage_)
            return std::abs(d - circle_.radius) <= view.DeviceToDoc(3);
        return d < circle_.radius;
    }
    const Rect v = GetVisualBounds();
    return n.left <= v.left && n.top <= v.top && n.right >= v.right && n.bottom >= v.bottom;
}

GbkString CCircle::GetInfoText() const
{
    return StatusText(QString::asprintf("圆心:(%.1f, %.1f), 半径:%.1f 毫米", Mm(circle_.centre.x), Mm(circle_.centre.y), Mm(circle_.radius)));
}

bool CCircle::IsPartial() const
{
    // Full circle means start 0 and an end within 2 degrees of 360, or an end of 2 or less. For
    // example, end 358 is full and end 90 is partial.
    return startAngle_ != 0 || (std::abs(endAngle_ - 360) > 2 && endAngle_ > 2);
}

void CCircle::Draw(ObjectView& view, DrawContext& dc)
{
    const Rect d = dc.ToDevice(GetVisualBounds());
    {
        DrawContext::Saver keep(dc);
        if (IsPartial()) {
            const Point c = dc.ToDevice(circle_.centre);
            // The rays end 1 pixel outside the radius, so the points lie just beyond the ellipse.
            // y is subtracted because device y grows downward, which makes angles run
            // counter-clockwise. At 90 degrees the point is straight above the centre.
            const double r = std::max(1, dc.ToDevice(circle_.radius)) + 1.0;
            auto ray = [&](int degrees) {
                const double a = degrees * std::numbers::pi / 180.0;
                return Point{int(std::lround(c.x + r * std::cos(a))), int(std::lround(c.y - r * std::sin(a)))};
            };
            const Point from = ray(startAngle_), to = ray(endAngle_);
            // kArc is filled like a pie and only outlined as an arc. Saver restores the context
            // before CBasicObj::Draw runs.
            FillRegion(dc, arcKind_ == kChord ? Region::FromChord(d, from, to) : Region::FromPie(d, from, to));
            dc.SetLinePen(pen_.style, pen_.color, pen_.width);
            dc.SetBrush(Brush::Null());
            if (arcKind_ == kPie)
                dc.Pie(d, from, to);
            else if (arcKind_ == kChord)
                dc.Chord(d, from, to);
            else
                dc.Arc(d, from, to);
        } else {
            FillEllipse(dc, d);
            dc.SetLinePen(pen_.style, pen_.color, pen_.width);
            dc.SetBrush(Brush::Null());
            dc.Ellipse(d);
        }
    }
    CBasicObj::Draw(view, dc);
}

void CCircle::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "对象属性");
}

} // namespace lanmo
