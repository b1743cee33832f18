/*
 * Groups, ungroups and locks the selected objects of the current page, recording each change as
 * one undo step. GroupOnPage and UngroupOnPage do the work on the page and keep the stacking
 * order: the group takes the topmost member's place, and the members come back where the group
 * stood. GroupSelection and UngroupSelection add the undo step, a text reflow and the new
 * selection around them. GroupLockCommand dispatches the four commands.
 */
#include "component/view/tools/group_lock.h"

#include "component/draw/group_obj.h"
#include "component/model/table_page.h"
#include "component/view/document_session.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "component/view/undo_steps.h"

#include <algorithm>

namespace lanmo {
namespace {

// The selected objects that lie on the current page itself (not in a group,
// not in the text), in the page's stacking order.
std::vector<CBasicObj*> SelectedOnPage(const CTableView& view, CTablePage*& page)
{
    std::vector<CBasicObj*> found;
    page = view.CurrentTablePage();
    // A protected document yields nothing, so grouping and ungrouping are then unavailable.
    if (!page || view.Protection() != DocProtection::None)
        return found;
    // Walking the page's objects rather than the selection gives page stacking order and leaves
    // out objects that have a parent.
    for (const auto& obj : page->Objects())
        if (!obj->GetParent() &&
            std::find(view.Selection().begin(), view.Selection().end(), obj.get()) != view.Selection().end())
            found.push_back(obj.get());
    return found;
}

CGroupObj* SelectedGroup(const CTableView& view, CTablePage*& page)
{
    const std::vector<CBasicObj*> on = SelectedOnPage(view, page);
    // Ungrouping needs exactly one selected object, one without a parent on this page;
    // dynamic_cast gives null when it is not a group.
    if (on.size() != 1 || view.Selection().size() != 1)
        return nullptr;
    return dynamic_cast<CGroupObj*>(on.front());
}

std::vector<CBasicObj*> PageOrder(const CTablePage& page)
{
    std::vector<CBasicObj*> order;
    for (const auto& obj : page.Objects())
        order.push_back(obj.get());
    return order;
}

} // namespace

bool CanGroupSelection(const CTableView& view)
{
    CTablePage* page = nullptr;
    return SelectedOnPage(view, page).size() >= 2;
}

bool CanUngroupSelection(const CTableView& view)
{
    CTablePage* page = nullptr;
    return SelectedGroup(view, page) != nullptr;
}

bool CanLockSelection(const CTableView& view)
{
    return !view.Selection().empty() && view.Protection() == DocProtection::None;
}

CGroupObj* GroupOnPage(ObjectView& view, CTablePage& page, const std::vector<CBasicObj*>& members,
                       std::unique_ptr<CGroupObj> group)
{
    // The group takes the place of the topmost member in the stacking order.
    std::vector<CBasicObj*> order = PageOrder(page);
    auto top = std::find_if(order.rbegin(), order.rend(), [&](CBasicObj* obj) {
        return std::find(members.begin(), members.end(), obj) != members.end();
    });
    if (top == order.rend())
        return nullptr;
    // place is the index of the topmost member. Example: with order [a,b,c,d] and members {b,d},
    // top points at d and place = 4 - 1 = 3.
    const auto place = static_cast<std::size_t>(std::distance(top, order.rend()) - 1);
    std::vector<std::unique_ptr<CBasicObj>> taken;
    std::vector<CBasicObj*> rest;
    std::size_t groupAt = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (std::find(members.begin(), members.end(), order[i]) != members.end()) {
            order[i]->Invalidate(view, true);
            taken.push_back(page.RemoveObject(view, order[i], false));
        } else {
            rest.push_back(order[i]);
        }
        // groupAt counts the non-members up to and including that slot. In the example, rest is
        // [a,c] when i = 3, so the group goes at index 2, above c, where d stood.
        if (i == place)
            groupAt = rest.size();
    }
    // The members are handed to the group in stacking order.
    group->MakeGroup(&view, std::move(taken));
    CBasicObj* added = page.AddObject(view, std::move(group), true);
    if (!added)
        return nullptr;
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(groupAt), added);
    page.SetObjectOrder(rest);
    added->Invalidate(view, true);
    return static_cast<CGroupObj*>(added);
}

