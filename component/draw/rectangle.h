#pragma once
// CRectangle: a filled rectangle with an outline; white by default.

#include "component/draw/filled_obj.h"
#include "component/draw/shape_support.h"

namespace lanmo {

class CRectangle : public CFilledObj {
    LANMO_DECLARE_CLASS(CRectangle)

public:
    CRectangle();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;
    void ShowProperties(ObjectView& view) override;

    void SetPenStyle(ObjectView& view, int style) override;
    int GetPenStyle() const override { return pen_.style; }
    void SetPenColor(ObjectView& view, uint32_t colour) override;
    uint32_t GetPenColor() const override { return pen_.color; }
    void SetPenWidth(ObjectView& view, int width) override;
    int GetPenWidth() const override { return pen_.width; }
    void SetPen(const ShapePen& pen) { pen_ = pen; }
    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }

protected:
    // The rectangle record without the wrap fields and name (data marks).
    void SerializePen(CArchive& ar);
    void DrawRectangle(ObjectView& view, DrawContext& dc);

    ShapePen pen_{kPenSolid, 0, 1};
    GbkString name_;
};

} // namespace lanmo
