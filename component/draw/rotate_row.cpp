/*
 * Turns a one-line text about its frame's centre. RotatePoint and RotatedCorners give the turned
 * geometry, and the free functions build handle places and the rotation-handle hit test on top of
 * them. CRotateRow adds only an angle in tenths of a degree. While it is edited, or turned by
 * little, it behaves as its straight base. Otherwise Draw rotates the context and places each run,
 * and EndEdit refits the frame round the old centre and cuts the runs into single characters.
 */
#include "component/draw/rotate_row.h"

#include "component/draw/shape_support.h"
#include "component/model/archive.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CRotateRow, CSingleRowText, 2000)

Point RotatePoint(Point p, Point c, int32_t tenths)
{
    // Tenths of a degree to radians: 900 tenths is 90 degrees, or pi/2.
    const double a = tenths / 10.0 * std::numbers::pi / 180.0;
    // Turning (10,0) about (0,0) by 900 tenths gives (0,-10), which is upward on the page and so
    // counter-clockwise.
    const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
    // Counter-clockwise on a page whose y grows downward.
    return {int32_t(std::lround(c.x + dx * std::cos(a) + dy * std::sin(a))),
            int32_t(std::lround(c.y - dx * std::sin(a) + dy * std::cos(a)))};
}

std::array<Point, 4> RotatedCorners(const Rect& r, int32_t tenths)
{
    // The rectangle is normalized first, so the corner order holds however the rectangle was
    // given; the centre uses integer halves.
    const Rect n = r.Normalized();
    const Point c{n.left + n.Width() / 2, n.top + n.Height() / 2};
    return {RotatePoint({n.left, n.top}, c, tenths), RotatePoint({n.right, n.top}, c, tenths),
            RotatePoint({n.right, n.bottom}, c, tenths), RotatePoint({n.left, n.bottom}, c, tenths)};
}

Point RotateHandlePoint(const Rect& bounds, int32_t tenths)
{
    const Rect n = bounds.Normalized();
    // tenths / 10 is integer division, so the tenths are dropped: 905 tenths with a 100-wide frame
    // gives 90 degrees and a handle 50 above the centre.
    const double a = (tenths / 10) * std::numbers::pi / 180.0;
    const Point c{n.left + n.Width() / 2, n.top + n.Height() / 2};
    return {int32_t(c.x + std::cos(a) * n.Width() / 2), int32_t(c.y - std::sin(a) * n.Width() / 2)};
}

std::optional<Point> TurnedHandlePoint(const Rect& bounds, int32_t tenths, int n, bool editing)
{
    const auto corners = RotatedCorners(bounds, tenths);
    switch (n) {
    case 1: return corners[0];
    case 3: return corners[1];
    case 5: return corners[2];
    case 7: return corners[3];
    case CBasicObj::kRotateHandle:
        if (editing)
            return std::nullopt;
        return RotateHandlePoint(bounds, tenths);
    default: return std::nullopt;
    }
}

int HitTurnedRotateHandle(const ObjectView& view, const Rect& bounds, int32_t tenths, bool editing, Point point)
{
    const std::optional<Point> p = TurnedHandlePoint(bounds, tenths, CBasicObj::kRotateHandle, editing);
    // The hit area reaches 3 device pixels either side, converted to document units at this view's
    // scale; the differences are taken in 64 bits, so distant points cannot overflow.
    const int half = view.DeviceToDoc(3);
    if (p && std::abs(int64_t(point.x) - p->x) <= half && std::abs(int64_t(point.y) - p->y) <= half)
        return CBasicObj::kRotateHandle;
    // A miss gives 0, and so does the edited state, which has no rotation handle.
    return 0;
}

CRotateRow::CRotateRow() = default;
CRotateRow::~CRotateRow() = default;

void CRotateRow::Serialize(CArchive& ar)
{
    // The base record is written first and the angle after it; loading reads them in the same
    // order, so the two branches must stay in step.
    CSingleRowText::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt32(angle_);
    else
        angle_ = ar.ReadInt32();
}

void CRotateRow::CopyFrom(const CBasicObj& other)
{
    CSingleRowText::CopyFrom(other);
    // The angle is copied only from another turned row; any other source leaves it as it was.
    if (const auto* r = dynamic_cast<const CRotateRow*>(&other))
        angle_ = r->angle_;
}

Rect CRotateRow::GetVisualBounds() const
{
    const CTextRow* row = Row(0);
    // With no row the fixed fallback is returned, the same one as for a row without runs.
    if (!row)
        return {0, 10, 0, 10};
    const Rect b = bounds_.Normalized();
    const Point c{b.left + b.Width() / 2, b.top + b.Height() / 2};
    // Starts inverted, so the first run's rectangle replaces it through min and max.
    Rect out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& run : row->Runs()) {
        // Run bounds are relative to the row and the row to the frame, so both offsets are needed
        // to reach page coordinates.
        const Rect r = run->GetBounds().Offset(b.left + row->GetLeft(), b.top + row->GetTop());
        // Only each run's top-left corner is turned; the run is moved there without turning, so
        // the union only approximates the turned text.
        const Point at = RotatePoint({r.left, r.top}, c, angle_);
        const Rect moved = r.Offset(at.x - r.left, at.y - r.top);
        out = {std::min(out.left, moved.left), std::min(out.top, moved.top), std::max(out.right, moved.right),
               std::max(out.bottom, moved.bottom)};
    }
    // With no runs, out would still be the inverted start, so the fallback is returned instead.
    return row->Runs().empty() ? Rect{0, 10, 0, 10} : out;
}

