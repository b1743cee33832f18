/*
 * Implements a text box whose content is a list of owned rows, each holding runs of two-byte
 * cells. A place in the text is a (row, run, offset) position, which ToAbsolute and FromAbsolute
 * convert to and from a byte offset counted across all runs in order. Most edits and every reflow
 * save anchor and caret as byte offsets first and map them back afterwards, because splitting or
 * reflowing runs changes run indices. Editing methods change the runs, record undo through the
 * view unless the box is chained, reflow through FlowText from the first touched row, and then
 * mark the view modified.
 */
#include "component/text/text_obj.h"

#include "component/model/archive.h"
#include "component/text/cell_text.h"
#include "component/text/emend_info.h"
#include "component/text/text_layout.h"
#include "component/text/text_measure.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTextObj, CFilledObj, 2000)

CTextObj::CTextObj()
{
    // New boxes start with the same margin on the left, top and right. No bottom margin is kept
    // here, which is why GetMargins reports 0 for it.
    box_.leftMargin = box_.topMargin = box_.rightMargin = TextBoxAttributes::kNewBoxMargin;
}

CTextObj::~CTextObj()
{
    while (!rows_.empty())
        rows_.pop_back();
}

void CTextObj::Serialize(CArchive& ar)
{
    // The base object is read or written first, then the rows, then the box attribute list;
    // loading relies on this same order.
    CFilledObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObjectArray(rows_);
        AttributeList list = box_.BuildList();
        WriteAttributeList(ar, list);
        KeepListForArchive(ar, std::move(list));
        return;
    }
    rows_ = ar.ReadOwnedArray<CTextRow>();
    // Null entries are dropped, because every other method dereferences each row without checking.
    std::erase(rows_, nullptr);
    for (auto& row : rows_)
        row->SetParent(this);
    AttributeList list = ReadAttributeList(ar);
    box_.ApplyList(list);
    KeepListForArchive(ar, std::move(list));
    // Stored positions are not archived, so after loading there is no caret or selection until one
    // is set.
    anchor_ = caret_ = caretCopy_ = kNoPosition;
}

void CTextObj::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    const auto* t = dynamic_cast<const CTextObj*>(&other);
    // A source that is not a text box only has its base part copied; the rows and text settings
    // stay as they were.
    if (!t)
        return;
    // ClearRows also resets the selection, so a copy never carries the source's caret.
    ClearRows();
    for (const auto& row : t->rows_) {
        std::unique_ptr<CBasicObj> c = row->Clone();
        // Relies on a row's Clone producing a CTextRow, since the result is cast down without a
        // check.
        AppendRow(std::unique_ptr<CTextRow>(static_cast<CTextRow*>(c.release())));
    }
    box_ = t->box_;
    typing_ = t->typing_;
    defaultPara_ = t->defaultPara_;
    continuation_ = t->continuation_;
}

GbkString CTextObj::GetText() const
{
    return GetTextRange(0, TextLength());
}

// from and to are byte offsets over all runs and are swapped if they are reversed. Each run
// contributes only its overlap with the range. For example, with a 6-byte run that starts at
// offset 4 and the range 6..8, lo is 6 and hi is 8, so the slice is substr(2, 2).
GbkString CTextObj::GetTextRange(int64_t from, int64_t to) const
{
    if (from > to)
        std::swap(from, to);
    std::string gbk;
    int64_t acc = 0;
    for (const auto& row : rows_) {
        for (const auto& run : row->Runs()) {
            const std::string_view all = run->TextRef();
            const auto len = static_cast<int64_t>(all.size());
            const int64_t lo = std::max(from, acc), hi = std::min(to, acc + len);
            acc += len;
            if (lo >= hi)
                continue;
            // acc already includes this run, so acc - len is the run's start, and lo minus that
            // start is the offset into the run.
            const std::string_view cells = all.substr(static_cast<std::size_t>(lo - (acc - len)),
                                                      static_cast<std::size_t>(hi - lo));
            std::size_t start = 0;
            for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
                // Each paragraph mark inside the slice becomes "\r\n", and the cells between marks
                // are converted on their own.
                if (cells[i] == '\r' && cells[i + 1] == '\0') {
                    gbk += FromCellForm(cells.substr(start, i - start));
                    gbk += "\r\n";
                    start = i + 2;
                }
            }
            gbk += FromCellForm(cells.substr(start));
        }
    }
    return GbkString(std::move(gbk));
}

// ---------------------------------------------------------------- rows

CTextRow* CTextObj::Row(int i) const
{
    // Any index outside 0..RowCount()-1 gives nullptr instead of throwing.
    if (i < 0 || i >= RowCount())
        return nullptr;
    return rows_[static_cast<std::size_t>(i)].get();
}

CTextRow* CTextObj::InsertRow(int index, std::unique_ptr<CTextRow> row)
{
    // The index is clamped: -3 inserts at the front, and anything past the end appends.
    index = std::clamp(index, 0, RowCount());
    row->SetParent(this);
    CTextRow* raw = row.get();
    rows_.insert(rows_.begin() + index, std::move(row));
    return raw;
}

CTextRow* CTextObj::AppendRow(std::unique_ptr<CTextRow> row)
{
    return InsertRow(RowCount(), std::move(row));
}

