/*
 * Draws one of several filled shapes, selected by shape_: outline rectangle, rounded rectangle,
 * ellipse, diagonal line, cross, four- or five-pointed star, and cube, pyramid, cylinder or cone.
 * For the rounded rectangle and the cross, sizeA_ and sizeB_ give the corner size or the arm
 * insets. Serialize writes the base fields first and then its own in a fixed order, and loading
 * skips fields absent from older schemas. Drawing, handle 9 and hit testing each branch on shape_,
 * and handle 9 edits sizeA_ and sizeB_ for the two shapes that use them.
 */
#include "component/draw/draw_rect.h"

#include "component/model/archive.h"

#include <cmath>
#include <numbers>

namespace lanmo {

// 2002 is the schema written when storing. On load, Serialize compares the stored schema against
// 2000 and 2001 to decide which fields exist.
LANMO_IMPLEMENT_CLASS(CDrawRect, CFilledObj, 2002)

void CDrawRect::Serialize(CArchive& ar)
{
    // The base fields must come first on both paths so that the read order matches the write
    // order.
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        // The shape is stored as a 16-bit word and read back through int16_t, so negative values
        // round-trip.
        ar.WriteWord(uint16_t(shape_));
        ar.WriteInt32(sizeA_);
        ar.WriteInt32(sizeB_);
        SerializePenFields(ar);
        SerializeWrap(ar);
        ar.WriteString(name_);
    } else {
        // Data with schema 2000 or lower has no wrap fields, and 2001 or lower has no name. In
        // those cases the skipped members keep whatever values they held before loading.
        const int schema = ar.StoredSchema();
        shape_ = int16_t(ar.ReadWord());
        sizeA_ = ar.ReadInt32();
        sizeB_ = ar.ReadInt32();
        SerializePenFields(ar);
        if (schema > 2000)
            SerializeWrap(ar);
        if (schema > 2001)
            name_ = ar.ReadString();
    }
}

void CDrawRect::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    // The own fields are copied only when the source is also a CDrawRect. Otherwise only the base
    // fields are copied.
    if (const auto* o = dynamic_cast<const CDrawRect*>(&other)) {
        pen_ = o->pen_;
        shape_ = o->shape_;
        sizeA_ = o->sizeA_;
        sizeB_ = o->sizeB_;
        name_ = o->name_;
    }
}

// The n outer points lie on the ellipse inscribed in box, starting at the top. For box 0,0–100,100
// with n=4, k=0 gives (50,0) and k=1 gives (0,50). Each inner point lies 0.47 of the way from the
// centre to the midpoint of two neighbouring outer points; here that is (38,38). Coordinates are
// rounded with lround, and the first point is repeated, giving 2n+1 points.
std::vector<Point> CDrawRect::StarPoints(const Rect& box, int n)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    std::vector<std::pair<double, double>> outer;
    for (int k = 0; k < n; ++k) {
        const double a = k * 2 * std::numbers::pi / n - std::numbers::pi / 2;
        outer.emplace_back(cx - rx * std::cos(a), cy + ry * std::sin(a));
    }
    std::vector<Point> pts;
    pts.reserve(size_t(2 * n + 1));
    for (int k = 0; k < n; ++k) {
        const auto [x0, y0] = outer[size_t(k)];
        const auto [x1, y1] = outer[size_t((k + 1) % n)];
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        pts.push_back({int(std::lround(x0)), int(std::lround(y0))});
        pts.push_back({int(std::lround(cx + 0.47 * (mx - cx))), int(std::lround(cy + 0.47 * (my - cy)))});
    }
    pts.push_back(pts.front());
    return pts;
}

namespace {

// Builds the 12-corner outline of a plus sign: a is the horizontal inset of the vertical arm and b
// the vertical inset of the horizontal arm. For a 100×60 box with a=30 and b=20, the vertical arm
// spans x 30–70 and the horizontal bar spans y 20–40. Points are built relative to the box, then
// shifted by its top-left corner.
std::vector<Point> CrossPoints(const Rect& d, int a, int b)
{
    const int w = d.Width(), h = d.Height();
    std::vector<Point> pts{{a, 0},     {w - a, 0}, {w - a, b}, {w, b}, {w, h - b}, {w - a, h - b},
                           {w - a, h}, {a, h},     {a, h - b}, {0, h - b}, {0, b}, {a, b}};
    for (Point& p : pts)
        p = {p.x + d.left, p.y + d.top};
    return pts;
}

} // namespace

