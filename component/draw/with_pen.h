#pragma once
// WithPen: the outline pen of a shape and the pen operations of the object
// interface, for any object class to derive through.

#include "component/draw/filled_obj.h"
#include "component/draw/shape_sheet.h"
#include "component/draw/shape_support.h"
#include "component/model/archive.h"
#include "component/model/object_view.h"

namespace lanmo {

template <class Base>
class WithPen : public Base {
public:
    // Choosing a style also gives the pen that style's default width.
    void SetPenStyle(ObjectView& view, int style) override
    {
        pen_.style = style;
        pen_.width = DefaultPenWidth(style);
        PenChanged(view);
    }
    int GetPenStyle() const override { return pen_.style; }
    void SetPenColor(ObjectView& view, uint32_t colour) override
    {
        pen_.color = colour;
        PenChanged(view);
    }
    uint32_t GetPenColor() const override { return pen_.color; }
    void SetPenWidth(ObjectView& view, int width) override
    {
        pen_.width = width;
        PenChanged(view);
    }
    int GetPenWidth() const override { return pen_.width; }
    // Every shape with a pen has the shape property sheet.
    void ShowProperties(ObjectView& view) override { RunShapeProperties(*this, view); }
    const ShapePen& Pen() const { return pen_; }
    void SetPen(const ShapePen& pen) { pen_ = pen; }

protected:
    WithPen() = default;
    explicit WithPen(const ShapePen& pen) : pen_(pen) {}

    // The pen as the shape records store it: style, colour, width.
    void SerializePenFields(CArchive& ar)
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

    ShapePen pen_;

private:
    // Every change redraws the object and marks the document modified.
    void PenChanged(ObjectView& view)
    {
        this->Invalidate(view, false);
        view.MarkModified();
    }
};

} // namespace lanmo
