/*
 * Runs the undo steps and the helpers that treat all chained body boxes as one text addressed by
 * chain offsets (the sum of the lengths of the boxes before, plus the offset in the box). Each
 * step's Execute first checks that what it refers to is still in the work form, using PageHolding,
 * an offset or a length check. It then captures the present state, hands the opposite step to
 * manager.RecordStep with oppositeMode, and applies the state it stored. A PageEffects kept in
 * scope reflows the touched pages and repaints when Execute returns. MemoryBytes gives an estimate
 * built from container capacities plus fixed allowances for what a step owns.
 */
#include "component/view/undo_steps.h"

#include "component/draw/group_obj.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/sentence.h"
#include "component/text/text_obj.h"
#include "component/view/table_view.h"
#include "component/view/tools/group_lock.h"

#include <algorithm>

namespace lanmo {
namespace {

// Calls f(box) for every body box of the work form, in chain order, until f
// returns false.
template <class F>
void ForEachBodyBox(const CWorkForm& workForm, F&& f)
{
    // Pages are visited in order, then each page's column texts in order. A column that is not a
    // CTextObj, or is not chained, is skipped. When f returns false, the return leaves both loops
    // at once.
    for (const auto& page : workForm.Pages())
        for (const auto& column : page->ColumnTexts())
            if (auto* box = dynamic_cast<CTextObj*>(column.get()); box && box->IsChained())
                if (!f(*box))
                    return;
}

// The pages whose count changed get the view's zoom again (the desk grows
// or shrinks); every page named is laid out around its objects again.
struct PageEffects {
    // The view that gets the reflow, zoom and repaint when the effects end.
    CTableView& view;
    // The page count read at construction, so the object must be made before any page is added or
    // removed.
    int pagesBefore;
    // The pages to reflow, each at most once.
    std::vector<CTablePage*> touched;

