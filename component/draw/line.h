#pragma once
// CLine: a straight line; its bounds hold the start (left, top) and the end
// (right, bottom) and are never normalised.

#include "component/draw/with_pen.h"
#include "component/draw/shape_support.h"

namespace lanmo {

class CLine : public WithPen<CBasicObj> {
    LANMO_DECLARE_CLASS(CLine)

public:
    CLine() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    // The end points are kept as given.
    void SetBounds(int32_t l, int32_t t, int32_t r, int32_t b) override;
    Rect GetVisualBounds() const override;
    std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const override;
    bool IntersectsRect(const ObjectView& view, const Rect& rect) const override;
    bool MoveBy(ObjectView& view, int32_t dx, int32_t dy) override;
    GbkString GetInfoText() const override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;


    Point Start() const { return {bounds_.left, bounds_.top}; }
    Point End() const { return {bounds_.right, bounds_.bottom}; }

protected:
    void DrawSegment(DrawContext& dc) const;

};

} // namespace lanmo
