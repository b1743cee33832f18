/*
 * Adds two end markers to CLine. They are stored after the line's own fields and copied only from
 * another arrow line. When either marker is set, the visual bounds grow by kMarkerMargin. Drawing
 * puts both markers down first and then the line itself.
 */
#include "component/draw/arrow_line.h"

#include "component/model/archive.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CArrowLine, CLine, 2001)

void CArrowLine::Serialize(CArchive& ar)
{
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteInt32(startMarker_);
        ar.WriteInt32(endMarker_);
    } else {
        startMarker_ = ar.ReadInt32();
        endMarker_ = ar.ReadInt32();
    }
}

void CArrowLine::CopyFrom(const CBasicObj& other)
{
    CLine::CopyFrom(other);
    // Copying from a plain line copies only CLine's part and keeps this line's markers.
    if (const auto* o = dynamic_cast<const CArrowLine*>(&other)) {
        startMarker_ = o->startMarker_;
        endMarker_ = o->endMarker_;
    }
}

Rect CArrowLine::GetVisualBounds() const
{
    const Rect r = CLine::GetVisualBounds();
    if (startMarker_ == kMarkerNone && endMarker_ == kMarkerNone)
        return r;
    return r.Inflated(kMarkerMargin, kMarkerMargin);
}

void CArrowLine::Invalidate(ObjectView& view, bool withHandles)
{
    (void)withHandles;
    // The repaint area ignores withHandles. It grows CLine's bounds by 8 times the pen width, with
    // a minimum of 1. A pen of width 3 grows the area by 24 units on each side.
    const int grow = 8 * std::max(1, pen_.width);
    InvalidateArea(view, CLine::GetVisualBounds().Inflated(grow, grow));
}

void CArrowLine::Draw(ObjectView& view, DrawContext& dc)
{
    const Point a = dc.ToDevice(Start());
    Point b = dc.ToDevice(End());
    // A line of no length still shows its markers, as if it ran 10 pixels
    // to the right.
    if (a == b)
        b = {a.x + 10, a.y};
    // Each marker gets its own end first and the opposite end second: the start marker sits at a
    // and faces b, the end marker sits at b and faces a.
    DrawLineMarker(dc, startMarker_, a, b, pen_.width, pen_.color);
    DrawLineMarker(dc, endMarker_, b, a, pen_.width, pen_.color);
    CLine::Draw(view, dc);
}

} // namespace lanmo
