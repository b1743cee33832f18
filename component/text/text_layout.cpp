/*
 * Lays out text boxes by pouring their runs of characters into rows that fit the line length,
 * wrapping around other objects on the page and passing rows along a chain of boxes. FlowText
 * drives it: for each box a Pour takes the rows from a given index on, adopts settled rows whose
 * width and stamp still match, and otherwise feeds their runs character by character into fresh
 * rows, applying break rules whenever a row fills. Rows that do not fit a chained box's usable
 * height come back from the pour and go to the front of the next box, and free height at a box's
 * end is filled by pulling rows back. FinishRow sets each run's vertical place and packing,
 * JustifyRow spreads free width, and ArrangeBoxRows sets each row's horizontal place. A depth
 * counter tells other code that a layout is running.
 */
#include "component/text/text_layout.h"

#include "component/model/object_view.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/cell_text.h"
#include "component/text/emend_info.h"
#include "component/text/text_measure.h"
#include "component/text/text_obj.h"
#include "platform/gbk.h"
#include "platform/muldiv.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>

namespace lanmo {

// ---------------------------------------------------------------- state

namespace {
// Nesting depth of live LayoutScope objects; IsLayoutInProgress is true while at least one exists.
int g_layoutDepth = 0;
}

LayoutScope::LayoutScope() { ++g_layoutDepth; }
LayoutScope::~LayoutScope() { --g_layoutDepth; }
bool IsLayoutInProgress() { return g_layoutDepth > 0; }
int LayoutDepth() { return g_layoutDepth; }

// ---------------------------------------------------------------- break lists

namespace {

// Each UTF-8 literal goes to GBK, then to cell form, and only the code of its first cell is kept.
// A literal that yields no full cell is skipped.
std::vector<uint16_t> CodesOf(std::initializer_list<const char*> utf8)
{
    std::vector<uint16_t> codes;
    for (const char* s : utf8) {
        const std::string cells = GbkToCells(Gbk(s).bytes());
        if (cells.size() >= 2)
            codes.push_back(CellCode(cells.data()));
    }
    return codes;
}

// Only ASCII letters and digits count. KeepWordTogether uses this to decide what is one word at a
// row break.
bool IsAsciiAlnum(uint16_t code)
{
    if (code > 0x7F)
        return false;
    const auto c = static_cast<char>(code);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}


} // namespace

// Closing punctuation that must not begin a row, in ASCII and full-width forms. The list is built
// once, on first use.
const std::vector<uint16_t>& NoLineStartCodes()
{
    static const std::vector<uint16_t> codes = CodesOf(
        {"!", ",", ".", ":", ";", "?", "%", ")", "]", "}", "、", "。", "’", "”", "〕", "〉", "》", "」", "』",
         "〗", "】", "！", "，", "．", "：", "；", "？", "）", "］", "｝"});
    return codes;
}

// Opening brackets and quotes that must not end a row.
const std::vector<uint16_t>& NoLineEndCodes()
{
    static const std::vector<uint16_t> codes =
        CodesOf({"(", "[", "{", "‘", "“", "〔", "〈", "《", "「", "『", "〖", "【", "（", "［", "｛"});
    return codes;
}

// A linear search, which is enough for lists of a few dozen codes.
bool IsNoLineStart(uint16_t code)
{
    const auto& c = NoLineStartCodes();
    return std::find(c.begin(), c.end(), code) != c.end();
}

bool IsNoLineEnd(uint16_t code)
{
    const auto& c = NoLineEndCodes();
    return std::find(c.begin(), c.end(), code) != c.end();
}

// ---------------------------------------------------------------- geometry

int AvailableWidth(const CTextObj& box)
{
    const int width = box.GetBounds().Width();
    // A box that was never given a width (made in code, not yet placed) has
    // no line length to break at.
    if (width == 0 && box.GetBounds().Height() == 0)
        return INT_MAX / 64;
    // The line length is the width less both margins, and never below 2. For example, a width of
    // 100 with margins of 60 and 45 gives -5, so 2.
    const TextBoxAttributes& b = box.BoxAttributes();
    const int e = width - b.leftMargin - b.rightMargin;
    return e <= 1 ? 2 : e;
}

int UsableHeight(const CTextObj& box)
{
    // Only the top margin is taken off; rows may run down to the box's full height.
    return box.GetBounds().Height() - box.BoxAttributes().topMargin;
}

int FirstLineIndent(const CTextObj& box, const ParagraphAttributes& para, int firstRunHeight, int width)
{
    // Table cells get no first-line indent, and neither do paragraphs with alignment 1 or 2
    // (centred or right, as ArrangeBoxRows places them).
    if (box.IsTableCell() || para.alignment == 1 || para.alignment == 2)
        return 0;
    const int v = para.firstLineIndent;
    // A positive value counts in heights of the first run; a negative one is an absolute amount.
    // The result is capped so one first-run height of line stays free. For example, value 2, run
    // height 400 and width 1000 give 800, capped to 600.
    int64_t h = v > 0 ? int64_t(v) * firstRunHeight : (v < 0 ? -int64_t(v) : 0);
    h = std::min<int64_t>(h, int64_t(width) - firstRunHeight);
    return static_cast<int>(std::max<int64_t>(0, h));
}

std::vector<WrapObstacle> CollectObstacles(const CTextObj& box)
{
    std::vector<WrapObstacle> out;
    // The box's place on the page: its bounds are relative to its container.
    std::vector<const CBasicObj*> ancestors;
    // Offsets add up the left and top of the box and of each ancestor. Subtracting them from a
    // page rectangle gives box coordinates: a box at x 100 inside a container at 50 subtracts 150.
    int dx = box.GetLeft();
    int dy = box.GetTop();
    const CBasicObj* top = &box;
    for (const CBasicObj* p = box.GetParent(); p; p = p->GetParent()) {
        ancestors.push_back(p);
        dx += p->GetLeft();
        dy += p->GetTop();
        top = p;
    }
    // The page is found through the outermost ancestor. Without a page there is nothing to wrap
    // around.
    const CTablePage* page = top->GetPage();
    if (!page)
        return out;
    for (const auto& obj : page->Objects()) {
        // Null entries, the box itself and objects with wrap mode 0 never cut the text.
        if (!obj || obj.get() == &box || obj->GetWrapMode() == 0)
            continue;
        // A container never cuts the boxes it holds.
        if (std::find(ancestors.begin(), ancestors.end(), obj.get()) != ancestors.end())
            continue;
        const Rect r = obj->GetWrapRect();
        // Each obstacle keeps its wrap mode, which CutRow and PlaceRow read to decide how it cuts
        // the line.
        out.push_back({r.left - dx, r.top - dy, r.right - dx, r.bottom - dy, obj->GetWrapMode()});
    }
    return out;
}

// ---------------------------------------------------------------- rows

int CTextRow::TextRowHeight() const
{
    // The height of the tallest run, or 0 for a row without runs.
    int b = 0;
    for (const auto& run : runs_)
        b = std::max(b, RunHeight(*run));
    return b;
}

int CTextRow::SpaceAbove() const
{
    // Whatever the row's height holds above its tallest run, which is the line space FinishRow put
    // there; it is never negative.
    return std::max(0, bounds_.Height() - TextRowHeight());
}

namespace {

// Decides whether a run may take extra width when its row is justified.
bool IsStretchable(const CTextRow& row, int index)
{
    const CSentence& run = *row.Run(index);
    if (run.IsEmpty())
        return false;
    const bool only = row.RunCount() == 1;
    const bool last = index == row.RunCount() - 1;
    const std::size_t chars = run.GetLength() / 2;
    // A sole run that is only a mark plus at most one character never stretches.
    if (only && run.StartsWithMark() && chars <= 2)
        return false;
    // A single character alone in the row, or in the last run, does not stretch.
    if (chars == 1 && (only || last))
        return false;
    // A last Latin run without an object stretches only if it holds a space cell (a space followed
    // by a zero byte).
    if (last && run.IsLatin() && !run.Attributes().followObj()) {
        const std::string_view t = run.TextRef();
        bool space = false;
        for (std::size_t i = 0; i + 1 < t.size(); i += 2)
            if (t[i] == ' ' && t[i + 1] == '\0')
                space = true;
        if (!space)
            return false;
    }
    return true;
}

// Keeps the extra width a stretched run takes over its gaps; a run without
// a gap keeps its natural advances.
void SpreadAdvances(CSentence& run, int64_t extra, bool lastRunOfRow)
{
    // Called with a null output, SpreadOverGaps only counts what the extra width can spread over.
    if (SpreadOverGaps(run.TextRef(), extra, lastRunOfRow, nullptr) > 0)
        run.SetJustification(extra, lastRunOfRow);
    else
        run.ClearJustification();
}

} // namespace

// Alignment 4 stretches every row. Alignment 3 stretches a row only when the next character
// continues the paragraph and some run can stretch, so a paragraph's last row keeps its natural
// width.
bool CTextRow::IsStretched(bool successorContinues) const
{
    if (para_.alignment == 4)
        return true;
    if (para_.alignment != 3 || !successorContinues)
        return false;
    for (int i = 0; i < RunCount(); ++i)
        if (IsStretchable(*this, i))
            return true;
    return false;
}

// Runs are justified in groups that touch, each starting where the one before it ends. Groups
// split by an object cut get their free space separately.
void CTextRow::JustifyRow()
{
    std::size_t g0 = 0;
    while (g0 < runs_.size()) {
        std::size_t g1 = g0;
        while (g1 + 1 < runs_.size() && runs_[g1 + 1]->GetLeft() == runs_[g1]->GetRight())
            ++g1;
        const int extent = runs_[g1]->GetRight() - runs_[g0]->GetLeft();
        int64_t natural = 0;
        int64_t stretch = 0;
        std::vector<int> nat(g1 - g0 + 1);
        for (std::size_t i = g0; i <= g1; ++i) {
            nat[i - g0] = RunWidth(*runs_[i]);
            natural += nat[i - g0];
            if (IsStretchable(*this, static_cast<int>(i)))
                stretch += nat[i - g0];
        }
        // Free space is never negative: runs wider than their group's extent just keep their
        // natural widths.
        const int64_t free = std::max<int64_t>(0, extent - natural);
        int x = runs_[g0]->GetLeft();
        for (std::size_t i = g0; i <= g1; ++i) {
            CSentence& run = *runs_[i];
            int grow = 0;
            // Nothing stretchable: the free space stays at the end.
            if (stretch > 0 && IsStretchable(*this, static_cast<int>(i)))
                grow = MulDiv(static_cast<int>(free), nat[i - g0], static_cast<int>(stretch));
            const Rect r = run.GetBounds();
            run.SetRectRaw(x, r.top, x + nat[i - g0] + grow, r.bottom);
            if (grow > 0 && !run.Attributes().followObj()) {
                // The run's new width in advance units (ten per layout unit) less its measured
                // advances is what the gaps must absorb.
                const int64_t extra = int64_t(10) * (nat[i - g0] + grow) - MeasureAdvances(run, nullptr);
                SpreadAdvances(run, extra, i + 1 == runs_.size());
            } else {
                run.ClearJustification();
            }
            // Runs are laid side by side from the group's left, so each one starts where the
            // stretched run before it ends.
            x += nat[i - g0] + grow;
        }
        g0 = g1 + 1;
    }
}

void CTextRow::FinishRow(bool remeasure, int space, bool successorContinues)
{
    // Empty runs go; a run they touched takes over their extent.
    for (std::size_t i = 0; i < runs_.size();) {
        if (!runs_[i]->IsEmpty()) {
            ++i;
            continue;
        }
        if (i > 0 && runs_[i - 1]->GetRight() == runs_[i]->GetLeft()) {
            const Rect p = runs_[i - 1]->GetBounds();
            runs_[i - 1]->SetRectRaw(p.left, p.top, runs_[i]->GetRight(), p.bottom);
        }
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
        clips_.reset();
    }
    // Keeps currentRun_ a valid index, or 0 when no run is left.
    if (currentRun_ >= RunCount())
        currentRun_ = std::max(0, RunCount() - 1);
    const int b = TextRowHeight();
    const int s = space;
    const bool justified = IsStretched(successorContinues);
    if (justified)
        JustifyRow();
    // Runs are packed side by side from the first run's left only when the row is neither cut by
    // objects nor justified; otherwise each run keeps its extent.
    const bool pack = !cut_ && !justified;
    int x = runs_.empty() ? 0 : runs_.front()->GetLeft();
    const CSentence* prevNormal = nullptr;
    int prevTop = 0;
    int prevBottom = 0;
    for (auto& runPtr : runs_) {
        CSentence& run = *runPtr;
        int width = run.GetBounds().Width();
        // Widths are measured again only when packing. Justified or cut runs keep the widths
        // already set.
        if (pack && remeasure)
            width = RunWidth(run);
        if (!justified)
            run.ClearJustification();
        const int m = RunHeight(run);
        int top = s + b - m;
        const int senType = run.Attributes().style().senType;
        // A senType 1 run sits at the top of the line, or above the previous normal run by
        // (TextHeight+5)/40. For example, a text height of 400 lifts it 10 above that run's top,
        // floored at 0.
        if (senType == 1) {
            top = s;
            if (prevNormal)
                top = std::max(0, prevTop - (run.Attributes().TextHeight() + 5) / 40);
        } else if (senType == 2) {
            // A senType 2 run is placed so that two thirds of its height lies above the previous
            // normal run's bottom. For example, height 30 and bottom 100 give top 80.
            top = prevNormal ? prevBottom - 2 * m / 3 : s + b - 2 * m / 3;
        } else {
            // Normal runs align within the line height below the space: verAlignment 0 at the top,
            // 1 centred, anything else at the bottom.
            const int v = para_.verAlignment;
            top = v == 0 ? s : (v == 1 ? s + (b - m) / 2 : s + b - m);
        }
        const int left = pack ? x : run.GetLeft();
        const int right = pack ? x + width : run.GetRight();
        run.SetRectRaw(left, top, right, top + m);
        x = right;
        // Only a normal run is a reference for the next run. After a senType 1 or 2 run, the
        // following special run falls back to the line's own place.
        if (senType == 0) {
            prevNormal = &run;
            prevTop = top;
            prevBottom = top + m;
        } else {
            prevNormal = nullptr;
        }
    }
    const int rowTop = bounds_.top;
    // A packed row ends at its last run's right; its height is the space plus the tallest run.
    const int right = pack ? bounds_.left + x : bounds_.right;
    bounds_ = {bounds_.left, rowTop, right, rowTop + s + b};
}

namespace {

// A hash-combining step: the new value is folded in with shifts of the running hash.
uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Fingerprints a row: its paragraph attributes, then for each run the addresses of its style,
// object and revision record, its length and its text bytes.
uint64_t StampOf(const CTextRow& row)
{
    const ParagraphAttributes& p = row.Paragraph();
    uint64_t h = Mix(Mix(Mix(Mix(0, static_cast<uint32_t>(p.lineSpace)), static_cast<uint32_t>(p.alignment)),
                         static_cast<uint32_t>(p.verAlignment)),
                     static_cast<uint32_t>(p.firstLineIndent));
    for (const auto& run : row.Runs()) {
        const CharAttributes& a = run->Attributes();
        // Addresses are hashed, not contents. A run given another style object changes the stamp
        // even when the values are equal.
        h = Mix(h, reinterpret_cast<uintptr_t>(&a.style()));
        h = Mix(h, reinterpret_cast<uintptr_t>(a.followObj()));
        h = Mix(h, reinterpret_cast<uintptr_t>(a.emend()));
        const std::string_view t = run->TextRef();
        h = Mix(h, t.size());
        std::size_t i = 0;
        // Text is mixed eight bytes at a time, and the rest is zero-padded into `tail`. Because
        // the length is mixed first, texts that differ only by trailing zero bytes still differ.
        for (; i + 8 <= t.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, t.data() + i, 8);
            h = Mix(h, w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, t.data() + i, t.size() - i);
        h = Mix(h, tail);
    }
    return h;
}

} // namespace

// The stamp is taken here so that CheckSettled can later tell whether the row's text or attributes
// changed after layout.
void CTextRow::MarkSettled(int32_t width)
{
    layoutWidth_ = width;
    stamp_ = StampOf(*this);
    settled_ = true;
}

void CTextRow::CheckSettled()
{
    // A changed stamp clears `settled_`, so TryAdopt refuses the row and it is poured again.
    if (settled_ && StampOf(*this) != stamp_)
        settled_ = false;
}

// ---------------------------------------------------------------- pouring

namespace {

// A run taken out of an old row; `off` is the byte offset of its first character that has not been
// poured yet.
struct SrcRun {
    std::unique_ptr<CSentence> run;
    std::size_t off = 0;
};

// The characters that come next, wherever they are: the run being poured,
// the old rows not yet opened, the next box of the chain.
struct NextChar {
    // `exists` false means no more text anywhere; `code` is then 0.
    bool exists = false;
    uint16_t code = 0;
};

// The new run shares the source's style, but gets its own clone of the revision record, so each
// run owns its record.
void TakeAttributes(CSentence& h, const CSentence& k)
{
    CharAttributes a;
    a.ShareStyle(k.Attributes());
    if (k.Attributes().emend())
        a.SetEmend(k.Attributes().emend()->Clone());
    h.SetAttributes(a);
}

// A run being poured keeps its object until all its text has moved: its
// character is measured by the object's width, and a character that wraps
// leaves nothing behind in the full row. Then the object goes to the run
// that took the character.
void HandOverObject(CSentence& h, CSentence& k)
{
    if (!k.Attributes().followObj())
        return;
    h.Attributes().SetFollowObj(k.Attributes().TakeFollowObj());
    h.Attributes().followObj()->SetParent(&h);
}

// Pours one box. Old rows from a start index become a queue of source runs that fill new rows
// segment by segment; rows that do not fit a chained box go to `out_`.
class Pour {
public:
    Pour(CTextObj& box, std::vector<WrapObstacle> obstacles)
        : box_(box),
          margins_(box.BoxAttributes()),
          e_(AvailableWidth(box)),
          chained_(box.IsChained()),
          usable_(UsableHeight(box)),
          obstacles_(std::move(obstacles))
    {
    }

