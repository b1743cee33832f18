/*
 * Aligns, resizes and evenly spaces the movable objects of the selection, taking the first of them
 * as the reference for alignment and size. Arrangeable filters the selection and both Can
 * functions count what it returns. ArrangeSelection records the bounds of all those objects as one
 * undo step before AlignShift, Resized or SpaceEvenly changes them, then reflows the current
 * page's text and marks the document modified.
 */
#include "component/view/tools/object_layout.h"

#include "component/model/basic_obj.h"
#include "component/model/table_page.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"

#include <algorithm>
#include <vector>

namespace lanmo {
namespace {

// The selected objects that may change place: not standing in text, not
// protected.
std::vector<CBasicObj*> Arrangeable(const CTableView& view)
{
    std::vector<CBasicObj*> objects;
    // Any document protection empties the result, so both Can functions return false and
    // ArrangeSelection does nothing.
    if (view.Protection() != DocProtection::None)
        return objects;
    for (CBasicObj* obj : view.Selection())
        if (!obj->GetParent() && obj->GetProtect() == CBasicObj::kFree)
            objects.push_back(obj);
    return objects;
}

// The bounds with a new width and height; a line keeps its direction.
Rect Resized(Rect r, int width, int height)
{
    // Only the size changes: the sign of the old extent keeps the far end on the same side of the
    // start, so left 10, right 0 and width 30 give right -20.
    r.right = r.left + (r.right >= r.left ? width : -width);
    r.bottom = r.top + (r.bottom >= r.top ? height : -height);
    return r;
}

// How far `box` moves for the command, given the first object's box.
Point AlignShift(int command, const Rect& ref, const Rect& box)
{
    using namespace layoutcmd;
    switch (command) {
    case kAlignLeft: return {ref.left - box.left, 0};
    case kAlignRight: return {ref.right - box.right, 0};
    case kAlignTop: return {0, ref.top - box.top};
    case kAlignBottom: return {0, ref.bottom - box.bottom};
    // Centres are integer halves, so an odd sum rounds toward zero; left 0 and right 11 give a
    // centre of 5.
    case kAlignCenterHorizontal: return {(ref.left + ref.right) / 2 - (box.left + box.right) / 2, 0};
    case kAlignCenterVertical: return {0, (ref.top + ref.bottom) / 2 - (box.top + box.bottom) / 2};
    default: return {0, 0};
    }
}

void SpaceEvenly(CTableView& view, std::vector<CBasicObj*> objects, bool horizontal)
{
    auto start = [horizontal](const CBasicObj* o) {
        const Rect r = o->GetBounds().Normalized();
        return horizontal ? r.left : r.top;
    };
    auto extent = [horizontal](const CBasicObj* o) {
        const Rect r = o->GetBounds().Normalized();
        return horizontal ? r.Width() : r.Height();
    };
    // A stable sort keeps selection order among objects that start at the same coordinate.
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const CBasicObj* a, const CBasicObj* b) { return start(a) < start(b); });
    // The first and the last stay; the gaps between all of them become equal.
    int64_t total = 0;
    for (const CBasicObj* o : objects)
        total += extent(o);
    const int64_t span = int64_t(start(objects.back())) + extent(objects.back()) - start(objects.front());
    const int64_t gaps = int64_t(objects.size()) - 1;
    // The caller guarantees at least three objects, so gaps is at least 2. The division truncates
    // and the last gap takes the remainder. Boxes at 0, 50 and 100, each 10 wide, give span 110,
    // total 30 and gap 40, so the middle box is placed at 50. Overlapping boxes give a negative
    // gap.
    const int64_t gap = (span - total) / gaps;
    int64_t at = int64_t(start(objects.front())) + extent(objects.front()) + gap;
    // Only the inner objects move, each placed at the previous one's end plus the gap.
    for (std::size_t i = 1; i + 1 < objects.size(); ++i) {
        const int d = int(at - start(objects[i]));
        objects[i]->MoveBy(view, horizontal ? d : 0, horizontal ? 0 : d);
        at += extent(objects[i]) + gap;
    }
}

} // namespace

bool CanAlignSelection(const CTableView& view) { return Arrangeable(view).size() >= 2; }

bool CanSpaceSelection(const CTableView& view) { return Arrangeable(view).size() >= 3; }

void ArrangeSelection(CTableView& view, int command)
{
    using namespace layoutcmd;
    std::vector<CBasicObj*> objects = Arrangeable(view);
    const bool spacing = command == kSpaceEvenlyHorizontal || command == kSpaceEvenlyVertical;
    if (objects.size() < (spacing ? 3u : 2u))
        return;
    // The bounds of all objects are recorded before any of them changes, so the whole command is a
    // single undo step.
    view.Undos().RecordBounds(objects);
    if (spacing) {
        SpaceEvenly(view, objects, command == kSpaceEvenlyHorizontal);
    } else if (command == kSameWidth || command == kSameHeight || command == kSameSize) {
        const Rect ref = objects.front()->GetBounds().Normalized();
        for (std::size_t i = 1; i < objects.size(); ++i) {
            CBasicObj* obj = objects[i];
            const Rect now = obj->GetBounds();
            const Rect size = now.Normalized();
            // Same height keeps the object's own width, same width keeps its own height, and same
            // size takes both from the reference.
            const Rect r = Resized(now, command == kSameHeight ? size.Width() : ref.Width(),
                                   command == kSameWidth ? size.Height() : ref.Height());
            // Invalidating before and after the change repaints both the old and the new area.
            obj->Invalidate(view, true);
            obj->SetBounds(r.left, r.top, r.right, r.bottom);
            obj->Invalidate(view, true);
        }
    } else {
        const Rect ref = objects.front()->GetBounds().Normalized();
        for (std::size_t i = 1; i < objects.size(); ++i) {
            const Point d = AlignShift(command, ref, objects[i]->GetBounds().Normalized());
            if (d.x != 0 || d.y != 0)
                objects[i]->MoveBy(view, d.x, d.y);
        }
    }
    if (CTablePage* page = view.CurrentTablePage())
        view.ReflowPageText(*page);
    view.MarkModified();
}

} // namespace lanmo
