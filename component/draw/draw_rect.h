/*
 * CDrawRect is a pen-carrying filled object whose shape_ code picks one of the Shape figures,
 * drawn inside its bounds, with two size values and a name kept beside it. The size pair starts at
 * 50 by 50, is read only through GetShapeWidth and GetShapeHeight, and SetShapeSize always sets
 * both together. StarPoints is static, so star points can be computed for any box without an
 * object.
 */
#pragma once
// CDrawRect: a figure drawn inside its bounds: rectangle outline, rounded
// rectangle, ellipse, diagonal, cross, stars and the solid figures.

#include "component/draw/with_pen.h"
#include "component/draw/shape_support.h"

#include <vector>

namespace lanmo {

class CDrawRect : public WithPen<CFilledObj> {
    LANMO_DECLARE_CLASS(CDrawRect)

public:
    enum Shape : int16_t {
        kRectOutline = 0, kRoundRect = 1, kEllipse = 2, kDiagonal = 3, kCross = 4, kStar5 = 5, kStar4 = 6,
        kCylinder = 7, kCube = 8, kCone = 9, kPyramid = 10,
    };

    CDrawRect() = default;
    // The shape code is stored as given; it is not checked against the Shape values.
    explicit CDrawRect(int16_t shape) : shape_(shape) {}

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    HandleCursor GetHandleCursor(int handle) const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    bool IntersectsRect(const ObjectView& view, const Rect& rect) const override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;


    int16_t GetShape() const { return shape_; }
    int32_t GetShapeWidth() const { return sizeA_; }
    int32_t GetShapeHeight() const { return sizeB_; }
    void SetShapeSize(int32_t a, int32_t b) { sizeA_ = a; sizeB_ = b; }
    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }

    // The star's 2n + 1 points in the box (any units).
    static std::vector<Point> StarPoints(const Rect& box, int n);

private:
    int16_t shape_ = kRectOutline;
    int32_t sizeA_ = 50;
    int32_t sizeB_ = 50;
    GbkString name_;
};

} // namespace lanmo