    // Lays out the rows from `a`; returns the rows that belong to the next
    // box of the chain (empty for an ordinary box).
    std::vector<std::unique_ptr<CTextRow>> Run(int a);

private:
    // The first row of a chained box gets no line space above it, so a continuation starts flush
    // at the top.
    bool FirstRowOfChainBox(int index) const { return chained_ && index == 0; }
    int SpaceFor(const CTextRow& row, int index) const
    {
        return FirstRowOfChainBox(index) ? 0 : row.Paragraph().lineSpace;
    }
    int64_t AdvanceOf(const CSentence& k, std::size_t i) const;
    int ParagraphIndent(const ParagraphAttributes& para, const CSentence& first, std::string_view firstText,
                        const CSentence* following) const;
    const CSentence* RunAfterFront() const;
    void OpenOldRow();
    bool TryAdopt();
    void StartRow();
    bool PlaceRow(CTextRow& row, int index, int& top, int indent);
    bool CutRow(CTextRow& row, int top);
    void PourFront();
    void Overflow();
    bool CloseSegment();
    void EndRow(bool full);
    NextChar PeekNext() const;
    bool ApplyBreakRules(CTextRow& row);
    bool KeepWordTogether(CTextRow& row);
    bool NoLineStart(CTextRow& row);
    bool NoLineEnd(CTextRow& row);
    bool MoveTail(CTextRow& row, int runIndex, std::size_t from);
    int TextChars(const CTextRow& row) const;
    // A segment that covers the whole line is one no object has cut.
    bool SegmentSpansWidth(const CSentence& seg) const { return seg.GetLeft() <= 0 && seg.GetRight() >= e_; }

