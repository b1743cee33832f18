#include "component/draw/rectangle.h"

#include "component/draw/shape_sheet.h"
#include "component/model/archive.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CRectangle, CFilledObj, 2002)

CRectangle::CRectangle()
{
    fillColor_ = 0xFFFFFF;
}

void CRectangle::SerializePen(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(pen_.style);
        ar.WriteUInt32(pen_.color);
        ar.WriteInt32(pen_.width);
    } else {
        pen_.style = ar.ReadInt32();
        pen_.color = ar.ReadUInt32();
        pen_.width = ar.ReadInt32();
    }
}

void CRectangle::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    SerializePen(ar);
    if (ar.IsStoring()) {
        SerializeWrap(ar);
        ar.WriteString(name_);
    } else {
        const int schema = ar.StoredSchema();
        if (schema > 2000)
            SerializeWrap(ar);
        if (schema > 2001)
            name_ = ar.ReadString();
    }
}

void CRectangle::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CRectangle*>(&other)) {
        pen_ = o->pen_;
        name_ = o->name_;
    }
}

void CRectangle::DrawRectangle(ObjectView& view, DrawContext& dc)
{
    FillBox(view, dc);
    DrawContext::Saver keep(dc);
    dc.SetLinePen(pen_.style, pen_.color, pen_.width);
    dc.SetBrush(Brush::Null());
    dc.Rectangle(dc.ToDevice(GetBounds().Normalized()));
}

void CRectangle::Draw(ObjectView& view, DrawContext& dc)
{
    DrawRectangle(view, dc);
    CBasicObj::Draw(view, dc);
}

void CRectangle::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "矩形属性");
}

void CRectangle::ShowProperties(ObjectView& view)
{
    RunShapeProperties(*this, view);
}

void CRectangle::SetPenStyle(ObjectView& view, int style)
{
    pen_.style = style;
    pen_.width = DefaultPenWidth(style);
    Changed(view);
}

void CRectangle::SetPenColor(ObjectView& view, uint32_t colour)
{
    pen_.color = colour;
    Changed(view);
}

void CRectangle::SetPenWidth(ObjectView& view, int width)
{
    pen_.width = width;
    Changed(view);
}

} // namespace lanmo
