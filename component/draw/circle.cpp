#include "component/draw/circle.h"

#include "component/draw/shape_sheet.h"
#include "component/model/archive.h"

#include <cmath>
#include <numbers>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CCircle, CFilledObj, 2003)

void CCircle::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(centre_.x);
        ar.WriteInt32(centre_.y);
        ar.WriteInt32(radius_);
        ar.WriteInt32(pen_.style);
        ar.WriteUInt32(pen_.color);
        ar.WriteInt32(pen_.width);
        SerializeWrap(ar);
        ar.WriteWord(uint16_t(startAngle_));
        ar.WriteWord(uint16_t(endAngle_));
        ar.WriteWord(uint16_t(arcKind_));
        ar.WriteString(name_);
    } else {
        const int schema = ar.StoredSchema();
        centre_.x = ar.ReadInt32();
        centre_.y = ar.ReadInt32();
        radius_ = ar.ReadInt32();
        pen_.style = ar.ReadInt32();
        pen_.color = ar.ReadUInt32();
        pen_.width = ar.ReadInt32();
        if (schema > 2000)
            SerializeWrap(ar);
        if (schema > 2001) {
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
        centre_ = o->centre_;
        radius_ = o->radius_;
        pen_ = o->pen_;
        startAngle_ = o->startAngle_;
        endAngle_ = o->endAngle_;
        arcKind_ = o->arcKind_;
        name_ = o->name_;
    }
}

Rect CCircle::GetVisualBounds() const
{
    const int32_t r = std::abs(radius_);
    return {centre_.x - r, centre_.y - r, centre_.x + r, centre_.y + r};
}

void CCircle::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    const Rect n = Rect{l, t, r, b}.Normalized();
    centre_ = {n.left + n.Width() / 2, n.top + n.Height() / 2};
    radius_ = std::max(1, std::min(n.Width(), n.Height()) / 2);
    bounds_ = n;
}

void CCircle::Offset(int32_t dx, int32_t dy)
{
    centre_ = {centre_.x + dx, centre_.y + dy};
    bounds_ = bounds_.Offset(dx, dy);
}

std::optional<Point> CCircle::GetHandlePoint(const ObjectView&, int n) const
{
    switch (n) {
    case 2: return Point{centre_.x - radius_, centre_.y};
    case 4: return Point{centre_.x, centre_.y + radius_};
    case 6: return Point{centre_.x + radius_, centre_.y};
    case 8: return Point{centre_.x, centre_.y - radius_};
    case kMoveHandle: return centre_;
    default: return std::nullopt;
    }
}

HandleCursor CCircle::GetHandleCursor(int handle) const
{
    return CFilledObj::GetHandleCursor(handle);
}

bool CCircle::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    Invalidate(view, true);
    if (handle == kMoveHandle) {
        centre_ = point;
    } else {
        const double d = std::hypot(double(point.x) - centre_.x, double(point.y) - centre_.y);
        radius_ = std::max<int32_t>(1, int32_t(d));
    }
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

bool CCircle::IntersectsRect(const ObjectView& view, const Rect& rect) const
{
    const Rect n = rect.Normalized();
    if (n.Width() <= 1 && n.Height() <= 1) {
        const double d = std::hypot(double(n.left) - centre_.x, double(n.top) - centre_.y);
        if (transparent_ != 0 && !fillImage_)
            return std::abs(d - radius_) <= view.DeviceToDoc(3);
        return d < radius_;
    }
    const Rect v = GetVisualBounds();
    return n.left <= v.left && n.top <= v.top && n.right >= v.right && n.bottom >= v.bottom;
}

GbkString CCircle::GetInfoText() const
{
    return StatusText(QString::asprintf("圆心:(%.1f, %.1f), 半径:%.1f 毫米", Mm(centre_.x), Mm(centre_.y), Mm(radius_)));
}

bool CCircle::IsPartial() const
{
    return startAngle_ != 0 || (std::abs(endAngle_ - 360) > 2 && endAngle_ > 2);
}

void CCircle::Draw(ObjectView& view, DrawContext& dc)
{
    const Rect d = dc.ToDevice(GetVisualBounds());
    {
        DrawContext::Saver keep(dc);
        if (IsPartial()) {
            const Point c = dc.ToDevice(centre_);
            const double r = std::max(1, dc.ToDevice(radius_)) + 1.0;
            auto ray = [&](int degrees) {
                const double a = degrees * std::numbers::pi / 180.0;
                return Point{int(std::lround(c.x + r * std::cos(a))), int(std::lround(c.y - r * std::sin(a)))};
            };
            const Point from = ray(startAngle_), to = ray(endAngle_);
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

void CCircle::ShowProperties(ObjectView& view)
{
    RunShapeProperties(*this, view);
}

void CCircle::SetPenStyle(ObjectView& view, int style)
{
    pen_.style = style;
    pen_.width = DefaultPenWidth(style);
    Changed(view);
}

void CCircle::SetPenColor(ObjectView& view, uint32_t colour)
{
    pen_.color = colour;
    Changed(view);
}

void CCircle::SetPenWidth(ObjectView& view, int width)
{
    pen_.width = width;
    Changed(view);
}

} // namespace lanmo
