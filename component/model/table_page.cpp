/*
 * Keeps one page's top-level objects and its column texts, reads and writes them through the
 * archive, and adds, removes, reorders and hit-tests the objects. The order of objects_ is the
 * drawing order, so hit tests walk it from the end to find the topmost object. AddObject and
 * RemoveObject act on the view as they change the list: they repaint the object's area, reflow the
 * page text when the object wraps text, and mark the document modified. Attach ties the page and
 * everything on it to a work form and a page index.
 */
#include "component/model/table_page.h"

#include "component/model/archive.h"
#include "component/model/class_kind.h"
#include "component/model/work_form.h"
#include "platform/profile.h"

#include <QGuiApplication>

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTablePage, CBasicObj, 2002)

namespace {

// Column texts are text objects once the text classes are registered; until
// then any page object is accepted in their slots.
const RuntimeClass* ColumnTextClass()
{
    const RuntimeClass* cls = FindRuntimeClass("CTextObj");
    return cls ? cls : &CBasicObj::StaticClass();
}

std::vector<std::unique_ptr<CBasicObj>> ReadObjects(CArchive& ar, const RuntimeClass& required)
{
    const uint32_t n = ar.ReadCount(2);
    std::vector<std::unique_ptr<CBasicObj>> items;
    items.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<CSerializable> obj = ar.ReadOwnedObject(&required);
        // Skipped nulls make the result shorter than the stored count. The cast takes the
        // archive's object as a CBasicObj, which is the required kind.
        if (!obj)
            continue;   // a null element holds nothing for the page
        items.emplace_back(static_cast<CBasicObj*>(obj.release()));
    }
    return items;
}

void WriteFiltered(CArchive& ar, const std::vector<std::unique_ptr<CBasicObj>>& objects, bool above)
{
    // Counted first because the count precedes the objects: with three objects of which one is
    // above the text, the first call writes 1 and the second writes 2.
    uint32_t n = 0;
    for (const auto& obj : objects)
        n += obj->IsAboveText() == above ? 1 : 0;
    ar.WriteCount(n);
    for (const auto& obj : objects)
        if (obj->IsAboveText() == above)
            ar.WriteObject(obj.get());
}

bool AltKeyDown()
{
    // Without a QGuiApplication, Alt counts as not held.
    return qGuiApp && (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
}

} // namespace

CTablePage::CTablePage() = default;

CTablePage::~CTablePage()
{
    while (!objects_.empty())
        objects_.pop_back();
    while (!columnTexts_.empty())
        columnTexts_.pop_back();
}

void CTablePage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Writing always uses the layout read by the last branch below: column texts, then objects
        // over the text, then objects under it.
        CBasicObj::Serialize(ar);
        ar.WriteObjectArray(columnTexts_);
        // Two lists: what lies over the text, then what lies under it; the
        // flag itself is not stored with the objects.
        WriteFiltered(ar, objects_, true);
        WriteFiltered(ar, objects_, false);
        return;
    }
    const int schema = ar.StoredSchema();
    CBasicObj::Serialize(ar);
    objects_.clear();
    columnTexts_.clear();
    // Up to 2000 only objects were stored, and 2001 added the column texts after them. These
    // branches set no above-text flag.
    if (schema <= 2000) {
        objects_ = ReadObjects(ar, CBasicObj::StaticClass());
    } else if (schema == 2001) {
        objects_ = ReadObjects(ar, CBasicObj::StaticClass());
        columnTexts_ = ReadObjects(ar, *ColumnTextClass());
    } else {
        // From 2002 on, the list an object is read from gives its flag. Behind-text objects are
        // appended after the above-text ones, so they come last in drawing order.
        columnTexts_ = ReadObjects(ar, *ColumnTextClass());
        objects_ = ReadObjects(ar, CBasicObj::StaticClass());
        for (auto& obj : objects_)
            obj->SetAboveText();
        auto behind = ReadObjects(ar, CBasicObj::StaticClass());
        for (auto& obj : behind) {
            obj->SetBehindText();
            objects_.push_back(std::move(obj));
        }
    }
    for (auto& obj : objects_)
        obj->SetParent(nullptr);
}

int CTablePage::IndexOfObject(const CBasicObj* obj) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == obj)
            return static_cast<int>(i);
    return -1;
}

