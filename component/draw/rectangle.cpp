/*
 * Implements the outlined rectangle. Its pen, wrap data and object name follow CFilledObj's
 * archive data, and drawing fills the box before stroking it.
 */
#include "component/draw/rectangle.h"

#include "component/model/archive.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CRectangle, CFilledObj, 2002)

CRectangle::CRectangle() : WithPen<CFilledObj>(ShapePen{kPenSolid, 0, 1})
{
    fillColor_ = 0xFFFFFF;
}

void CRectangle::Serialize(CArchive& ar)
{
    CFilledObj::Serialize(ar);
    SerializePenFields(ar);
    if (ar.IsStoring()) {
        SerializeWrap(ar);
        ar.WriteString(name_);
    } else {
        const int schema = ar.StoredSchema();
        // Wrap data exists from schema 2001 and the name from schema 2002.
        if (schema > 2000)
            SerializeWrap(ar);
        if (schema > 2001)
            name_ = ar.ReadString();
    }
}

void CRectangle::CopyFrom(const CBasicObj& other)
{
    CFilledObj::CopyFrom(other);
    // From a non-rectangle, only the base part is copied.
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
    // The null brush keeps the outline pass from painting over the fill that FillBox drew.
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

} // namespace lanmo
