#pragma once
// The kinds of undo steps. Each one keeps what it needs to put back one
// change and, when executed, records the opposite step first.

#include "component/text/char_attributes.h"
#include "component/text/text_position.h"
#include "component/text/text_row.h"
#include "component/view/undo_manager.h"

#include <string>

namespace lanmo {

class CGroupObj;

// Objects moved by a displacement, possibly across pages: executing moves
// them by (dx, dy) and brings them to page `page`.
class ObjectsMovedStep : public CUndoStep {
public:
    ObjectsMovedStep(std::vector<CBasicObj*> objects, int dx, int dy, int page)
        : objects_(std::move(objects)), dx_(dx), dy_(dy), page_(page) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    std::vector<CBasicObj*> objects_;
    int dx_, dy_;
    int page_;
};

// Objects added to pages (executing takes them off again and keeps them) or
// removed from them (owned; executing puts them back on their pages).
class ObjectsAddedRemovedStep : public CUndoStep {
public:
    struct Entry {
        CBasicObj* object = nullptr;
        std::unique_ptr<CBasicObj> owned;  // removed objects only
        int page = 0;
    };
    ObjectsAddedRemovedStep(bool added, std::vector<Entry> entries) : added_(added), entries_(std::move(entries)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;
    bool Added() const { return added_; }

private:
    bool added_;
    std::vector<Entry> entries_;
};

// The bounds of objects before a resize, an alignment or a size command.
class ObjectBoundsStep : public CUndoStep {
public:
    explicit ObjectBoundsStep(std::vector<std::pair<CBasicObj*, Rect>> bounds) : bounds_(std::move(bounds)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    std::vector<std::pair<CBasicObj*, Rect>> bounds_;
};

// A clone of one object, copied back into the same object. A text box that
// is not body text keeps its anchor and caret as well.
class ObjectSnapshotStep : public CUndoStep {
public:
    explicit ObjectSnapshotStep(CBasicObj& object);
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    CBasicObj* object_;
    std::unique_ptr<CBasicObj> clone_;
    TextPosition anchor_;
    TextPosition caret_;
};

// A page that left the work form (owned) or came into it.
class PageStep : public CUndoStep {
public:
    PageStep(bool added, CTablePage* page, std::unique_ptr<CTablePage> owned, int index)
        : added_(added), page_(page), owned_(std::move(owned)), index_(index) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    bool added_;
    CTablePage* page_;
    std::unique_ptr<CTablePage> owned_;
    int index_;
};

// Memento of one run's attributes: the continuation index of the body box
// it was in, the absolute position of its start and its attributes.
struct CUndoSenAttribData {
    int32_t boxIndex = 0;
    int64_t position = 0;
    CharAttributes attributes;
};

// Memento of one row: box index, absolute position of its start, its
// paragraph attributes and whether objects cut it.
struct CUndoRowAttribData {
    int32_t boxIndex = 0;
    int64_t position = 0;
    ParagraphAttributes paragraph;
    bool cutByObjects = false;
};

// A piece of body text kept by an edit step: one run's attributes and the
// cells that were removed from it (a paragraph mark only at its start).
struct BodyTextPiece {
    CharAttributes attributes;
    std::string cells;
};

// An edit of the body text, in offsets over the whole chain of body boxes:
// the text now present at [start, start + inserted) replaced the pieces kept
// here. Executing deletes the present text (kept for the opposite step) and
// inserts the pieces again.
class BodyEditStep : public CUndoStep {
public:
    // `lengthFromBox`: the length of the body text from the edited box on,
    // before the edit (the text before that box does not change).
    BodyEditStep(int64_t start, const CTextObj* box, int64_t lengthFromBox, std::vector<BodyTextPiece> removed)
        : start_(start), box_(box), lengthFromBox_(lengthFromBox), removed_(std::move(removed)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;
    // Right after the edit: the text from the edited box on tells how much
    // the edit put in.
    void Finish(const CWorkForm& workForm);
    int64_t RemovedLength() const;
    // Nothing removed and nothing put in: not worth a step.
    bool IsEmpty() const { return inserted_ == 0 && removed_.empty(); }

private:
    int64_t start_;
    const CTextObj* box_;      // only until Finish
    int64_t lengthFromBox_;
    int64_t inserted_ = 0;
    std::vector<BodyTextPiece> removed_;
};

// Run attributes over an absolute range of the body text: one memento per
// run (positions are offsets over the whole chain).
class RunAttributesStep : public CUndoStep {
public:
    RunAttributesStep(int64_t from, int64_t to, std::vector<CUndoSenAttribData> runs)
        : from_(from), to_(to), runs_(std::move(runs)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    int64_t from_, to_;
    std::vector<CUndoSenAttribData> runs_;
};

// The stacking order of one page's objects before a change.
class StackingStep : public CUndoStep {
public:
    explicit StackingStep(std::vector<CBasicObj*> order) : order_(std::move(order)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    std::vector<CBasicObj*> order_;   // bottom first
};

// A grouping or an ungrouping. After a grouping, `group` holds `members`
// on its page; executing takes it apart again and gives the members back
// their protect states. After an ungrouping the members lie on the page and
// the step keeps the emptied group; executing groups them into it again.
// Either way the page's stacking order from before is put back.
class GroupingStep : public CUndoStep {
public:
    GroupingStep(CGroupObj* group, std::vector<CBasicObj*> members, std::vector<int32_t> protects,
                 std::vector<CBasicObj*> order);
    GroupingStep(std::unique_ptr<CGroupObj> shell, std::vector<CBasicObj*> members, std::vector<CBasicObj*> order);
    ~GroupingStep() override;
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    CGroupObj* group_ = nullptr;          // on its page (a grouping)
    std::unique_ptr<CGroupObj> shell_;    // owned, empty (an ungrouping)
    std::vector<CBasicObj*> members_;
    std::vector<int32_t> protects_;       // before the grouping, one per member
    std::vector<CBasicObj*> order_;       // the page's objects before, bottom first
};

// The protect states of objects before a lock command.
class LockStep : public CUndoStep {
public:
    explicit LockStep(std::vector<std::pair<CBasicObj*, int32_t>> states) : states_(std::move(states)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    std::vector<std::pair<CBasicObj*, int32_t>> states_;
};

// Paragraph attributes of body rows: one memento per row, found again by
// the offset of its start over the whole chain.
class RowAttributesStep : public CUndoStep {
public:
    explicit RowAttributesStep(std::vector<CUndoRowAttribData> rows) : rows_(std::move(rows)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    std::vector<CUndoRowAttribData> rows_;
};

// --- Body text helpers (offsets over the whole chain of body boxes) --------
// The length of the body text of a work form.
int64_t BodyChainLength(const CWorkForm& workForm);
// The offset over the chain where `box` begins; -1 when it is not body text.
int64_t BodyChainOffset(const CWorkForm& workForm, const CTextObj& box);
// The length of the body text from `box` to the end of the chain.
int64_t BodyLengthFrom(const CWorkForm& workForm, const CTextObj& box);
struct BodyPlace;
// The pieces of body text from `from` on, `length` bytes.
std::vector<BodyTextPiece> CaptureBodyText(const CWorkForm& workForm, const BodyPlace& from, int64_t length);
// One memento per run that meets [from, to) of the body text.
std::vector<CUndoSenAttribData> CaptureRunAttributes(const CWorkForm& workForm, int64_t from, int64_t to);
// One memento per row of body box `box` from row `first` to row `last`.
std::vector<CUndoRowAttribData> CaptureRowAttributes(const CWorkForm& workForm, const CTextObj& box, int first,
                                                     int last);
// Where chain offset `at` falls: the box and the offset in it. `earlier`
// takes the end of a box over the start of the next one.
struct BodyPlace {
    CTextObj* box = nullptr;
    int64_t offset = 0;
};
BodyPlace LocateBodyOffset(const CWorkForm& workForm, int64_t at, bool earlier);

} // namespace lanmo
