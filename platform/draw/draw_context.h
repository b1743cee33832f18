#pragma once
// The one drawing context through which every object of the document draws:
// on screen, on the printer, into the print preview and into page images.
//
// It carries the device's resolution and the zoom, converts document units
// (0.1 mm) to device pixels, keeps an origin with a save/restore stack, and
// offers the drawing primitives with the conventions that stored documents
// and their drawing code were written for:
//  - a rectangle (l, t, r, b) covers the pixels l..r-1 and t..b-1: right and
//    bottom edges are excluded; the same for the bounding box of ellipses,
//    arcs, pies, chords and rounded rectangles;
//  - arcs, pies and chords are given by two points and run counter-clockwise
//    from the ray through the first to the ray through the second; equal
//    rays give the whole ellipse;
//  - a figure is filled with the current brush and outlined with the current
//    pen; colours are 0x00BBGGRR.
// Antialiasing is off unless a caller asks for it, so that rendered pages are
// the same on every run.

#include "platform/geometry.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QPaintDevice;

namespace lanmo {

using ColorRef = uint32_t;   // 0x00BBGGRR

QColor ToQColor(ColorRef c);
ColorRef FromQColor(const QColor& c);

enum class DeviceKind { Screen, Printer, Preview, Image };

// Pen styles as documents store them.
enum PenStyle : int {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
    kPenInsideFrame = 6,
    kPenTwoUnit = 100,
    kPenThreeUnit = 101,
    kPenDoubleThin = 102,      // "PS_DOUBLE_THIN"
    kPenDoubleFat = 103,       // "PS_DOUBLE_FAT"
    kPenTopFatBottomThin = 104,// "PS_T_FAT_B_THIN"
    kPenTopThinBottomFat = 105,// "PS_T_THIN_B_FAT"
    kPenTriple = 106,
};

// Hatch styles of the system brushes; 99 is "no hatch" in documents.
enum HatchStyle : int {
    kHatchHorizontal = 0,
    kHatchVertical = 1,
    kHatchFDiagonal = 2,   // top-left to bottom-right
    kHatchBDiagonal = 3,   // bottom-left to top-right
    kHatchCross = 4,
    kHatchDiagCross = 5,
    kHatchNone = 99,
};

// A device pen: style as above (compound styles stroke solid here; use
// DrawCompoundBorder for them), width in pixels.
struct Pen {
    int style = kPenSolid;
    ColorRef color = 0;
    int width = 1;
};

struct Brush {
    enum class Kind { Null, Solid, Hatch };
    Kind kind = Kind::Null;
    ColorRef color = 0;
    int hatch = kHatchNone;

    static Brush Null() { return {}; }
    static Brush Solid(ColorRef c) { return {Kind::Solid, c, kHatchNone}; }
    static Brush Hatched(int style, ColorRef c) { return {Kind::Hatch, c, style}; }
};

// A font by face name (as documents name it; mapped through the font table)
// and character height in pixels. Escapement turns the text counter-clockwise
// about its reference point, in tenths of a degree.
struct FontSpec {
    QString face;
    int height = 12;          // em height in pixels
    int weight = 400;         // 100..900 as documents store it
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Sides of a rectangle for compound borders.
enum BorderSide : unsigned { kSideLeft = 1, kSideTop = 2, kSideRight = 4, kSideBottom = 8, kSideAll = 15 };

// A region for hit tests, in whatever units its points are given.
class Region {
public:
    enum class FillRule { Alternate, Winding };
    Region() = default;
    static Region FromRect(const Rect& r);
    static Region FromEllipse(const Rect& r);
    static Region FromRoundRect(const Rect& r, int cornerWidth, int cornerHeight);
    static Region FromPolygon(std::span<const Point> pts, FillRule rule = FillRule::Alternate);
    // The pie or chord of the ellipse in r between the rays through a and b.
    static Region FromPie(const Rect& r, Point a, Point b);
    static Region FromChord(const Rect& r, Point a, Point b);