std::optional<Point> CRotateRow::GetHandlePoint(const ObjectView&, int n) const
{
    return TurnedHandlePoint(bounds_, angle_, n, GetEditMode() != 0);
}

int CRotateRow::HitTestHandle(const ObjectView& view, Point point, bool) const
{
    // withHandles is ignored: only the rotation handle is ever hit.
    return HitTurnedRotateHandle(view, bounds_, angle_, GetEditMode() != 0, point);
}

void CRotateRow::DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small)
{
    // The squares of the turned corners and the rotation handle; no band.
    CBasicObj::DrawHandles(view, dc, mode, small);
}

void CRotateRow::DrawMoveOutline(ObjectView& view, int32_t dx, int32_t dy, DrawContext& window)
{
    std::vector<Point> pts;
    // The frame, shifted by the drag so far, is turned and traced in device pixels with XOR, so
    // drawing the same outline again erases it.
    for (const Point& p : RotatedCorners(bounds_.Offset(dx, dy), angle_))
        pts.push_back(view.DocToDevice(p));
    window.DrawXorDottedPolygon(pts);
}

void CRotateRow::Draw(ObjectView& view, DrawContext& dc)
{
    // Edited rows, and angles within 4 tenths either way, use the base drawing unchanged.
    if (DrawsStraight()) {
        CSingleRowText::Draw(view, dc);
        return;
    }
    if (OmittedFromOutput(*this, dc))
        return;
    if (const CTextRow* row = Row(0)) {
        // The origin moves to the frame's device centre, so the rotation turns about it.
        const Rect d = dc.ToDevice(bounds_.Normalized());
        DrawContext::Saver keep(dc);
        dc.MoveOrigin(d.left + d.Width() / 2, d.top + d.Height() / 2);
        // Turned about the centre; the runs are placed from the frame's
        // top-left corner as in a straight row, without clipping.
        dc.painter().rotate(-DrawAngle() / 10.0);
        // After turning, the origin returns to the frame's top-left in the turned axes, so run
        // offsets apply as in a straight row.
        dc.MoveOrigin(-d.Width() / 2, -d.Height() / 2);
        for (const auto& run : row->Runs()) {
            // Each run restores the context after itself, so the run offsets do not add up.
            DrawContext::Saver runKeep(dc);
            dc.MoveOrigin(dc.ToDevice(row->GetLeft() + run->GetLeft()), dc.ToDevice(row->GetTop() + run->GetTop()));
            run->Draw(view, dc);
        }
    }
    // Every path that gets past the straight and no-print checks ends with the base object's
    // drawing, whether or not there is a row.
    CBasicObj::Draw(view, dc);
}

void CRotateRow::EndEdit(ObjectView& view)
{
    CSingleRowText::EndEdit(view);
    // The centre is taken before Reformat, which may change the frame, so the refitted frame stays
    // centred where it was.
    const Rect old = bounds_.Normalized();
    const Point centre{old.left + old.Width() / 2, old.top + old.Height() / 2};
    Reformat(view, 0, false);
    CTextRow* row = Row(0);
    if (!row)
        return;
    // The frame fits the row round the same centre.
    const int32_t w = std::max(1, RowTextWidth()), h = std::max(1, row->GetBottom() - row->GetTop());
    // right is left + w rather than centre + w/2, so odd sizes keep their width: centre 100 and w
    // 7 give 97 to 104.
    bounds_ = {centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h};
    row->SetRectRaw(0, 0, w, h);
    // One run per character (a leading paragraph mark stays with the first).
    std::vector<std::unique_ptr<CSentence>> split;
    // TakeRuns empties the row; the pieces are collected in order and appended back below.
    for (auto& run : row->TakeRuns()) {
        std::unique_ptr<CSentence> rest = std::move(run);
        while (rest) {
            // A run is cut after the first 2 of its length, or 4 when it starts with a mark; a run
            // of length 6 without a mark becomes 2, 2 and 2.
            const size_t first = rest->StartsWithMark() ? 4 : 2;
            // A run no longer than the cut is kept whole, which ends the loop.
            std::unique_ptr<CSentence> tail = rest->GetLength() > first ? rest->SplitAt(first) : nullptr;
            split.push_back(std::move(rest));
            rest = std::move(tail);
        }
    }
    for (auto& run : split)
        row->AppendRun(std::move(run));
    // Measured and packed again without the layout, which would join runs
    // of the same format back into one.
    row->FinishRow(true, row->GetLineSpace(), false);
    FitAndPlaceRow(view);
}

} // namespace lanmo
