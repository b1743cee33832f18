/*
 * Keeps the undo and redo lists of a view's work form. The Record methods capture the state an
 * edit is about to change and push a step that restores it. A new action clears the redo list, and
 * each list is trimmed to the limit by dropping its oldest steps. Undo and Redo pop the last step
 * and execute it, passing the mode under which it records its opposite on the other list; while it
 * runs, executing_ and executingFlag_ let that opposite keep the modified flag from before
 * execution. Each step carries the document modified flag to restore, and NoteSavedState rewrites
 * these flags while the document reads as unmodified.
 */
#include "component/view/undo_manager.h"

#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "component/view/table_view.h"
#include "component/view/undo_steps.h"

#include <algorithm>
#include <new>

namespace lanmo {
namespace {

// Searches the children depth-first at every level. The owner itself is not compared; ListHolds
// does that for each top-level item.
bool HoldsObject(const CBasicObj& owner, const CBasicObj* obj)
{
    for (const auto& child : owner.Children())
        if (child.get() == obj || HoldsObject(*child, obj))
            return true;
    return false;
}

bool ListHolds(const std::vector<std::unique_ptr<CBasicObj>>& list, const CBasicObj* obj)
{
    for (const auto& item : list)
        if (item.get() == obj || HoldsObject(*item, obj))
            return true;
    return false;
}

} // namespace

CUndoStep::~CUndoStep() = default;

UndoManager::UndoManager(CTableView& view, int limit) : view_(view), limit_(std::max(0, limit)) {}

UndoManager::~UndoManager() = default;

CWorkForm* UndoManager::WorkForm() const { return view_.WorkForm(); }

bool UndoManager::DocumentModified() const { return view_.Session().IsModified(); }

// Returns the index of the page whose objects or column texts hold obj at any depth. Gives -1 when
// there is no work form, obj is null, or no page holds it.
int UndoManager::PageHolding(const CBasicObj* obj) const
{
    const CWorkForm* wf = WorkForm();
    if (!wf || !obj)
        return -1;
    for (int i = 0; i < wf->GetPageCount(); ++i) {
        const CTablePage* page = wf->GetPage(i);
        if (ListHolds(page->Objects(), obj) || ListHolds(page->ColumnTexts(), obj))
            return i;
    }
    return -1;
}

// Adds pages, building the column texts of each, until index exists, then attaches the pages. A
// negative index yields page 0.
CTablePage* UndoManager::PageAtOrAdded(int index)
{
    CWorkForm* wf = WorkForm();
    while (wf->GetPageCount() <= index)
        wf->BuildColumnTexts(*wf->AddPage());
    wf->AttachPages();
    return wf->GetPage(std::max(0, index));
}

// While the document reads as unmodified, every step in both lists is marked as leading to a
// modified document, since executing any of them moves away from the current state. Steps recorded
// afterwards take the unmodified flag, so undoing them returns to this state.
void UndoManager::NoteSavedState()
{
    if (DocumentModified())
        return;
    for (auto& step : undo_)
        step->SetModifiedFlag(true);
    for (auto& step : redo_)
        step->SetModifiedFlag(true);
}

// Keeps the newest limit_ steps. With a limit of 50 and 52 steps, the first two are erased, and a
// limit of 0 empties the list.
void UndoManager::Trim(std::vector<std::unique_ptr<CUndoStep>>& list)
{
    if (list.size() > std::size_t(limit_))
        list.erase(list.begin(), list.end() - limit_);
}

// direction is 0 for the redo list and 1 for the undo list. If the push fails for lack of memory,
// the step is dropped and false is returned. Only kNewAction clears the redo list; kToRedo and
// kKeepRedo leave it.
bool UndoManager::RecordStep(std::unique_ptr<CUndoStep> step, int mode)
{
    if (!step || !WorkForm())
        return false;
    NoteSavedState();
    // The opposite step recorded while a step executes keeps the flag from
    // before the execution began (the execution itself marks the document).
    step->SetModifiedFlag(executing_ ? executingFlag_ : DocumentModified());
    auto& list = mode == kToRedo ? redo_ : undo_;
    step->direction = mode == kToRedo ? 0 : 1;
    try {
        list.push_back(std::move(step));
    } catch (const std::bad_alloc&) {
        return false;
    }
    Trim(list);
    if (mode == kNewAction)
        redo_.clear();
    return true;
}

// Replaces the flag with the caller's value from before the edit. This happens only outside
// execution, and only if the step is still the last entry after trimming.
bool UndoManager::RecordStepAfter(std::unique_ptr<CUndoStep> step, bool modifiedBefore, int mode)
{
    CUndoStep* raw = step.get();
    if (!RecordStep(std::move(step), mode))
        return false;
    auto& list = mode == kToRedo ? redo_ : undo_;
    if (!executing_ && !list.empty() && list.back().get() == raw)
        raw->SetModifiedFlag(modifiedBefore);
    return true;
}

bool UndoManager::RecordLock(const std::vector<CBasicObj*>& objects, int mode)
{
    std::vector<std::pair<CBasicObj*, int32_t>> states;
    for (CBasicObj* obj : objects)
        if (obj)
            states.emplace_back(obj, obj->GetProtect());
    if (states.empty())
        return false;
    return RecordStep(std::make_unique<LockStep>(std::move(states)), mode);
}

bool UndoManager::RecordMove(const std::vector<CBasicObj*>& objects, int dx, int dy, int fromPage, int toPage,
                             int mode)
{
    // Nothing is recorded when nothing moved: zero displacement on the same page.
    if (objects.empty() || (dx == 0 && dy == 0 && fromPage == toPage))
        return false;
    // The step moves them back: by the opposite displacement, to where they were.
    return RecordStep(std::make_unique<ObjectsMovedStep>(objects, -dx, -dy, fromPage), mode);
}

// Objects found on no page are left out. Each entry keeps the index of the page that held the
// object.
bool UndoManager::RecordAdded(const std::vector<CBasicObj*>& objects, int mode)
{
    std::vector<ObjectsAddedRemovedStep::Entry> entries;
    for (CBasicObj* obj : objects) {
        const int page = PageHolding(obj);
        if (page >= 0)
            entries.push_back({obj, nullptr, page});
    }
    if (entries.empty())
        return false;
    return RecordStep(std::make_unique<ObjectsAddedRemovedStep>(true, std::move(entries)), mode);
}

// Takes ownership of the removed objects: each entry keeps both the raw pointer and the owning
// pointer, and null ones are skipped.
bool UndoManager::RecordRemoved(int page, std::vector<std::unique_ptr<CBasicObj>> removed, int mode)
{
    std::vector<ObjectsAddedRemovedStep::Entry> entries;
    for (auto& obj : removed)
        if (obj)
            entries.push_back({obj.get(), std::move(obj), page});
    if (entries.empty())
        return false;
    return RecordStep(std::make_unique<ObjectsAddedRemovedStep>(false, std::move(entries)), mode);
}

bool UndoManager::RecordBounds(const std::vector<CBasicObj*>& objects, int mode)
{
    std::vector<std::pair<CBasicObj*, Rect>> bounds;
    for (CBasicObj* obj : objects)
        if (obj)
            bounds.emplace_back(obj, obj->GetBounds());
    if (bounds.empty())
        return false;
    return RecordStep(std::make_unique<ObjectBoundsStep>(std::move(bounds)), mode);
}

bool UndoManager::RecordSnapshot(CBasicObj& object, int mode)
{
    // Body text is never cloned: its edits are recorded as body-text steps.
    if (const auto* text = dynamic_cast<const CTextObj*>(&object); text && text->IsChained())
        return false;
    // With a zero limit the step would be trimmed at once, so the object is not cloned at all.
    if (limit_ == 0)
        return false;
    std::unique_ptr<CUndoStep> step;
    try {
        step = std::make_unique<ObjectSnapshotStep>(object);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return RecordStep(std::move(step), mode);
}

bool UndoManager::RecordPageRemoved(std::unique_ptr<CTablePage> page, int index, int mode)
{
    if (!page)
        return false;
    return RecordStep(std::make_unique<PageStep>(false, nullptr, std::move(page), index), mode);
}

bool UndoManager::RecordStacking(const CTablePage& page, int mode)
{
    std::vector<CBasicObj*> order;
    for (const auto& obj : page.Objects())
        order.push_back(obj.get());
    // With fewer than two objects there is no order to restore.
    if (order.size() < 2)
        return false;
    return RecordStep(std::make_unique<StackingStep>(std::move(order)), mode);
}

// Captures body text before an edit without pushing it. The ends are swapped if reversed, clamped
// to the box's text, and offset by the box's place in the body chain. For a box at chain offset
// 100 with 40 characters, from 50 and to 30 capture box offsets 30..40, starting at chain offset
// 130. The modified flag is fixed here, before the edit.
std::unique_ptr<BodyEditStep> UndoManager::CaptureBodyEdit(const CTextObj& box, int64_t from, int64_t to)
{
    const CWorkForm* wf = WorkForm();
    const int64_t base = wf ? BodyChainOffset(*wf, box) : -1;
    if (base < 0 || limit_ == 0)
        return nullptr;
    if (from > to)
        std::swap(from, to);
    from = std::clamp<int64_t>(from, 0, box.TextLength());
    to = std::clamp<int64_t>(to, 0, box.TextLength());
    auto step = std::make_unique<BodyEditStep>(base + from, &box, BodyLengthFrom(*wf, box),
                                               CaptureBodyText(*wf, {const_cast<CTextObj*>(&box), from}, to - from));
    NoteSavedState();
    step->SetModifiedFlag(DocumentModified());
    return step;
}

bool UndoManager::RecordBodyEdit(std::unique_ptr<BodyEditStep> step, int mode)
{
    if (!step)
        return false;
    // The flag saved at capture is written back after recording, replacing the one RecordStep read
    // from the now modified document. Finish completes the step after the edit, and an empty step
    // records nothing.
    const bool modified = step->ModifiedFlag();
    step->Finish(*WorkForm());
    if (step->IsEmpty())
        return false;
    if (!RecordStep(std::move(step), mode))
        return false;
    // The flag is the one from before the edit.
    undo_.back()->SetModifiedFlag(modified);
    return true;
}

bool UndoManager::RecordRunAttributes(const CTextObj& box, int64_t from, int64_t to, int mode)
{
    const CWorkForm* wf = WorkForm();
    const int64_t base = wf ? BodyChainOffset(*wf, box) : -1;
    if (from > to)
        std::swap(from, to);
    // A reversed range is swapped. A negative start, an empty range or a box outside the body
    // chain records nothing, and the end is cut to the box's text length.
    if (base < 0 || from < 0 || from == to)
        return false;
    to = std::min(to, box.TextLength());
    std::vector<CUndoSenAttribData> runs = CaptureRunAttributes(*wf, base + from, base + to);
    if (runs.empty())
        return false;
    return RecordStep(std::make_unique<RunAttributesStep>(base + from, base + to, std::move(runs)), mode);
}

bool UndoManager::RecordRowAttributes(const CTextObj& box, int first, int last, int mode)
{
    const CWorkForm* wf = WorkForm();
    if (!wf || BodyChainOffset(*wf, box) < 0)
        return false;
    std::vector<CUndoRowAttribData> rows = CaptureRowAttributes(*wf, box, first, last);
    if (rows.empty())
        return false;
    return RecordStep(std::make_unique<RowAttributesStep>(std::move(rows)), mode);
}

// A read-only session refuses undo and redo, whatever the lists hold.
bool UndoManager::CanUndo() const { return !undo_.empty() && !view_.Session().IsReadOnly(); }

bool UndoManager::CanRedo() const { return !redo_.empty() && !view_.Session().IsReadOnly(); }

// Undo runs with kToRedo, so the step's opposite goes to the redo list. Redo runs with kKeepRedo,
// so the opposite returns to the undo list without clearing redo.
bool UndoManager::Undo() { return CanUndo() && Execute(undo_, kToRedo); }

bool UndoManager::Redo() { return CanRedo() && Execute(redo_, kKeepRedo); }

bool UndoManager::Execute(std::vector<std::unique_ptr<CUndoStep>>& from, int oppositeMode)
{
    NoteSavedState();
    // The step leaves its list before it runs. On failure both lists are cleared; on success the
    // document's modified flag is set to the step's flag.
    std::unique_ptr<CUndoStep> step = std::move(from.back());
    from.pop_back();
    executing_ = true;
    executingFlag_ = DocumentModified();
    const bool ok = step->Execute(*this, oppositeMode);
    executing_ = false;
    if (!ok) {
        Clear();
        return false;
    }
    view_.Session().Data().SetModified(step->ModifiedFlag());
    return true;
}

void UndoManager::Clear()
{
    undo_.clear();
    redo_.clear();
}

std::size_t UndoManager::MemoryBytes() const
{
    // Adds each step's reported size, over both lists, to the manager's own size.
    std::size_t n = sizeof(*this);
    for (const auto& step : undo_)
        n += step->MemoryBytes();
    for (const auto& step : redo_)
        n += step->MemoryBytes();
    return n;
}

} // namespace lanmo
