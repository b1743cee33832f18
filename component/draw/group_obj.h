#pragma once
// CGroupObj: objects grouped into one; the children's coordinates are
// relative to the group's top-left corner.

#include "component/model/basic_obj.h"

#include <vector>

namespace lanmo {

class CGroupObj : public CBasicObj {
    LANMO_DECLARE_CLASS(CGroupObj)

public:
    CGroupObj() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    Rect GetVisualBounds() const override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    bool IntersectsRect(const ObjectView& view, const Rect& rect) const override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AddChild(std::unique_ptr<CBasicObj> child) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;

    // The objects become children (their protection reset), the group's
    // bounds the union of their visual bounds, and every child is shifted to
    // group coordinates.
    void MakeGroup(ObjectView* view, std::vector<std::unique_ptr<CBasicObj>> objects);
    float Scale() const { return scale_; }

private:
    // Sets the bounds to left/top + the children's extent times the scale.
    void ApplyScale();

    float scale_ = 100.0f;
};

} // namespace lanmo