    explicit PageEffects(CTableView& v) : view(v), pagesBefore(v.WorkForm()->GetPageCount()) {}
    // A null page is ignored. A page already in the list is not added again, so a page touched by
    // many objects is reflowed once.
    void Touch(CTablePage* page)
    {
        if (page && std::find(touched.begin(), touched.end(), page) == touched.end())
            touched.push_back(page);
    }
    // Runs when Execute leaves the scope, including on a `return false` that comes after
    // construction. Every touched page is laid out again before the zoom and the repaint.
    ~PageEffects()
    {
        for (CTablePage* page : touched)
            view.ReflowPageText(*page);
        // For example, 3 pages before and 4 after: the current zoom mode and zoom are set again so
        // the desk takes the new page count.
        if (view.WorkForm()->GetPageCount() != pagesBefore)
            view.SetZoom(view.ZoomMode(), view.Zoom());
        view.viewport()->update();
    }
};

// Erases [from, to) of one box's cells; returns the first row touched.
int EraseInBox(CTextObj& box, int64_t from, int64_t to)
{
    // Offsets are counted against run lengths taken before each erase, so from and to keep meaning
    // positions in the text as it was. Example: from 5, to 12, a run at acc 3 with length 6 loses
    // its cells 2..6, and the next run at acc 9 loses its cells 0..3.
    int first = -1;
    int64_t acc = 0;
    for (int r = 0; r < box.RowCount(); ++r) {
        CTextRow* row = box.Row(r);
        for (int k = 0; k < row->RunCount(); ++k) {
            CSentence* run = row->Run(k);
            const auto len = static_cast<int64_t>(run->GetLength());
            const int64_t lo = std::max(from, acc), hi = std::min(to, acc + len);
            if (lo < hi) {
                run->EraseCells(static_cast<std::size_t>(lo - acc), static_cast<std::size_t>(hi - acc));
                if (first < 0)
                    first = r;
            }
            acc += len;
        }
    }
    // When no run overlapped the range, first stays -1 and row 0 is returned.
    return std::max(0, first);
}

// Puts runs made of the pieces into a box at absolute offset `at` (a run
// boundary is made there); returns the row they went into.
int InsertPiecesInBox(CTextObj& box, int64_t at, const std::vector<BodyTextPiece>& pieces)
{
    // An empty box gets one row, so the pieces always have a row to go into.
    if (box.RowCount() == 0)
        box.AppendRow(box.MakeRow());
    // The default place is after the last run of the last row. It is used when `at` lies past
    // every run.
    int rowIndex = box.RowCount() - 1;
    int runIndex = box.Row(rowIndex)->RunCount();
    int64_t acc = 0;
    bool found = false;
    for (int r = 0; r < box.RowCount() && !found; ++r) {
        CTextRow* row = box.Row(r);
        for (int k = 0; k < row->RunCount(); ++k) {
            CSentence* run = row->Run(k);
            const auto len = static_cast<int64_t>(run->GetLength());
            // `<=` means an offset on a run's end lands in that run, so at a row boundary the text
            // joins the end of the earlier row. Example: a run of length 10 at acc 0 with at 4 is
            // split. Its cells 4 and on become run k+1, and the pieces go between the two halves.
            if (at <= acc + len) {
                rowIndex = r;
                const auto offset = static_cast<std::size_t>(at - acc);
                // Offset 0 happens only when at equals acc, for example at 0 on the first run. The
                // pieces then go before run k.
                if (offset == 0) {
                    runIndex = k;
                } else {
                    if (offset < run->GetLength())
                        row->InsertRun(k + 1, run->SplitAt(offset));
                    runIndex = k + 1;
                }
                found = true;
                break;
            }
            acc += len;
        }
    }
    CTextRow* row = box.Row(rowIndex);
    // Each piece becomes its own run with its own attributes. The growing runIndex keeps the
    // pieces in their captured order.
    for (const BodyTextPiece& piece : pieces) {
        auto run = std::make_unique<CSentence>(piece.attributes);
        run->SetText(piece.cells);
        row->InsertRun(runIndex++, std::move(run));
    }
    return rowIndex;
}

// The number of cells in all pieces together, which the body edit compares with the lengths it
// expects.
int64_t PiecesLength(const std::vector<BodyTextPiece>& pieces)
{
    int64_t n = 0;
    for (const BodyTextPiece& p : pieces)
        n += static_cast<int64_t>(p.cells.size());
    return n;
}

} // namespace

// ------------------------------------------------------------------ body text helpers

int64_t BodyChainLength(const CWorkForm& workForm)
{
    // The length of the whole body text, summed over every chained box.
    int64_t total = 0;
    ForEachBodyBox(workForm, [&](CTextObj& box) {
        total += box.TextLength();
        return true;
    });
    return total;
}

// The chain offset where `box` starts. It stays -1 when `box` is not one of the body boxes.
int64_t BodyChainOffset(const CWorkForm& workForm, const CTextObj& box)
{
    int64_t at = 0, found = -1;
    ForEachBodyBox(workForm, [&](CTextObj& b) {
        if (&b == &box) {
            found = at;
            return false;
        }
        at += b.TextLength();
        return true;
    });
    return found;
}

// Turns a chain offset into a box and an offset inside it. Example with boxes of 10 and 8 cells:
// at 10 gives (second box, 0), or (first box, 10) when `earlier` is set. At 18 it gives (second
// box, 8) through `last`. At 19 it gives no box. A negative offset returns the default place.
BodyPlace LocateBodyOffset(const CWorkForm& workForm, int64_t at, bool earlier)
{
    BodyPlace place, last;
    if (at < 0)
        return place;
    ForEachBodyBox(workForm, [&](CTextObj& box) {
        const int64_t len = box.TextLength();
        // `earlier` decides whether a box boundary belongs to the end of this box rather than the
        // start of the next.
        if (at < len || (earlier && at == len)) {
            place = {&box, at};
            return false;
        }
        at -= len;
        last = {&box, len};
        return true;
    });
    // The very end of the text lies at the end of the last box.
    if (!place.box && at == 0)
        place = last;
    return place;
}

// The text length from the start of `from` to the end of the chain, and 0 when `from` is not a
// body box. Finish compares it before and after an edit.
int64_t BodyLengthFrom(const CWorkForm& workForm, const CTextObj& from)
{
    int64_t total = 0;
    bool started = false;
    ForEachBodyBox(workForm, [&](CTextObj& box) {
        started = started || &box == &from;
        if (started)
            total += box.TextLength();
        return true;
    });
    return total;
}

// Copies up to `length` cells starting at `place`, across boxes. Each run gives its own piece, so
// the attributes are kept. When the chain ends first, fewer cells come back, and the caller
// compares lengths to notice.
std::vector<BodyTextPiece> CaptureBodyText(const CWorkForm& workForm, const BodyPlace& place, int64_t length)
{
    std::vector<BodyTextPiece> pieces;
    if (!place.box || length <= 0)
        return pieces;
    // Offsets from the start of the place's box.
    const int64_t from = place.offset, to = place.offset + length;
    // acc counts from the start of the place's box, because boxes before it are skipped without
    // counting.
    int64_t acc = 0;
    bool started = false;
    ForEachBodyBox(workForm, [&](CTextObj& box) {
        started = started || &box == place.box;
        if (!started)
            return true;
        for (const auto& row : box.Rows())
            for (const auto& run : row->Runs()) {
                const auto len = static_cast<int64_t>(run->GetLength());
                const int64_t lo = std::max(from, acc), hi = std::min(to, acc + len);
                if (lo < hi)
                    pieces.push_back({run->Attributes(), std::string(run->TextRef().substr(
                                                             static_cast<std::size_t>(lo - acc),
                                                             static_cast<std::size_t>(hi - lo)))});
                acc += len;
            }
        // Stops the walk once the range end is reached, so boxes further on are not scanned.
        return acc < to;
    });
    return pieces;
}

// Makes one record per non-empty run that overlaps [from, to). The record holds the run's box
// continuation index, the start of the overlap as a chain offset, and the run's attributes.
// Example: a run over 8..15 with from 10 is recorded at position 10. Positions rise, and
// RunAttributesStep takes each next position as the end of a stretch.
std::vector<CUndoSenAttribData> CaptureRunAttributes(const CWorkForm& workForm, int64_t from, int64_t to)
{
    std::vector<CUndoSenAttribData> runs;
    int64_t acc = 0;
    ForEachBodyBox(workForm, [&](CTextObj& box) {
        for (const auto& row : box.Rows())
            for (const auto& run : row->Runs()) {
                const auto len = static_cast<int64_t>(run->GetLength());
                if (len > 0 && acc < to && acc + len > from)
                    runs.push_back({box.ContinuationIndex(), std::max(acc, from), run->Attributes()});
                acc += len;
            }
        return acc < to;
    });
    return runs;
}

std::vector<CUndoRowAttribData> CaptureRowAttributes(const CWorkForm& workForm, const CTextObj& box, int first,
                                                     int last)
{
    std::vector<CUndoRowAttribData> rows;
    // A box outside the chain gives no records.
    const int64_t base = BodyChainOffset(workForm, box);
    if (base < 0)
        return rows;
    // The row range is clipped to the box. When first ends up past last, nothing is recorded.
    first = std::max(0, first);
    last = std::min(last, box.RowCount() - 1);
    int64_t at = base;
    // Rows before `first` are walked as well, so `at` holds the chain offset where each recorded
    // row starts.
    for (int r = 0; r <= last; ++r) {
        const CTextRow* row = box.Row(r);
        if (r >= first)
            rows.push_back({box.ContinuationIndex(), at, row->Paragraph(), row->IsCutByObjects()});
        at += static_cast<int64_t>(row->GetLength());
    }
    return rows;
}

// ------------------------------------------------------------------ objects moved

bool ObjectsMovedStep::Execute(UndoManager& manager, int oppositeMode)
{
    // The objects move together by (dx_, dy_) to page index page_. Each one first leaves its
    // present page if that page is a different one.
    CTableView& view = manager.View();
    std::vector<int> pages;
    for (CBasicObj* obj : objects_) {
        // Every object must still be on some page. If any is gone, the step fails before anything
        // is changed or recorded.
        const int page = manager.PageHolding(obj);
        if (page < 0)
            return false;
        pages.push_back(page);
    }
    view.Select(nullptr);
    // The opposite step is recorded before the move. It moves by the negated delta back to the
    // page the first object is on now.
    manager.RecordStep(std::make_unique<ObjectsMovedStep>(objects_, -dx_, -dy_, pages.front()), oppositeMode);
    PageEffects effects(view);
    // The target page is made, with empty pages added, if the work form no longer has that many
    // pages.
    CTablePage* target = manager.PageAtOrAdded(page_);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        CBasicObj* obj = objects_[i];
        CTablePage* from = manager.WorkForm()->GetPage(pages[i]);
        effects.Touch(from);
        // Invalidating before and after the change repaints both the old area and the new one.
        obj->Invalidate(view, true);
        // Only objects that are direct objects of their page change page. Column texts and
        // children stay where they are and are only moved by the delta.
        if (from != target && from->IndexOfObject(obj) >= 0) {
            // With false the page gives up ownership, and the target page takes the object.
            std::unique_ptr<CBasicObj> owned = from->RemoveObject(view, obj, false);
            if (owned)
                target->AddObject(view, std::move(owned), true);
        }
        obj->MoveBy(view, dx_, dy_);
        obj->Invalidate(view, true);
    }
    effects.Touch(target);
    const int index = manager.WorkForm()->IndexOfPage(target);
    view.SetCurrentPage(index);
    // A single object is selected again after the move. Several objects stay unselected.
    if (objects_.size() == 1)
        view.Select(objects_.front());
    return true;
}