void CDrawRect::Draw(ObjectView& view, DrawContext& dc)
{
    // Shapes use the normalized bounds. The diagonal uses the raw bounds instead, so its line runs
    // from the stored first corner to the second whichever way it was dragged.
    const Rect d = dc.ToDevice(GetBounds().Normalized());
    const Rect dRaw = dc.ToDevice(GetBounds());
    // The brush is nulled before each outline so the stroke does not paint over the fill drawn
    // just before it.
    auto outlinePen = [&] { dc.SetLinePen(pen_.style, pen_.color, pen_.width); dc.SetBrush(Brush::Null()); };
    {
        // The saver restores the context once the shape is drawn, so the base Draw below starts
        // from the original pen and brush.
        DrawContext::Saver keep(dc);
        switch (shape_) {
        case kRectOutline:
            outlinePen();
            dc.Rectangle(d);
            break;
        case kRoundRect: {
            const int cw = dc.ToDevice(sizeA_), ch = dc.ToDevice(sizeB_);
            FillRoundRect(dc, d, cw, ch);
            outlinePen();
            dc.RoundRect(d, cw, ch);
            break;
        }
        case kEllipse:
            FillEllipse(dc, d);
            outlinePen();
            dc.Ellipse(d);
            break;
        case kDiagonal:
            outlinePen();
            dc.Line({dRaw.left, dRaw.top}, {dRaw.right, dRaw.bottom});
            break;
        case kCross:
        case kStar5:
        case kStar4: {
            std::vector<Point> pts = shape_ == kCross ? CrossPoints(d, dc.ToDevice(sizeA_), dc.ToDevice(sizeB_))
                                                      : StarPoints(d.Inflated(1, 1), shape_ == kStar5 ? 5 : 4);
            FillPolygon(dc, pts);
            outlinePen();
            dc.ClosedOutline(pts);
            break;
        }
        case kCylinder:
        case kCube:
        case kCone:
        case kPyramid: {
            const int l = d.left, t = d.top, r = d.right, b = d.bottom;
            // e is 40% of the smaller side and gives the depth of the 3D faces; half is half of
            // that. For example, minSide 50 gives e=20 and half=10.
            const int m = l + (r - l) / 2;
            const int minSide = std::min(r - l, b - t);
            const int e = 40 * minSide / 100;
            const int half = 40 * minSide / 200;
            // Each pass strokes the same outline; only the brush changes.
            auto figure = [&](bool withBrush) {
                switch (shape_) {
                case kCube: {
                    const Point front[] = {{l, t + e}, {r - e, t + e}, {r - e, b}, {l, b}};
                    const Point side[] = {{r - e, t + e}, {r - e, b}, {r, b - e}, {r, t}};
                    const Point top[] = {{l, t + e}, {r - e, t + e}, {r, t}, {l + e, t}};
                    dc.Polygon(front);
                    dc.Polygon(side);
                    dc.Polygon(top);
                    break;
                }
                case kPyramid: {
                    const Point front[] = {{l, b}, {m, t}, {r - e, b}};
                    const Point side[] = {{r - e, b}, {m, t}, {r, b - e}};
                    dc.Polygon(front);
                    dc.Polygon(side);
                    break;
                }
                case kCylinder: {
                    if (withBrush) {
                        const Point quad[] = {{l, t + half}, {l, b - half}, {r - 1, b - half + 1}, {r - 1, t + half}};
                        // The cylinder's fill is the union of its top ellipse, its bottom ellipse
                        // and the quad joining them, filled in one call.
                        const Region fill = Region::FromEllipse({l, t, r, t + e})
                                                .United(Region::FromEllipse({l, b - e, r, b}))
                                                .United(Region::FromPolygon(quad));
                        dc.FillRegion(fill, dc.brush());
                    }
                    // Strokes are made with a null brush so the top ellipse is not filled again;
                    // the brush is then restored so later fill passes still have it.
                    const Brush keepBrush = dc.brush();
                    dc.SetBrush(Brush::Null());
                    dc.Ellipse({l, t, r, t + e});
                    dc.Line({l, t + half}, {l, b - half});
                    dc.Line({r - 1, t + half}, {r - 1, b - half + 1});
                    dc.Arc({l, b - e, r, b}, {l, b - half}, {r, b - half});
                    dc.SetBrush(keepBrush);
                    break;
                }
                case kCone: {
                    if (withBrush) {
                        const Point tri[] = {{l, b - half}, {r - (r - l) / 2, t}, {r - 1, b - half + 1}};
                        dc.FillRegion(Region::FromEllipse({l, b - e, r, b}).United(Region::FromPolygon(tri)),
                                      dc.brush());
                    }
                    const Point apex{r - (r - l) / 2, t};
                    const Point side[] = {{l, b - e / 2}, apex, {r - 1, b - e / 2 + 1}};
                    dc.Polyline(side);
                    dc.Arc({l, b - e, r, b}, {l, b - e / 2}, {r, b - e / 2});
                    break;
                }
                default: break;
                }
            };
            dc.SetSolidLinePen(pen_.style, pen_.color, pen_.width);
            // PaintFillPasses runs the figure once per fill pass with its brush. When it returns
            // false, the figure is stroked once with a null brush so it still appears, unfilled.
            if (!PaintFillPasses(dc, [&] { figure(true); })) {
                dc.SetBrush(Brush::Null());
                figure(false);
            }
            break;
        }
        // An unrecognised shape value draws a plain rectangle outline, the same as kRectOutline.
        default:
            outlinePen();
            dc.Rectangle(d);
            break;
        }
    }
    CBasicObj::Draw(view, dc);
}

