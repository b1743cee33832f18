#include "component/table/table_cell.h"

#include "component/draw/image.h"
#include "component/model/archive.h"
#include "component/model/class_kind.h"
#include "component/text/attribute.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CTableCell, CTextObj, 2003)

namespace {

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
    if (p.rightColor != d.rightColor)
        b.AddInt(CellProperties::kRightColorCode, static_cast<int32_t>(p.rightColor));
    if (p.bottomColor != d.bottomColor)
        b.AddInt(CellProperties::kBottomColorCode, static_cast<int32_t>(p.bottomColor));
    if (p.postil != d.postil) b.AddString(CellProperties::kPostilCode, p.postil);
    return b.Take();
}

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
    std::erase(children, nullptr);
    MutableChildren() = std::move(children);
    for (const auto& child : Children())
        child->SetParent(this);
    AttributeList list = ReadAttributeList(ar);
    ApplyPropertyList(list, props_);
    KeepListForArchive(ar, std::move(list));
    std::unique_ptr<CSerializable> format = ar.ReadOwnedObject(nullptr);
    RequireKind(format.get(), "CCell_Attrib");
    valueFormat_ = std::move(format);
    jumpNext_ = schema >= 2001 ? ar.ReadInt32() : 0;
    kind_ = schema >= 2002 ? ar.ReadInt32() : kText;
    hideZero_ = schema >= 2003 ? ar.ReadInt32() : 0;
    rightLineWidth_ = bottomLineWidth_ = 2;
    checked_ = radioGroup_ = 0;
    cellWidthText_.clear();
}

void CTableCell::CopyFrom(const CBasicObj& other)
{
    CTextObj::CopyFrom(other);
    const auto* c = dynamic_cast<const CTableCell*>(&other);
    if (!c)
        return;
    props_ = c->props_;
    valueFormat_.reset();
    if (c->valueFormat_) {
        // A value format is copied through its own record.
        QByteArray bytes;
        CArchive out(CArchive::Mode::Store, bytes);
        out.WriteObject(c->valueFormat_.get());
        out.Flush();
        CArchive in(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        valueFormat_ = in.ReadOwnedObject(nullptr);
    }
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
    if (GetProtect() != kFree || v < 0 || v > 2)
        return;
    props_.verAlignment = v;
    Reformat(view);
    Invalidate(view, false);
}

void CTableCell::SetEdge(int edge, int style, uint32_t colour)
{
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

} // namespace lanmo
