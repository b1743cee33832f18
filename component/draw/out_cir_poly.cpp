#include "component/draw/out_cir_poly.h"

#include "component/draw/shape_sheet.h"
#include "component/model/archive.h"

#include <bit>
#include <cmath>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(COutCirPoly, CFilledObj, 2002)

void COutCirPoly::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(uint16_t(sides_));
        ar.WriteUInt32(std::bit_cast<uint32_t>(rotation_));
        ar.WriteInt32(centre_.x);
        ar.WriteInt32(centre_.y);
        ar.WriteInt32(radius_);
        ar.WriteInt32(pen_.style);
        ar.WriteUInt32(pen_.color);
        ar.WriteInt32(pen_.width);
        SerializeWrap(ar);
        ar.WriteString(name_);
    } else {
        const int schema = ar.StoredSchema();
        sides_ = int16_t(ar.ReadWord());
        rotation_ = std::bit_cast<float>(ar.ReadUInt32());
        centre_.x = ar.ReadInt32();
        centre_.y = ar.ReadInt32();
        radius_ = ar.ReadInt32();
        pen_.style = ar.ReadInt32();
        pen_.color = ar.ReadUInt32();
        pen_.width = ar.ReadInt32();
        if (schema > 2000)
            SerializeWrap(ar);
        if (schema > 2001)
            name_ = ar.ReadString();
    }
}

void COutCirPoly::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const COutCirPoly*>(&other)) {
        sides_ = o->sides_;
        rotation_ = o->rotation_;
        centre_ = o->centre_;
        radius_ = o->radius_;
        pen_ = o->pen_;
        name_ = o->name_;
    }
}

Rect COutCirPoly::GetVisualBounds() const
{
    const int32_t r = std::abs(radius_);
    return {centre_.x - r, centre_.y - r, centre_.x + r, centre_.y + r};
}

void COutCirPoly::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    const Rect n = Rect{l, t, r, b}.Normalized();
    centre_ = {n.left + n.Width() / 2, n.top + n.Height() / 2};
    radius_ = std::max(1, std::min(n.Width(), n.Height()) / 2);
    bounds_ = n;
}

void COutCirPoly::Offset(int32_t dx, int32_t dy)
{
    centre_ = {centre_.x + dx, centre_.y + dy};
    bounds_ = bounds_.Offset(dx, dy);
}

std::vector<Point> COutCirPoly::Vertices() const
{
    std::vector<Point> pts;
    if (!IsDrawable())
        return pts;
    // A rotation that is not a finite number (a damaged file) draws unturned.
    const double rot = std::isfinite(rotation_) ? std::fmod(double(rotation_), 360.0) : 0.0;
    const double a = rot * 0.0174533;
    pts.reserve(size_t(sides_));
    for (int i = 0; i < sides_; ++i) {
        const double t = a + i * 6.28318 / sides_;
        pts.push_back({int32_t(centre_.x + radius_ * std::cos(t)), int32_t(centre_.y - radius_ * std::sin(t))});
    }
    return pts;
}

std::optional<Point> COutCirPoly::GetHandlePoint(const ObjectView&, int n) const
{
    switch (n) {
    case 2: return Point{centre_.x - radius_, centre_.y};
    case 4: return Point{centre_.x, centre_.y + radius_};
    case 6: return Point{centre_.x + radius_, centre_.y};
    case 8: return Point{centre_.x, centre_.y - radius_};
    case kMoveHandle: return centre_;
    case kRotateHandle: {
        const auto v = Vertices();
        if (v.empty())
            return std::nullopt;
        return v.front();
    }
    default: return std::nullopt;
    }
}

HandleCursor COutCirPoly::GetHandleCursor(int handle) const
{
    return CFilledObj::GetHandleCursor(handle);
}

bool COutCirPoly::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    Invalidate(view, true);
    if (handle == kMoveHandle) {
        centre_ = point;
    } else if (handle == kRotateHandle) {
        if (point != centre_)
            rotation_ = float(RayAngle(centre_, point));
    } else {
        const double d = std::hypot(double(point.x) - centre_.x, double(point.y) - centre_.y);
        radius_ = std::max<int32_t>(1, int32_t(d));
    }
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

bool COutCirPoly::IntersectsRect(const ObjectView&, const Rect& rect) const
{
    if (!IsDrawable())
        return false;
    return Region::FromPolygon(Vertices()).Intersects(rect);
}

void COutCirPoly::SetAngle(int32_t tenths)
{
    rotation_ = float(tenths) / 10.0f;
}

int32_t COutCirPoly::GetAngle() const
{
    return std::isfinite(rotation_) ? int32_t(std::fmod(double(rotation_), 360.0) * 10.0) : 0;
}

void COutCirPoly::Draw(ObjectView& view, DrawContext& dc)
{
    if (IsDrawable()) {
        std::vector<Point> dev;
        for (const Point& p : Vertices())
            dev.push_back(dc.ToDevice(p));
        FillPolygon(dc, dev);
        DrawContext::Saver keep(dc);
        dc.SetLinePen(pen_.style, pen_.color, pen_.width);
        dev.push_back(dev.front());
        dc.Polyline(dev);
    }
    CBasicObj::Draw(view, dc);
}

void COutCirPoly::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "对象属性");
}

void COutCirPoly::ShowProperties(ObjectView& view)
{
    RunShapeProperties(*this, view);
}

void COutCirPoly::SetPenStyle(ObjectView& view, int style)
{
    pen_.style = style;
    pen_.width = DefaultPenWidth(style);
    Changed(view);
}

void COutCirPoly::SetPenColor(ObjectView& view, uint32_t colour)
{
    pen_.color = colour;
    Changed(view);
}

void COutCirPoly::SetPenWidth(ObjectView& view, int width)
{
    pen_.width = width;
    Changed(view);
}

} // namespace lanmo
