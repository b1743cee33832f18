/*
 * Declares the rectangle shape with its pen and archived object name. DrawRectangle fills and
 * outlines the box for Draw and for subclasses.
 */
#pragma once
// CRectangle: a filled rectangle with an outline; white by default.

#include "component/draw/with_pen.h"
#include "component/draw/shape_support.h"

namespace lanmo {

class CRectangle : public WithPen<CFilledObj> {
    LANMO_DECLARE_CLASS(CRectangle)

public:
    CRectangle();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;

    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }

protected:
    void DrawRectangle(ObjectView& view, DrawContext& dc);

    // Archived from schema 2002 onward.
    GbkString name_;
};

} // namespace lanmo
