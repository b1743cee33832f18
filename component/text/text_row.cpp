/*
 * Keeps one line of a text box: its runs as owned pointers in order, the paragraph attributes, a
 * lazily allocated list of per-run clip rectangles and the index of the current run. Inserting or
 * appending a run makes this row its parent, and removing one clears the parent unless it is
 * destroyed. Serialize and CopyFrom rebuild the runs, reset the current run to 0 and forget the
 * clips. Character attribute codes go to every run, while paragraph codes stop at the row.
 */
#include "component/text/text_row.h"

#include "component/model/archive.h"
#include "component/text/text_obj.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTextRow, CBasicObj, 2000)

CTextRow::CTextRow() = default;

CTextRow::~CTextRow()
{
    // Runs are destroyed from last to first.
    while (!runs_.empty())
        runs_.pop_back();
}

void CTextRow::Serialize(CArchive& ar)
{
    // Loading reads the same parts in the order storing writes them: bounds, paragraph attribute
    // list, runs.
    if (ar.IsStoring()) {
        ar.WriteRect(bounds_);
        AttributeList list = para_.BuildList();
        WriteAttributeList(ar, list);
        // The built list is handed to the archive rather than dropped here.
        KeepListForArchive(ar, std::move(list));
        ar.WriteObjectArray(runs_);
        return;
    }
    bounds_ = ar.ReadRect();
    AttributeList list = ReadAttributeList(ar);
    para_.ApplyList(list);
    KeepListForArchive(ar, std::move(list));
    clips_.reset();
    runs_ = ar.ReadOwnedArray<CSentence>();
    // Null entries read from the archive are dropped, so later code can dereference every run.
    std::erase(runs_, nullptr);
    for (auto& run : runs_)
        run->SetParent(this);
    currentRun_ = 0;
}

void CTextRow::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    const auto* row = dynamic_cast<const CTextRow*>(&other);
    if (!row)
        return;
    para_ = row->para_;
    cut_ = row->cut_;
    // Clips are keyed by run addresses, and the copied runs are new objects, so the old clips
    // cannot apply.
    clips_.reset();
    runs_.clear();
    runs_.reserve(row->runs_.size());
    for (const auto& run : row->runs_) {
        std::unique_ptr<CBasicObj> c = run->Clone();
        // AppendRun sets each clone's parent to this row.
        AppendRun(std::unique_ptr<CSentence>(static_cast<CSentence*>(c.release())));
    }
    currentRun_ = 0;
}

GbkString CTextRow::GetText() const
{
    std::string cells;
    for (const auto& run : runs_)
        cells += run->TextRef();
    // The cell-form texts are joined first and converted once.
    return GbkString(FromCellForm(cells));
}

CSentence* CTextRow::Run(int i) const
{
    if (i < 0 || i >= RunCount())
        return nullptr;
    return runs_[static_cast<std::size_t>(i)].get();
}

CSentence* CTextRow::InsertRun(int index, std::unique_ptr<CSentence> run)
{
    // Out-of-range indexes are clamped: with 3 runs, index 7 inserts at the end and -1 at the
    // front.
    index = std::clamp(index, 0, RunCount());
    run->SetParent(this);
    CSentence* raw = run.get();
    runs_.insert(runs_.begin() + index, std::move(run));
    return raw;
}

CSentence* CTextRow::AppendRun(std::unique_ptr<CSentence> run)
{
    run->SetParent(this);
    runs_.push_back(std::move(run));
    return runs_.back().get();
}

std::unique_ptr<CSentence> CTextRow::RemoveRun(int index, bool destroy)
{
    if (index < 0 || index >= RunCount())
        return nullptr;
    std::unique_ptr<CSentence> run = std::move(runs_[static_cast<std::size_t>(index)]);
    runs_.erase(runs_.begin() + index);
    clips_.reset();
    // Keeps the current index valid: with 3 runs and current 2, removing one gives 1; removing the
    // only run gives 0.
    if (currentRun_ >= RunCount())
        currentRun_ = std::max(0, RunCount() - 1);
    if (destroy)
        return nullptr;
    run->SetParent(nullptr);
    return run;
}

