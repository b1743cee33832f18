/*
 * Implements CSentence, a run holding cell-form text with one CharAttributes set. The editing
 * methods (insert, erase, delete, split) round and clamp offsets with CellBoundary, keep a leading
 * paragraph mark in front, and end in TextChanged, which drops any justification. The attribute
 * setters all go through SetAttributeValue; the variants that take a view also call MarkModified.
 * The geometry methods measure through the text_measure helpers and convert advances in 0.01 mm to
 * offsets and x positions in 0.1 mm. The owning row is the run's parent, and the row holds the
 * run's clip rectangle.
 */
#include "component/text/sentence.h"

#include "component/model/archive.h"
#include "component/text/cell_text.h"
#include "component/text/emend_info.h"
#include "component/text/text_measure.h"
#include "component/text/text_obj.h"
#include "component/text/text_row.h"
#include "platform/prompt.h"

#include <algorithm>
#include <limits>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CSentence, CBasicObj, 2000)

namespace {

} // namespace

// A function-local static gives every caller one shared caption, built on first use and set
// through the returned reference.
QString& MessageCaption()
{
    static QString caption;
    return caption;
}

CSentence::CSentence() = default;

CSentence::CSentence(const CharAttributes& attrs) : attrs_(attrs) {}

CSentence::~CSentence() = default;

// Storing and loading use the same order: rectangle, attribute list, text. In both directions the
// attribute list is handed to KeepListForArchive after use.
void CSentence::Serialize(CArchive& ar)
{
    // Only the rectangle of the base record: runs do not store the protect
    // state and no-print flag.
    if (ar.IsStoring()) {
        ar.WriteRect(bounds_);
        AttributeList list = attrs_.BuildList();
        WriteAttributeList(ar, list);
        KeepListForArchive(ar, std::move(list));
        ar.WriteString(text_.view());
        return;
    }
    bounds_ = ar.ReadRect();
    AttributeList list = ReadAttributeList(ar);
    attrs_.ApplyList(list);
    KeepListForArchive(ar, std::move(list));
    GbkString text = ar.ReadString();
    // Text that fails IsValidCellForm aborts loading with ArchiveError before text_ is touched.
    if (!IsValidCellForm(text.bytes()))
        throw ArchiveError(ArchiveError::Cause::Malformed, "run text is not in the two-byte form");
    text_.assign(text.bytes());
    // The object from followObj() is re-parented to this run here, as it is in CopyFrom and
    // SetAttributes.
    if (CBasicObj* obj = attrs_.followObj())
        obj->SetParent(this);
}

void CSentence::CopyFrom(const CBasicObj& other)
{
    // The base state is copied from any source. Text and attributes are copied only from another
    // CSentence, and justification is cleared rather than copied, so the copy draws with natural
    // advances until SetJustification is called.
    CBasicObj::CopyFrom(other);
    if (const auto* s = dynamic_cast<const CSentence*>(&other)) {
        text_ = s->text_;
        attrs_ = s->attrs_;
        if (CBasicObj* obj = attrs_.followObj())
            obj->SetParent(this);
        ClearJustification();
    }
}

GbkString CSentence::GetText() const
{
    return GbkString(FromCellForm(text_));
}

std::string CSentence::TrimmedText() const
{
    // Trail bytes are 0x40 or above, so no white space byte is part of one.
    std::string gbk = FromCellForm(text_);
    // Only space, tab, CR and LF are stripped; a run of nothing but these gives an empty string.
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!gbk.empty() && isSpace(static_cast<unsigned char>(gbk.back())))
        gbk.pop_back();
    std::size_t i = 0;
    while (i < gbk.size() && isSpace(static_cast<unsigned char>(gbk[i])))
        ++i;
    return gbk.substr(i);
}

// ---------------------------------------------------------------- text

Rect CSentence::ClipRect() const
{
    // With no row as parent, the result is the empty rectangle, which means the whole run, and
    // SetClipRect does nothing.
    const CTextRow* row = Row();
    return row ? row->RunClip(*this) : Rect{};
}

void CSentence::SetClipRect(const Rect& r)
{
    if (CTextRow* row = Row())
        row->SetRunClip(*this, r);
}

