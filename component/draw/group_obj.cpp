/*
 * Holds child objects in coordinates relative to the group's top-left corner, drawn at scale_
 * percent. Reading, copying, AddChild and MakeGroup each set the adopted children's parent to the
 * group. GetVisualBounds maps the union of the children through the scale into page coordinates,
 * and ApplyScale uses it to set the right and bottom edges after a resize. Hit testing and drawing
 * work the other way: the page rectangle is mapped into child coordinates, and the context's
 * origin and zoom are moved for the children.
 */
#include "component/draw/group_obj.h"

#include "component/draw/shape_support.h"
#include "component/model/archive.h"
#include "platform/draw/draw_context.h"

#include <bit>
#include <climits>
#include <cmath>
#include <iterator>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CGroupObj, CBasicObj, 2002)

namespace {

// Scales outside this range (or not numbers at all) come only from damaged
// files; such a group is shown at its natural size.
float CheckedScale(float s)
{
    // 100 is the natural size, the same value MakeGroup sets.
    return std::isfinite(s) && s >= 1.0f && s <= 10000.0f ? s : 100.0f;
}

Rect Union(const Rect& a, const Rect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

void CGroupObj::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObjectArray(Children());
        SerializeWrap(ar);
        ar.WriteUInt32(std::bit_cast<uint32_t>(scale_));
    } else {
        const int schema = ar.StoredSchema();
        auto children = ar.ReadOwnedArray<CBasicObj>();
        MutableChildren().clear();
        for (auto& c : children) {
            // Null entries are skipped, so a damaged array yields fewer children rather than null
            // ones.
            if (!c)
                continue;
            c->SetParent(this);
            MutableChildren().push_back(std::move(c));
        }
        if (schema >= 2001)
            SerializeWrap(ar);
        // The scale is stored as the raw bits of the float in a 32-bit word.
        if (schema > 2001)
            scale_ = CheckedScale(std::bit_cast<float>(ar.ReadUInt32()));
        // The offset needs bounds_, which CBasicObj::Serialize read at the start.
        if (schema <= 2001) {
            // Old groups kept their children in page coordinates.
            for (auto& c : MutableChildren())
                c->Offset(-bounds_.left, -bounds_.top);
        }
    }
}

void CGroupObj::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CGroupObj*>(&other)) {
        scale_ = o->scale_;
        MutableChildren().clear();
        for (const auto& c : o->Children()) {
            auto copy = c->Clone();
            copy->SetParent(this);
            MutableChildren().push_back(std::move(copy));
        }
    }
}

Rect CGroupObj::GetVisualBounds() const
{
    if (Children().empty())
        return bounds_;
    // Each child is measured once: a nested group measures its own
    // children, so measuring twice would double the work at every level.
    Rect u = Children().front()->GetVisualBounds();
    for (auto it = std::next(Children().begin()); it != Children().end(); ++it)
        u = Union(u, (*it)->GetVisualBounds());
    // Example: bounds_ left 1000, children reaching right 400, scale 50: the visual right is 1000
    // + 400 * 0.5 = 1200.
    const double s = scale_ / 100.0;
    return {bounds_.left + int32_t(u.left * s), bounds_.top + int32_t(u.top * s),
            bounds_.left + int32_t(u.right * s), bounds_.top + int32_t(u.bottom * s)};
}

void CGroupObj::ApplyScale()
{
    const Rect v = GetVisualBounds();
    bounds_.right = v.right;
    bounds_.bottom = v.bottom;
}