std::size_t ObjectsMovedStep::MemoryBytes() const { return sizeof(*this) + objects_.capacity() * sizeof(CBasicObj*); }

// ------------------------------------------------------------------ objects added or removed

bool ObjectsAddedRemovedStep::Execute(UndoManager& manager, int oppositeMode)
{
    // added_ set means the objects are on their pages now and are taken off, with the opposite
    // step owning them. Otherwise the owned objects are put back on their recorded page indexes.
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    view.Select(nullptr);
    PageEffects effects(view);
    std::vector<Entry> opposite;
    if (added_) {
        for (Entry& e : entries_) {
            // Page indexes are looked up again because pages may have moved since. All of them are
            // checked before any removal, so either every object leaves or none does.
            e.page = manager.PageHolding(e.object);
            if (e.page < 0 || wf->GetPage(e.page)->IndexOfObject(e.object) < 0)
                return false;
        }
        for (Entry& e : entries_) {
            CTablePage* page = wf->GetPage(e.page);
            e.object->Invalidate(view, true);
            // The opposite entry keeps the object's address, the ownership returned by
            // RemoveObject, and its page index.
            opposite.push_back({e.object, page->RemoveObject(view, e.object, false), e.page});
            effects.Touch(page);
        }
    } else {
        for (Entry& e : entries_) {
            CTablePage* page = manager.PageAtOrAdded(e.page);
            // AddObject takes the ownership kept in the entry and gives back the object's address
            // for the opposite step.
            CBasicObj* obj = page->AddObject(view, std::move(e.owned), true);
            if (obj)
                obj->Invalidate(view, true);
            opposite.push_back({obj, nullptr, e.page});
            effects.Touch(page);
        }
        if (!entries_.empty())
            view.SetCurrentPage(entries_.front().page);
    }
    // Here the opposite step is recorded after the change, because it needs the ownership or
    // addresses that the change produced.
    manager.RecordStep(std::make_unique<ObjectsAddedRemovedStep>(!added_, std::move(opposite)), oppositeMode);
    return true;
}

