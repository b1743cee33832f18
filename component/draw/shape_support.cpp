/*
 * Helpers that the shape classes share, each working only on the values it is given. They cover
 * pen width defaults, the mapping of end markers between stored values and dialog entries, and
 * marker drawing. They also cover the output and protection checks, bounding boxes, a Catmull-Rom
 * curve, and the properties menu entry. The centre-and-radius geometry adds its handles and its
 * record. Nothing is kept between calls.
 */
#include "component/draw/shape_support.h"

#include "component/model/archive.h"
#include "component/model/basic_obj.h"
#include "component/model/object_view.h"

#include <algorithm>
#include <cmath>

namespace lanmo {

int DefaultPenWidth(int style)
{
    // Two styles have wider defaults; every other style gets 2.
    if (style == kPenTwoUnit)
        return 4;
    if (style == kPenThreeUnit)
        return 8;
    return 2;
}

int MarkerToDialogEntry(int32_t stored)
{
    // Stored values skip numbers (6 for the square, 9 for the circle), so entries 4 and 5 map onto
    // them; any unknown value shows as entry 0, no marker.
    switch (stored) {
    case kMarkerArrowWide: return 1;
    case kMarkerArrowShort: return 2;
    case kMarkerArrowNarrow: return 3;
    case kMarkerSquare: return 4;
    case kMarkerCircle: return 5;
    default: return 0;
    }
}

int32_t MarkerFromDialogEntry(int entry)
{
    static constexpr int32_t kStored[] = {kMarkerNone, kMarkerArrowWide, kMarkerArrowShort, kMarkerArrowNarrow,
                                          kMarkerSquare, kMarkerCircle};
    // The reverse of MarkerToDialogEntry: entry 4 gives 6, which maps back to 4; out-of-range
    // entries give no marker.
    return entry >= 0 && entry < 6 ? kStored[entry] : kMarkerNone;
}

void DrawLineMarker(DrawContext& dc, int32_t marker, Point tip, Point towards, int penWidthUnits, ColorRef color)
{
    // A marker is part of its line: black with it in monochrome output (the
    // context turns pens black, but the marker's fill is a brush).
    if (dc.IsMonochrome())
        color = 0;
    const int w = std::max(1, penWidthUnits);
    // Arrow sizes grow with the square root of the pen width: width 4 gives a factor of 2, so a
    // wide arrow is 16 units either side and 40 long before conversion to device pixels.
    const double s = std::sqrt(double(w));
    double halfWidth = 0, length = 0;
    switch (marker) {
    case kMarkerArrowWide: halfWidth = 8 * s; length = 20 * s; break;
    case kMarkerArrowShort: halfWidth = 8 * s; length = 10 * s; break;
    case kMarkerArrowNarrow: halfWidth = 6 * s; length = 20 * s; break;
    case kMarkerSquare:
    case kMarkerCircle: {
        // The square or circle is 8 pen widths across in device pixels; the +1 on right and bottom
        // makes the box cover as many pixels on each side of the tip.
        const int half = dc.ToDevice(8 * w) / 2;
        const Rect box{tip.x - half, tip.y - half, tip.x + half + 1, tip.y + half + 1};
        if (marker == kMarkerSquare)
            dc.FillRect(box, Brush::Solid(color));
        else
            dc.FillRegion(Region::FromEllipse(box), Brush::Solid(color));
        return;
    }
    default: return;
    }
    double dx = double(towards.x) - tip.x, dy = double(towards.y) - tip.y;
    const double len = std::hypot(dx, dy);
    // When tip and towards coincide there is no direction, so the arrow lies along +x instead of
    // dividing by zero.
    if (len < 1e-9) {
        dx = 1;
        dy = 0;
    } else {
        dx /= len;
        dy /= len;
    }
    const double hw = dc.ToDevice(int(std::lround(halfWidth)));
    const double ln = dc.ToDevice(int(std::lround(length)));
    // The base lies ln along the unit direction from the tip, and the back corners lie hw either
    // side of it: tip (0,0), towards (10,0), ln 20 and hw 8 give (20,8) and (20,-8).
    const double bx = tip.x + dx * ln, by = tip.y + dy * ln;
    const Point pts[] = {tip, {int(std::lround(bx - dy * hw)), int(std::lround(by + dx * hw))},
                         {int(std::lround(bx + dy * hw)), int(std::lround(by - dx * hw))}};
    // Saver restores the caller's pen and brush once the marker is drawn.
    DrawContext::Saver keep(dc);
    // The outline pen is at least one device pixel wide.
    dc.SetPen({kPenInsideFrame, color, std::max(1, dc.ToDevice(w))});
    dc.SetBrush(Brush::Solid(color));
    dc.Polygon(pts);
}

bool OmittedFromOutput(const CBasicObj& obj, const DrawContext& dc)
{
    return dc.OmitsNoPrintObjects() && obj.GetNoPrint() != 0;
}

bool ResizeAllowed(const CBasicObj& obj, const ObjectView& view)
{
    return obj.GetProtect() == CBasicObj::kFree && view.Protection() == DocProtection::None;
}

GbkString StatusText(const QString& text)
{
    return GbkString::FromQString(text);
}

Rect BoundingBox(std::span<const Point> pts)
{
    if (pts.empty())
        return {};
    // Starting from the first point avoids sentinel values.
    Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Point& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

std::vector<Point> CatmullRom(const std::vector<Point>& pts, bool closed)
{
    const size_t n = pts.size();
    std::vector<Point> out;
    // Fewer than two points come back unchanged.
    if (n < 2)
        return pts;
    out.reserve(n * 10 + 1);
    out.push_back(pts[0]);
    // Neighbours outside the range wrap round when the curve is closed (index -1 is the last
    // point); otherwise they clamp, which repeats the end points.
    auto at = [&](long i) -> const Point& {
        if (closed)
            return pts[size_t((i % long(n) + long(n)) % long(n))];
        return pts[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    // Three points give 21 output points when open and 31 when closed, and the last closed point
    // is the first point again.
    const long spans = closed ? long(n) : long(n) - 1;
    for (long k = 0; k < spans; ++k) {
        const Point& p0 = at(k - 1);
        const Point& p1 = at(k);
        const Point& p2 = at(k + 1);
        const Point& p3 = at(k + 2);
        for (int i = 1; i <= 9; ++i) {
            const double u = i / 10.0, u2 = u * u, u3 = u2 * u;
            // The basis weights, halved below, give exactly p1 at u=0 and p2 at u=1, so the nine
            // steps join the exact points pushed around them.
            const double a = -u3 + 2 * u2 - u, b = 3 * u3 - 5 * u2 + 2, c = -3 * u3 + 4 * u2 + u, d = u3 - u2;
            // int() truncates toward zero rather than rounding.
            out.push_back({int(0.5 * (a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                           int(0.5 * (a * p0.y + b * p1.y + c * p2.y + d * p3.y))});
        }
        out.push_back(p2);
    }
    return out;
}

void AppendPropertiesItem(std::vector<ContextMenuItem>& menu, const char* titleUtf8)
{
    // The separator entry comes first.
    menu.push_back({0, {}, true});
    menu.push_back({kPropertiesCommand, Gbk(std::string(titleUtf8) + "(&O)..."), false});
}

Rect CentreRadius::Bounds() const
{
    // abs keeps a negative radius from inverting the box.
    const int32_t r = std::abs(radius);
    return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
}

void CentreRadius::FitInto(const Rect& r)
{
    const Rect n = r.Normalized();
    centre = {n.left + n.Width() / 2, n.top + n.Height() / 2};
    // Half the shorter side: a 30 by 11 rectangle gives radius 5.
    radius = std::max(1, std::min(n.Width(), n.Height()) / 2);
}

std::optional<Point> CentreRadius::HandlePoint(int n) const
{
    switch (n) {
    case 2: return Point{centre.x - radius, centre.y};
    // Handle 4 lies below the centre because y grows downward.
    case 4: return Point{centre.x, centre.y + radius};
    case 6: return Point{centre.x + radius, centre.y};
    case 8: return Point{centre.x, centre.y - radius};
    case CBasicObj::kMoveHandle: return centre;
    default: return std::nullopt;
    }
}

void CentreRadius::MoveHandle(int handle, Point point)
{
    if (handle == CBasicObj::kMoveHandle) {
        centre = point;
        return;
    }
    const double d = std::hypot(double(point.x) - centre.x, double(point.y) - centre.y);
    // The distance is truncated and kept at least 1, whichever non-move handle was dragged.
    radius = std::max<int32_t>(1, int32_t(d));
}

void CentreRadius::Serialize(CArchive& ar)
{
    // Loading reads the three values in the order they were stored, so the branches must stay in
    // step.
    if (ar.IsStoring()) {
        ar.WriteInt32(centre.x);
        ar.WriteInt32(centre.y);
        ar.WriteInt32(radius);
    } else {
        centre.x = ar.ReadInt32();
        centre.y = ar.ReadInt32();
        radius = ar.ReadInt32();
    }
}

} // namespace lanmo