    Region United(const Region& other) const;
    bool Contains(Point p) const;
    // True when the rectangle (normalised, a point as a 1 x 1 rectangle)
    // overlaps the region.
    bool Intersects(const Rect& r) const;
    bool IsEmpty() const { return path_.isEmpty(); }
    Rect Bounds() const;
    const QPainterPath& path() const { return path_; }

private:
    explicit Region(QPainterPath p) : path_(std::move(p)) {}
    QPainterPath path_;
};

// Distance in units from p to the segment a-b.
double DistanceToSegment(Point p, Point a, Point b);
// Angle in degrees (counter-clockwise, y growing downwards on the device) of
// the ray from centre through p; 0 is to the right.
double RayAngle(Point centre, Point p);

class DrawContext {
public:
    // Draws through a painter that someone else owns (a widget's paint event).
    DrawContext(QPainter& painter, DeviceKind kind, int dpi, int zoomPercent);
    // Draws on a device (an image, a printer) with a painter of its own.
    DrawContext(QPaintDevice& device, DeviceKind kind, int dpi, int zoomPercent);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Device, scale and modes.
    DeviceKind kind() const { return kind_; }
    bool IsPrinting() const { return kind_ == DeviceKind::Printer; }
    bool IsPreview() const { return kind_ == DeviceKind::Preview; }
    bool IsPrinter() const { return IsPrinting(); }
    int dpi() const { return dpi_; }
    int zoom() const { return zoom_; }
    void SetZoom(int zoomPercent) { zoom_ = zoomPercent; }
    // Pens and text in black (monochrome printing and preview).
    void SetMonochrome(bool on) { monochrome_ = on; }
    bool IsMonochrome() const { return monochrome_; }
    // Objects flagged "do not print" are left out on this device.
    bool OmitsNoPrintObjects() const { return omitNoPrint_; }
    void SetOmitNoPrintObjects(bool on) { omitNoPrint_ = on; }
    void SetAntialiasing(bool on);

    // Document units <-> device pixels: v -> MulDiv(zoom * v, dpi, 25400).
    int ToDevice(int v) const;
    Point ToDevice(Point p) const { return {ToDevice(p.x), ToDevice(p.y)}; }
    Rect ToDevice(const Rect& r) const
    {
        return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
    }
    int ToDoc(int pixels) const;
    Point ToDoc(Point p) const { return {ToDoc(p.x), ToDoc(p.y)}; }

    // Origin of drawing in device pixels, relative to the device's top-left.
    // Save pushes origin, zoom, clip, pen, brush, font and colours; Restore
    // pops.
    void MoveOrigin(int dx, int dy);
    Point Origin() const { return origin_; }
    void Save();
    void Restore();
    class Saver {
    public:
        explicit Saver(DrawContext& dc) : dc_(dc) { dc_.Save(); }
        ~Saver() { dc_.Restore(); }
        Saver(const Saver&) = delete;
        Saver& operator=(const Saver&) = delete;
    private:
        DrawContext& dc_;
    };

    // Clipping, in device pixels relative to the origin.
    void IntersectClip(const Rect& r);
    void IntersectClip(const Region& region);
    // Whether any part of r (relative to the origin) lies in the clip and on
    // the device.
    bool IsVisible(const Rect& r) const;
    bool IsRectVisible(const Rect& r) const { return IsVisible(r); }

    // Tools. The pen's width is in pixels.
    void SetPen(const Pen& pen);
    const Pen& pen() const { return pen_; }
    void SetBrush(const Brush& brush);
    const Brush& brush() const { return brush_; }
    // A pen for a document outline: style 5 gives no pen; 100 and 101 are
    // solid 4 and 8 units wide; dash and dot styles are one pixel wide;
    // otherwise the width in units, at least one pixel.
    void SetLinePen(int style, ColorRef color, int widthUnits);
    // As SetLinePen, but every style strokes solid (the outlines of figures).
    void SetSolidLinePen(int style, ColorRef color, int widthUnits);
    void SetTextColor(ColorRef c) { textColor_ = c; }
    // Opaque background: gaps of dashed pens and of hatches are painted.
    void SetBackground(bool opaque, ColorRef color = 0xFFFFFF);

