/*
 * Changes the stacking order of the single selected object on its page, and moves selected objects
 * between the layers in front of and behind the text. Selected gathers the object, its page, its
 * index and the page's object count, and every enabling rule and StackSelection work from that.
 * Each change is recorded for undo before it is applied, and then the affected page's text is
 * reflowed.
 */
#include "component/view/tools/stacking.h"

#include "component/model/basic_obj.h"
#include "component/model/runtime_class.h"
#include "component/model/table_page.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lanmo {
namespace {

// The selected object and its page, when the commands may act on it.
struct Stacked {
    CBasicObj* object = nullptr;
    CTablePage* page = nullptr;
    // Index stays -1 and object stays null whenever the commands may not act, so callers test
    // object first.
    int index = -1;
    int count = 0;
};

Stacked Selected(const CTableView& view)
{
    Stacked s;
    CBasicObj* obj = view.SelectedObject();
    // Any protection, an empty selection, or an object that has a parent gives the empty result.
    if (!obj || view.Protection() != DocProtection::None || obj->GetParent())
        return s;
    CTablePage* page = obj->GetPage();
    const int index = page ? page->IndexOfObject(obj) : -1;
    if (index < 0)
        return s;
    return {obj, page, index, static_cast<int>(page->Objects().size())};
}

bool IsChart(const CBasicObj& obj)
{
    return std::strcmp(obj.GetRuntimeClass().name, "CTableChart") == 0;
}

} // namespace

bool CanBringForward(const CTableView& view)
{
    const Stacked s = Selected(view);
    return s.object && s.index + 1 < s.count;
}

bool CanSendToBack(const CTableView& view)
{
    const Stacked s = Selected(view);
    return s.object && s.index > 0;
}

// CanSendToBack succeeds only with a non-null object, so the short-circuit guards the dereference
// of the second Selected call.
bool CanSendBackward(const CTableView& view) { return CanSendToBack(view) && !IsChart(*Selected(view).object); }

bool CanStack(const CTableView& view, int command)
{
    switch (command) {
    // Bringing to the top uses the one-up rule: the object must not already be the topmost.
    case stackcmd::kBringToTop:
    case stackcmd::kBringForward: return CanBringForward(view);
    case stackcmd::kSendToBottom: return CanSendToBack(view);
    case stackcmd::kSendBackward: return CanSendBackward(view);
    default: return false;
    }
}

void StackSelection(CTableView& view, int command)
{
    if (!CanStack(view, command))
        return;
    const Stacked s = Selected(view);
    std::vector<CBasicObj*> order;
    for (const auto& obj : s.page->Objects())
        order.push_back(obj.get());
    // The object is taken out first, so `to` indexes the list without it: with index 2 and count
    // 5, one up inserts at 3 and to the top inserts at 4, the end of the four-element list.
    order.erase(order.begin() + s.index);
    int to = s.index;
    switch (command) {
    case stackcmd::kBringToTop: to = s.count - 1; break;
    case stackcmd::kSendToBottom: to = 0; break;
    case stackcmd::kBringForward: to = s.index + 1; break;
    case stackcmd::kSendBackward: to = s.index - 1; break;
    default: break;
    }
    order.insert(order.begin() + to, s.object);
    // The old order is recorded before SetObjectOrder replaces it.
    view.Undos().RecordStacking(*s.page);
    s.page->SetObjectOrder(order);
    s.object->Invalidate(view, true);
    view.ReflowPageText(*s.page);
    view.MarkModified();
}

bool CanPlaceByText(const CTableView& view)
{
    if (view.Protection() != DocProtection::None)
        return false;
    for (const CBasicObj* obj : view.Selection())
        if (!obj->GetParent() && obj->GetPage())
            return true;
    return false;
}

void PlaceSelectionByText(CTableView& view, int command)
{
    if (!CanPlaceByText(view))
        return;
    const bool above = command == stackcmd::kInFrontOfText;
    std::vector<CTablePage*> pages;
    for (CBasicObj* obj : view.Selection()) {
        CTablePage* page = obj->GetPage();
        // Objects already in the requested layer are skipped, so they add no undo step.
        if (obj->GetParent() || !page || obj->IsAboveText() == above)
            continue;
        view.RecordUndo(*obj);
        if (above)
            obj->SetAboveText();
        else
            obj->SetBehindText();
        obj->Invalidate(view, true);
        // Each page is reflowed once, however many of its objects changed; the document is marked
        // modified only if some object changed.
        if (std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
    }
    for (CTablePage* page : pages)
        view.ReflowPageText(*page);
    if (!pages.empty())
        view.MarkModified();
}

} // namespace lanmo