std::vector<std::unique_ptr<CSentence>> CTextRow::TakeRuns()
{
    std::vector<std::unique_ptr<CSentence>> runs = std::move(runs_);
    // The moved-from vector is cleared so the row is surely empty.
    runs_.clear();
    clips_.reset();
    currentRun_ = 0;
    return runs;
}

Rect CTextRow::RunClip(const CSentence& run) const
{
    // A run with no clip recorded gets an empty Rect, which means the whole run.
    if (clips_)
        for (const auto& [r, clip] : *clips_)
            if (r == &run)
                return clip;
    return {};
}

void CTextRow::SetRunClip(const CSentence& run, const Rect& clip)
{
    if (!clips_) {
        // Setting an empty clip before any exists allocates nothing.
        if (clip == Rect{})
            return;
        clips_ = std::make_unique<std::vector<std::pair<const CSentence*, Rect>>>();
    }
    for (auto& [r, c] : *clips_)
        if (r == &run) {
            c = clip;
            return;
        }
    clips_->emplace_back(&run, clip);
}

std::unique_ptr<CSentence> CTextRow::RemoveRun(CSentence* run, bool destroy)
{
    // An unknown run gives -1, for which RemoveRun returns null.
    return RemoveRun(FindRun(run), destroy);
}

int CTextRow::FindRun(const CSentence* run) const
{
    for (int i = 0; i < RunCount(); ++i)
        if (runs_[static_cast<std::size_t>(i)].get() == run)
            return i;
    return -1;
}

CSentence* CTextRow::PrevRun(const CSentence* run) const
{
    const int i = FindRun(run);
    return i > 0 ? Run(i - 1) : nullptr;
}

CSentence* CTextRow::NextRun(const CSentence* run) const
{
    const int i = FindRun(run);
    // Run returns null past the last run, so the last run has no next.
    return i >= 0 ? Run(i + 1) : nullptr;
}

std::size_t CTextRow::GetLength() const
{
    std::size_t n = 0;
    for (const auto& run : runs_)
        n += run->GetLength();
    return n;
}

bool CTextRow::StartsParagraph() const
{
    return !runs_.empty() && runs_.front()->StartsWithMark();
}

void CTextRow::SetVerAlignment(ObjectView& view, int v) { SetAttribute(view, kAttrVerAlignment, v); }
void CTextRow::SetAlignment(ObjectView& view, int v) { SetAttribute(view, kAttrAlignment, v); }
void CTextRow::SetLineSpace(ObjectView& view, int v) { SetAttribute(view, kAttrLineSpace, v); }
void CTextRow::SetFirstLineIndent(ObjectView& view, int v) { SetAttribute(view, kAttrFirstLineIndent, v); }

bool CTextRow::SetAttribute(ObjectView& view, int code, int value)
{
    // A code the paragraph attributes take is not passed on to the runs.
    if (para_.Set(code, value)) {
        view.MarkModified();
        return true;
    }
    bool any = false;
    for (auto& run : runs_)
        any = run->SetAttribute(view, code, value) || any;
    return any;
}

bool CTextRow::SetAttribute(ObjectView& view, int code, const GbkString& value)
{
    bool any = false;
    for (auto& run : runs_)
        any = run->SetAttribute(view, code, value) || any;
    return any;
}

CTextObj* CTextRow::Box() const
{
    // Null when the parent is not a text box, in which case UpdateCaret does nothing.
    return dynamic_cast<CTextObj*>(parent_);
}

void CTextRow::UpdateCaret(ObjectView& view)
{
    if (CTextObj* box = Box())
        box->UpdateCaret(view);
}

} // namespace lanmo
