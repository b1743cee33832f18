/*
 * Declares the rotatable regular polygon, whose bounds, handles and hit area all follow from its
 * circle, side count and rotation.
 */
#pragma once
// COutCirPoly: a regular polygon inscribed in a circle, rotatable.

#include "component/draw/with_pen.h"
#include "component/draw/shape_support.h"

#include <vector>

namespace lanmo {

class COutCirPoly : public WithPen<CFilledObj> {
    LANMO_DECLARE_CLASS(COutCirPoly)

public:
    static constexpr int kMinSides = 3;
    static constexpr int kMaxSides = 1024;

    COutCirPoly() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    // Both bound queries return the circle's box, which is never smaller than the corners' box.
    Rect GetBounds() const override { return GetVisualBounds(); }
    Rect GetVisualBounds() const override { return circle_.Bounds(); }
    void SetBounds(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void Offset(int32_t dx, int32_t dy) override;
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    bool IntersectsRect(const ObjectView& view, const Rect& rect) const override;
    bool CanRotate() const override { return true; }
    void SetAngle(int32_t tenths) override;
    int32_t GetAngle() const override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;


    int16_t Sides() const { return sides_; }
    // Stores any count. IsDrawable keeps counts outside 3 to 1024 from being drawn, hit or given a
    // rotate handle.
    void SetSides(int16_t n) { sides_ = n; }
    float Rotation() const { return rotation_; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    Point Centre() const { return circle_.centre; }
    int32_t Radius() const { return circle_.radius; }
    void SetCircle(Point centre, int32_t radius) { circle_ = {centre, radius}; }
    bool IsDrawable() const { return sides_ >= kMinSides && sides_ <= kMaxSides; }
    std::vector<Point> Vertices() const;
    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }

private:
    // A square by default.
    int16_t sides_ = 4;
    float rotation_ = 0.0f;
    CentreRadius circle_;
    GbkString name_;
};

} // namespace lanmo