    CTextObj& box_;
    const TextBoxAttributes& margins_;
    int e_;
    bool chained_;
    int usable_;
    std::vector<WrapObstacle> obstacles_;

    // Rows taken from the start index on; `oi_` is the next one not yet adopted or opened.
    std::vector<std::unique_ptr<CTextRow>> old_;
    std::size_t oi_ = 0;
    // Runs still to pour, in text order. `srcPara_` is the paragraph of the last opened row, given
    // to every new row.
    std::deque<SrcRun> src_;
    ParagraphAttributes srcPara_;

    // `row_` is the row being filled and `h_` the run in it that takes characters. `w_` and
    // `avail_` are its used and available width in advance units (ten per layout unit).
    CTextRow* row_ = nullptr;
    int rowIndex_ = -1;
    CSentence* h_ = nullptr;
    int64_t w_ = 0;
    int64_t avail_ = 0;
    // True from a row's start until it takes its first character.
    bool fresh_ = false;
    // `nextTop_` is where the next row goes. `overflow_` stops the pour once a chained box is
    // full.
    int nextTop_ = 0;
    bool overflow_ = false;
    std::vector<std::unique_ptr<CTextRow>> out_;
};

// The width of the cell at byte `i`, in advance units. A paragraph mark is 0; code 22 with an
// object is the object's width times ten (120 gives 1200); printable ASCII in a Latin run comes
// from the width table; everything else gets the CJK advance.
int64_t Pour::AdvanceOf(const CSentence& k, std::size_t i) const
{
    const std::string_view t = k.TextRef();
    const auto b = static_cast<unsigned char>(t[i]);
    if (b == '\r' && t[i + 1] == '\0')
        return 0;
    if (b == 22 && k.Attributes().followObj())
        return int64_t(k.Attributes().followObj()->GetSize().cx) * 10;
    if (b >= 32 && b < 128 && k.IsLatin())
        return LatinWidths(k.Attributes())[b - 32];
    return CjkAdvance(k.Attributes());
}

// First-line indent of a row that begins a paragraph, counted in the height
// of the paragraph's first run. A first run that is only the mark takes the
// attributes of the run after it when the row is poured, so the indent is
// counted in that run: the same whether the paragraph is poured or a row that
// was poured before is kept.
int Pour::ParagraphIndent(const ParagraphAttributes& para, const CSentence& first, std::string_view firstText,
                          const CSentence* following) const
{
    const bool bareMark = firstText.size() == 2 && StartsWithParagraphMark(firstText);
    // The next run stands in only if it has text and does not start its own mark.
    const bool merges = bareMark && following && !following->IsEmpty() && !following->StartsWithMark();
    return FirstLineIndent(box_, para, RunHeight(merges ? *following : first), e_);
}

// The next run with text after the one at the front of the source.
const CSentence* Pour::RunAfterFront() const
{
    for (std::size_t i = 1; i < src_.size(); ++i)
        if (src_[i].off < src_[i].run->GetLength())
            return src_[i].run.get();
    for (std::size_t i = oi_; i < old_.size(); ++i)
        for (const auto& run : old_[i]->Runs())
            if (!run->IsEmpty())
                return run.get();
    return nullptr;
}

void Pour::OpenOldRow()
{
    // The old row's paragraph becomes the current one, and its runs join the end of the source
    // queue. Null entries are skipped, and the emptied row is discarded.
    std::unique_ptr<CTextRow> row = std::move(old_[oi_++]);
    srcPara_ = row->Paragraph();
    for (auto& run : row->TakeRuns())
        if (run)
            src_.push_back({std::move(run), 0});
}

NextChar Pour::PeekNext() const
{
    for (const SrcRun& s : src_)
        if (s.off < s.run->GetLength())
            return {true, CellCode(s.run->TextRef().data() + s.off)};
    for (std::size_t i = oi_; i < old_.size(); ++i)
        for (const auto& run : old_[i]->Runs())
            if (!run->IsEmpty())
                return {true, CellCode(run->TextRef().data())};
    // Only the first box down the chain that has rows is examined. If its first row has no run
    // with text, the answer is "nothing" and no later box is looked at.
    if (chained_) {
        for (CTextObj* next = box_.NextInChain(false); next; next = next->NextInChain(false)) {
            if (next->RowCount() == 0)
                continue;
            for (const auto& run : next->Row(0)->Runs())
                if (!run->IsEmpty())
                    return {true, CellCode(run->TextRef().data())};
            break;
        }
    }
    return {};
}

// Trims the row's segments against every obstacle that overlaps the line's span and its
// placeholder height. Obstacle coordinates include the left margin and segment coordinates do not,
// hence the shift by lm.
bool Pour::CutRow(CTextRow& row, int top)
{
    // Returns false when nothing of the row is left.
    const int lm = margins_.leftMargin;
    for (const WrapObstacle& o : obstacles_) {
        if (o.right <= lm || o.left >= lm + e_)
            continue;
        if (o.bottom <= top || o.top >= top + kPlaceholderRowHeight)
            continue;
        const int ox1 = o.left - lm;
        const int ox2 = o.right - lm;
        for (int i = 0; i < row.RunCount();) {
            CSentence& r = *row.Run(i);
            const Rect b = r.GetBounds();
            if (b.right <= ox1 || b.left >= ox2) {
                ++i;
                continue;
            }
            row.SetCutByObjects(true);
            // A segment lying wholly under the object is removed.
            if (ox1 <= b.left && b.right <= ox2) {
                row.RemoveRun(i, true);
                continue;
            }
            if (ox1 <= b.left) {   // starts inside, ends past
                // Mode 4 keeps only what lies left of an object and mode 5 only what lies right of
                // it, so a segment on the wrong side is dropped.
                if (o.mode == 4) {
                    row.RemoveRun(i, true);
                    continue;
                }
                r.SetRectRaw(ox2, b.top, b.right, b.bottom);
            } else if (b.right <= ox2) {   // starts before, ends inside
                if (o.mode == 5) {
                    row.RemoveRun(i, true);
                    continue;
                }
                r.SetRectRaw(b.left, b.top, ox1, b.bottom);
            } else {   // spans the object
                // Mode 1 splits a spanning segment into pieces on both sides. `i += 2` steps past
                // both, since the right piece starts at the object's right edge.
                if (o.mode == 1) {
                    r.SetRectRaw(b.left, b.top, ox1, b.bottom);
                    auto rest = std::make_unique<CSentence>();
                    rest->SetRectRaw(ox2, b.top, b.right, b.bottom);
                    row.InsertRun(i + 1, std::move(rest));
                    i += 2;
                    continue;
                }
                // Otherwise a spanning segment keeps one side. Mode 4 keeps the left; mode 3 keeps
                // the wider side (left on a tie); any other mode keeps the right. For example,
                // segment 0..1000 with an object at 300..500 under mode 3 keeps 500..1000.
                if (o.mode == 4 || (o.mode == 3 && ox1 - b.left >= b.right - ox2))
                    r.SetRectRaw(b.left, b.top, ox1, b.bottom);
                else
                    r.SetRectRaw(ox2, b.top, b.right, b.bottom);
            }
            ++i;
        }
    }
    return row.RunCount() > 0;
}

bool Pour::PlaceRow(CTextRow& row, int index, int& top, int indent)
{
    const int lm = margins_.leftMargin;
    for (int attempt = 0;; ++attempt) {
        // A chained box takes no row after its first one at or below its usable height.
        if (chained_ && index > 0 && top >= usable_)
            return false;
        // Objects that leave no room beside them push the row below them.
        bool moved = true;
        // Objects in mode 2, or ones covering the whole line, push the row below their bottom.
        // This repeats while a push lands under another object, at most 64 passes.
        for (int guard = 0; moved && guard < 64; ++guard) {
            moved = false;
            for (const WrapObstacle& o : obstacles_) {
                if (o.right <= lm || o.left >= lm + e_)
                    continue;
                const bool blocks = o.mode == 2 || (o.left <= lm && o.right >= lm + e_);
                if (blocks && o.bottom > top && o.top < top + kPlaceholderRowHeight) {
                    top = o.bottom;
                    moved = true;
                }
            }
        }
        if (chained_ && index > 0 && top >= usable_)
            return false;
        // The row gets the placeholder height, since its real height is known only after pouring.
        row.SetRectRaw(lm, top, lm + e_, top + kPlaceholderRowHeight);
        if (obstacles_.empty() || CutRow(row, top))
            return true;
        // Nothing left of the line: try one placeholder height further down
        // with a full-width segment.
        auto seg = std::make_unique<CSentence>();
        seg->SetRectRaw(0, 0, e_, kPlaceholderRowHeight);
        row.AppendRun(std::move(seg));
        row.SetCutByObjects(false);
        top += kPlaceholderRowHeight;
        // After 4096 tries the row stays where it is, uncut. A chained box keeps it only as its
        // first row.
        if (attempt > 4096) {
            // A box covered everywhere: the row stays where it is, uncut.
            return !chained_ || index == 0;
        }
        // The first row of a chained box that has run past the usable height goes back to the top
        // margin.
        if (chained_ && index == 0 && top >= usable_) {
            // A chained box always takes its first row.
            top = margins_.topMargin;
            row.SetRectRaw(lm, top, lm + e_, top + kPlaceholderRowHeight);
            (void)indent;
            return true;
        }
    }
}

void Pour::StartRow()
{
    const NextChar next = PeekNext();
    const int index = box_.RowCount();
    // A row begins a paragraph after a mark, and the very first row of the
    // text (of an ordinary box, or of the first box of a chain) does too.
    const bool begins = (next.exists && next.code == kMarkCode) || (index == 0 && box_.ContinuationIndex() <= 0);
    int indent = 0;
    if (begins && !src_.empty()) {
        const SrcRun& front = src_.front();
        // The indent is worked out from the front run's text not yet poured, so the merge rule in
        // ParagraphIndent sees the same text as it would for an adopted row.
        indent = ParagraphIndent(srcPara_, *front.run, front.run->TextRef().substr(front.off), RunAfterFront());
    }
    auto row = std::make_unique<CTextRow>();
    row->Paragraph() = srcPara_;
    auto seg = std::make_unique<CSentence>();
    // The first segment spans from the indent to the line end, before any object cuts it.
    seg->SetRectRaw(indent, 0, e_, kPlaceholderRowHeight);
    row->AppendRun(std::move(seg));
    int top = nextTop_;
    // No place for the row ends the pour for this box.
    if (!PlaceRow(*row, index, top, indent)) {
        overflow_ = true;
        return;
    }
    row_ = box_.AppendRow(std::move(row));
    rowIndex_ = index;
    h_ = row_->Run(0);
    w_ = 0;
    // The capacity is in advance units: a segment 500 wide gives 5000.
    avail_ = int64_t(10) * h_->GetBounds().Width();
    fresh_ = true;
}

bool Pour::CloseSegment()
{
    // The run being filled ends where its text ends; the rest of the
    // segment continues as a new empty run.
    const Rect b = h_->GetBounds();
    // Used width is rounded to layout units: w_ 1234 gives 123.
    const int used = static_cast<int>((w_ + 5) / 10);
    const int idx = row_->FindRun(h_);
    // When the segment has room left, it is split at the end of its text and filling goes on in
    // the rest as a new run.
    if (b.left + used < b.right) {
        h_->SetRectRaw(b.left, b.top, b.left + used, b.bottom);
        auto rest = std::make_unique<CSentence>();
        rest->SetRectRaw(b.left + used, b.top, b.right, b.bottom);
        h_ = row_->InsertRun(idx + 1, std::move(rest));
        w_ = 0;
        avail_ = int64_t(10) * h_->GetBounds().Width();
        return true;
    }
    // When it has no room left, filling goes on in the next empty segment, and the row ends when
    // there is none.
    for (int i = idx + 1; i < row_->RunCount(); ++i) {
        if (row_->Run(i)->IsEmpty()) {
            h_ = row_->Run(i);
            w_ = 0;
            avail_ = int64_t(10) * h_->GetBounds().Width();
            return true;
        }
    }
    EndRow(true);
    return false;
}

void Pour::Overflow()
{
    // The next segment of the row (text flowing around an object).
    const int idx = row_->FindRun(h_);
    int nextSeg = -1;
    for (int i = idx + 1; i < row_->RunCount(); ++i)
        if (row_->Run(i)->IsEmpty()) {
            nextSeg = i;
            break;
        }
    if (nextSeg >= 0) {
        CSentence* next = row_->Run(nextSeg);
        // An empty segment left behind is removed only if objects cut it; a full-width one stays.
        if (h_->IsEmpty() && !SegmentSpansWidth(*h_))
            row_->RemoveRun(h_, true);
        h_ = next;
        w_ = 0;
        avail_ = int64_t(10) * h_->GetBounds().Width();
        return;
    }
    EndRow(true);
}

void Pour::PourFront()
{
    SrcRun& k = src_.front();
    CSentence& run = *k.run;
    const std::string_view t = run.TextRef();
    // An h_ that holds text (other than a bare mark followed by more text) goes on only if the
    // attributes match, the Latin flag matches and the source has no object; otherwise a new
    // segment starts.
    if (!h_->IsEmpty() && !(h_->IsOnlyMark() && !StartsWithParagraphMark(std::string_view(t).substr(k.off)))) {
        const bool mergeable = h_->Attributes().SameAs(run.Attributes())
                               && h_->IsLatin() == IsLatinCells(std::string_view(t).substr(k.off))
                               && !run.Attributes().followObj();
        if (!mergeable && !CloseSegment())
            return;
    }
    // An empty h_, or a bare mark followed by text, takes on the source run's attributes.
    if (h_->IsEmpty() || (h_->IsOnlyMark() && !StartsWithParagraphMark(std::string_view(t).substr(k.off))))
        TakeAttributes(*h_, run);
    std::size_t i = k.off;
    std::size_t start = i;
    const std::size_t n = t.size();
    // `flush` appends the cells poured so far and records progress in `k.off`, so a run left
    // midway resumes there.
    auto flush = [&] {
        if (i > start)
            h_->AppendCells(std::string_view(t).substr(start, i - start));
        start = i;
        k.off = i;
    };
    while (i + 1 < n) {
        const bool mark = t[i] == '\r' && t[i + 1] == '\0';
        // A mark ends the row, except a mark that is the very first character of a fresh, empty
        // row. That one is taken in, so a paragraph's mark leads its first row.
        if (mark && !(fresh_ && h_->IsEmpty() && i == start)) {
            // A paragraph mark (known by its code) ends the row.
            flush();
            EndRow(false);
            return;
        }
        const int64_t a = AdvanceOf(run, i);
        if (w_ + a > avail_) {
            // A fresh row always takes its first character, even one wider
            // than the line, once there is no further segment to try.
            bool force = fresh_ && h_->IsEmpty() && i == start;
            if (force) {
                // When a later empty segment exists, the character is forced only if this segment
                // spans the whole line. Otherwise the pour moves to the next segment.
                for (int s = row_->FindRun(h_) + 1; s < row_->RunCount(); ++s)
                    if (row_->Run(s)->IsEmpty())
                        force = SegmentSpansWidth(*h_);
            }
            if (!force) {
                flush();
                Overflow();
                return;
            }
        }
        w_ += a;
        i += 2;
        fresh_ = false;
    }
    // The whole run has been poured: its object (if any) goes to h_, and the source moves on to
    // its next run.
    i = n;
    flush();
    HandOverObject(*h_, run);
    src_.pop_front();
}

int Pour::TextChars(const CTextRow& row) const
{
    int n = 0;
    for (const auto& run : row.Runs()) {
        // Counts characters, two bytes each, not counting a mark that leads a run.
        n += static_cast<int>(run->GetLength() / 2);
        if (run->StartsWithMark())
            --n;
    }
    return n;
}

bool Pour::MoveTail(CTextRow& row, int runIndex, std::size_t from)
{
    CSentence& run = *row.Run(runIndex);
    // A run with an object is never split or moved.
    if (run.Attributes().followObj())
        return false;
    auto tail = std::make_unique<CSentence>();
    // The tail shares the run's style and gets its own clone of the revision record, like a run
    // made by TakeAttributes.
    tail->Attributes().ShareStyle(run.Attributes());
    if (run.Attributes().emend())
        tail->Attributes().SetEmend(run.Attributes().emend()->Clone());
    tail->SetText(run.TextRef().substr(from));
    // When the whole run moves, a touching run before it takes its extent. If h_ pointed at the
    // run it is cleared, which makes Run end the row.
    if (from == 0) {
        // The whole run moves; the run before it takes its extent.
        if (runIndex > 0 && row.Run(runIndex - 1)->GetRight() == run.GetLeft()) {
            CSentence& prev = *row.Run(runIndex - 1);
            const Rect p = prev.GetBounds();
            prev.SetRectRaw(p.left, p.top, run.GetRight(), p.bottom);
        }
        if (h_ == &run)
            h_ = nullptr;
        row.RemoveRun(runIndex, true);
    } else {
        run.EraseCells(from, run.GetLength());
    }
    // The moved text goes to the front of the source, so the next row starts with it.
    src_.push_front({std::move(tail), 0});
    return true;
}

bool Pour::KeepWordTogether(CTextRow& row)
{
    if (row.RunCount() == 0)
        return false;
    const int li = row.RunCount() - 1;
    CSentence& last = *row.Run(li);
    const std::string_view t = last.TextRef();
    if (t.size() < 2 || last.Attributes().followObj())
        return false;
    const NextChar next = PeekNext();
    // Applies only when the row ends in an ASCII letter or digit and the next character is one
    // too.
    if (!next.exists || !IsAsciiAlnum(next.code) || !IsAsciiAlnum(CellCode(&t[t.size() - 2])))
        return false;
    std::size_t s = t.size() - 2;
    // Scans back in two-byte steps over the last run only. For example, a last run "ab cd" with
    // "e" next stops at "c", so "cd" moves on.
    while (s >= 2 && IsAsciiAlnum(CellCode(&t[s - 2])))
        s -= 2;
    const std::size_t lead = last.StartsWithMark() ? 2 : 0;
    // A word that fills the row alone is broken between characters.
    if (row.RunCount() == 1 && s <= lead)
        return false;
    // A leading mark never moves.
    if (s < lead)
        s = lead;
    return MoveTail(row, li, s);
}

bool Pour::NoLineStart(CTextRow& row)
{
    const NextChar next = PeekNext();
    // When the next character may not begin a row, the row's last character moves with it, unless
    // the row would be left with one character or fewer.
    if (!next.exists || !IsNoLineStart(next.code) || TextChars(row) <= 1)
        return false;
    const int li = row.RunCount() - 1;
    const CSentence& last = *row.Run(li);
    if (last.GetLength() < 2 || last.IsOnlyMark())
        return false;
    return MoveTail(row, li, last.GetLength() - 2);
}

bool Pour::NoLineEnd(CTextRow& row)
{
    const NextChar next = PeekNext();
    // An opening bracket at the row's end moves on to the next row, unless the next character is a
    // mark or the row holds one character or fewer.
    if (!next.exists || next.code == kMarkCode || TextChars(row) <= 1)
        return false;
    const int li = row.RunCount() - 1;
    const CSentence& last = *row.Run(li);
    if (last.GetLength() < 2 || last.IsOnlyMark() || !IsNoLineEnd(CellCode(&last.TextRef()[last.GetLength() - 2])))
        return false;
    return MoveTail(row, li, last.GetLength() - 2);
}

bool Pour::ApplyBreakRules(CTextRow& row)
{
    // Empty runs first (a dropped run's extent goes to the run it touched).
    for (int i = 0; i < row.RunCount();) {
        CSentence& r = *row.Run(i);
        if (!r.IsEmpty()) {
            ++i;
            continue;
        }
        if (i > 0 && row.Run(i - 1)->GetRight() == r.GetLeft()) {
            CSentence& prev = *row.Run(i - 1);
            const Rect p = prev.GetBounds();
            prev.SetRectRaw(p.left, p.top, r.GetRight(), p.bottom);
        }
        if (h_ == &r)
            h_ = nullptr;
        row.RemoveRun(i, true);
    }
    bool any = false;
    // Each pass may keep a word together; while the next character still may not begin a row,
    // another character moves back. Stops after 4096 passes.
    for (int guard = 0; guard < 4096; ++guard) {
        any = KeepWordTogether(row) || any;
        if (!NoLineStart(row))
            break;
        any = true;
    }
    // NoLineEnd is tried once, after the other rules.
    any = NoLineEnd(row) || any;
    // True when any rule moved text.
    return any;
}

void Pour::EndRow(bool full)
{
    CTextRow& row = *row_;
    // Break rules apply only to a row ended by width, not to one ended by a mark or by the text
    // running out.
    if (full)
        ApplyBreakRules(row);
    const NextChar next = PeekNext();
    // `continues` tells FinishRow whether the paragraph goes on, which matters for alignment 3.
    const bool continues = next.exists && next.code != kMarkCode;
    row.FinishRow(true, SpaceFor(row, rowIndex_), continues);
    row.MarkSettled(e_);
    // A row that ended only because this box's text ran out is not a real
    // line end: more text may come after it, so it is poured again.
    if (!full && !(next.exists && next.code == kMarkCode))
        row.Unsettle();
    row_ = nullptr;
    h_ = nullptr;
    // A row that took no text is removed, and the next row tries one placeholder height lower.
    if (row.RunCount() == 0) {
        // No text went into the row (every segment too narrow): try lower.
        nextTop_ = row.GetTop() + kPlaceholderRowHeight;
        box_.RemoveRow(rowIndex_);
        return;
    }
    nextTop_ = row.GetBottom();
    // A row of a chained box, other than its first, that ends below the usable height goes to the
    // next box and stops the pour.
    if (chained_ && rowIndex_ >= 1 && row.GetBottom() > usable_) {
        out_.push_back(box_.RemoveRow(rowIndex_));
        overflow_ = true;
    }
}

bool Pour::TryAdopt()
{
    CTextRow& o = *old_[oi_];
    // Only a row that is settled, uncut, laid out at the current line length and has runs is
    // reused as it stands.
    if (!o.IsSettled() || o.IsCutByObjects() || o.LayoutWidth() != e_ || o.RunCount() == 0)
        return false;
    // It is also reused only when the row after it is settled.
    if (oi_ + 1 < old_.size() && !old_[oi_ + 1]->IsSettled())
        return false;
    const int index = box_.RowCount();
    const bool begins = o.StartsParagraph() || (index == 0 && box_.ContinuationIndex() <= 0);
    // The row's first run must start at the indent the paragraph would get now; otherwise it is
    // poured again.
    const int indent = begins ? ParagraphIndent(o.Paragraph(), *o.Run(0), o.Run(0)->TextRef(), o.Run(1)) : 0;
    if (o.Run(0)->GetLeft() != indent)
        return false;
    const int height = o.GetBounds().Height();
    const int b = o.TextRowHeight();
    const int oldSpace = height - b;
    const int newSpace = SpaceFor(o, index);
    const int top = nextTop_;
    const int bottom = top + newSpace + b;
    const int lm = margins_.leftMargin;
    // Any obstacle in the row's new vertical range, or in its placeholder height if that is lower,
    // refuses the adoption.
    for (const WrapObstacle& ob : obstacles_)
        if (ob.right > lm && ob.left < lm + e_ && ob.bottom > top && ob.top < std::max(bottom, top + kPlaceholderRowHeight))
            return false;
    std::unique_ptr<CTextRow> row = std::move(old_[oi_++]);
    // A changed line space shifts every run by the difference. For example, old space 20 and new
    // space 0 move the runs up 20.
    if (newSpace != oldSpace) {
        for (const auto& run : row->Runs()) {
            const Rect r = run->GetBounds();
            run->SetRectRaw(r.left, r.top + newSpace - oldSpace, r.right, r.bottom + newSpace - oldSpace);
        }
    }
    const Rect r = row->GetBounds();
    row->SetRectRaw(r.left, top, r.right, bottom);
    row->MarkSettled(e_);
    nextTop_ = bottom;
    // A chained box's row past the usable height goes to the next box, as in EndRow.
    if (chained_ && index >= 1 && bottom > usable_) {
        out_.push_back(std::move(row));
        overflow_ = true;
        return true;
    }
    box_.AppendRow(std::move(row));
    return true;
}

std::vector<std::unique_ptr<CTextRow>> Pour::Run(int a)
{
    a = std::clamp(a, 0, box_.RowCount());
    // Rows before `a` stay. The rest are adopted or poured again, starting from the bottom of row
    // a-1, or from the top margin.
    old_ = box_.TakeRowsFrom(a);
    nextTop_ = a > 0 ? box_.Row(a - 1)->GetBottom() : margins_.topMargin;
    for (;;) {
        if (overflow_)
            break;
        // With no source text the next old row is adopted whole when possible, which is only
        // between rows, or else opened.
        if (src_.empty()) {
            if (oi_ >= old_.size())
                break;
            if (!row_ && TryAdopt())
                continue;
            OpenOldRow();
            continue;
        }
        SrcRun& k = src_.front();
        if (k.off >= k.run->GetLength()) {
            // A run without text (left) is dropped.
            src_.pop_front();
            continue;
        }
        if (!row_) {
            StartRow();
            if (overflow_)
                break;
        }
        // A null h_ means break rules removed the run being filled, so the row ends.
        if (!h_) {
            EndRow(true);
            continue;
        }
        PourFront();
    }
    // Text that runs out mid-row ends it with `full` false, which leaves the row unsettled.
    if (row_ && !overflow_)
        EndRow(false);
    if (overflow_) {
        // The unfinished row's runs go back to the source front; walking from the last run keeps
        // their order.
        if (row_) {
            // The row being filled goes on with its text to the next box.
            CTextRow* unfinished = row_;
            row_ = nullptr;
            for (int i = unfinished->RunCount() - 1; i >= 0; --i)
                if (!unfinished->Run(i)->IsEmpty())
                    src_.push_front({unfinished->RemoveRun(i), 0});
            box_.RemoveRow(box_.RowCount() - 1);
        }
        // Remaining source text, less its poured prefixes, becomes one row with the current
        // paragraph for the next box.
        if (!src_.empty()) {
            auto rest = std::make_unique<CTextRow>();
            rest->Paragraph() = srcPara_;
            for (SrcRun& s : src_) {
                if (s.off > 0)
                    s.run->EraseCells(0, s.off);
                if (!s.run->IsEmpty())
                    rest->AppendRun(std::move(s.run));
            }
            src_.clear();
            if (rest->RunCount() > 0)
                out_.push_back(std::move(rest));
        }
        // Old rows never reached follow unchanged.
        for (; oi_ < old_.size(); ++oi_)
            out_.push_back(std::move(old_[oi_]));
    }
    old_.clear();
    ArrangeBoxRows(box_, a, false);
    return std::move(out_);
}

} // namespace

// ---------------------------------------------------------------- arranging

void ArrangeBoxRows(CTextObj& box, int firstRow, bool refinish)
{
    // Rows without runs are dropped first.
    for (int i = 0; i < box.RowCount();) {
        if (box.Row(i)->RunCount() == 0)
            box.RemoveRow(i);
        else
            ++i;
    }
    const int lm = box.BoxAttributes().leftMargin;
    const int width = box.GetBounds().Width();
    const bool chained = box.IsChained();
    // Starts one row early, because alignments other than 0 to 4 copy the previous row's left.
    for (int i = std::max(0, firstRow - 1); i < box.RowCount(); ++i) {
        CTextRow& row = *box.Row(i);
        if (refinish) {
            // Whether a row continues is judged from the next row, or from the first row of the
            // next chained box: it continues when its first run has text and starts no mark.
            const CTextRow* next = box.Row(i + 1);
            if (!next && chained)
                if (CTextObj* nb = box.NextInChain(false); nb && nb->RowCount() > 0)
                    next = nb->Row(0);
            bool continues = false;
            if (next && next->RunCount() > 0)
                continues = !next->Run(0)->IsEmpty() && !next->Run(0)->StartsWithMark();
            // Rows cut by objects are not measured again. The first row of a chained box gets no
            // line space.
            row.FinishRow(!row.IsCutByObjects(), chained && i == 0 ? 0 : row.Paragraph().lineSpace, continues);
        }
        const Rect r = row.GetBounds();
        const int w = r.Width();
        int left = lm;
        // Alignment 1 centres in the box width, 2 puts the row against the right margin, 0, 3 and
        // 4 put it at the left margin, and other values copy the previous row's left.
        switch (row.Paragraph().alignment) {
        case 1: left = (width - w) / 2; break;
        case 2: left = width - box.BoxAttributes().rightMargin - w; break;
        case 0: case 3: case 4: left = lm; break;
        default: left = i > 0 ? box.Row(i - 1)->GetLeft() : lm; break;
        }
        row.SetRectRaw(left, r.top, left + w, r.bottom);
    }
}

// ---------------------------------------------------------------- the chain

namespace {

CTablePage* PageOfBox(const CTextObj& box)
{
    return box.GetPage();
}

void InvalidateBox(CTextObj& box, ObjectView* view)
{
    // Without a view nothing is invalidated.
    if (view)
        box.Invalidate(*view, false);
}

// Moves whole rows of the boxes after `box` that fit into its free height to
// its end, and one more when its text can continue the last row. A last row
// that ends exactly at the usable height (no free height) can still be
// continued. Returns the index of the first row that came, or -1.
int PullRows(CTextObj& box, ObjectView* view, int freeHeight)
{
    // A negative free height pulls nothing.
    if (freeHeight < 0)
        return -1;
    const int e = AvailableWidth(box);
    int first = -1;
    CTextObj* src = box.NextInChain(false);
    while (src) {
        while (src->RowCount() > 0) {
            CTextRow& row = *src->Row(0);
            // A row costs its text height plus its line space, except into an empty box, where no
            // space is counted.
            const int h = row.TextRowHeight() + (box.RowCount() == 0 ? 0 : row.Paragraph().lineSpace);
            if (h > freeHeight)
                break;
            freeHeight -= h;
            if (first < 0)
                first = box.RowCount();
            box.AppendRow(src->RemoveRow(0));
        }
        if (src->RowCount() > 0) {
            // Characters of the next row may still fit behind the last row.
            const CTextRow& next = *src->Row(0);
            const CTextRow* last = box.Row(box.RowCount() - 1);
            const CSentence* nr = next.Run(0);
            // The next row is also taken when its first run continues text (has text and no mark)
            // and the last row here is uncut.
            if (last && nr && !nr->IsEmpty() && !nr->StartsWithMark() && !last->IsCutByObjects()) {
                int used = 0;
                for (const auto& run : last->Runs())
                    used += RunWidth(*run);
                if (last->RunCount() > 0)
                    used += last->Run(0)->GetLeft();
                // Taking it needs room for about one character: font height over 20 for Latin,
                // over 10 otherwise. For example, 400 needs 20 or 40. Room is the line length less
                // the last row's run widths and the first run's left.
                const int ch = nr->Attributes().FontHeight() / (nr->IsLatin() ? 20 : 10);
                if (e - used >= ch) {
                    if (first < 0)
                        first = box.RowCount();
                    box.AppendRow(src->RemoveRow(0));
                }
            }
            InvalidateBox(*src, view);
            // The walk stops at the first box that still has rows.
            break;
        }
        InvalidateBox(*src, view);
        src = src->NextInChain(false);
    }
    return first;
}

} // namespace

CTextObj* CTextObj::NextInChain(bool create) const
{
    // A negative continuation index means the box is not in a chain.
    if (continuation_ < 0)
        return nullptr;
    CTablePage* page = PageOfBox(*this);
    CWorkForm* wf = page ? page->GetWorkForm() : nullptr;
    if (!wf)
        return nullptr;
    CBasicObj* next = create ? wf->EnsureChainBox(continuation_ + 1) : wf->ChainBox(continuation_ + 1);
    // With `create` the work form may make the box. A box that is not a text box gives null.
    return dynamic_cast<CTextObj*>(next);
}

bool CTextObj::PushRowsToNext(ObjectView* view, int fromRow)
{
    CTextObj* next = NextInChain(true);
    if (!next || fromRow >= RowCount())
        return false;
    // The first row always stays, even when `fromRow` is 0.
    next->InsertRowsFront(TakeRowsFrom(std::max(1, fromRow)));
    next->SetLayoutDirty(true);
    if (view)
        next->Invalidate(*view, false);
    return true;
}

bool CTextObj::PullRowsFromNext(ObjectView* view, int freeHeight)
{
    const int first = PullRows(*this, view, freeHeight);
    if (first < 0)
        return false;
    if (CTextObj* next = NextInChain(false))
        next->SetLayoutDirty(true);
    return true;
}

bool FlowText(CTextObj& box, ObjectView* view, int firstRow, bool /*reformatNext*/)
{
    LayoutScope scope;
    // Starts one row before `firstRow`, so the row above can take text back.
    int a = std::max(0, firstRow - 1);
    // Rows that were edited since they were laid out must be poured again.
    for (int i = a; i < box.RowCount(); ++i)
        box.Row(i)->CheckSettled();
    CTextObj* cur = &box;
    bool pulledHere = false;
    bool nextChanged = false;
    bool chainTouched = false;
    // Every step either moves on to the next box or pulls once into the
    // current one, so the walk ends after the last box that changed.
    for (int steps = 0; cur && steps < 1 << 22; ++steps) {
        Pour pour(*cur, CollectObstacles(*cur));
        std::vector<std::unique_ptr<CTextRow>> over = pour.Run(a);
        cur->SetLayoutDirty(false);
        InvalidateBox(*cur, view);
        // An ordinary box is done after one pour.
        if (!cur->IsChained())
            break;
        chainTouched = true;
        // Overflow rows go to the front of the next box, and pouring goes on there from row 0.
        if (!over.empty()) {
            CTextObj* next = cur->NextInChain(true);
            if (!next) {
                // No page can be made: the rows stay, clipped when drawn.
                for (auto& row : over)
                    cur->AppendRow(std::move(row));
                break;
            }
            next->InsertRowsFront(std::move(over));
            cur = next;
            a = 0;
            pulledHere = false;
            nextChanged = false;
            continue;
        }
        // Each box pulls once. After a pull it is poured again from the row before the first
        // pulled row.
        if (!pulledHere) {
            const int bottom = cur->RowCount() > 0 ? cur->Row(cur->RowCount() - 1)->GetBottom()
                                                   : cur->BoxAttributes().topMargin;
            const int first = PullRows(*cur, view, UsableHeight(*cur) - bottom);
            if (first >= 0) {
                pulledHere = true;
                nextChanged = true;
                a = std::max(0, first - 1);
                continue;
            }
        }
        // A box that gave up rows is visited next, so it can refill.
        if (nextChanged) {
            cur = cur->NextInChain(false);
            a = 0;
            pulledHere = false;
            nextChanged = false;
            continue;
        }
        break;
    }
    // Pages left empty at the end of the chain are removed once the walk is done.
    if (chainTouched) {
        if (CTablePage* page = PageOfBox(box); page && page->GetWorkForm())
            page->GetWorkForm()->RemoveEmptyTrailingPages(page);
    }
    return true;
}

} // namespace lanmo
