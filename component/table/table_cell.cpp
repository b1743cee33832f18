/*
 * Implements CTableCell's storage, copying, edge and fill setters and its value-format workflow.
 * The cell's properties are written as an attribute list that holds only the fields differing from
 * their defaults, and read back onto defaults. Archive fields are read in the same order they are
 * written, and fields newer than the stored schema take fixed values. A value format keeps the raw
 * text while the cell shows formatted text. ValueText reads through that state, and the edit-mode
 * switch moves the cell between raw and formatted display.
 */
#include "component/table/table_cell.h"

#include "component/draw/image.h"
#include "component/model/archive.h"
#include "component/table/number_text.h"
#include "component/text/attribute.h"
#include "component/text/sentence.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTableCell, CTextObj, 2003)

namespace {

// Each field is compared with a default-constructed CellProperties, so a cell whose properties are
// all defaults writes an empty list.
AttributeList BuildPropertyList(const CellProperties& p)
{
    const CellProperties d;
    // Added at the head in the order 24, 6, 20, 21, 22, 23, 25, so that the
    // list is written 25, 23, 22, 21, 20, 6, 24.
    AttributeListBuilder b;
    if (p.formula != d.formula) b.AddString(CellProperties::kFormulaCode, p.formula);
    if (p.verAlignment != d.verAlignment) b.AddInt(CellProperties::kVerAlignmentCode, p.verAlignment);
    if (p.rightLineStyle != d.rightLineStyle) b.AddInt(CellProperties::kRightLineStyleCode, p.rightLineStyle);
    if (p.bottomLineStyle != d.bottomLineStyle) b.AddInt(CellProperties::kBottomLineStyleCode, p.bottomLineStyle);
    // Colours are stored as signed integers and cast back to unsigned on reading, so the bits
    // survive: 0xFFFFFFFF is written as -1 and read back as 0xFFFFFFFF.
    if (p.rightColor != d.rightColor)
        b.AddInt(CellProperties::kRightColorCode, static_cast<int32_t>(p.rightColor));
    if (p.bottomColor != d.bottomColor)
        b.AddInt(CellProperties::kBottomColorCode, static_cast<int32_t>(p.bottomColor));
    if (p.postil != d.postil) b.AddString(CellProperties::kPostilCode, p.postil);
    return b.Take();
}

// Starts from defaults because absent codes mean a default value. A string code accepts only a
// string attribute and a numeric code only a non-string one; an attribute of the wrong type leaves
// the default in place.
void ApplyPropertyList(const AttributeList& list, CellProperties& p)
{
    p = CellProperties{};
    for (const auto& attr : list) {
        const auto* str = dynamic_cast<const CAttrib_String*>(attr.get());
        switch (attr->m_code) {
        case CellProperties::kFormulaCode: if (str) p.formula = str->m_text; break;
        case CellProperties::kPostilCode: if (str) p.postil = str->m_text; break;
        case CellProperties::kVerAlignmentCode: if (!str) p.verAlignment = attr->GetValue(); break;
        case CellProperties::kRightLineStyleCode: if (!str) p.rightLineStyle = attr->GetValue(); break;
        case CellProperties::kBottomLineStyleCode: if (!str) p.bottomLineStyle = attr->GetValue(); break;
        case CellProperties::kRightColorCode: if (!str) p.rightColor = static_cast<uint32_t>(attr->GetValue()); break;
        case CellProperties::kBottomColorCode: if (!str) p.bottomColor = static_cast<uint32_t>(attr->GetValue()); break;
        default: break;   // codes of other versions are ignored
        }
    }
}

} // namespace

CTableCell::CTableCell()
{
    fillColor_ = 0xFFFFFF;
}

CTableCell::~CTableCell() = default;