bool CGroupObj::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    if (!ResizeAllowed(*this, view))
        return false;
    const Rect old = GetBounds().Normalized();
    const int32_t w = old.Width(), h = old.Height();
    // An empty group has no ratio to keep.
    if (w <= 0 || h <= 0)
        return false;
    if (handle == kRotateHandle)
        return CBasicObj::MoveHandleTo(handle, point, view);
    Rect r = MoveHandleEdges(old, handle, point);
    r = r.Normalized();
    int64_t nw = r.Width(), nh = r.Height();
    // The edge that changed sets the other one through the old ratio. Example: old size 200 by
    // 100, dragged to width 300: the height becomes 300 * 100 / 200 = 150, and the scale grows by
    // 300 / 200, from 100 to 150.
    if (nw != w)
        nh = nw * h / w;
    else
        nw = nh * w / h;
    if (nw <= 0 || nh <= 0)
        return false;
    Invalidate(view, true);
    // The edges the handle did not move stay where they were.
    const bool movesLeft = handle == 1 || handle == 2 || handle == 3;
    const bool movesTop = handle == 1 || handle == 7 || handle == 8;
    const int32_t left = movesLeft ? old.right - int32_t(nw) : old.left;
    const int32_t top = movesTop ? old.bottom - int32_t(nh) : old.top;
    scale_ = float(double(scale_) * double(nw) / double(w));
    bounds_ = {left, top, left + int32_t(nw), top + int32_t(nh)};
    // ApplyScale recomputes right and bottom from the children at the new scale, so after
    // truncation the final bounds follow the content rather than nw and nh exactly.
    ApplyScale();
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

bool CGroupObj::IntersectsRect(const ObjectView& view, const Rect& rect) const
{
    if (!CBasicObj::IntersectsRect(view, rect))
        return false;
    const double s = scale_ / 100.0;
    const Rect n = rect.Normalized();
    // Floor rounds in the same direction for points left of or above the origin, where a plain
    // cast would round towards zero.
    auto toChild = [&](int32_t v, int32_t origin) { return int32_t(std::floor((v - origin) / s)); };
    Rect local{toChild(n.left, bounds_.left), toChild(n.top, bounds_.top), toChild(n.right, bounds_.left),
               toChild(n.bottom, bounds_.top)};
    // A click-sized rectangle becomes one child unit wide and high, so it stays non-empty after
    // the division by the scale.
    if (n.Width() <= 1 && n.Height() <= 1)
        local = {local.left, local.top, local.left + 1, local.top + 1};
    for (const auto& c : Children())
        if (c->IntersectsRect(view, local))
            return true;
    return false;
}

void CGroupObj::Draw(ObjectView& view, DrawContext& dc)
{
    {
        // The saver's scope ends before the base call, so CBasicObj::Draw sees the original origin
        // and zoom.
        DrawContext::Saver keep(dc);
        dc.MoveOrigin(dc.ToDevice(bounds_.left), dc.ToDevice(bounds_.top));
        // The scale is the zoom the children are drawn at.
        dc.SetZoom(std::max(1, int(std::lround(dc.zoom() * double(scale_) / 100.0))));
        for (const auto& c : Children())
            if (!OmittedFromOutput(*c, dc))
                c->Draw(view, dc);
    }
    CBasicObj::Draw(view, dc);
}

void CGroupObj::AddChild(std::unique_ptr<CBasicObj> child)
{
    if (!child)
        return;
    for (const auto& c : Children()) {
        if (c.get() == child.get()) {
            // Already owned here: the caller's pointer is a second handle on
            // it, which must not delete it.
            (void)child.release();
            return;
        }
    }
    const Rect v = child->GetVisualBounds();
    bounds_ = Children().empty() ? v : Union(bounds_, v);
    child->SetParent(this);
    MutableChildren().push_back(std::move(child));
}

void CGroupObj::MakeGroup(ObjectView* view, std::vector<std::unique_ptr<CBasicObj>> objects)
{
    // The start box is inverted at the integer extremes, so the first union takes that object's
    // bounds outright.
    Rect u{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (auto& o : objects) {
        if (!o)
            continue;
        o->SetProtect(kResetProtect);
        o->SetParent(this);
        u = Union(u, o->GetVisualBounds());
        MutableChildren().push_back(std::move(o));
    }
    if (Children().empty())
        return;
    bounds_ = u;
    scale_ = 100.0f;
    // The children were measured in their own coordinates; shifting them by the union's top-left
    // makes them relative to the group.
    for (auto& c : MutableChildren())
        c->Offset(-u.left, -u.top);
    if (view)
        view->MarkModified();
}

void CGroupObj::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "对象属性");
}

} // namespace lanmo