std::optional<Point> CDrawRect::GetHandlePoint(const ObjectView& view, int n) const
{
    // Handle 9 exists only for the rounded rectangle, at half the corner size in from the
    // bottom-right, and for the cross, at the inner corner of its bottom-right arm. For bounds
    // with right 200, bottom 100, sizeA_ 40 and sizeB_ 20, the rounded rectangle's handle is at
    // (180,90).
    if (n == 9) {
        const Rect b = GetBounds();
        if (shape_ == kRoundRect)
            return Point{b.right - sizeA_ / 2, b.bottom - sizeB_ / 2};
        if (shape_ == kCross)
            return Point{b.right - sizeA_, b.bottom - sizeB_};
        return std::nullopt;
    }
    return CFilledObj::GetHandlePoint(view, n);
}

HandleCursor CDrawRect::GetHandleCursor(int handle) const
{
    if (handle == 9)
        return HandleCursor::MoveObject;
    return CFilledObj::GetHandleCursor(handle);
}

bool CDrawRect::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    if (handle == 9 && (shape_ == kRoundRect || shape_ == kCross)) {
        const Rect b = GetBounds().Normalized();
        // The drag is clamped to the lower-right quadrant. This keeps the rounded rectangle's
        // corner size between 0 and about the full width or height, and the cross's insets between
        // 0 and about half.
        const int32_t x = std::clamp(point.x, b.left + b.Width() / 2, b.right);
        const int32_t y = std::clamp(point.y, b.top + b.Height() / 2, b.bottom);
        // The view is invalidated before and after the change so both the old and the new outline
        // are repainted.
        Invalidate(view, true);
        if (shape_ == kRoundRect) {
            sizeA_ = 2 * (b.right - x);
            sizeB_ = 2 * (b.bottom - y);
        } else {
            sizeA_ = b.right - x;
            sizeB_ = b.bottom - y;
        }
        Invalidate(view, true);
        view.MarkModified();
        return true;
    }
    if (shape_ == kDiagonal && handle == 8)
        handle = 5;
    if (!CFilledObj::MoveHandleTo(handle, point, view))
        return false;
    // Crosses and stars are kept square after dragging handle 1 or 5. The side becomes the larger
    // of |width| and |height|, and each edge keeps its sign. For example, left 0, top 0, right 80,
    // bottom −50 dragged by handle 5 becomes right 80, bottom −80. Handle 5 moves the right and
    // bottom edges; handle 1 moves the left and top edges.
    if ((shape_ == kCross || shape_ == kStar5 || shape_ == kStar4) && (handle == 1 || handle == 5)) {
        Rect b = GetBounds();
        const int32_t w = std::abs(b.Width()), h = std::abs(b.Height());
        const int32_t side = std::max(w, h);
        auto sign = [](int32_t v) { return v < 0 ? -1 : 1; };
        if (handle == 5) {
            b.right = b.left + sign(b.Width()) * side;
            b.bottom = b.top + sign(b.Height()) * side;
        } else {
            b.left = b.right - sign(b.Width()) * side;
            b.top = b.bottom - sign(b.Height()) * side;
        }
        SetRectRaw(b.left, b.top, b.right, b.bottom);
        Invalidate(view, true);
    }
    return true;
}

bool CDrawRect::IntersectsRect(const ObjectView& view, const Rect& rect) const
{
    // The base test must pass first; each shape can only narrow it further.
    if (!CFilledObj::IntersectsRect(view, rect))
        return false;
    const Rect b = GetBounds().Normalized();
    switch (shape_) {
    case kRoundRect: return Region::FromRoundRect(b, sizeA_, sizeB_).Intersects(rect);
    case kEllipse: return Region::FromEllipse(b).Intersects(rect);
    case kDiagonal: {
        const Rect raw = GetBounds();
        const Rect n = rect.Normalized();
        // A point-sized test rect, at most one unit each way, hits when it lies within 3 units of
        // the segment.
        if (n.Width() <= 1 && n.Height() <= 1)
            return DistanceToSegment({n.left, n.top}, {raw.left, raw.top}, {raw.right, raw.bottom}) <= 3;
        // The band 3 units either side of the diagonal.
        const double len = std::hypot(double(raw.Width()), double(raw.Height()));
        // (ox, oy) is the perpendicular offset of length 3. For a width of 30 and height of 40,
        // the length is 50, so the offset is (−2.4, 1.8). A zero-length diagonal uses (0, 3),
        // making the band a vertical strip.
        const double ox = len > 0 ? -3.0 * raw.Height() / len : 0, oy = len > 0 ? 3.0 * raw.Width() / len : 3;
        const Point band[] = {{int(raw.left + ox), int(raw.top + oy)},
                              {int(raw.right + ox), int(raw.bottom + oy)},
                              {int(raw.right - ox), int(raw.bottom - oy)},
                              {int(raw.left - ox), int(raw.top - oy)}};
        return Region::FromPolygon(band).Intersects(rect);
    }
    // The remaining shapes accept the base test unchanged.
    default: return true;
    }
}

void CDrawRect::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    // The only entry added is the properties item, with its label passed as the literal shown.
    AppendPropertiesItem(menu, "对象属性");
}

} // namespace lanmo