void CSentence::TextChanged()
{
    ClearJustification();
}

void CSentence::SetText(std::string_view cells)
{
    // Masking with ~1 rounds the length down to even, so 7 bytes keep 6 (three cells).
    text_.assign(cells.substr(0, cells.size() & ~std::size_t(1)));
    TextChanged();
}

bool CSentence::IsLatin() const
{
    return IsLatinCells(text_);
}

bool CSentence::StartsWithMark() const
{
    return StartsWithParagraphMark(text_);
}

bool CSentence::IsOnlyMark() const
{
    return text_.size() == 2 && StartsWithMark();
}

std::size_t CSentence::InsertCells(std::size_t offset, std::string_view cells)
{
    cells = cells.substr(0, cells.size() & ~std::size_t(1));
    // Example: a mark followed by two cells (6 bytes) at offset 0 gives d = 2, so the text goes
    // after the mark; inserting 4 bytes returns 6. A run holding only the mark always inserts at
    // 2.
    std::size_t d = CellBoundary(offset, text_.size());
    if (IsOnlyMark())
        d = 2;
    if (d == 0 && StartsWithMark())
        d = 2;
    text_.insert(d, cells);
    TextChanged();
    return d + cells.size();
}

void CSentence::AppendCells(std::string_view cells)
{
    text_.append(cells.substr(0, cells.size() & ~std::size_t(1)));
    TextChanged();
}

void CSentence::EraseCells(std::size_t from, std::size_t to)
{
    // An empty or reversed range after rounding changes nothing and leaves the justification as it
    // is.
    from = CellBoundary(from, text_.size());
    to = CellBoundary(to, text_.size());
    if (from >= to)
        return;
    text_.erase(from, to - from);
    TextChanged();
}

std::size_t CSentence::DeleteAfter(std::size_t offset)
{
    // At or past the end, nothing is removed and 0 is returned; otherwise exactly one two-byte
    // cell goes.
    offset = CellBoundary(offset, text_.size());
    if (offset >= text_.size())
        return 0;
    EraseCells(offset, offset + 2);
    return 2;
}

std::size_t CSentence::DeleteBefore(std::size_t offset)
{
    offset = CellBoundary(offset, text_.size());
    if (offset == 0)
        return 0;
    // After rounding, offset 2 erases the first cell and returns 0; offset 8 erases bytes 6..8 and
    // returns 6.
    if (offset <= 2) {
        EraseCells(0, offset);
        return 0;
    }
    EraseCells(offset - 2, offset);
    return offset - 2;
}

std::unique_ptr<CSentence> CSentence::SplitAt(std::size_t offset)
{
    offset = CellBoundary(offset, text_.size());
    // The right run shares the style and gets its own clone of the emend record, so the two runs
    // never share one. It copies bounds and parent but is not inserted into any row; the caller
    // places it.
    auto right = std::make_unique<CSentence>();
    right->attrs_.ShareStyle(attrs_);
    if (attrs_.emend())
        right->attrs_.SetEmend(attrs_.emend()->Clone());
    right->text_.assign(text_.view().substr(offset));
    right->bounds_ = bounds_;
    right->parent_ = parent_;
    text_.truncate(offset);
    TextChanged();
    return right;
}

std::size_t CSentence::CaretLeft(std::size_t offset) const
{
    offset = CellBoundary(offset, text_.size());
    // Steps one cell left, never below MinCaretOffset: on a run that starts with a mark, offset 4
    // gives 2 and offset 2 stays 2.
    const std::size_t lowest = MinCaretOffset();
    return offset >= lowest + 2 ? offset - 2 : lowest;
}

std::size_t CSentence::CaretRight(std::size_t offset) const
{
    offset = CellBoundary(offset, text_.size());
    // Steps one cell right, clamped to the text end and raised to MinCaretOffset: offset 0 on a
    // run that starts with a mark gives max(2, min(2, size)) = 2.
    return std::max(MinCaretOffset(), std::min(offset + 2, text_.size()));
}

// ---------------------------------------------------------------- attributes