std::size_t ObjectsAddedRemovedStep::MemoryBytes() const
{
    std::size_t n = sizeof(*this) + entries_.capacity() * sizeof(Entry);
    for (const Entry& e : entries_)
        if (e.owned)
            n += 256;  // an object kept whole; its exact size is the class's
    return n;
}

// ------------------------------------------------------------------ bounds

bool ObjectBoundsStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    std::vector<std::pair<CBasicObj*, Rect>> now;
    // One pass checks that every object is still on a page and takes its present bounds. The
    // opposite step is then complete before any bounds change.
    for (const auto& [obj, r] : bounds_) {
        if (manager.PageHolding(obj) < 0)
            return false;
        now.emplace_back(obj, obj->GetBounds());
    }
    // Recorded before the change, so it holds the bounds the objects have right now.
    manager.RecordStep(std::make_unique<ObjectBoundsStep>(std::move(now)), oppositeMode);
    PageEffects effects(view);
    for (const auto& [obj, r] : bounds_) {
        effects.Touch(manager.WorkForm()->GetPage(manager.PageHolding(obj)));
        obj->Invalidate(view, true);
        // The stored rectangle is applied as it was recorded, with no change in between.
        obj->SetBounds(r.left, r.top, r.right, r.bottom);
        obj->Invalidate(view, true);
    }
    return true;
}

std::size_t ObjectBoundsStep::MemoryBytes() const
{
    return sizeof(*this) + bounds_.capacity() * sizeof(bounds_.front());
}

