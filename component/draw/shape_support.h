#pragma once
// What the shapes share: pen defaults, end markers of lines, the protection
// checks of editing, status text formatting, the geometry of shapes drawn
// round a centre, and the Catmull-Rom curve.

#include "platform/draw/draw_context.h"
#include "platform/gbk.h"
#include "platform/geometry.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lanmo {

class CArchive;
class CBasicObj;
class ObjectView;
class DrawContext;

// Command of the properties entry of every shape's context menu.
constexpr int kPropertiesCommand = 33158;

// Width a pen gets when its style is chosen: 4 for style 100, 8 for 101, 2
// otherwise.
int DefaultPenWidth(int style);

// End markers as stored, and the dialog's six entries.
enum LineMarker : int32_t {
    kMarkerNone = 0,
    kMarkerArrowWide = 1,
    kMarkerArrowShort = 2,
    kMarkerArrowNarrow = 3,
    kMarkerSquare = 6,
    kMarkerCircle = 9,
};
int MarkerToDialogEntry(int32_t stored);   // unknown values show as entry 0
int32_t MarkerFromDialogEntry(int entry);

// Draws a marker with its tip at `tip` (device pixels), its body lying
// towards `towards`; sizes follow the pen width in units, as the context
// scales them. Nothing for kMarkerNone or unknown values.
void DrawLineMarker(DrawContext& dc, int32_t marker, Point tip, Point towards, int penWidthUnits, ColorRef color);
// Growth of the visual bounds of an object with a marker at either end.
constexpr int32_t kMarkerMargin = 8;

// Objects marked "do not print" are left out of printing and the preview,
// wherever they stand (on a page, in a group, in a header).
bool OmittedFromOutput(const CBasicObj& obj, const DrawContext& dc);

// Resizing and property changes are refused for protected objects and
// under any document protection.
bool ResizeAllowed(const CBasicObj& obj, const ObjectView& view);

// Millimetres of a length in units.
inline double Mm(int32_t units) { return units / 10.0; }
GbkString StatusText(const QString& text);

// The geometry of a shape drawn round a centre (circles, regular polygons):
// its bounds follow from the centre and radius, not from stored bounds.
struct CentreRadius {
    Point centre;
    int32_t radius = 1;

    Rect Bounds() const;
    // The largest circle centred in `r` (any corner order); radius at least 1.
    void FitInto(const Rect& r);
    void Offset(int32_t dx, int32_t dy) { centre = {centre.x + dx, centre.y + dy}; }
    // Handles 2, 4, 6 and 8 lie on the circle (left, bottom, right, top);
    // the move handle is the centre. Nothing for other numbers.
    std::optional<Point> HandlePoint(int n) const;
    // Dragging the move handle moves the centre; any other handle makes the
    // radius the distance from the centre (at least 1).
    void MoveHandle(int handle, Point point);
    // As the shape records store it: centre x, centre y, radius.
    void Serialize(CArchive& ar);
};

// The bounding box of points (an empty rectangle for none).
Rect BoundingBox(std::span<const Point> pts);

// Uniform Catmull-Rom curve through the points, 10 steps per span; `closed`
// wraps round and adds the closing span.
std::vector<Point> CatmullRom(const std::vector<Point>& pts, bool closed);

// The class's properties entry: separator, then "<title>(&O)...".
void AppendPropertiesItem(std::vector<struct ContextMenuItem>& menu, const char* titleUtf8);

} // namespace lanmo