    // Primitives, in device pixels relative to the origin.
    void Line(Point a, Point b);
    void Polyline(std::span<const Point> pts);
    void Polygon(std::span<const Point> pts, Region::FillRule rule = Region::FillRule::Alternate);
    // The outline of a closed figure with the current pen, as one closed
    // path (no brush): the closing corner is joined like every other.
    void ClosedOutline(std::span<const Point> pts);
    void Rectangle(const Rect& r);
    void RoundRect(const Rect& r, int cornerWidth, int cornerHeight);
    void Ellipse(const Rect& r);
    void Arc(const Rect& r, Point from, Point to);
    void Pie(const Rect& r, Point from, Point to);
    void Chord(const Rect& r, Point from, Point to);
    // Fill only, with the current brush, no outline.
    void FillRect(const Rect& r, const Brush& brush);
    void FillRegion(const Region& region, const Brush& brush);
    void FillPath(const QPainterPath& path, const Brush& brush);
    // Stroke a path with the current pen (no fill).
    void StrokePath(const QPainterPath& path);
    // Inverts every pixel of r (selection handles, highlights). Works on
    // image devices; elsewhere it paints black over white with a XOR-like
    // difference.
    void InvertRect(const Rect& r);
    void SetPixel(Point p, ColorRef c);
    // A black filled ellipse (the rotation handle).
    void FillEllipse(const Rect& r);
    // Drag feedback: dotted outlines that invert what lies under them, so
    // that drawing them twice restores the picture.
    void DrawXorDottedRect(const Rect& r);
    void DrawXorDottedPolygon(const std::vector<Point>& pts);

    // Border of a rectangle in one of the compound styles 102..106 (any
    // other style strokes one solid line of the thin width): the band lies
    // outside r on each flagged side; thin and thick are stroke widths in
    // pixels.
    void DrawCompoundBorder(const Rect& r, int style, ColorRef color, unsigned sides = kSideAll,
                            int thin = 1, int thick = 2);
    // Width of the band of a compound style.
    static int CompoundBandWidth(int style, int thin, int thick);

    // Text. The reference point is the top-left of the text's cell (before
    // rotation).
    void SetFont(const FontSpec& font);
    const FontSpec& font() const { return font_; }
    void TextOut(Point p, const QString& text);
    Size TextExtent(const QString& text) const;
    int FontAscent() const;

    // Bitmaps: the source part of the image stretched to the target, nearest
    // pixel, no smoothing.
    void DrawImage(const Rect& target, const QImage& image, const Rect& source);

    QPainter& painter() { return *painter_; }

private:
    struct State {
        Point origin;
        int zoom;
        Pen pen;
        Brush brush;
        FontSpec font;
        ColorRef textColor;
        bool opaque;
        ColorRef background;
    };
    void Init();
    void ApplyPen();
    void ApplyBrush(const Brush& b);
    QPen MakeQPen() const;
    ColorRef PenColor(ColorRef c) const { return monochrome_ ? 0 : c; }
    QRectF FigureRect(const Rect& r) const;
    void Shape(const QPainterPath& path);

    std::unique_ptr<QPainter> owned_;
    QPainter* painter_ = nullptr;
    DeviceKind kind_;
    int dpi_;
    int zoom_;
    bool monochrome_ = false;
    bool omitNoPrint_ = false;
    Point origin_;
    Pen pen_;
    Brush brush_;
    FontSpec font_;
    QFont qfont_;
    ColorRef textColor_ = 0;
    bool opaque_ = false;
    ColorRef background_ = 0xFFFFFF;
    std::vector<State> stack_;
};

// A white page image of the given size in document units at a zoom and
// resolution, ready to draw into (RGB32).
QImage MakePageImage(Size docSize, int zoomPercent, int dpi);

} // namespace lanmo