// ------------------------------------------------------------------ snapshot

ObjectSnapshotStep::ObjectSnapshotStep(CBasicObj& object) : object_(&object), clone_(object.Clone())
{
    // For a text object the selection ends are kept too, so Execute can put the selection back
    // after CopyFrom.
    if (const auto* text = dynamic_cast<const CTextObj*>(&object)) {
        anchor_ = text->Anchor();
        caret_ = text->Caret();
    }
}

bool ObjectSnapshotStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    // The step fails if the object is no longer on any page or if no clone was made.
    const int page = manager.PageHolding(object_);
    if (page < 0 || !clone_)
        return false;
    // The opposite snapshot clones the present state before CopyFrom overwrites it.
    manager.RecordStep(std::make_unique<ObjectSnapshotStep>(*object_), oppositeMode);
    PageEffects effects(view);
    effects.Touch(manager.WorkForm()->GetPage(page));
    object_->Invalidate(view, true);
    object_->CopyFrom(*clone_);
    if (auto* text = dynamic_cast<CTextObj*>(object_)) {
        // The selection is put back after the copy, and the typing attributes are brought in line
        // with it.
        text->SetSelection(anchor_, caret_);
        text->SyncTypingAttributes();
    }
    object_->Invalidate(view, true);
    view.SetCurrentPage(page);
    return true;
}

std::size_t ObjectSnapshotStep::MemoryBytes() const
{
    // A fixed allowance for the clone. A text clone adds its cell count plus an amount for each
    // row.
    std::size_t n = sizeof(*this) + 256;
    if (const auto* text = dynamic_cast<const CTextObj*>(clone_.get()))
        n += static_cast<std::size_t>(text->TextLength()) + text->RowCount() * 128;
    return n;
}

// ------------------------------------------------------------------ pages

bool PageStep::Execute(UndoManager& manager, int oppositeMode)
{
    // added_ set means the page at page_ is taken out of the work form and kept by the opposite
    // step at its old index. Otherwise the owned page is inserted back at index_.
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    view.Select(nullptr);
    view.LeaveBodyText();
    PageEffects effects(view);
    if (added_) {
        const int index = wf->IndexOfPage(page_);
        // The step fails if the page is gone or is the only page left. The selection has already
        // been cleared and body text left at this point.
        if (index < 0 || wf->GetPageCount() <= 1)
            return false;
        std::unique_ptr<CTablePage> removed;
        // With false and an out pointer the work form hands over the removed page instead of
        // destroying it.
        wf->RemovePage(page_, false, &removed);
        if (!removed)
            return false;
        // Pages are attached again after each structural change, before indexes are used for the
        // view.
        wf->AttachPages();
        manager.RecordStep(std::make_unique<PageStep>(false, nullptr, std::move(removed), index), oppositeMode);
        // The current page is clamped to the new count. Removing index 3 of 4 pages leaves 3 pages
        // and shows index 2.
        view.SetCurrentPage(std::min(index, wf->GetPageCount() - 1));
    } else {
        CTablePage* page = wf->InsertPage(std::move(owned_), index_);
        wf->AttachPages();
        // The index is read back from the work form, so the opposite step holds where the page
        // really went.
        const int index = wf->IndexOfPage(page);
        manager.RecordStep(std::make_unique<PageStep>(true, page, nullptr, index), oppositeMode);
        effects.Touch(page);
        view.SetCurrentPage(index);
    }
    // All text is reflowed after a page comes or goes, in addition to the touched pages.
    view.ReflowText();
    return true;
}

// A fixed allowance while the step owns a whole page.
std::size_t PageStep::MemoryBytes() const { return sizeof(*this) + (owned_ ? 4096 : 0); }

// ------------------------------------------------------------------ stacking order

bool StackingStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    // The page is found through the first recorded object.
    const int index = manager.PageHolding(order_.front());
    CTablePage* page = index >= 0 ? manager.WorkForm()->GetPage(index) : nullptr;
    if (!page)
        return false;
    std::vector<CBasicObj*> now;
    for (const auto& obj : page->Objects())
        now.push_back(obj.get());
    // If the page refuses the recorded order, nothing is recorded and the step fails.
    if (!page->SetObjectOrder(order_))
        return false;
    // The opposite step holds the order from just before this one was applied.
    manager.RecordStep(std::make_unique<StackingStep>(std::move(now)), oppositeMode);
    PageEffects effects(view);
    effects.Touch(page);
    for (CBasicObj* obj : order_)
        obj->Invalidate(view, true);
    view.SetCurrentPage(index);
    return true;
}

