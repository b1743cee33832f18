/*
 * Draws the document's shapes, text and pictures through a QPainter. It converts colours and
 * rectangles, builds regions as painter paths, and keeps the current pen, brush, font, text colour
 * and background in fields. A DrawContext either borrows a painter or makes and owns one on a
 * device. Each tool setter stores the document-side value and applies its Qt form at once, so the
 * fields and the painter stay in step; Save and Restore move both together. Outlined figures are
 * drawn on rectangles shifted by half a pixel, so one-pixel borders land on whole pixels.
 */
#include "platform/draw/draw_context.h"

#include "platform/draw/font_table.h"
#include "platform/muldiv.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanmo {

// Red is the low byte, green the next and blue the third; higher bits are ignored. For example
// 0x0000FF gives (255, 0, 0).
QColor ToQColor(ColorRef c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Alpha is dropped, so FromQColor(ToQColor(c)) gives back c & 0xFFFFFF.
ColorRef FromQColor(const QColor& c)
{
    return ColorRef(c.red()) | (ColorRef(c.green()) << 8) | (ColorRef(c.blue()) << 16);
}

// ---------------------------------------------------------------- geometry

namespace {

// Uses the rectangle as given; callers normalize it first where it may be inverted.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
QRectF ToQRectF(const Rect& r) { return QRectF(r.left, r.top, r.Width(), r.Height()); }

// The outline of a figure runs through the centres of its border pixels, so
// a one-pixel pen covers exactly l..r-1 on every side and curve; filling the
// same path leaves the border to the pen.
QRectF OutlineRect(const Rect& r)
{
    // For example {0, 0, 10, 4} becomes QRectF(0.5, 0.5, 9, 3), running through the centres of
    // pixels 0..9 and 0..3. An empty or one-pixel rectangle gets size zero rather than a negative
    // one.
    const Rect n = r.Normalized();
    return QRectF(n.left + 0.5, n.top + 0.5, std::max(0, n.Width() - 1), std::max(0, n.Height() - 1));
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Angle of the ray from the ellipse centre through p, converted to the
// ellipse's parametric angle (what QPainterPath::arcTo expects).
double ParametricAngle(const QRectF& box, Point p)
{
    const QPointF c = box.center();
    const double dx = p.x - c.x();
    // The y difference is taken upward because screen y grows downward while arc angles count
    // counter-clockwise.
    const double dy = c.y() - p.y;
    // The floor keeps a flat box from zeroing a factor below.
    const double a = std::max(box.width() / 2, 1e-9);
    const double b = std::max(box.height() / 2, 1e-9);
    // Scaling dy by a and dx by b turns the ray's angle into the parametric angle; for a circle
    // they cancel. For a 200x100 box and a point at (+100, -50) from the centre, the ray is at
    // 26.6° but atan2(50·100, 100·50) gives 45°.
    return Degrees(std::atan2(dy * a, dx * b));
}

// Start and sweep (counter-clockwise, in (0, 360]) between two rays.
std::pair<double, double> ArcAngles(const QRectF& box, Point from, Point to)
{
    const double a1 = ParametricAngle(box, from);
    const double a2 = ParametricAngle(box, to);
    // Example: a1 = 350 and a2 = 10 give sweep -340, raised to 20. Equal rays give a full 360°
    // sweep rather than none.
    double sweep = a2 - a1;
    while (sweep <= 0)
        sweep += 360.0;
    while (sweep > 360.0)
        sweep -= 360.0;
    return {a1, sweep};
}

enum class ArcKind { Open, Pie, Chord };

QPainterPath ArcPath(const QRectF& box, Point from, Point to, ArcKind kind)
{
    const auto [start, sweep] = ArcAngles(box, from, to);
    QPainterPath path;
    // A pie starts at the centre, so closing the path adds both radii. Open arcs and chords start
    // on the arc through arcMoveTo, so no line runs in from the path's current point.
    if (kind == ArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

QPolygonF ToPolygonF(std::span<const Point> pts)
{
    QPolygonF poly;
    poly.reserve(qsizetype(pts.size()));
    for (const Point& p : pts)
        poly.append(QPointF(p.x, p.y));
    return poly;
}

} // namespace

// ---------------------------------------------------------------- Region

Region Region::FromRect(const Rect& r)
{
    const Rect n = r.Normalized();
    QPainterPath p;
    p.addRect(ToQRectF(n));
    return Region(p);
}

Region Region::FromEllipse(const Rect& r)
{
    const Rect n = r.Normalized();
    QPainterPath p;
    p.addEllipse(ToQRectF(n));
    return Region(p);
}

Region Region::FromRoundRect(const Rect& r, int cw, int ch)
{
    const Rect n = r.Normalized();
    QPainterPath p;
    // The corner sizes cw and ch are ellipse diameters while Qt takes radii, hence the halving;
    // their sign is ignored.
    p.addRoundedRect(ToQRectF(n), std::abs(cw) / 2.0, std::abs(ch) / 2.0);
    return Region(p);
}

Region Region::FromPolygon(std::span<const Point> pts, FillRule rule)
{
    QPainterPath p;
    p.addPolygon(ToPolygonF(pts));
    p.closeSubpath();
    p.setFillRule(rule == FillRule::Alternate ? Qt::OddEvenFill : Qt::WindingFill);
    return Region(p);
}

Region Region::FromPie(const Rect& r, Point a, Point b)
{
    const Rect n = r.Normalized();
    return Region(ArcPath(ToQRectF(n), a, b, ArcKind::Pie));
}

Region Region::FromChord(const Rect& r, Point a, Point b)
{
    const Rect n = r.Normalized();
    return Region(ArcPath(ToQRectF(n), a, b, ArcKind::Chord));
}

Region Region::United(const Region& other) const
{
    return Region(path_.united(other.path_));
}

bool Region::Contains(Point p) const
{
    // The point stands for its pixel, so what is tested is the pixel centre (x + 0.5, y + 0.5).
    return Intersects(Rect{p.x, p.y, p.x + 1, p.y + 1});
}

bool Region::Intersects(const Rect& r) const
{
    Rect n = r.Normalized();
    // A zero-width or zero-height rectangle is widened to one pixel so that a line or a point can
    // still hit the region.
    if (n.right == n.left)
        ++n.right;
    if (n.bottom == n.top)
        ++n.bottom;
    // A unit rectangle is tested at its centre so that a point exactly on an
    // edge counts once, as for the device's regions.
    if (n.Width() == 1 && n.Height() == 1)
        return path_.contains(QPointF(n.left + 0.5, n.top + 0.5));
    return path_.intersects(ToQRectF(n));
}

Rect Region::Bounds() const
{
    // toAlignedRect rounds outward, so the bounds cover every pixel the path touches in part;
    // right and bottom are exclusive.
    const QRect b = path_.boundingRect().toAlignedRect();
    return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

double DistanceToSegment(Point p, Point a, Point b)
{
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y;
    const double wx = double(p.x) - a.x, wy = double(p.y) - a.y;
    const double len2 = vx * vx + vy * vy;
    // t is where p projects onto the segment; a zero-length segment takes t = 0 and measures to a.
    // Clamping measures past either end to the nearest endpoint. Example: p = (5, 5), a = (0, 0),
    // b = (10, 0) gives t = 0.5 and distance 5.
    double t = len2 > 0 ? (wx * vx + wy * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

double RayAngle(Point centre, Point p)
{
    // y is flipped so angles count counter-clockwise on screen; the result is in [0, 360). A point
    // straight above the centre gives 90.
    double a = Degrees(std::atan2(double(centre.y) - p.y, double(p.x) - centre.x));
    if (a < 0)
        a += 360.0;
    return a;
}

// ---------------------------------------------------------------- DrawContext

DrawContext::DrawContext(QPainter& painter, DeviceKind kind, int dpi, int zoomPercent)
    : painter_(&painter), kind_(kind), dpi_(dpi), zoom_(zoomPercent)
{
    Init();
}

DrawContext::DrawContext(QPaintDevice& device, DeviceKind kind, int dpi, int zoomPercent)
    : owned_(std::make_unique<QPainter>(&device)), painter_(owned_.get()), kind_(kind), dpi_(dpi),
      zoom_(zoomPercent)
{
    Init();
}

DrawContext::~DrawContext()
{
    // Unwinds any Save left open so that the painter's own save stack is balanced before an owned
    // painter is ended; a borrowed painter is not ended.
    while (!stack_.empty())
        Restore();
    if (owned_)
        owned_->end();
}

void DrawContext::Init()
{
    // Antialiasing starts off so that lines and fills land on exact pixels; SetAntialiasing turns
    // it on for both shapes and text.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setBackgroundMode(Qt::TransparentMode);
    // Printer and preview contexts set omitNoPrint_.
    omitNoPrint_ = kind_ == DeviceKind::Printer || kind_ == DeviceKind::Preview;
    font_.face = QStringLiteral("宋体");
    qfont_ = MakeFont(font_.face, font_.height, font_.weight, false);
    // Applies the default pen and brush so that the painter matches the fields from the start.
    ApplyPen();
    ApplyBrush(brush_);
}

void DrawContext::SetAntialiasing(bool on)
{
    painter_->setRenderHint(QPainter::Antialiasing, on);
    painter_->setRenderHint(QPainter::TextAntialiasing, on);
}

int DrawContext::ToDevice(int v) const
{
    // Scales by both the current zoom and the device's dpi; Restore can change the zoom back.
    return DocToDevice(v, zoom_, dpi_);
}

int DrawContext::ToDoc(int pixels) const
{
    return DeviceToDoc(pixels, zoom_, dpi_);
}

void DrawContext::MoveOrigin(int dx, int dy)
{
    // origin_ adds up every translation so that IsVisible can turn the painter's logical clip back
    // into device pixels.
    origin_.x += dx;
    origin_.y += dy;
    painter_->translate(dx, dy);
}

void DrawContext::Save()
{
    // The painter's save keeps the clip and transform; the State keeps the document-side values
    // the painter does not know.
    stack_.push_back({origin_, zoom_, pen_, brush_, font_, textColor_, opaque_, background_});
    painter_->save();
}

void DrawContext::Restore()
{
    if (stack_.empty())
        return;
    // Copied before the pop because back() dies with the element. Restore on an empty stack does
    // nothing.
    const State s = stack_.back();
    stack_.pop_back();
    painter_->restore();
    origin_ = s.origin;
    zoom_ = s.zoom;
    pen_ = s.pen;
    brush_ = s.brush;
    textColor_ = s.textColor;
    opaque_ = s.opaque;
    background_ = s.background;
    // The painter already has its old font back; SetFont runs only when the spec differs, to bring
    // font_ and qfont_ back too.
    if (font_ != s.font)
        SetFont(s.font);
}

void DrawContext::IntersectClip(const Rect& r)
{
    const Rect n = r.Normalized();
    // Only narrows the clip; Restore is the way to widen it again.
    painter_->setClipRect(ToQRect(n), Qt::IntersectClip);
}

void DrawContext::IntersectClip(const Region& region)
{
    painter_->setClipPath(region.path(), Qt::IntersectClip);
}

bool DrawContext::IsVisible(const Rect& r) const
{
    const Rect n = r.Normalized();
    // The box is moved into device pixels by origin_, and an empty one counts as one pixel so that
    // a line still shows. Only the translation kept in origin_ is applied.
    QRectF box(n.left + origin_.x, n.top + origin_.y, std::max(1, n.Width()), std::max(1, n.Height()));
    QRectF area(0, 0, painter_->device()->width(), painter_->device()->height());
    if (painter_->hasClipping()) {
        // clipBoundingRect is in logical coordinates, so it is shifted by origin_ like the box.
        const QRectF clip = painter_->clipBoundingRect().translated(origin_.x, origin_.y);
        area = area.intersected(clip);
    }
    return area.intersects(box);
}

// ---------------------------------------------------------------- tools

QPen DrawContext::MakeQPen() const
{
    if (pen_.style == kPenNull)
        return QPen(Qt::NoPen);
    QPen p(ToQColor(PenColor(pen_.color)));
    int width = std::max(1, pen_.width);
    switch (pen_.style) {
    // Dashed and dotted pens are drawn one pixel wide whatever width was asked.
    case kPenDash: p.setStyle(Qt::DashLine); width = 1; break;
    case kPenDot: p.setStyle(Qt::DotLine); width = 1; break;
    case kPenDashDot: p.setStyle(Qt::DashDotLine); width = 1; break;
    case kPenDashDotDot: p.setStyle(Qt::DashDotDotLine); width = 1; break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    // A one-pixel pen is cosmetic so that it stays one pixel under any
    // transform; flat caps leave the last pixel of a line undrawn. Wider pens
    // have round ends and corners, so that sharp corners of thick outlines
    // grow no spikes and the ends of thick lines are rounded.
    p.setWidth(width == 1 ? 0 : width);
    p.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    p.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    return p;
}

void DrawContext::ApplyPen()
{
    painter_->setPen(MakeQPen());
}

void DrawContext::ApplyBrush(const Brush& b)
{
    // Any hatch value not listed falls back to horizontal lines.
    switch (b.kind) {
    case Brush::Kind::Null: painter_->setBrush(Qt::NoBrush); break;
    case Brush::Kind::Solid: painter_->setBrush(ToQColor(b.color)); break;
    case Brush::Kind::Hatch: {
        Qt::BrushStyle style = Qt::HorPattern;
        switch (b.hatch) {
        case kHatchVertical: style = Qt::VerPattern; break;
        case kHatchFDiagonal: style = Qt::FDiagPattern; break;
        case kHatchBDiagonal: style = Qt::BDiagPattern; break;
        case kHatchCross: style = Qt::CrossPattern; break;
        case kHatchDiagCross: style = Qt::DiagCrossPattern; break;
        default: break;
        }
        painter_->setBrush(QBrush(ToQColor(b.color), style));
        break;
    }
    }
}

void DrawContext::SetPen(const Pen& pen)
{
    pen_ = pen;
    ApplyPen();
}

void DrawContext::SetBrush(const Brush& brush)
{
    brush_ = brush;
    ApplyBrush(brush_);
}

// Two- and three-unit pens become solid pens of ToDevice(4) and ToDevice(8); dashed styles stay
// one pixel wide; any other style becomes solid, except inside-frame, which is kept. Every width
// is at least one pixel.
void DrawContext::SetLinePen(int style, ColorRef color, int widthUnits)
{
    Pen p{style, color, 1};
    switch (style) {
    case kPenNull: break;
    case kPenTwoUnit: p.style = kPenSolid; p.width = std::max(1, ToDevice(4)); break;
    case kPenThreeUnit: p.style = kPenSolid; p.width = std::max(1, ToDevice(8)); break;
    case kPenDash: case kPenDot: case kPenDashDot: case kPenDashDotDot: p.width = 1; break;
    default: p.style = style == kPenInsideFrame ? kPenInsideFrame : kPenSolid;
             p.width = std::max(1, ToDevice(widthUnits)); break;
    }
    SetPen(p);
}

void DrawContext::SetSolidLinePen(int style, ColorRef color, int widthUnits)
{
    // Unlike SetLinePen, this draws every style but null as a solid line, dashed ones included.
    if (style == kPenNull) {
        SetPen({kPenNull, color, 1});
        return;
    }
    int width = widthUnits;
    if (style == kPenTwoUnit)
        width = 4;
    else if (style == kPenThreeUnit)
        width = 8;
    SetPen({kPenSolid, color, std::max(1, ToDevice(width))});
}

void DrawContext::SetBackground(bool opaque, ColorRef color)
{
    // An opaque background also makes TextOut fill the cell behind the text.
    opaque_ = opaque;
    background_ = color;
    painter_->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(ToQColor(color));
}

// ---------------------------------------------------------------- primitives

void DrawContext::Shape(const QPainterPath& path)
{
    painter_->drawPath(path);
}

void DrawContext::Line(Point a, Point b)
{
    if (pen_.style == kPenNull)
        return;
    painter_->drawLine(a.x, a.y, b.x, b.y);
}

void DrawContext::Polyline(std::span<const Point> pts)
{
    if (pen_.style == kPenNull || pts.size() < 2)
        return;
    QPolygon poly;
    poly.reserve(qsizetype(pts.size()));
    for (const Point& p : pts)
        poly.append(QPoint(p.x, p.y));
    painter_->drawPolyline(poly);
}

void DrawContext::Polygon(std::span<const Point> pts, Region::FillRule rule)
{
    // A closing point equal to the first adds nothing: the outline is one
    // closed path either way.
    if (pts.size() > 2 && pts.front() == pts.back())
        pts = pts.first(pts.size() - 1);
    // With fewer than two points nothing is drawn; otherwise the current pen and brush both apply.
    if (pts.size() < 2)
        return;
    QPolygon poly;
    poly.reserve(qsizetype(pts.size()));
    for (const Point& p : pts)
        poly.append(QPoint(p.x, p.y));
    painter_->drawPolygon(poly, rule == Region::FillRule::Alternate ? Qt::OddEvenFill : Qt::WindingFill);
}

void DrawContext::ClosedOutline(std::span<const Point> pts)
{
    if (pen_.style == kPenNull)
        return;
    // The brush is lifted only for this call so that the polygon is outlined and not filled;
    // brush_ never changes.
    const QBrush old = painter_->brush();
    painter_->setBrush(Qt::NoBrush);
    Polygon(pts);
    painter_->setBrush(old);
}

QRectF DrawContext::FigureRect(const Rect& r) const
{
    return OutlineRect(r);
}

void DrawContext::Rectangle(const Rect& r)
{
    QPainterPath p;
    p.addRect(FigureRect(r));
    Shape(p);
}

void DrawContext::RoundRect(const Rect& r, int cw, int ch)
{
    QPainterPath p;
    p.addRoundedRect(FigureRect(r), std::abs(cw) / 2.0, std::abs(ch) / 2.0);
    Shape(p);
}

void DrawContext::Ellipse(const Rect& r)
{
    QPainterPath p;
    p.addEllipse(FigureRect(r));
    Shape(p);
}

void DrawContext::Arc(const Rect& r, Point from, Point to)
{
    // An arc is an open line and never filled, whatever the brush.
    const QBrush old = painter_->brush();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(ArcPath(FigureRect(r), from, to, ArcKind::Open));
    painter_->setBrush(old);
}

void DrawContext::Pie(const Rect& r, Point from, Point to)
{
    Shape(ArcPath(FigureRect(r), from, to, ArcKind::Pie));
}

void DrawContext::Chord(const Rect& r, Point from, Point to)
{
    Shape(ArcPath(FigureRect(r), from, to, ArcKind::Chord));
}

void DrawContext::FillRect(const Rect& r, const Brush& brush)
{
    const Rect n = r.Normalized();
    // Pen and brush are changed inside a painter save, so the current tools come back afterwards;
    // ApplyBrush touches only the painter, not brush_.
    if (n.IsEmpty() || brush.kind == Brush::Kind::Null)
        return;
    painter_->save();
    painter_->setPen(Qt::NoPen);
    ApplyBrush(brush);
    painter_->drawRect(ToQRect(n));
    painter_->restore();
}

void DrawContext::FillRegion(const Region& region, const Brush& brush)
{
    FillPath(region.path(), brush);
}

void DrawContext::FillPath(const QPainterPath& path, const Brush& brush)
{
    if (brush.kind == Brush::Kind::Null)
        return;
    painter_->save();
    painter_->setPen(Qt::NoPen);
    ApplyBrush(brush);
    painter_->drawPath(path);
    painter_->restore();
}

void DrawContext::StrokePath(const QPainterPath& path)
{
    if (pen_.style == kPenNull)
        return;
    const QBrush old = painter_->brush();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(path);
    painter_->setBrush(old);
}

void DrawContext::InvertRect(const Rect& r)
{
    const Rect n = r.Normalized();
    if (n.IsEmpty())
        return;
    painter_->save();
    // NotDestination inverts each pixel exactly. Engines without raster ops use difference with
    // white, which gives 255 minus each channel, the same result on opaque pixels.
    if (painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter_->setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_->fillRect(ToQRect(n), Qt::black);
    } else {
        painter_->setCompositionMode(QPainter::CompositionMode_Difference);
        painter_->fillRect(ToQRect(n), Qt::white);
    }
    painter_->restore();
}

void DrawContext::SetPixel(Point p, ColorRef c)
{
    // A one-pixel fill, not affected by the current pen or by antialiasing.
    painter_->fillRect(QRect(p.x, p.y, 1, 1), ToQColor(c));
}

void DrawContext::FillEllipse(const Rect& r)
{
    QPainterPath p;
    p.addEllipse(FigureRect(r));
    // Colour 0 is black in ToQColor.
    FillPath(p, Brush::Solid(0));
}

namespace {

// Dots every other pixel along a run of pixels, inverted.
void InvertDotted(QPainter& painter, const QPolygon& poly, bool closed)
{
    // Inverting is its own undo, so drawing the same dotted shape twice brings back the pixels
    // that were there before.
    painter.save();
    const bool rop = painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    painter.setCompositionMode(rop ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_Difference);
    QPen pen(rop ? Qt::black : Qt::white);
    pen.setWidth(0);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (closed)
        painter.drawPolygon(poly);
    else
        painter.drawPolyline(poly);
    painter.restore();
}

} // namespace

void DrawContext::DrawXorDottedRect(const Rect& r)
{
    const Rect n = r.Normalized();
    QPolygon poly;
    // The corners are at right - 1 and bottom - 1, so the dotted frame lies on the rectangle's own
    // outermost pixels.
    poly << QPoint(n.left, n.top) << QPoint(n.right - 1, n.top) << QPoint(n.right - 1, n.bottom - 1)
         << QPoint(n.left, n.bottom - 1);
    InvertDotted(*painter_, poly, true);
}

void DrawContext::DrawXorDottedPolygon(const std::vector<Point>& pts)
{
    if (pts.size() < 2)
        return;
    QPolygon poly;
    for (const Point& p : pts)
        poly << QPoint(p.x, p.y);
    InvertDotted(*painter_, poly, true);
}

// ---------------------------------------------------------------- compound borders

namespace {

// One stroke of a compound band: its distance from the rectangle's edge to
// the stroke's near side, and its width. Strokes are listed for a top (or
// left) side, outermost first.
struct Stroke {
    // Distance from the rectangle's edge outward to the stroke's near side.
    int offset;
    int width;
};

std::vector<Stroke> CompoundStrokes(int style, int t, int T, bool upperSide)
{
    // For 104 and 105 the fat stroke keeps its place (upper or left) on
    // every side, so a bottom or right band reverses the order.
    switch (style) {
    // For t = 1: strokes at offsets 3 and 0, each one wide, with a gap of two between them; the
    // band is 4, as CompoundBandWidth gives.
    case kPenDoubleThin: return {{3 * t, t}, {0, t}};
    case kPenDoubleFat: return {{2 * T, T}, {0, T}};
    case kPenTopFatBottomThin:
        // For t = 1, T = 3, a top band has the fat stroke spanning 4..7 and the thin one 0..1; a
        // bottom band has the fat stroke at 0..3 and the thin one at 6..7, so the fat stroke is
        // upper on both sides.
        return upperSide ? std::vector<Stroke>{{T + t, T}, {0, t}} : std::vector<Stroke>{{0, T}, {2 * T, t}};
    case kPenTopThinBottomFat:
        return upperSide ? std::vector<Stroke>{{2 * T, t}, {0, T}} : std::vector<Stroke>{{0, t}, {T + t, T}};
    // For t = 1, T = 2 the strokes are at 6, 3 and 0, each two wide; the band is 8.
    case kPenTriple: return {{2 * T + 2 * t, T}, {T + t, T}, {0, T}};
    default: return {{0, t}};
    }
}

} // namespace

// Must equal the far side of the outermost stroke CompoundStrokes lists for the same style; a
// change to one needs the same change to the other.
int DrawContext::CompoundBandWidth(int style, int t, int T)
{
    switch (style) {
    case kPenDoubleThin: return 4 * t;
    case kPenDoubleFat: return 3 * T;
    case kPenTopFatBottomThin:
    case kPenTopThinBottomFat: return t + 2 * T;
    case kPenTriple: return 3 * T + 2 * t;
    default: return t;
    }
}

void DrawContext::DrawCompoundBorder(const Rect& r, int style, ColorRef color, unsigned sides, int thin, int thick)
{
    const Rect n = r.Normalized();
    thin = std::max(1, thin);
    thick = std::max(1, thick);
    const int band = CompoundBandWidth(style, thin, thick);
    const QColor c = ToQColor(PenColor(color));
    painter_->save();
    // The clip grows past the rectangle only on the sides drawn, so corner extensions never spill
    // past a side that is not drawn.
    const Rect clip{n.left - ((sides & kSideLeft) ? band : 0), n.top - ((sides & kSideTop) ? band : 0),
                    n.right + ((sides & kSideRight) ? band : 0), n.bottom + ((sides & kSideBottom) ? band : 0)};
    painter_->setClipRect(ToQRect(clip), Qt::IntersectClip);
    const auto upper = CompoundStrokes(style, thin, thick, true);
    const auto lower = CompoundStrokes(style, thin, thick, false);
    // The k-th stroke of each side runs on to the k-th stroke of the
    // neighbouring sides so that the frames meet at the corners.
    auto outer = [&](unsigned side, size_t k) {
        if (!(sides & side))
            return 0;
        const auto& s = (side == kSideLeft || side == kSideTop) ? upper : lower;
        // Both lists for a style are equally long, so indexing lower with the same k as upper
        // stays in range.
        return k < s.size() ? s[k].offset + s[k].width : 0;
    };
    for (size_t k = 0; k < upper.size(); ++k) {
        // Example, double thin with t = 1 on all sides: at k = 0 the outer reach is 4, so the top
        // stroke runs from left - 4 to right + 4 and meets the left stroke at the corner.
        const int l = n.left - outer(kSideLeft, k), rt = n.right + outer(kSideRight, k);
        const int tp = n.top - outer(kSideTop, k), bt = n.bottom + outer(kSideBottom, k);
        // Top and left strokes are placed outward from the edge (edge minus offset minus width);
        // bottom and right ones start at the edge plus offset, so the rectangle itself is left
        // uncovered.
        if (sides & kSideTop)
            painter_->fillRect(QRect(l, n.top - upper[k].offset - upper[k].width, rt - l, upper[k].width), c);
        if (sides & kSideBottom)
            painter_->fillRect(QRect(l, n.bottom + lower[k].offset, rt - l, lower[k].width), c);
        if (sides & kSideLeft)
            painter_->fillRect(QRect(n.left - upper[k].offset - upper[k].width, tp, upper[k].width, bt - tp), c);
        if (sides & kSideRight)
            painter_->fillRect(QRect(n.right + lower[k].offset, tp, lower[k].width, bt - tp), c);
    }
    painter_->restore();
}

// ---------------------------------------------------------------- text

void DrawContext::SetFont(const FontSpec& font)
{
    font_ = font;
    // The height is kept at least one before the font is made.
    qfont_ = MakeFont(font.face, std::max(1, font.height), font.weight, font.italic);
    qfont_.setUnderline(font.underline);
    qfont_.setStrikeOut(font.strikeOut);
    painter_->setFont(qfont_);
}

void DrawContext::TextOut(Point p, const QString& text)
{
    painter_->save();
    painter_->setFont(qfont_);
    // Text uses the text colour, not the pen; the painter save keeps the pen as it was.
    painter_->setPen(ToQColor(PenColor(textColor_)));
    painter_->translate(p.x, p.y);
    // The escapement is in tenths of a degree; it is negated because Qt rotates clockwise on a
    // y-down device. For example 900 rotates by -90, so the text reads upward.
    if (font_.escapement != 0)
        painter_->rotate(-font_.escapement / 10.0);
    const QFontMetrics fm(qfont_, painter_->device());
    if (opaque_) {
        // The fill covers the advance width and line height in the rotated frame, so it turns with
        // the text.
        painter_->fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), ToQColor(background_));
    }
    // p is the top-left of the text cell, so the baseline sits at the ascent below it.
    painter_->drawText(QPoint(0, fm.ascent()), text);
    painter_->restore();
}

Size DrawContext::TextExtent(const QString& text) const
{
    // Metrics are taken for the painter's device so that they match its resolution.
    const QFontMetrics fm(qfont_, painter_->device());
    return {fm.horizontalAdvance(text), fm.height()};
}

int DrawContext::FontAscent() const
{
    return QFontMetrics(qfont_, painter_->device()).ascent();
}

// ---------------------------------------------------------------- bitmaps

void DrawContext::DrawImage(const Rect& target, const QImage& image, const Rect& source)
{
    const Rect t = target.Normalized();
    const Rect s = source.Normalized();
    if (t.IsEmpty() || s.IsEmpty() || image.isNull())
        return;
    painter_->save();
    // Smoothing stays off while the source rectangle is scaled onto the target, so scaled pictures
    // keep hard pixel edges.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(QRectF(t.left, t.top, t.Width(), t.Height()), image,
                        QRectF(s.left, s.top, s.Width(), s.Height()));
    painter_->restore();
}

QImage MakePageImage(Size docSize, int zoomPercent, int dpi)
{
    // The page image is at least 1x1 pixels and starts white.
    const int w = std::max(1, DocToDevice(docSize.cx, zoomPercent, dpi));
    const int h = std::max(1, DocToDevice(docSize.cy, zoomPercent, dpi));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Dots per metre are the dpi times 10000 / 254; 96 dpi gives about 3780.
    const int dpm = MulDiv(dpi, 10000, 254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

} // namespace lanmo