void CSentence::SetAttributes(const CharAttributes& attrs)
{
    // The followed object is re-parented, and TextChanged drops the justification because the new
    // attributes may change widths.
    attrs_ = attrs;
    if (CBasicObj* obj = attrs_.followObj())
        obj->SetParent(this);
    TextChanged();
}

bool CSentence::SameFormat(const CSentence& other) const
{
    // Script and attributes must both match; a Latin run and a CJK run with equal attributes do
    // not share a format.
    return IsLatin() == other.IsLatin() && attrs_.SameAs(other.attrs_);
}

bool CSentence::SameFormat(const CharAttributes& attrs, bool latin) const
{
    return IsLatin() == latin && attrs_.SameAs(attrs);
}

int CSentence::GetCellWidth() const
{
    // TextHeight is rounded to the nearest tenth before CharMargin is added: height 104 with
    // margin 2 gives 10 + 2 = 12.
    return (attrs_.TextHeight() + 5) / 10 + attrs_.style().charMargin;
}

bool CSentence::SetAttributeValue(int code, int value)
{
    // Only the listed integer codes are accepted; any other code returns false and changes
    // nothing.
    switch (code) {
    case kAttrFontNum: case kAttrFontColor: case kAttrWeight: case kAttrItalic:
    case kAttrCharMargin: case kAttrUnderLine: case kAttrDeleteLine:
    case kAttrCharWidthScale: case kAttrSenType: case kAttrTextEffect:
    case kAttrSenGroundColor:
        attrs_.SetInt(code, value);
        TextChanged();
        return true;
    default:
        return false;
    }
}

bool CSentence::SetAttributeValue(int code, const GbkString& value)
{
    if (code == kAttrFontName) {
        attrs_.SetText(code, value);
        TextChanged();
        return true;
    }
    if (code != kAttrSenMacro)
        return false;
    // The check-box instruction is refused unless the trimmed text is exactly the box character.
    if (GbkAsciiUpper(value.bytes()) == kCheckBoxInstruction && TrimmedText() != Gbk("□").bytes())
        return false;
    attrs_.SetText(kAttrSenMacro, value);
    // Setting an instruction sets the colour to 0xFF0000; clearing it resets the colour and the
    // underline to 0. This path does not call TextChanged.
    if (!value.empty()) {
        attrs_.SetInt(kAttrFontColor, 0xFF0000);
    } else {
        attrs_.SetInt(kAttrFontColor, 0);
        attrs_.SetInt(kAttrUnderLine, 0);
    }
    return true;
}

bool CSentence::SetAttribute(ObjectView& view, int code, int value)
{
    // MarkModified is called only when the value was accepted.
    if (!SetAttributeValue(code, value))
        return false;
    view.MarkModified();
    return true;
}

bool CSentence::SetAttribute(ObjectView& view, int code, const GbkString& value)
{
    // The instruction goes through SetMacro, which tells the user about a refusal; this method
    // reports true either way.
    if (code == kAttrSenMacro) {
        SetMacro(view, value);
        return true;
    }
    if (!SetAttributeValue(code, value))
        return false;
    view.MarkModified();
    return true;
}

// Each setter forwards its code to SetAttribute and ignores the result; colours are cast to int.
void CSentence::SetWeight(ObjectView& view, int v) { SetAttribute(view, kAttrWeight, v); }
void CSentence::SetCharSpacing(ObjectView& view, int v) { SetAttribute(view, kAttrCharMargin, v); }
void CSentence::SetWidthScale(ObjectView& view, int v) { SetAttribute(view, kAttrCharWidthScale, v); }
void CSentence::SetFontName(ObjectView& view, const GbkString& v) { SetAttribute(view, kAttrFontName, v); }
void CSentence::SetFontNum(ObjectView& view, int v) { SetAttribute(view, kAttrFontNum, v); }
void CSentence::SetItalic(ObjectView& view, int v) { SetAttribute(view, kAttrItalic, v); }
void CSentence::SetTextColor(ObjectView& view, uint32_t v) { SetAttribute(view, kAttrFontColor, static_cast<int>(v)); }
void CSentence::SetUnderline(ObjectView& view, int v) { SetAttribute(view, kAttrUnderLine, v); }
void CSentence::SetStrikeOut(ObjectView& view, int v) { SetAttribute(view, kAttrDeleteLine, v); }
void CSentence::SetScriptType(ObjectView& view, int v) { SetAttribute(view, kAttrSenType, v); }
void CSentence::SetBackColor(ObjectView& view, uint32_t v) { SetAttribute(view, kAttrSenGroundColor, static_cast<int>(v)); }