std::size_t StackingStep::MemoryBytes() const { return sizeof(*this) + order_.capacity() * sizeof(CBasicObj*); }

// ------------------------------------------------------------------ grouping

GroupingStep::GroupingStep(CGroupObj* group, std::vector<CBasicObj*> members, std::vector<int32_t> protects,
                           std::vector<CBasicObj*> order)
    : group_(group), members_(std::move(members)), protects_(std::move(protects)), order_(std::move(order))
{
}

GroupingStep::GroupingStep(std::unique_ptr<CGroupObj> shell, std::vector<CBasicObj*> members,
                           std::vector<CBasicObj*> order)
    : shell_(std::move(shell)), members_(std::move(members)), order_(std::move(order))
{
}

GroupingStep::~GroupingStep() = default;

bool GroupingStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    // A grouped state is found through the group; an ungrouped state is found through its first
    // member.
    const CBasicObj* anchor = group_ ? static_cast<const CBasicObj*>(group_)
                                     : (members_.empty() ? nullptr : members_.front());
    const int index = manager.PageHolding(anchor);
    CTablePage* page = index >= 0 ? wf->GetPage(index) : nullptr;
    if (!page)
        return false;
    // Every member must still be where the step left it: in the group, or
    // on the page itself.
    for (CBasicObj* m : members_) {
        const bool there = group_ ? m->GetParent() == group_ : page->IndexOfObject(m) >= 0;
        if (!there)
            return false;
    }
    // The group must still be a direct object of the page with exactly as many children as
    // recorded members.
    if (group_ && (page->IndexOfObject(group_) < 0 || group_->GetChildCount() != static_cast<int>(members_.size())))
        return false;
    // With no group and no kept shell there is nothing to group with.
    if (!group_ && !shell_)
        return false;
    view.Select(nullptr);
    PageEffects effects(view);
    effects.Touch(page);
    // The page's order before the change becomes the order of the opposite step.
    std::vector<CBasicObj*> now;
    for (const auto& obj : page->Objects())
        now.push_back(obj.get());
    if (group_) {
        std::vector<CBasicObj*> members;
        // Ungrouping hands back the shell, which the opposite step keeps to group the same members
        // again.
        std::unique_ptr<CGroupObj> shell = UngroupOnPage(view, *page, *group_, members);
        if (!shell)
            return false;
        // Protect states are restored pair by pair. Each is reset first, as in LockStep, so that
        // an absolutely locked state can be left.
        for (std::size_t i = 0; i < members_.size() && i < protects_.size(); ++i) {
            members_[i]->SetProtect(CBasicObj::kResetProtect);
            members_[i]->SetProtect(protects_[i]);
        }
        // The order recorded with the step is put back after the ungrouping.
        page->SetObjectOrder(order_);
        manager.RecordStep(std::make_unique<GroupingStep>(std::move(shell), members_, std::move(now)), oppositeMode);
        view.SetCurrentPage(index);
        view.SetSelection(members_);
        return true;
    }
    // The members' protect states are taken before grouping, so undoing the grouping can restore
    // them.
    std::vector<int32_t> protects;
    for (CBasicObj* m : members_)
        protects.push_back(m->GetProtect());
    // The kept shell becomes the group again. The step no longer owns it after this move.
    CGroupObj* group = GroupOnPage(view, *page, members_, std::move(shell_));
    if (!group)
        return false;
    page->SetObjectOrder(order_);
    manager.RecordStep(std::make_unique<GroupingStep>(group, members_, std::move(protects), std::move(now)),
                       oppositeMode);
    view.SetCurrentPage(index);
    view.Select(group);
    return true;
}

std::size_t GroupingStep::MemoryBytes() const
{
    return sizeof(*this) + (shell_ ? sizeof(CGroupObj) : 0) +
           (members_.capacity() + order_.capacity()) * sizeof(CBasicObj*) + protects_.capacity() * sizeof(int32_t);
}

// ------------------------------------------------------------------ lock state