std::unique_ptr<CGroupObj> UngroupOnPage(ObjectView& view, CTablePage& page, CGroupObj& group,
                                         std::vector<CBasicObj*>& members)
{
    members.clear();
    std::vector<CBasicObj*> order = PageOrder(page);
    const auto at = std::find(order.begin(), order.end(), &group);
    if (at == order.end())
        return nullptr;
    // The members are inserted at the group's old index in their own order, so they stand where
    // the group stood.
    const auto place = std::distance(order.begin(), at);
    order.erase(at);
    group.Invalidate(view, true);
    std::unique_ptr<CBasicObj> taken = page.RemoveObject(view, &group, false);
    std::unique_ptr<CGroupObj> shell(static_cast<CGroupObj*>(taken.release()));
    const Rect bounds = shell->GetBounds();
    for (auto& child : shell->RemoveAllChildren(view, false)) {
        // Children are kept relative to the group's top-left corner.
        child->Offset(bounds.left, bounds.top);
        if (CBasicObj* added = page.AddObject(view, std::move(child), true)) {
            added->Invalidate(view, true);
            members.push_back(added);
        }
    }
    order.insert(order.begin() + place, members.begin(), members.end());
    page.SetObjectOrder(order);
    return shell;
}

void GroupSelection(CTableView& view)
{
    CTablePage* page = nullptr;
    const std::vector<CBasicObj*> members = SelectedOnPage(view, page);
    if (members.size() < 2)
        return;
    // The flag from before any change is passed to RecordStepAfter together with the step.
    const bool wasModified = view.Session().IsModified();
    std::vector<CBasicObj*> order = PageOrder(*page);
    // The step gets each member's protection and the page order from before grouping.
    std::vector<int32_t> protects;
    for (CBasicObj* obj : members)
        protects.push_back(obj->GetProtect());
    // The selection is cleared before members leave the page, so it never holds removed objects.
    view.Select(nullptr);
    CGroupObj* group = GroupOnPage(view, *page, members, std::make_unique<CGroupObj>());
    if (!group)
        return;
    view.Undos().RecordStepAfter(
        std::make_unique<GroupingStep>(group, members, std::move(protects), std::move(order)), wasModified);
    view.ReflowPageText(*page);
    view.Select(group);
    view.MarkModified();
}

void UngroupSelection(CTableView& view)
{
    CTablePage* page = nullptr;
    CGroupObj* group = SelectedGroup(view, page);
    if (!group)
        return;
    const bool wasModified = view.Session().IsModified();
    std::vector<CBasicObj*> order = PageOrder(*page);
    view.Select(nullptr);
    std::vector<CBasicObj*> members;
    std::unique_ptr<CGroupObj> shell = UngroupOnPage(view, *page, *group, members);
    if (!shell)
        return;
    view.Undos().RecordStepAfter(std::make_unique<GroupingStep>(std::move(shell), members, std::move(order)),
                                 wasModified);
    view.ReflowPageText(*page);
    view.SetSelection(members);
    view.MarkModified();
}

void LockSelection(CTableView& view, int32_t state)
{
    if (!CanLockSelection(view))
        return;
    // The lock step is recorded before any protection changes.
    view.Undos().RecordLock(view.Selection());
    for (CBasicObj* obj : view.Selection()) {
        obj->SetProtect(state);
        obj->Invalidate(view, true);
    }
    view.MarkModified();
}

void GroupLockCommand(CTableView& view, int command)
{
    switch (command) {
    case groupcmd::kGroup: GroupSelection(view); break;
    case groupcmd::kUngroup: UngroupSelection(view); break;
    // kLock sets kProtected and kLockAbsolutely sets kLocked; any other command does nothing.
    case groupcmd::kLock: LockSelection(view, CBasicObj::kProtected); break;
    case groupcmd::kLockAbsolutely: LockSelection(view, CBasicObj::kLocked); break;
    default: break;
    }
}

} // namespace lanmo