std::unique_ptr<CTextRow> CTextObj::RemoveRow(int index)
{
    if (index < 0 || index >= RowCount())
        return nullptr;
    std::unique_ptr<CTextRow> row = std::move(rows_[static_cast<std::size_t>(index)]);
    rows_.erase(rows_.begin() + index);
    row->SetParent(nullptr);
    return row;
}

std::vector<std::unique_ptr<CTextRow>> CTextObj::TakeRowsFrom(int index)
{
    // Rows from index onwards are detached and handed over in order. An index past the end hands
    // over nothing.
    index = std::clamp(index, 0, RowCount());
    std::vector<std::unique_ptr<CTextRow>> rows;
    rows.reserve(rows_.size() - static_cast<std::size_t>(index));
    for (auto it = rows_.begin() + index; it != rows_.end(); ++it) {
        (*it)->SetParent(nullptr);
        rows.push_back(std::move(*it));
    }
    rows_.erase(rows_.begin() + index, rows_.end());
    return rows;
}

void CTextObj::InsertRowsFront(std::vector<std::unique_ptr<CTextRow>> rows)
{
    for (auto& row : rows)
        row->SetParent(this);
    // Rows keep their given order ahead of the existing ones. The caret and anchor are not shifted
    // by the new rows.
    rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

std::vector<std::unique_ptr<CTextRow>> CTextObj::TakeRows()
{
    // Hands every row to the caller and leaves the box with none.
    std::vector<std::unique_ptr<CTextRow>> rows = std::move(rows_);
    rows_.clear();
    return rows;
}

void CTextObj::ClearRows()
{
    while (!rows_.empty())
        rows_.pop_back();
    // Without rows no position is valid, so the caret, anchor and caret copy become none.
    anchor_ = caret_ = caretCopy_ = kNoPosition;
}

std::unique_ptr<CTextRow> CTextObj::MakeRow() const
{
    auto row = std::make_unique<CTextRow>();
    row->Paragraph() = defaultPara_;
    // A new row is a zero-width rectangle at the left and top margins, with its bottom 63 below
    // the top. It takes the box's default paragraph settings.
    row->SetRectRaw(box_.leftMargin, box_.topMargin, box_.leftMargin, box_.topMargin + 63);
    return row;
}

CTextRow* CTextObj::CurrentRow() const
{
    // A caret of none reads row 0; an empty box gives nullptr.
    return Row(caret_.row >= 0 ? caret_.row : 0);
}

// ---------------------------------------------------------------- positions

int64_t CTextObj::ToAbsolute(TextPosition p) const
{
    // The offset is the sum of all earlier rows' lengths, plus the earlier runs in the position's
    // row, plus the offset clamped to at least 0. A none position gives -1.
    if (p.IsNone())
        return -1;
    int64_t total = 0;
    for (int r = 0; r < RowCount() && r < p.row; ++r)
        total += static_cast<int64_t>(rows_[static_cast<std::size_t>(r)]->GetLength());
    if (const CTextRow* row = Row(p.row)) {
        for (int k = 0; k < row->RunCount() && k < p.run; ++k)
            total += static_cast<int64_t>(row->Run(k)->GetLength());
    }
    return total + std::max(0, p.offset);
}

int64_t CTextObj::TextLength() const
{
    int64_t total = 0;
    for (const auto& row : rows_)
        total += static_cast<int64_t>(row->GetLength());
    return total;
}

TextPosition CTextObj::FromAbsolute(int64_t offset) const
{
    if (offset < 0)
        return kNoPosition;
    TextPosition last{0, 0, 0};
    int64_t acc = 0;
    for (int r = 0; r < RowCount(); ++r) {
        const CTextRow* row = Row(r);
        for (int k = 0; k < row->RunCount(); ++k) {
            const auto len = static_cast<int64_t>(row->Run(k)->GetLength());
            // An offset on the boundary between runs resolves to the end of the earlier run, and
            // an empty run is chosen only when the offset sits exactly at its start. With runs of
            // 4 and 6 bytes, offset 4 gives run 0 offset 4, and offset 5 gives run 1 offset 1.
            if (offset <= acc + len && (len > 0 || offset == acc))
                return NormalizeCaret({r, k, static_cast<int32_t>(offset - acc)});
            acc += len;
            last = {r, k, static_cast<int32_t>(len)};
        }
    }
    // Offsets past the end land at the end of the last run. An empty box falls back to 0,0,0
    // through NormalizeCaret.
    return NormalizeCaret(last);
}

TextPosition CTextObj::EndPosition() const
{
    // Rows without runs at the end are skipped, so the end lies after the last run that exists.
    for (int r = RowCount() - 1; r >= 0; --r) {
        const CTextRow* row = Row(r);
        if (row->RunCount() > 0)
            return {r, row->RunCount() - 1, static_cast<int32_t>(row->Run(row->RunCount() - 1)->GetLength())};
    }
    return {0, 0, 0};
}

TextPosition CTextObj::NormalizeCaret(TextPosition p) const
{
    // A none position stays none. Any other position in an empty box becomes 0,0,0.
    if (p.IsNone() || rows_.empty())
        return p.IsNone() ? p : TextPosition{0, 0, 0};
    p.row = std::clamp(p.row, 0, RowCount() - 1);
    const CTextRow* row = Row(p.row);
    if (row->RunCount() == 0)
        return {p.row, 0, 0};
    p.run = std::clamp(p.run, 0, row->RunCount() - 1);
    const CSentence* run = row->Run(p.run);
    auto off = static_cast<std::size_t>(std::max(0, p.offset));
    // The offset is snapped to a cell boundary within the run and kept at or above the run's
    // minimum caret offset.
    off = CellBoundary(off, run->GetLength());
    off = std::max(off, run->MinCaretOffset());
    p.offset = static_cast<int32_t>(off);
    return p;
}

TextPosition CTextObj::CaretLeftOf(TextPosition p) const
{
    // One character back; a place before a paragraph mark is not a caret
    // place, so stepping left over a mark lands at the end of the paragraph
    // before it (FromAbsolute takes the end of the earlier run).
    p = NormalizeCaret(p);
    if (p.IsNone())
        return p;
    const int64_t a = ToAbsolute(p);
    // Each character is two bytes, so the step is 2. At offset 0 or 1 the position is returned
    // unchanged.
    return a >= 2 ? FromAbsolute(a - 2) : p;
}

TextPosition CTextObj::CaretRightOf(TextPosition p) const
{
    p = NormalizeCaret(p);
    if (p.IsNone())
        return p;
    const int64_t a = ToAbsolute(p);
    return a + 2 <= TextLength() ? FromAbsolute(a + 2) : p;
}

void CTextObj::SetSelection(TextPosition anchor, TextPosition caret)
{
    anchor_ = NormalizeCaret(anchor);
    caret_ = NormalizeCaret(caret);
    // caretCopy_ is kept equal to the caret whenever the selection is set here.
    caretCopy_ = caret_;
}

void CTextObj::ClearSelection()
{
    anchor_ = caret_;
}

bool CTextObj::HasSelection() const
{
    // Comparing byte offsets means that the end of one run and the start of the next count as the
    // same place, not as a selection.
    return !anchor_.IsNone() && !caret_.IsNone() && ToAbsolute(anchor_) != ToAbsolute(caret_);
}

void CTextObj::SyncTypingAttributes()
{
    const TextPosition p = NormalizeCaret(caret_);
    const CTextRow* row = Row(p.row);
    if (!row || row->RunCount() == 0)
        return;
    const CSentence* run = row->Run(p.run);
    // At the start of a run after the first, the run to the left supplies the style, so typing
    // continues the preceding text's look.
    if (p.offset == 0 && p.run > 0)
        run = row->Run(p.run - 1);
    CharAttributes attrs;
    attrs.ShareStyle(run->Attributes());
    typing_ = std::move(attrs);
}

// ---------------------------------------------------------------- attributes

namespace {

// The run the getters read: the first run of the current row.
const CSentence* GetterRun(const CTextObj& box)
{
    const CTextRow* row = box.CurrentRow();
    if (!row || row->RunCount() == 0)
        return nullptr;
    const CSentence* run = row->Run(0);
    // A row holding only a paragraph mark counts as having no run, so the getters fall back to
    // typing or default attributes.
    if (row->RunCount() == 1 && run->IsOnlyMark())
        return nullptr;
    return run;
}

} // namespace

// Each getter returns the run's value of the same name if a run applies. Otherwise it reads
// default attributes while layout runs, and the typing attributes at other times.
#define LANMO_TEXT_GETTER(type, name, expr)                      \
    type CTextObj::name() const                                 \
    {                                                           \
        if (const CSentence* run = GetterRun(*this))            \
            return run->name();                                 \
        static const CharAttributes kDefaults;                  \
        const CharAttributes& a = IsLayoutInProgress() ? kDefaults : typing_; \
        return expr;                                            \
    }

LANMO_TEXT_GETTER(int, GetFontHeight, a.FontHeight())
LANMO_TEXT_GETTER(int, GetTextHeight, a.TextHeight())
LANMO_TEXT_GETTER(int, GetWeight, a.style().weight)
LANMO_TEXT_GETTER(int, GetCharSpacing, a.style().charMargin)
LANMO_TEXT_GETTER(int, GetWidthScale, a.style().widthScale)
LANMO_TEXT_GETTER(GbkString, GetFontName, a.style().fontName)
LANMO_TEXT_GETTER(int, GetFontNum, a.style().fontNum)
LANMO_TEXT_GETTER(GbkString, GetMacro, a.style().macro)
LANMO_TEXT_GETTER(int, GetItalic, a.style().italic)
LANMO_TEXT_GETTER(uint32_t, GetTextColor, a.style().fontColor)
LANMO_TEXT_GETTER(int, GetUnderline, a.style().underLine)
LANMO_TEXT_GETTER(int, GetStrikeOut, a.style().deleteLine)
LANMO_TEXT_GETTER(int, GetScriptType, a.style().senType)
LANMO_TEXT_GETTER(uint32_t, GetBackColor, a.style().groundColor)
LANMO_TEXT_GETTER(int, GetEffect, a.style().textEffect)

#undef LANMO_TEXT_GETTER

void CTextObj::SetWeight(ObjectView& view, int v) { ApplyAttribute(view, kAttrWeight, v); }
void CTextObj::SetCharSpacing(ObjectView& view, int v) { ApplyAttribute(view, kAttrCharMargin, v); }
void CTextObj::SetWidthScale(ObjectView& view, int v) { ApplyAttribute(view, kAttrCharWidthScale, v); }
void CTextObj::SetFontName(ObjectView& view, const GbkString& v) { ApplyAttribute(view, kAttrFontName, v); }
void CTextObj::SetFontNum(ObjectView& view, int v) { ApplyAttribute(view, kAttrFontNum, v); }
void CTextObj::SetMacro(ObjectView& view, const GbkString& v) { ApplyAttribute(view, kAttrSenMacro, v); }
void CTextObj::SetItalic(ObjectView& view, int v) { ApplyAttribute(view, kAttrItalic, v); }
// Colours go through the int overload as a cast of the 32-bit value.
void CTextObj::SetTextColor(ObjectView& view, uint32_t v) { ApplyAttribute(view, kAttrFontColor, static_cast<int>(v)); }
void CTextObj::SetUnderline(ObjectView& view, int v) { ApplyAttribute(view, kAttrUnderLine, v); }
void CTextObj::SetStrikeOut(ObjectView& view, int v) { ApplyAttribute(view, kAttrDeleteLine, v); }
void CTextObj::SetScriptType(ObjectView& view, int v) { ApplyAttribute(view, kAttrSenType, v); }
void CTextObj::SetBackColor(ObjectView& view, uint32_t v) { ApplyAttribute(view, kAttrSenGroundColor, static_cast<int>(v)); }
void CTextObj::SetEffect(ObjectView& view, int v) { ApplyAttribute(view, kAttrTextEffect, v); }

bool CTextObj::SetAttribute(ObjectView& view, int code, int value)
{
    switch (code) {
    // Paragraph codes set the default paragraph and every row, ignoring the selection, and then
    // reflow from row 0. Every other code goes to ApplyAttribute, which returns false unless the
    // code is a character attribute.
    case kAttrVerAlignment: case kAttrAlignment: case kAttrLineSpace: case kAttrFirstLineIndent: {
        defaultPara_.Set(code, value);
        for (auto& row : rows_)
            row->SetParagraphValue(code, value);
        ReformatText(0);
        view.MarkModified();
        return true;
    }
    default:
        return ApplyAttribute(view, code, value);
    }
}

bool CTextObj::SetAttribute(ObjectView& view, int code, const GbkString& value)
{
    return ApplyAttribute(view, code, value);
}

// Paragraph setters act on the paragraphs of the selection, or on the
// current row's paragraph, or on all rows when the box is not edited.
namespace {

void SetParagraphOfSelection(CTextObj& box, ObjectView& view, int code, int value)
{
    box.DefaultParagraph().Set(code, value);
    // The default paragraph is updated in every case. When the box is not being edited or has no
    // caret, every row changes; otherwise only the rows of the selected paragraphs change.
    if (box.EditMode() == 0 || box.Caret().IsNone()) {
        for (const auto& row : box.Rows())
            row->SetParagraphValue(code, value);
    } else {
        const auto [from, to] = box.SelectedParagraphRows();
        // from is -1 when there is no caret or row, so the start is clamped to 0.
        for (int r = std::max(0, from); r <= to && r < box.RowCount(); ++r)
            box.Row(r)->SetParagraphValue(code, value);
    }
    box.ReformatText(0);
    view.MarkModified();
}

} // namespace

std::pair<int, int> CTextObj::SelectedParagraphRows() const
{
    if (rows_.empty() || caret_.IsNone())
        return {-1, -1};
    const int last = RowCount() - 1;
    // With no anchor, the caret row alone is used. The range is then widened to whole paragraphs:
    // for example, with rows 1..3 selected and only row 0 and row 6 starting paragraphs, the
    // result is rows 0..5.
    const int anchorRow = anchor_.IsNone() ? caret_.row : anchor_.row;
    int from = std::clamp(std::min(anchorRow, caret_.row), 0, last);
    int to = std::clamp(std::max(anchorRow, caret_.row), 0, last);
    // Widen to whole paragraphs.
    while (from > 0 && !Row(from)->StartsParagraph())
        --from;
    while (to < last && !Row(to + 1)->StartsParagraph())
        ++to;
    return {from, to};
}

// Paragraph getters read the current row, and fall back to the default paragraph only when the box
// has no row.
int CTextObj::GetVerAlignment() const { return CurrentRow() ? CurrentRow()->GetVerAlignment() : defaultPara_.verAlignment; }
int CTextObj::GetAlignment() const { return CurrentRow() ? CurrentRow()->GetAlignment() : defaultPara_.alignment; }
int CTextObj::GetLineSpace() const { return CurrentRow() ? CurrentRow()->GetLineSpace() : defaultPara_.lineSpace; }
int CTextObj::GetFirstLineIndent() const { return CurrentRow() ? CurrentRow()->GetFirstLineIndent() : defaultPara_.firstLineIndent; }
void CTextObj::SetVerAlignment(ObjectView& view, int v) { SetParagraphOfSelection(*this, view, kAttrVerAlignment, v); }
void CTextObj::SetAlignment(ObjectView& view, int v) { SetParagraphOfSelection(*this, view, kAttrAlignment, v); }
void CTextObj::SetLineSpace(ObjectView& view, int v) { SetParagraphOfSelection(*this, view, kAttrLineSpace, v); }
void CTextObj::SetFirstLineIndent(ObjectView& view, int v) { SetParagraphOfSelection(*this, view, kAttrFirstLineIndent, v); }

void CTextObj::SetMargins(ObjectView& view, const Rect& margins)
{
    // The rectangle's bottom is ignored. The whole box is reflowed from row 0 with the new
    // margins.
    box_.leftMargin = margins.left;
    box_.topMargin = margins.top;
    box_.rightMargin = margins.right;
    Reformat(view, 0, false);
    UpdateCaret(view);
}

Rect CTextObj::GetMargins() const
{
    return {box_.leftMargin, box_.topMargin, box_.rightMargin, 0};
}

void CTextObj::ApplyAttributeToAll(ObjectView& view, int code, int value)
{
    // With no rows, the value goes to the typing attributes, so the first text typed takes it.
    if (rows_.empty()) {
        typing_.SetInt(code, value);
        return;
    }
    for (auto& row : rows_)
        for (const auto& run : row->Runs())
            run->SetAttribute(view, code, value);
}

void CTextObj::ApplyAttributeToAll(ObjectView& view, int code, const GbkString& value)
{
    if (rows_.empty()) {
        typing_.SetText(code, value);
        return;
    }
    for (auto& row : rows_)
        for (const auto& run : row->Runs())
            run->SetAttribute(view, code, value);
}

namespace {

// The unused second parameter only selects the overload by value type. This version accepts the
// integer character codes, and the GbkString version accepts the font name and the macro.
bool IsCharCode(int code, int)
{
    switch (code) {
    case kAttrFontNum: case kAttrFontColor: case kAttrWeight: case kAttrItalic:
    case kAttrCharMargin: case kAttrUnderLine: case kAttrDeleteLine:
    case kAttrCharWidthScale: case kAttrSenType: case kAttrTextEffect:
    case kAttrSenGroundColor:
        return true;
    default:
        return false;
    }
}

bool IsCharCode(int code, const GbkString&)
{
    return code == kAttrFontName || code == kAttrSenMacro;
}

void SetTyping(CharAttributes& a, int code, int value) { a.SetInt(code, value); }
void SetTyping(CharAttributes& a, int code, const GbkString& value) { a.SetText(code, value); }


bool SetRun(CSentence& run, ObjectView* view, int code, int value)
{
    // With a view the run's view-aware setter is used; without one, only the value is stored.
    return view ? run.SetAttribute(*view, code, value) : run.SetAttributeValue(code, value);
}
bool SetRun(CSentence& run, ObjectView* view, int code, const GbkString& value)
{
    return view ? run.SetAttribute(*view, code, value) : run.SetAttributeValue(code, value);
}

} // namespace

TextPosition CTextObj::SplitRunAt(int64_t absolute)
{
    int64_t acc = 0;
    for (int r = 0; r < RowCount(); ++r) {
        CTextRow* row = Row(r);
        for (int k = 0; k < row->RunCount(); ++k) {
            CSentence* run = row->Run(k);
            const auto len = static_cast<int64_t>(run->GetLength());
            // Returns the run that starts at absolute, splitting a run only when absolute falls
            // inside it. With runs of 4 and 6 bytes, 4 returns run 1 with no split, while 7 splits
            // run 1 after 3 bytes and returns the new run 2. An offset at or past the end gives
            // none.
            if (absolute == acc)
                return {r, k, 0};
            if (absolute < acc + len) {
                row->InsertRun(k + 1, run->SplitAt(static_cast<std::size_t>(absolute - acc)));
                return {r, k + 1, 0};
            }
            acc += len;
        }
    }
    return kNoPosition;
}

template <class V>
bool CTextObj::ApplyOver(ObjectView* view, int64_t from, int64_t to, int code, const V& value)
{
    if (!IsCharCode(code, value))
        return false;
    if (from > to)
        std::swap(from, to);
    const int64_t total = TextLength();
    from = std::clamp<int64_t>(from, 0, total);
    to = std::clamp<int64_t>(to, 0, total);
    // A range that is empty after clamping changes nothing and counts as success.
    if (from == to)
        return true;
    // The caret and anchor are saved as byte offsets before splitting, because splits shift run
    // indices.
    const int64_t anchor = ToAbsolute(anchor_);
    const int64_t caret = ToAbsolute(caret_);
    // Splitting at both ends makes every run either wholly inside or wholly outside the range, so
    // whole runs can be changed.
    SplitRunAt(from);
    SplitRunAt(to);
    int64_t acc = 0;
    bool ok = true;
    for (auto& row : rows_) {
        for (const auto& run : row->Runs()) {
            const auto len = static_cast<int64_t>(run->GetLength());
            // Empty runs are skipped. ok collects failures, but later runs are still changed.
            if (acc >= from && acc + len <= to && len > 0)
                ok = SetRun(*run, view, code, value) && ok;
            acc += len;
        }
    }
    ReformatText(0);
    if (anchor >= 0)
        anchor_ = FromAbsolute(anchor);
    if (caret >= 0)
        caret_ = caretCopy_ = FromAbsolute(caret);
    return ok;
}

bool CTextObj::ApplyAttributeToRange(int64_t from, int64_t to, int code, int value)
{
    return ApplyOver(nullptr, from, to, code, value);
}

bool CTextObj::ApplyAttributeToRange(int64_t from, int64_t to, int code, const GbkString& value)
{
    return ApplyOver(nullptr, from, to, code, value);
}

template <typename Value>
bool CTextObj::ApplyAttributeValue(ObjectView& view, int code, const Value& value)
{
    if (!IsCharCode(code, value))
        return false;
    // In an empty box, only the typing attributes change.
    if (rows_.empty()) {
        SetTyping(typing_, code, value);
        return true;
    }
    // Undo is recorded when the whole box changes or when a selection will change. Changing only
    // the typing attributes records nothing.
    if (editMode_ == 0 || HasSelection())
        RecordEdit(view);
    // When the box is not being edited, every run changes and the box is reflowed. In edit mode,
    // the typing attributes change and any selection is changed through ApplyOver, which does its
    // own reflow.
    if (editMode_ == 0) {
        ApplyAttributeToAll(view, code, value);
        Reformat(view, 0, false);
        view.MarkModified();
        return true;
    }
    SetTyping(typing_, code, value);
    if (HasSelection())
        ApplyOver(&view, ToAbsolute(anchor_), ToAbsolute(caret_), code, value);
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

bool CTextObj::ApplyAttribute(ObjectView& view, int code, int value)
{
    return ApplyAttributeValue(view, code, value);
}

bool CTextObj::ApplyAttribute(ObjectView& view, int code, const GbkString& value)
{
    return ApplyAttributeValue(view, code, value);
}

// ---------------------------------------------------------------- editing

void CTextObj::EnsureFirstRow()
{
    if (!rows_.empty())
        return;
    std::unique_ptr<CTextRow> row = MakeRow();
    // Outside a table cell, the first row gets a first-line indent of 2.
    if (!IsTableCell())
        row->Paragraph().firstLineIndent = 2;
    // The single empty run takes the typing attributes, and the caret starts at its beginning.
    row->AppendRun(std::make_unique<CSentence>(typing_));
    AppendRow(std::move(row));
    anchor_ = caret_ = caretCopy_ = {0, 0, 0};
}

void CTextObj::InsertCellsAtCaret(std::string_view cells, bool latin)
{
    EnsureFirstRow();
    TextPosition p = NormalizeCaret(caret_);
    CTextRow* row = Row(p.row);
    if (row->RunCount() == 0)
        row->AppendRun(std::make_unique<CSentence>(typing_));
    CSentence* run = row->Run(p.run);
    // A run can take the new cells only if its attributes match the typing attributes and it is
    // empty, holds only a mark, or has the same Latin flag. Row->Run returns null past either end,
    // and takes rejects null.
    const auto takes = [&](const CSentence* s) {
        return s && s->Attributes().SameAs(typing_)
               && (s->IsEmpty() || s->IsOnlyMark() || s->IsLatin() == latin);
    };
    const auto offset = static_cast<std::size_t>(p.offset);
    auto newRun = [&] {
        auto s = std::make_unique<CSentence>(typing_);
        s->SetText(std::string(cells));
        return s;
    };
    if (takes(run)) {
        caret_ = {p.row, p.run, static_cast<int32_t>(run->InsertCells(offset, cells))};
    } else if (offset == run->GetLength()) {
        CSentence* next = row->Run(p.run + 1);
        // A run starting with a paragraph mark is not joined at its front, since that would put
        // text ahead of its mark.
        if (takes(next) && !next->StartsWithMark()) {
            caret_ = {p.row, p.run + 1, static_cast<int32_t>(next->InsertCells(0, cells))};
        } else {
            row->InsertRun(p.run + 1, newRun());
            caret_ = {p.row, p.run + 1, static_cast<int32_t>(cells.size())};
        }
    } else if (offset == 0) {
        CSentence* prev = row->Run(p.run - 1);
        if (takes(prev)) {
            caret_ = {p.row, p.run - 1, static_cast<int32_t>(prev->InsertCells(prev->GetLength(), cells))};
        } else {
            row->InsertRun(p.run, newRun());
            caret_ = {p.row, p.run, static_cast<int32_t>(cells.size())};
        }
    } else {
        // The tail is split off first and the new run is inserted at the same index, pushing the
        // tail to p.run + 2; the caret ends after the new cells.
        row->InsertRun(p.run + 1, run->SplitAt(offset));
        row->InsertRun(p.run + 1, newRun());
        caret_ = {p.row, p.run + 1, static_cast<int32_t>(cells.size())};
    }
    // The insertion collapses any selection onto the new caret.
    anchor_ = caretCopy_ = caret_;
}

namespace {

void InsertMarkAt(CTextObj& box, const CharAttributes& typing)
{
    TextPosition p = box.NormalizeCaret(box.Caret());
    CTextRow* row = box.Row(p.row);
    if (row->RunCount() == 0)
        row->AppendRun(std::make_unique<CSentence>(typing));
    CSentence* run = row->Run(p.run);
    // The run is split at the caret, and the right part gets the two mark bytes in front. If the
    // split leaves nothing, a fresh run with the typing attributes carries the mark instead.
    std::unique_ptr<CSentence> right = run->SplitAt(static_cast<std::size_t>(p.offset));
    if (right->IsEmpty())
        right = std::make_unique<CSentence>(typing);
    std::string text(kParagraphMark, 2);
    text += right->TextRef();
    right->SetText(std::move(text));
    row->InsertRun(p.run + 1, std::move(right));
    // The caret lands just after the mark, at offset 2 of the run that now begins the paragraph.
    box.SetCaret({p.row, p.run + 1, 2});
}

} // namespace

void CTextObj::RecordEdit(ObjectView& view)
{
    // Chained boxes record no undo here.
    if (!IsChained())
        view.RecordUndo(*this);
}

int CTextObj::FirstEditedRow() const
{
    if (HasSelection())
        return std::max(0, std::min(anchor_.row, caret_.row));
    // A caret row of none (-1) gives row 0.
    return std::max(0, caret_.row);
}

void CTextObj::InsertTyped(ObjectView& view, const GbkString& text, bool overtype)
{
    // The first edited row is taken before any erasing, because erasing moves the caret and layout
    // has to restart from where the edit began.
    const int first = FirstEditedRow();
    if (!rows_.empty()) {
        RecordEdit(view);
        if (overtype && !HasSelection()) {
            const int64_t a = ToAbsolute(NormalizeCaret(caret_));
            // In overtype mode, each typed character replaces two bytes, clamped at the end of the
            // text. Typing three characters erases the next 6 bytes.
            const auto n = static_cast<int64_t>(2 * GbkCharCount(text.bytes()));
            EraseBetween(FromAbsolute(a), FromAbsolute(std::min(a + n, TextLength())));
        }
        // After an overtype erase the caret and anchor coincide, so this branch only clears the
        // selection.
        if (HasSelection())
            EraseBetween(anchor_, caret_);
        else
            ClearSelection();
    }
    // Change tracking is not kept yet: new text carries no revision record.
    typing_.SetEmend(nullptr);
    InsertPlainCells(text);
    // One layout for the whole edit, from where it began.
    Reformat(view, first, false);
    view.MarkModified();
    UpdateCaret(view);
}

void CTextObj::InsertText(ObjectView& view, const GbkString& text)
{
    InsertTyped(view, text, overtype_);
}

void CTextObj::InsertPlainText(const GbkString& text)
{
    InsertPlainCells(text);
    // The end of the insertion is saved as a byte offset, because reflow rebuilds rows and runs.
    const int64_t end = ToAbsolute(caret_);
    ReformatText(0);
    caret_ = anchor_ = caretCopy_ = FromAbsolute(end);
}

void CTextObj::InsertPlainCells(const GbkString& text)
{
    const std::vector<PlainParagraph> paragraphs = SplitPlainText(text.bytes());
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // Every paragraph after the first is preceded by a mark inserted at the caret.
        // EnsureFirstRow comes first because InsertMarkAt needs a row to split.
        if (i > 0) {
            EnsureFirstRow();
            InsertMarkAt(*this, typing_);
        }
        for (const PlainPiece& piece : paragraphs[i].pieces)
            InsertCellsAtCaret(piece.cells, piece.latin);
    }
}

void CTextObj::InsertParagraph(ObjectView& view)
{
    RecordEdit(view);
    if (HasSelection())
        EraseBetween(anchor_, caret_);
    EnsureFirstRow();
    InsertMarkAt(*this, typing_);
    const int64_t end = ToAbsolute(caret_);
    // Reflow starts one row above the caret's new row.
    Reformat(view, std::max(0, caret_.row - 1), false);
    caret_ = anchor_ = caretCopy_ = FromAbsolute(end);
    view.MarkModified();
    UpdateCaret(view);
}

void CTextObj::DeleteRange(TextPosition a, TextPosition b)
{
    const int64_t before = TextLength();
    const int64_t from = EraseBetween(a, b);
    // Reflow runs only if something was actually erased.
    if (TextLength() != before)
        ReformatText(0);
    caret_ = anchor_ = caretCopy_ = FromAbsolute(from);
}

int64_t CTextObj::EraseBetween(TextPosition a, TextPosition b)
{
    int64_t from = ToAbsolute(a);
    int64_t to = ToAbsolute(b);
    if (from > to)
        std::swap(from, to);
    // Offsets are rounded down to an even byte, so 7 becomes 6, and clamped to the text. An erase
    // never starts or ends inside a cell.
    from = std::clamp<int64_t>(from & ~int64_t(1), 0, TextLength());
    to = std::clamp<int64_t>(to & ~int64_t(1), 0, TextLength());
    if (from < to) {
        int64_t acc = 0;
        for (auto& row : rows_) {
            for (const auto& run : row->Runs()) {
                // len is read before erasing, so acc walks the text as it was, and from and to
                // stay valid throughout.
                const auto len = static_cast<int64_t>(run->GetLength());
                const int64_t lo = std::max(from, acc);
                const int64_t hi = std::min(to, acc + len);
                if (lo < hi)
                    run->EraseCells(static_cast<std::size_t>(lo - acc), static_cast<std::size_t>(hi - acc));
                acc += len;
            }
        }
    }
    // Runs emptied here stay in place. The caret, anchor and copy all move to the start of the
    // erased range.
    caret_ = anchor_ = caretCopy_ = FromAbsolute(from);
    return from;
}

void CTextObj::DeleteSelection()
{
    if (HasSelection())
        DeleteRange(anchor_, caret_);
    else
        ClearSelection();
}

void CTextObj::DeleteForward(ObjectView& view)
{
    if (rows_.empty())
        return;
    const int first = FirstEditedRow();
    const bool selected = HasSelection();
    const int64_t a = ToAbsolute(NormalizeCaret(caret_));
    // At the end of the text with no selection nothing happens, and no undo is recorded.
    if (!selected && a >= TextLength())
        return;
    RecordEdit(view);
    if (selected) {
        EraseBetween(anchor_, caret_);
    } else {
        EraseBetween(FromAbsolute(a), FromAbsolute(a + 2));
    }
    Reformat(view, first, false);
    view.MarkModified();
    UpdateCaret(view);
}

void CTextObj::DeleteBackward(ObjectView& view)
{
    if (rows_.empty())
        return;
    int first = FirstEditedRow();
    const bool selected = HasSelection();
    const int64_t a = ToAbsolute(NormalizeCaret(caret_));
    if (!selected && a <= 0)
        return;
    RecordEdit(view);
    if (selected) {
        EraseBetween(anchor_, caret_);
    } else {
        EraseBetween(FromAbsolute(a - 2), FromAbsolute(a));
        // Erasing backwards can move the caret onto an earlier row, so reflow restarts from the
        // caret's row after the erase.
        first = std::max(0, caret_.row);
    }
    Reformat(view, first, false);
    view.MarkModified();
    UpdateCaret(view);
}

void CTextObj::SetPlainText(const GbkString& text)
{
    // Clearing also drops the selection. The new text goes in without undo, and the caret ends
    // after it.
    ClearRows();
    InsertPlainText(text);
}

void CTextObj::SetText(ObjectView& view, const GbkString& text)
{
    SetPlainText(text);
    Reformat(view, 0, false);
    view.MarkModified();
}

void CTextObj::SelectAll(ObjectView& view)
{
    // The anchor goes to the very start and the caret to the end of the last run.
    SetSelection({0, 0, 0}, EndPosition());
    UpdateCaret(view);
}

// ---------------------------------------------------------------- layout

void CTextObj::ReformatText(int firstRow)
{
    const int64_t anchor = ToAbsolute(anchor_);
    const int64_t caret = ToAbsolute(caret_);
    // Reflows without a view. The true flag is passed, and the result is ignored.
    FlowText(*this, nullptr, firstRow, true);
    if (anchor >= 0)
        anchor_ = FromAbsolute(anchor);
    if (caret >= 0)
        caret_ = caretCopy_ = FromAbsolute(caret);
}

bool CTextObj::Reformat(ObjectView& view, int firstRow, bool flag)
{
    // Caret and anchor are kept as absolute offsets across the new rows.
    const int64_t anchor = ToAbsolute(anchor_);
    const int64_t caret = ToAbsolute(caret_);
    // Returns what FlowText reports, after mapping the caret and anchor back and redrawing the
    // box.
    const bool settled = FlowText(*this, &view, firstRow, flag);
    if (anchor >= 0)
        anchor_ = FromAbsolute(anchor);
    if (caret >= 0)
        caret_ = caretCopy_ = FromAbsolute(caret);
    Invalidate(view, false);
    return settled;
}

void CTextObj::ArrangeRows(ObjectView& /*view*/, bool remeasure, int firstRow)
{
    // The view is not used; rows are arranged from firstRow, measured again when remeasure is set.
    ArrangeBoxRows(*this, firstRow, remeasure);
}

void CTextObj::TakeColumnSettingsOf(const BodyTextLink& first)
{
    // Only the ruled lines and their colour are taken, and only from a different text box.
    if (const auto* box = dynamic_cast<const CTextObj*>(&first); box && box != this) {
        box_.ruledLines = box->box_.ruledLines;
        box_.ruledLineColor = box->box_.ruledLineColor;
    }
}

std::optional<CTextObj::CaretPlace> CTextObj::CaretPlacement() const
{
    // No place is given while there is a selection, no caret, or no row.
    if (caret_.IsNone() || HasSelection() || rows_.empty())
        return std::nullopt;
    const TextPosition p = NormalizeCaret(caret_);
    const CTextRow* row = Row(p.row);
    const CSentence* run = row->Run(p.run);
    // A row without runs puts the caret at the row's top-left with the row's full height.
    if (!run)
        return CaretPlace{{row->GetLeft(), row->GetTop()}, row->GetBottom() - row->GetTop()};
    const Rect r = run->GetBounds();
    // Otherwise the caret x is the row's left plus the run's left plus the width up to the offset,
    // and the caret's height is the run's height.
    return CaretPlace{{row->GetLeft() + r.left + run->XOfOffset(static_cast<std::size_t>(p.offset)), row->GetTop() + r.top},
                      r.bottom - r.top};
}

void CTextObj::UpdateCaret(ObjectView& view)
{
    // The view owns the caret itself; the box only says where it stands.
    (void)view;
}

} // namespace lanmo