bool LockStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    std::vector<std::pair<CBasicObj*, int32_t>> now;
    // Every object is checked and its present state captured before anything changes. A missing
    // object fails the step with nothing recorded.
    for (const auto& [obj, state] : states_) {
        if (manager.PageHolding(obj) < 0)
            return false;
        now.emplace_back(obj, obj->GetProtect());
    }
    manager.RecordStep(std::make_unique<LockStep>(std::move(now)), oppositeMode);
    std::vector<CBasicObj*> objects;
    for (const auto& [obj, state] : states_) {
        // The reset value is the only way out of the absolutely locked state.
        obj->SetProtect(CBasicObj::kResetProtect);
        obj->SetProtect(state);
        obj->Invalidate(view, true);
        objects.push_back(obj);
    }
    // Every object whose state was applied is selected.
    view.SetSelection(objects);
    return true;
}

std::size_t LockStep::MemoryBytes() const { return sizeof(*this) + states_.capacity() * sizeof(states_[0]); }

// ------------------------------------------------------------------ body text

int64_t BodyEditStep::RemovedLength() const { return PiecesLength(removed_); }

// How much text the edit left in place. It is the chain length from the box now, minus the length
// recorded before the edit, plus what the edit removed. Example: 100 before, 5 removed, 3 typed
// gives 98 now, so 98 − 100 + 5 = 3. The result is never below 0, and the box pointer is dropped
// afterwards.
void BodyEditStep::Finish(const CWorkForm& workForm)
{
    if (box_)
        inserted_ = std::max<int64_t>(0, BodyLengthFrom(workForm, *box_) - lengthFromBox_ + RemovedLength());
    box_ = nullptr;
}

bool BodyEditStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    const BodyPlace first = LocateBodyOffset(*wf, start_, false);
    // A missing place only matters when there is text to remove.
    if (!first.box && inserted_ > 0)
        return false;
    view.Select(nullptr);
    // The text that is there now is captured first. If its length differs from inserted_, the body
    // changed since the step was made, and the step fails before touching anything.
    std::vector<BodyTextPiece> present = CaptureBodyText(*wf, first, inserted_);
    if (PiecesLength(present) != inserted_)
        return false;
    const int pages = wf->GetPageCount();
    // The text now present goes, piece by piece: each box lays itself out
    // again (pulling text from the next) before the next piece is found.
    for (int64_t left = inserted_; left > 0;) {
        const BodyPlace place = LocateBodyOffset(*wf, start_, false);
        if (!place.box)
            return false;
        // A piece ends at the end of its box. After Reformat pulls text up from the next box, the
        // next pass finds the rest at the same chain offset.
        const int64_t n = std::min(left, place.box->TextLength() - place.offset);
        if (n <= 0)
            return false;
        const int row = EraseInBox(*place.box, place.offset, place.offset + n);
        // Layout starts one row above the first erased row, so that row can take up text.
        place.box->Reformat(view, std::max(0, row - 1), false);
        left -= n;
    }
    if (!removed_.empty()) {
        // `earlier` puts the removed text at the end of the earlier box when start_ falls on a box
        // boundary.
        const BodyPlace place = LocateBodyOffset(*wf, start_, true);
        if (!place.box)
            return false;
        const int row = InsertPiecesInBox(*place.box, place.offset, removed_);
        place.box->Reformat(view, std::max(0, row - 1), false);
    }
    // The opposite edit removes what was just put back and restores the text that this step took
    // out.
    auto opposite = std::make_unique<BodyEditStep>(start_, nullptr, 0, std::move(present));
    opposite->inserted_ = RemovedLength();
    // The caret goes after the restored text. Example: start 40 with 5 cells restored gives 45.
    const int64_t caret = start_ + RemovedLength();
    manager.RecordStep(std::move(opposite), oppositeMode);
    // No PageEffects is used here, so a change in page count resets the zoom directly.
    if (wf->GetPageCount() != pages)
        view.SetZoom(view.ZoomMode(), view.Zoom());
    const BodyPlace at = LocateBodyOffset(*wf, caret, true);
    if (at.box)
        view.PlaceBodyCaret(*at.box, at.offset);
    return true;
}

std::size_t BodyEditStep::MemoryBytes() const
{
    std::size_t n = sizeof(*this) + removed_.capacity() * sizeof(BodyTextPiece);
    for (const BodyTextPiece& p : removed_)
        n += p.cells.capacity();
    return n;
}

// ------------------------------------------------------------------ run attributes