void CTableCell::Serialize(CArchive& ar)
{
    CTextObj::Serialize(ar);
    // Storing and loading must keep the same order: base object, children, property list, value
    // format, then the three integers.
    if (ar.IsStoring()) {
        ar.WriteObjectArray(Children());
        AttributeList list = BuildPropertyList(props_);
        WriteAttributeList(ar, list);
        KeepListForArchive(ar, std::move(list));
        ar.WriteObject(valueFormat_.get());
        ar.WriteInt32(jumpNext_);
        ar.WriteInt32(kind_);
        ar.WriteInt32(hideZero_);
        return;
    }
    const int schema = ar.StoredSchema();
    auto children = ar.ReadOwnedArray<CBasicObj>();
    // Null entries in the stored array are dropped, so every child can be given this cell as its
    // parent.
    std::erase(children, nullptr);
    MutableChildren() = std::move(children);
    for (const auto& child : Children())
        child->SetParent(this);
    AttributeList list = ReadAttributeList(ar);
    ApplyPropertyList(list, props_);
    KeepListForArchive(ar, std::move(list));
    valueFormat_ = ar.ReadOwned<CCell_Attrib>();
    // Archives older than schema 2001, 2002 and 2003 lack jumpNext_, kind_ and hideZero_
    // respectively; these fields then take 0, kText and 0.
    jumpNext_ = schema >= 2001 ? ar.ReadInt32() : 0;
    kind_ = schema >= 2002 ? ar.ReadInt32() : kText;
    hideZero_ = schema >= 2003 ? ar.ReadInt32() : 0;
    // These fields are not in the archive, so they are reset rather than kept from before loading.
    rightLineWidth_ = bottomLineWidth_ = 2;
    checked_ = radioGroup_ = 0;
    cellWidthText_.clear();
}

void CTableCell::CopyFrom(const CBasicObj& other)
{
    CTextObj::CopyFrom(other);
    // For an object that is not a cell, only the base part is copied. The row and column lines are
    // never copied.
    const auto* c = dynamic_cast<const CTableCell*>(&other);
    if (!c)
        return;
    props_ = c->props_;
    // The format is cloned, so the two cells never share one format object.
    valueFormat_ = c->valueFormat_ ? c->valueFormat_->Clone() : nullptr;
    hideZero_ = c->hideZero_;
    rightLineWidth_ = c->rightLineWidth_;
    bottomLineWidth_ = c->bottomLineWidth_;
    jumpNext_ = c->jumpNext_;
    kind_ = c->kind_;
    checked_ = c->checked_;
    radioGroup_ = c->radioGroup_;
    cellWidthText_ = c->cellWidthText_;
}

void CTableCell::SetVerAlignment(ObjectView& view, int v)
{
    // Only 0, 1 and 2 are accepted; any other value, or a protected cell, leaves the cell
    // unchanged and undrawn.
    if (GetProtect() != kFree || v < 0 || v > 2)
        return;
    props_.verAlignment = v;
    Reformat(view);
    Invalidate(view, false);
}

void CTableCell::SetEdge(int edge, int style, uint32_t colour)
{
    // Any edge other than 0 sets the bottom edge. Unlike SetPenStyle, this does no protection test
    // and no modified mark.
    if (edge == 0) {
        props_.rightLineStyle = style;
        props_.rightColor = colour;
    } else {
        props_.bottomLineStyle = style;
        props_.bottomColor = colour;
    }
}

bool CTableCell::SetPenStyle(ObjectView& view, int style, int edge)
{
    if (GetProtect() != kFree)
        return false;
    (edge == 0 ? props_.rightLineStyle : props_.bottomLineStyle) = style;
    view.MarkModified();
    return true;
}

bool CTableCell::SetPenColor(ObjectView& view, uint32_t colour, int edge)
{
    if (GetProtect() != kFree)
        return false;
    (edge == 0 ? props_.rightColor : props_.bottomColor) = colour;
    view.MarkModified();
    return true;
}

void CTableCell::SetFillColour(uint32_t colour)
{
    fillColor_ = colour;
    transparent_ = colour == 0xFFFFFF ? 1 : 0;
}

Rect CTableCell::ControlRect() const
{
    // The square is centred. A 100 by 60 cell gives x = 32 and y = 12, so the square spans 32,12
    // to 67,47. A cell narrower than kControlSide gives a negative x.
    const int x = (bounds_.Width() - kControlSide) / 2;
    const int y = (bounds_.Height() - kControlSide) / 2;
    return {x, y, x + kControlSide, y + kControlSide};
}

void CTableCell::ClearFillImage()
{
    fillImage_.reset();
}

void CTableCell::ClearChildren()
{
    MutableChildren().clear();
    ClearSelectedChildren();
}

// ---------------------------------------------------------------- value formats

