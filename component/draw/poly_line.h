#pragma once
// CPolyLine: open and closed polylines and curves through a list of points
// in page coordinates (relative to the parent inside a group).

#include "component/draw/with_pen.h"
#include "component/draw/shape_support.h"

#include <vector>

namespace lanmo {

class CPolyLine : public WithPen<CFilledObj> {
    LANMO_DECLARE_CLASS(CPolyLine)

public:
    enum Kind : int32_t { kOpen = 0, kClosed = 1, kOpenCurve = 2, kClosedCurve = 3 };
    // The count is stored in 16 bits.
    static constexpr size_t kMaxPoints = 0xFFFF;

    CPolyLine() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    // Scales the points into the new box.
    void SetBounds(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void Offset(int32_t dx, int32_t dy) override;
    Rect GetVisualBounds() const override;
    int GetHandleCount() const override { return int(points_.size()); }
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    HandleCursor GetHandleCursor(int handle) const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    bool IntersectsRect(const ObjectView& view, const Rect& rect) const override;
    void Invalidate(ObjectView& view, bool withHandles) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;


    // Ignored when equal to the last point; refused (false) when the count
    // would pass 65535.
    bool AddPoint(Point p, ObjectView* view);
    int GetPointCount() const { return int(points_.size()); }
    const std::vector<Point>& Points() const { return points_; }
    uint16_t Capacity() const { return capacity_; }
    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    int32_t GetStartMarker() const { return startMarker_; }
    int32_t GetEndMarker() const { return endMarker_; }
    void SetMarkers(int32_t start, int32_t end) { startMarker_ = start; endMarker_ = end; }
    // The points the outline runs through (curves sampled).
    std::vector<Point> OutlinePoints() const;

private:
    void UpdateBounds();
    bool IsClosed() const { return kind_ == kClosed || kind_ == kClosedCurve; }
    bool IsCurve() const { return kind_ == kOpenCurve || kind_ == kClosedCurve; }

    uint16_t capacity_ = 0;
    int32_t kind_ = kOpen;
    std::vector<Point> points_;
    int32_t startMarker_ = kMarkerNone;
    int32_t endMarker_ = kMarkerNone;
};

} // namespace lanmo