CBasicObj* CTablePage::AppendObject(std::unique_ptr<CBasicObj> obj)
{
    // Null or an object already on the page is refused with nullptr.
    if (!obj || IndexOfObject(obj.get()) >= 0)
        return nullptr;
    obj->SetPageIndex(GetPageIndex());
    obj->SetPage(this);
    obj->SetParent(nullptr);
    if (workForm_)
        workForm_->TakeObjectNumber();
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

namespace {
PageJoinHook pageJoinHook = nullptr;
} // namespace

void SetPageJoinHook(PageJoinHook hook) { pageJoinHook = hook; }

CBasicObj* CTablePage::AddObject(ObjectView& view, std::unique_ptr<CBasicObj> obj, bool keepNumber)
{
    // Table numbers belong to the table library, which the page cannot see.
    if (obj && pageJoinHook && workForm_ && IndexOfObject(obj.get()) < 0)
        pageJoinHook(*obj, *workForm_, keepNumber);
    CBasicObj* added = AppendObject(std::move(obj));
    if (!added)
        return nullptr;
    added->Invalidate(view, true);
    // A non-zero wrap mode makes the page text depend on the object, so the text is laid out
    // again.
    if (added->GetWrapMode() != 0)
        view.ReflowPageText(*this);
    view.MarkModified();
    return added;
}

bool CTablePage::SetObjectOrder(const std::vector<CBasicObj*>& order)
{
    // Everything is checked before anything moves, so a refusal leaves objects_ untouched. Objects
    // A, B, C with order C, A, B give from = 2, 0, 1; order A, A, C fails at the second A.
    if (order.size() != objects_.size())
        return false;
    std::vector<std::size_t> from;
    std::vector<bool> taken(objects_.size(), false);
    for (CBasicObj* obj : order) {
        const int index = IndexOfObject(obj);
        if (index < 0 || taken[static_cast<std::size_t>(index)])
            return false;
        taken[static_cast<std::size_t>(index)] = true;
        from.push_back(static_cast<std::size_t>(index));
    }
    std::vector<std::unique_ptr<CBasicObj>> arranged;
    arranged.reserve(from.size());
    for (std::size_t index : from)
        arranged.push_back(std::move(objects_[index]));
    objects_ = std::move(arranged);
    return true;
}

std::unique_ptr<CBasicObj> CTablePage::RemoveObject(ObjectView& view, CBasicObj* obj, bool destroy)
{
    const int index = IndexOfObject(obj);
    if (index < 0)
        return nullptr;
    std::unique_ptr<CBasicObj> taken = std::move(objects_[static_cast<std::size_t>(index)]);
    objects_.erase(objects_.begin() + index);
    taken->Invalidate(view, true);
    if (taken->GetWrapMode() != 0)
        view.ReflowPageText(*this);
    view.MarkModified();
    // Repaint and reflow happen while the object still exists; returning here lets `taken` delete
    // it.
    if (destroy)
        return nullptr;
    taken->SetPage(nullptr);
    return taken;
}

CBasicObj* CTablePage::ObjectAtPoint(const ObjectView& view, Point point)
{
    return ObjectAtPoint(view, point, AltKeyDown());
}

CBasicObj* CTablePage::ObjectAtPoint(const ObjectView& view, Point point, bool altDown)
{
    // A one-unit rectangle: the point (10, 20) probes {10, 20, 11, 21}.
    const Rect probe{point.x, point.y, point.x + 1, point.y + 1};
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if ((*it)->IsAboveText() && (*it)->IntersectsRect(view, probe))
            return it->get();
    // Objects under the text are reached only with Alt unless the user
    // turned that safeguard off. The stored default is 1.
    const bool altSel = Profile::Instance().AltSel();
    // With AltSel on and Alt up, objects under the text cannot be hit, and the search falls
    // through to the header and footer.
    if (!altSel || altDown) {
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
            if (!(*it)->IsAboveText() && (*it)->IntersectsRect(view, probe))
                return it->get();
    }
    if (workForm_) {
        if (CBasicObj* header = workForm_->GetHeader(); header && header->IntersectsRect(view, probe))
            return header;
        if (CBasicObj* footer = workForm_->GetFooter(); footer && footer->IntersectsRect(view, probe))
            return footer;
    }
    return nullptr;
}

void CTablePage::ReflowText(ObjectView& view)
{
    for (auto& text : columnTexts_) {
        if (text && !text->GetText().empty()) {
            text->Reformat(view);
            text->Invalidate(view, false);
        }
    }
    for (auto& obj : objects_)
        if (IsKindOfName(*obj, "CTextFrame"))
            obj->Reformat(view);
}

bool CTablePage::IsEmptyPage() const
{
    if (!objects_.empty())
        return false;
    // Null or empty column texts still count as empty; any object makes the page non-empty.
    return std::all_of(columnTexts_.begin(), columnTexts_.end(),
                       [](const auto& text) { return !text || text->GetText().empty(); });
}

void CTablePage::Attach(CWorkForm* workForm, int index)
{
    workForm_ = workForm;
    SetPageIndex(index);
    for (auto& text : columnTexts_) {
        text->SetPageIndex(index);
        text->SetPage(this);
    }
    for (auto& obj : objects_) {
        obj->SetPageIndex(index);
        obj->SetPage(this);
    }
}

} // namespace lanmo
