/*
 * Keeps a shape as an ordered point list with a bounding box held in step, and derives drawing,
 * hit testing and handles from that list. Straight kinds use the points as their outline, while
 * curve kinds sample them through CatmullRom. Markers and point handles use the raw points. Each
 * edit path (AddPoint, MoveHandleTo, SetBounds, Offset) updates bounds_ along with the points. The
 * count and capacity are archived as 16-bit words.
 */
#include "component/draw/poly_line.h"

#include "component/model/archive.h"
#include "component/model/archive_error.h"

#include <algorithm>
#include <climits>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CPolyLine, CFilledObj, 2002)

void CPolyLine::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        // AddPoint keeps the count within 16 bits; a list that grew past it
        // some other way must not be written with a wrapped count.
        if (points_.size() > kMaxPoints)
            throw ArchiveError(ArchiveError::Cause::WriteFailed, "polyline with more than 65535 points");
        ar.WriteWord(uint16_t(points_.size()));
        ar.WriteWord(std::max<uint16_t>(capacity_, uint16_t(points_.size())));
        ar.WriteInt32(kind_);
        for (const Point& p : points_) {
            ar.WriteInt32(p.x);
            ar.WriteInt32(p.y);
        }
        SerializePenFields(ar);
        SerializeWrap(ar);
        ar.WriteInt32(startMarker_);
        ar.WriteInt32(endMarker_);
    } else {
        const int schema = ar.StoredSchema();
        const uint16_t count = ar.ReadWord();
        const uint16_t capacity = ar.ReadWord();
        kind_ = ar.ReadInt32();
        // Each point takes two 32-bit values, or 8 bytes, so the archive is asked for the whole
        // list before points_ is resized to the count just read.
        ar.RequireBytes(uint64_t(count) * 8);
        points_.resize(count);
        for (Point& p : points_) {
            p.x = ar.ReadInt32();
            p.y = ar.ReadInt32();
        }
        // A stored capacity below the count is raised to the count.
        capacity_ = std::max(capacity, count);
        SerializePenFields(ar);
        // Wrap data exists from schema 2001 and markers from schema 2002; older objects keep their
        // current marker values.
        if (schema >= 2001)
            SerializeWrap(ar);
        if (schema >= 2002) {
            startMarker_ = ar.ReadInt32();
            endMarker_ = ar.ReadInt32();
        }
    }
}

void CPolyLine::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    // When other is not a polyline, only the CFilledObj part is copied.
    if (const auto* o = dynamic_cast<const CPolyLine*>(&other)) {
        capacity_ = o->capacity_;
        kind_ = o->kind_;
        points_ = o->points_;
        pen_ = o->pen_;
        startMarker_ = o->startMarker_;
        endMarker_ = o->endMarker_;
    }
}

void CPolyLine::UpdateBounds()
{
    // An empty list keeps the previous box.
    if (points_.empty())
        return;
    bounds_ = BoundingBox(points_);
}

void CPolyLine::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    const Rect old = bounds_;
    const Rect n = Rect{l, t, r, b}.Normalized();
    // Maps v linearly from a0..a1 onto b0..b1, so 50 in 0..100 onto 0..200 gives 100. A zero-width
    // source range, such as a vertical line's x, is only shifted. The product is done in 64 bits
    // so large coordinates cannot overflow.
    auto map = [](int32_t v, int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
        if (a1 == a0)
            return b0 + (v - a0);
        return int32_t(b0 + (int64_t(v) - a0) * (int64_t(b1) - b0) / (int64_t(a1) - a0));
    };
    for (Point& p : points_)
        p = {map(p.x, old.left, old.right, n.left, n.right), map(p.y, old.top, old.bottom, n.top, n.bottom)};
    bounds_ = n;
}

void CPolyLine::Offset(int32_t dx, int32_t dy)
{
    for (Point& p : points_)
        p = {p.x + dx, p.y + dy};
    bounds_ = bounds_.Offset(dx, dy);
}

