#pragma once
// CCircle: a circle, or the arc, pie or chord of one between two angles.
// Its geometry is the centre and radius; the stored bounds are not used.

#include "component/draw/with_pen.h"
#include "component/draw/shape_support.h"

namespace lanmo {

class CCircle : public WithPen<CFilledObj> {
    LANMO_DECLARE_CLASS(CCircle)

public:
    enum ArcKind : int16_t { kArc = 0, kPie = 1, kChord = 2 };

    CCircle() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    Rect GetBounds() const override { return GetVisualBounds(); }
    Rect GetVisualBounds() const override { return circle_.Bounds(); }
    void SetBounds(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void Offset(int32_t dx, int32_t dy) override;
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    bool IntersectsRect(const ObjectView& view, const Rect& rect) const override;
    GbkString GetInfoText() const override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;


    Point Centre() const { return circle_.centre; }
    int32_t Radius() const { return circle_.radius; }
    void SetCircle(Point centre, int32_t radius) { circle_ = {centre, radius}; }
    int16_t StartAngle() const { return startAngle_; }
    int16_t EndAngle() const { return endAngle_; }
    int16_t GetArcKind() const { return arcKind_; }
    void SetArc(int16_t kind, int16_t startDeg, int16_t endDeg) { arcKind_ = kind; startAngle_ = startDeg; endAngle_ = endDeg; }
    // Whether only the part between the angles is drawn.
    bool IsPartial() const;
    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }

private:
    CentreRadius circle_;
    int16_t startAngle_ = 0;
    int16_t endAngle_ = 360;
    int16_t arcKind_ = kArc;
    GbkString name_;
};

} // namespace lanmo