void CTableCell::ReplaceText(ObjectView& view, const GbkString& text)
{
    // The typing style is taken from the first run of the first row. An empty cell keeps its
    // current typing attributes.
    if (const CTextRow* row = Row(0); row && row->RunCount() > 0) {
        CharAttributes attrs;
        attrs.ShareStyle(row->Run(0)->Attributes());
        TypingAttributes() = std::move(attrs);
    }
    SetText(view, text);
}

GbkString CTableCell::ValueText() const
{
    // A nonzero m_formatted means the cell shows formatted text, so the value is the format's raw
    // text.
    return valueFormat_ && valueFormat_->m_formatted != 0 ? valueFormat_->m_rawText : GetText();
}

bool CTableCell::SetValueFormat(ObjectView& view, std::unique_ptr<CCell_Attrib> format)
{
    if (GetProtect() != kFree)
        return false;
    // The value the cell holds now: what the old format kept, or what the cell
    // shows. A formula cell's result thus reaches the new format too, not only
    // when an old format had formatted it.
    const GbkString raw = ValueText();
    // The old format puts its raw text back before it is replaced, so the new format starts from
    // unformatted cell text.
    if (valueFormat_)
        valueFormat_->RestoreRawText(view, *this);
    valueFormat_ = std::move(format);
    if (valueFormat_) {
        valueFormat_->m_rawText = raw;
        valueFormat_->Format(view, *this);
    }
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

void CTableCell::FormatAsAmount(ObjectView& view, int places)
{
    // Style 6 leaves the text's colour as the user chose it.
    auto format = std::make_unique<CAttrib_Amount>(true, std::max(0, places), 6);
    // The cell's current text becomes the raw value, since a cell without a format shows its
    // value.
    format->m_rawText = GetText();
    valueFormat_ = std::move(format);
    valueFormat_->Format(view, *this);
}

bool CTableCell::IncreaseDecimals(ObjectView& view)
{
    if (GetProtect() != kFree)
        return false;
    if (valueFormat_) {
        const int places = valueFormat_->GetDecimalPlaces();
        // The "as many as needed" setting becomes 1 place; otherwise one is added, e.g. 2 becomes
        // 3.
        valueFormat_->SetDecimalPlaces(view, *this, places < 0 ? 1 : places + 1);
    } else {
        FormatAsAmount(view, DecimalsOf(GetText()) + 1);
    }
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

bool CTableCell::DecreaseDecimals(ObjectView& view)
{
    if (GetProtect() != kFree)
        return false;
    if (valueFormat_) {
        int places = valueFormat_->GetDecimalPlaces();
        // For "3.14", the places counted from the value are 2, so the format drops to 1.
        if (places < 0)
            places = DecimalsOf(ValueText());
        // Fewer than none is still none.
        if (places <= 0)
            return false;
        valueFormat_->SetDecimalPlaces(view, *this, places - 1);
    } else {
        if (!IsNumberText(GetText()))
            return false;
        // For "12", DecimalsOf gives 0, which becomes -1 and is raised to 0 by FormatAsAmount. For
        // "12.5" the result is 0 places.
        FormatAsAmount(view, DecimalsOf(GetText()) - 1);
    }
    view.MarkModified();
    Invalidate(view, false);
    return true;
}

bool CTableCell::ClearCell(ObjectView& view)
{
    if (GetProtect() != kFree)
        return false;
    ReplaceText(view, GbkString());
    props_.formula.clear();
    if (valueFormat_) {
        // The format is kept but forgets its value. With m_formatted at 0, ValueText reads the now
        // empty cell text.
        valueFormat_->m_rawText.clear();
        valueFormat_->m_formatted = 0;
    }
    Invalidate(view, false);
    return true;
}

void CTableCell::SetEditMode(ObjectView& view, int32_t on)
{
    // The state is read before the base call changes it.
    const bool wasEditing = GetEditMode() != 0;
    CTextObj::SetEditMode(view, on);
    // A changed text goes to the document's formulas, which also format it.
    if (wasEditing && on == 0 && view.CellLeftEditing(*this))
        return;
    // The format acts only on a real change of state; repeating the same mode leaves the text as
    // it is.
    if (valueFormat_ && wasEditing != (on != 0)) {
        if (on != 0)
            valueFormat_->RestoreRawText(view, *this);
        else
            valueFormat_->Format(view, *this);
    }
    // The view is told only on the change into editing.
    if (!wasEditing && on != 0)
        view.CellEntersEditing(*this);
}

} // namespace lanmo