Rect CPolyLine::GetVisualBounds() const
{
    Rect r = bounds_;
    // Marker heads can reach past the points, so any kind other than kClosed that has a marker
    // widens the box by kMarkerMargin on every side.
    if (kind_ != kClosed && (startMarker_ != kMarkerNone || endMarker_ != kMarkerNone))
        r = r.Inflated(kMarkerMargin, kMarkerMargin);
    if (IsCurve() && points_.size() > 2) {
        // A curve can swing outside the box of its points.
        for (const Point& p : OutlinePoints()) {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
    }
    return r;
}

std::optional<Point> CPolyLine::GetHandlePoint(const ObjectView&, int n) const
{
    // Handles are numbered from 1, and handle n is point n-1.
    if (n < 1 || n > int(points_.size()))
        return std::nullopt;
    return points_[size_t(n - 1)];
}

HandleCursor CPolyLine::GetHandleCursor(int handle) const
{
    // Each point handle moves that point alone.
    if (handle >= 1 && handle <= int(points_.size()))
        return HandleCursor::Cross;
    return WithPen<CFilledObj>::GetHandleCursor(handle);
}

bool CPolyLine::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view) || handle < 1 || handle > int(points_.size()))
        return false;
    // Invalidating both before and after the edit repaints the old area and the new one.
    Invalidate(view, true);
    points_[size_t(handle - 1)] = point;
    UpdateBounds();
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

bool CPolyLine::AddPoint(Point p, ObjectView* view)
{
    // A repeated last point counts as success without being stored, so a drag that does not move
    // adds nothing.
    if (!points_.empty() && points_.back() == p)
        return true;
    if (points_.size() >= kMaxPoints)
        return false;
    // Capacity grows in steps of 10, capped at 65535: the first point raises it from 0 to 10, and
    // the eleventh raises it to 20.
    if (points_.size() >= capacity_)
        capacity_ = uint16_t(std::min<size_t>(kMaxPoints, size_t(capacity_) + 10));
    points_.push_back(p);
    if (points_.size() == 1)
        bounds_ = {p.x, p.y, p.x, p.y};
    else
        bounds_ = {std::min(bounds_.left, p.x), std::min(bounds_.top, p.y), std::max(bounds_.right, p.x),
                   std::max(bounds_.bottom, p.y)};
    if (view)
        view->MarkModified();
    return true;
}

std::vector<Point> CPolyLine::OutlinePoints() const
{
    if (IsCurve())
        return CatmullRom(points_, kind_ == kClosedCurve);
    return points_;
}

bool CPolyLine::IntersectsRect(const ObjectView& view, const Rect& rect) const
{
    const Rect n = rect.Normalized();
    if (points_.empty())
        return false;
    // A click, meaning a rect at most 1 unit each way, on an open polyline hits when it is within
    // 3 device pixels (in document units) of any segment. A lone point counts as a zero-length
    // segment.
    if (kind_ == kOpen && n.Width() <= 1 && n.Height() <= 1) {
        const double limit = view.DeviceToDoc(3);
        for (size_t i = 1; i < points_.size(); ++i)
            if (DistanceToSegment({n.left, n.top}, points_[i - 1], points_[i]) <= limit)
                return true;
        return points_.size() == 1 && DistanceToSegment({n.left, n.top}, points_[0], points_[0]) <= limit;
    }
    // Larger rectangles, and the closed or curved kinds, are tested against the outline as a
    // polygon region using the alternate fill rule.
    const std::vector<Point> outline = OutlinePoints();
    return Region::FromPolygon(outline, Region::FillRule::Alternate).Intersects(n);
}

void CPolyLine::Invalidate(ObjectView& view, bool)
{
    // withHandles is ignored, and a fixed 100-unit margin around the visual bounds is repainted.
    InvalidateArea(view, GetVisualBounds().Inflated(100, 100));
}

void CPolyLine::Draw(ObjectView& view, DrawContext& dc)
{
    std::vector<Point> dev;
    dev.reserve(points_.size());
    for (const Point& p : points_)
        dev.push_back(dc.ToDevice(p));
    std::vector<Point> outline;
    // Curves are sampled in document units and then converted to device units, so outline can hold
    // more points than dev.
    if (IsCurve())
        for (const Point& p : CatmullRom(points_, kind_ == kClosedCurve))
            outline.push_back(dc.ToDevice(p));
    else
        outline = dev;

    FillPolygon(dc, outline);
    if (kind_ != kClosed && dev.size() >= 2) {
        // Each marker points along the first or last segment of the raw points, not of the sampled
        // curve.
        DrawLineMarker(dc, startMarker_, dev[0], dev[1], pen_.width, pen_.color);
        DrawLineMarker(dc, endMarker_, dev.back(), dev[dev.size() - 2], pen_.width, pen_.color);
    }
    {
        DrawContext::Saver keep(dc);
        dc.SetLinePen(pen_.style, pen_.color, pen_.width);
        if (IsClosed())
            dc.ClosedOutline(outline);
        else
            dc.Polyline(outline);
    }
    CBasicObj::Draw(view, dc);
}

void CPolyLine::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "对象属性");
}

} // namespace lanmo