void CSentence::SetMacro(ObjectView& view, const GbkString& v)
{
    // On refusal, an information prompt with the shared caption is shown and the document is not
    // marked modified.
    if (!SetAttributeValue(kAttrSenMacro, v)) {
        ShowMessage(Gbk("只能对单个字符“□”设置自动指令“CHECKBOX()”。").ToQString(), MessageCaption(),
                    PromptIcon::Information);
        return;
    }
    view.MarkModified();
}

// ---------------------------------------------------------------- geometry

CTextRow* CSentence::Row() const
{
    return dynamic_cast<CTextRow*>(parent_);
}

void CSentence::SetJustification(int64_t extra, bool lastRunOfRow)
{
    // Zero or negative extra means natural advances.
    if (extra <= 0) {
        justify_ = 0;
        return;
    }
    // Capping at UINT32_MAX/2 keeps the doubling from overflowing, and bit 0 then holds the flag:
    // extra 150 with lastRunOfRow gives 301, and JustifyExtra reads 150 back.
    extra = std::min<int64_t>(extra, std::numeric_limits<uint32_t>::max() / 2);
    justify_ = static_cast<uint32_t>(extra) * 2 + (lastRunOfRow ? 1 : 0);
}

int64_t CSentence::DrawnAdvances(std::vector<int>* advances) const
{
    if (!IsJustified())
        return MeasureAdvances(*this, advances);
    std::vector<int> local;
    // With a null argument the advances go into a local vector, since SpreadOverGaps needs them.
    // The sum is the natural width plus what SpreadOverGaps reports, and bit 0 tells it to keep
    // trailing spaces out.
    std::vector<int>& adv = advances ? *advances : local;
    const int64_t natural = MeasureAdvances(*this, &adv);
    return natural + SpreadOverGaps(text_.view(), JustifyExtra(), (justify_ & 1) != 0, &adv);
}

void CSentence::Measure()
{
    // The top-left corner stays where it was placed; only right and bottom follow the measured
    // size.
    const int width = RunWidth(*this);
    const int height = RunHeight(*this);
    bounds_.right = bounds_.left + width;
    bounds_.bottom = bounds_.top + height;
}

std::size_t CSentence::OffsetAtX(int x) const
{
    // Advances are in 0.01 mm; the boundary nearest to x is the first whose
    // character's middle lies right of it.
    std::vector<int> advances;
    DrawnAdvances(&advances);
    // x is in 0.1 mm and advances in 0.01 mm, hence the factor 10. With advances 300 and 300 and x
    // = 40, the target 400 passes the first midpoint (150) but not the second (450), so the offset
    // is 2.
    const int64_t target = int64_t(10) * x;
    int64_t sum = 0;
    std::size_t i = 0;
    while (i < advances.size() && target >= sum + advances[i] / 2) {
        sum += advances[i];
        ++i;
    }
    return std::min(i * 2, text_.size());
}

int CSentence::XOfOffset(std::size_t offset) const
{
    std::vector<int> advances;
    DrawnAdvances(&advances);
    int64_t sum = 0;
    // Sums the advances of the cells before offset, then rounds 0.01 mm to 0.1 mm: 455 gives 46.
    // Offsets past the text stop at the last advance.
    for (std::size_t i = 0; i < offset / 2 && i < advances.size(); ++i)
        sum += advances[i];
    return static_cast<int>((sum + 5) / 10);
}

void CSentence::UpdateCaret(ObjectView& view)
{
    // Caret updates go to the text box two levels up (run, row, box). A run outside a row, or a
    // row outside a CTextObj, does nothing.
    if (CTextRow* row = Row())
        if (auto* box = dynamic_cast<CTextObj*>(row->GetParent()))
            box->UpdateCaret(view);
}

} // namespace lanmo