bool RunAttributesStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    // The step fails if the body text has become shorter than the recorded range.
    if (to_ > BodyChainLength(*wf))
        return false;
    // The opposite step records the present attributes over the same range before they change.
    manager.RecordStep(std::make_unique<RunAttributesStep>(from_, to_, CaptureRunAttributes(*wf, from_, to_)),
                       oppositeMode);
    std::vector<CTextObj*> touched;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        // Each record covers the text from its position to the next record's position, and the
        // last one runs to to_. Example: positions 10 and 14 with to_ 20 give 10..14 and 14..20.
        const int64_t end = i + 1 < runs_.size() ? runs_[i + 1].position : to_;
        // Each stretch may span boxes: every run in it takes the attributes.
        for (int64_t at = runs_[i].position; at < end;) {
            const BodyPlace place = LocateBodyOffset(*wf, at, false);
            if (!place.box)
                return false;
            const int64_t n = std::min(end - at, place.box->TextLength() - place.offset);
            // Splitting at both ends makes run boundaries there, so only runs wholly inside the
            // stretch take the attributes.
            place.box->SplitRunAt(place.offset);
            place.box->SplitRunAt(place.offset + n);
            int64_t acc = 0;
            for (const auto& row : place.box->Rows())
                for (const auto& run : row->Runs()) {
                    const auto len = static_cast<int64_t>(run->GetLength());
                    if (len > 0 && acc >= place.offset && acc + len <= place.offset + n)
                        run->SetAttributes(runs_[i].attributes);
                    acc += len;
                }
            if (std::find(touched.begin(), touched.end(), place.box) == touched.end())
                touched.push_back(place.box);
            at += n;
        }
    }
    // Each touched box is reformatted once, from its first row.
    for (CTextObj* box : touched)
        box->Reformat(view, 0, false);
    return true;
}

std::size_t RunAttributesStep::MemoryBytes() const
{
    return sizeof(*this) + runs_.capacity() * sizeof(CUndoSenAttribData);
}

// ------------------------------------------------------------------ row attributes

namespace {

// The row of the body text that holds chain offset `at`, with its box.
std::pair<CTextObj*, int> BodyRowAt(const CWorkForm& workForm, int64_t at)
{
    // The chain offset is mapped to its box, then to the row whose end lies past the box offset.
    // An offset at the very end of the box gives the last row.
    const BodyPlace place = LocateBodyOffset(workForm, at, false);
    if (!place.box)
        return {nullptr, -1};
    int64_t acc = 0;
    for (int r = 0; r < place.box->RowCount(); ++r) {
        acc += static_cast<int64_t>(place.box->Row(r)->GetLength());
        if (place.offset < acc)
            return {place.box, r};
    }
    return {place.box, place.box->RowCount() - 1};
}

} // namespace

bool RowAttributesStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    std::vector<std::pair<CTextObj*, int>> places;
    // Every row is located before anything is read or changed. One missing row fails the step.
    for (const CUndoRowAttribData& memento : rows_) {
        const auto place = BodyRowAt(*wf, memento.position);
        if (!place.first || place.second < 0)
            return false;
        places.push_back(place);
    }
    std::vector<CUndoRowAttribData> now;
    // The present paragraph attributes at the same positions become the opposite step, which is
    // recorded before the stored ones are applied.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const CTextRow* row = places[i].first->Row(places[i].second);
        now.push_back({places[i].first->ContinuationIndex(), rows_[i].position, row->Paragraph(),
                       row->IsCutByObjects()});
    }
    manager.RecordStep(std::make_unique<RowAttributesStep>(std::move(now)), oppositeMode);
    std::vector<CTextObj*> touched;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        CTextRow* row = places[i].first->Row(places[i].second);
        // The paragraph is assigned through the row's reference, and the cut-by-objects flag is
        // set beside it.
        row->Paragraph() = rows_[i].paragraph;
        row->SetCutByObjects(rows_[i].cutByObjects);
        if (std::find(touched.begin(), touched.end(), places[i].first) == touched.end())
            touched.push_back(places[i].first);
    }
    for (CTextObj* box : touched)
        box->Reformat(view, 0, false);
    return true;
}

std::size_t RowAttributesStep::MemoryBytes() const
{
    return sizeof(*this) + rows_.capacity() * sizeof(CUndoRowAttribData);
}

} // namespace lanmo
