#pragma once
// The undo manager of one page view: the undo and redo lists of steps.
//
// An operation that changes the document records one step just before it
// changes anything; executing the step puts back what it saw and records the
// opposite step on the other list. Steps keep deltas (displacements,
// positions, the text that an edit removed) and own only what left the
// document (removed objects and pages, removed text); only snapshots clone an
// object, and a snapshot is copied back into the same object so that other
// steps that refer to it stay valid. Nothing of this is saved with the file.
//
// Recording API for tools and commands (call it BEFORE the change):
//   RecordMove(objects, dx, dy, fromPage, toPage)  objects about to move by
//       (dx, dy), from page index fromPage to toPage (the same page for a
//       plain move). A zero move on one page records nothing.
//   RecordAdded(objects)          objects that were just put on their pages
//       (call it right AFTER adding them: the step finds their pages).
//   RecordRemoved(page, removed)  objects just taken off page index `page`;
//       the step owns them from now on (RemoveObject(view, obj, false)).
//   RecordBounds(objects)         objects about to be resized, aligned or
//       given the same size: their bounds now are put back.
//   RecordSnapshot(object)        any other change to one object (properties,
//       attributes, text of a text box that is not body text): a clone.
//   RecordPageRemoved(page, index) a page that left the work form.
//   RecordStacking(page)          the order of a page's objects.
//   RecordLock(objects)           the protect states of objects.
//   RecordStepAfter(step, flag)   a step made after its change (grouping).
//   CaptureBodyEdit / RecordBodyEdit  an edit of the body text (below).
//   RecordRunAttributes(box, from, to)  attributes of body text about to change.
//   RecordRowAttributes(box, first, last)  paragraph attributes of body rows.
// Each returns false when nothing was recorded (nothing to capture, a limit
// of 0). Mode: kNewAction (the default) also clears the redo list.

#include "platform/geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo {

class CBasicObj;
class CTablePage;
class CTableView;
class CTextObj;
class CWorkForm;
class UndoManager;

// The base of every step.
class CUndoStep {
public:
    virtual ~CUndoStep();
    // Reverts the change and records the opposite step on `manager` with
    // `oppositeMode`. False when what the step is about no longer exists.
    virtual bool Execute(UndoManager& manager, int oppositeMode) = 0;
    // Bytes the step holds (the step and what it owns), for budgets.
    virtual std::size_t MemoryBytes() const = 0;

    // The document's modified flag when the step was recorded; set again
    // when the step is executed.
    bool ModifiedFlag() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }
    // 1 on the undo list, 0 on the redo list.
    int direction = 1;

private:
    bool modified_ = false;
};

// A body-text edit prepared before the edit: the text it will remove.
class BodyEditStep;

class UndoManager {
public:
    enum Mode : int { kToRedo = 0, kKeepRedo = 1, kNewAction = 2 };

    // `limit` below 0 counts as 0 (nothing is kept).
    UndoManager(CTableView& view, int limit);
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    CTableView& View() const { return view_; }
    int Limit() const { return limit_; }
    // A new "MaxUndoTimes": below 0 counts as 0; steps past it are dropped,
    // oldest first, when the next step is recorded.
    void SetLimit(int limit) { limit_ = limit < 0 ? 0 : limit; }

    // Puts a step on a list (mode 2 or 1: undo, 0: redo); a null step is not
    // recorded. Mode 2 clears the redo list.
    bool RecordStep(std::unique_ptr<CUndoStep> step, int mode = kNewAction);
    // A step made right AFTER its change (it needed what the change made):
    // `modifiedBefore` is the document's modified flag before the change.
    bool RecordStepAfter(std::unique_ptr<CUndoStep> step, bool modifiedBefore, int mode = kNewAction);

    bool RecordMove(const std::vector<CBasicObj*>& objects, int dx, int dy, int fromPage, int toPage,
                    int mode = kNewAction);
    bool RecordAdded(const std::vector<CBasicObj*>& objects, int mode = kNewAction);
    bool RecordRemoved(int page, std::vector<std::unique_ptr<CBasicObj>> removed, int mode = kNewAction);
    bool RecordBounds(const std::vector<CBasicObj*>& objects, int mode = kNewAction);
    bool RecordSnapshot(CBasicObj& object, int mode = kNewAction);
    bool RecordPageRemoved(std::unique_ptr<CTablePage> page, int index, int mode = kNewAction);
    // The stacking order of a page's objects, about to change.
    bool RecordStacking(const CTablePage& page, int mode = kNewAction);
    // The protect states of objects about to be locked or unlocked.
    bool RecordLock(const std::vector<CBasicObj*>& objects, int mode = kNewAction);
    // Body text: before the edit, what it will remove from `box` (absolute
    // offsets in the box, any order; equal ends remove nothing); after the
    // edit, the step learns how much text the edit left in its place.
    std::unique_ptr<BodyEditStep> CaptureBodyEdit(const CTextObj& box, int64_t from, int64_t to);
    bool RecordBodyEdit(std::unique_ptr<BodyEditStep> step, int mode = kNewAction);
    // Character attributes about to change over [from, to) of body box `box`
    // (absolute offsets in the box, any order); an empty range records nothing.
    bool RecordRunAttributes(const CTextObj& box, int64_t from, int64_t to, int mode = kNewAction);
    // Paragraph attributes of rows `first`..`last` of body box `box` about
    // to change; no rows records nothing.
    bool RecordRowAttributes(const CTextObj& box, int first, int last, int mode = kNewAction);

    // Undo (57643) and redo (57644): nothing while the list is empty or the
    // document is read-only. False when nothing was executed or the step
    // failed (then both lists are cleared).
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    void ClearUndo() { undo_.clear(); }
    void ClearRedo() { redo_.clear(); }
    void Clear();
    std::size_t MemoryBytes() const;

    // --- For the steps ------------------------------------------------------
    CWorkForm* WorkForm() const;
    // The page (index) that holds `obj` among its objects, its column texts or
    // the children of those, searched by address, so a step never touches an
    // object that is gone. -1 when no page holds it.
    int PageHolding(const CBasicObj* obj) const;
    // The page at `index`, adding empty pages at the end while it is missing.
    CTablePage* PageAtOrAdded(int index);

private:
    bool Execute(std::vector<std::unique_ptr<CUndoStep>>& from, int oppositeMode);
    void Trim(std::vector<std::unique_ptr<CUndoStep>>& list);
    // After a save the document is unmodified: every kept step now leads away
    // from the saved bytes, so executing any of them leaves it modified.
    void NoteSavedState();
    bool DocumentModified() const;

    CTableView& view_;
    int limit_;
    bool executing_ = false;
    bool executingFlag_ = false;
    std::vector<std::unique_ptr<CUndoStep>> undo_;
    std::vector<std::unique_ptr<CUndoStep>> redo_;
};

} // namespace lanmo
