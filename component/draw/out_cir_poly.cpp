/*
 * Keeps a regular polygon as a side count, a rotation in degrees and a centre-and-radius circle.
 * Vertices computes the corners from these, and hit testing, the rotate handle and drawing all use
 * them. The bounds are the circle's; setting bounds fits the circle into them, and moving offsets
 * it. Loading reads the wrap fields and the name only from newer schemas.
 */
#include "component/draw/out_cir_poly.h"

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
        circle_.Serialize(ar);
        SerializePenFields(ar);
        SerializeWrap(ar);
        ar.WriteString(name_);
    } else {
        const int schema = ar.StoredSchema();
        sides_ = int16_t(ar.ReadWord());
        // The rotation is stored as the raw bits of the float, so a damaged file can load any
        // value, including one that is not a number.
        rotation_ = std::bit_cast<float>(ar.ReadUInt32());
        circle_.Serialize(ar);
        SerializePenFields(ar);
        // Schema 2000 records stop after the pen fields, 2001 adds the wrap fields, and the name
        // needs 2002 or later.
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
        circle_ = o->circle_;
        pen_ = o->pen_;
        name_ = o->name_;
    }
}

void COutCirPoly::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    bounds_ = Rect{l, t, r, b}.Normalized();
    circle_.FitInto(bounds_);
}

void COutCirPoly::Offset(int32_t dx, int32_t dy)
{
    circle_.Offset(dx, dy);
    bounds_ = bounds_.Offset(dx, dy);
}

std::vector<Point> COutCirPoly::Vertices() const
{
    std::vector<Point> pts;
    if (!IsDrawable())
        return pts;
    // A rotation that is not a finite number (a damaged file) draws unturned.
    const double rot = std::isfinite(rotation_) ? std::fmod(double(rotation_), 360.0) : 0.0;
    // Converts degrees to radians. Example: four sides, no rotation, centre (100,100) and radius
    // 50 start at (150,100) and then (100,50). Because y is subtracted, the corners run
    // counterclockwise on screen; coordinates are truncated toward zero.
    const double a = rot * 0.0174533;
    pts.reserve(size_t(sides_));
    for (int i = 0; i < sides_; ++i) {
        const double t = a + i * 6.28318 / sides_;
        pts.push_back({int32_t(circle_.centre.x + circle_.radius * std::cos(t)), int32_t(circle_.centre.y - circle_.radius * std::sin(t))});
    }
    return pts;
}

std::optional<Point> COutCirPoly::GetHandlePoint(const ObjectView&, int n) const
{
    if (n == kRotateHandle) {
        const auto v = Vertices();
        if (v.empty())
            return std::nullopt;
        // The rotate handle sits on the first corner, which lies in the rotation's direction from
        // the centre.
        return v.front();
    }
    return circle_.HandlePoint(n);
}

bool COutCirPoly::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    // Invalidating before and after the change repaints both the old area and the new one.
    Invalidate(view, true);
    if (handle == kRotateHandle) {
        // A point on the centre gives no direction, so the rotation stays as it was.
        if (point != circle_.centre)
            rotation_ = float(RayAngle(circle_.centre, point));
    } else {
        circle_.MoveHandle(handle, point);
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
    // Example: a rotation of 370.5 leaves 10.5 after fmod, giving 105 tenths; a negative rotation
    // stays negative, so -30 gives -300.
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
        dc.ClosedOutline(dev);
    }
    CBasicObj::Draw(view, dc);
}

void COutCirPoly::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "对象属性");
}

} // namespace lanmo
