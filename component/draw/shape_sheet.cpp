/*
 * Moves a shape's property values between the object and a ShapeSheetData. MakeShapeSheetData
 * reads them, choosing a line, circle or box position by the object's dynamic type and adding pen,
 * fill, marker and name values as the type has them. ApplyShapeSheetData writes back whatever the
 * flags mark as present. Lengths cross as millimetres and are stored in tenths of a millimetre.
 * RunShapeProperties ties the two together through a runner held in a function-local static: read,
 * show, and only on OK record undo and apply.
 */
#include "component/draw/shape_sheet.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/frame_image.h"
#include "component/draw/image.h"
#include "component/draw/line.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"

#include <cmath>

namespace lanmo {

namespace {

ShapeSheetRunner& Runner()
{
    // Empty until SetShapeSheetRunner installs one; RunShapeProperties does nothing while it is
    // empty.
    static ShapeSheetRunner runner;
    return runner;
}

int32_t Units(double mm)
{
    // The inverse of Mm, rounded: 12.36 mm becomes 124 units.
    return int32_t(std::lround(mm * 10.0));
}

template <class T>
void NameTo(const T& obj, ShapeSheetData& d)
{
    // hasName tells ApplyShapeSheetData to write the edited name back.
    d.hasName = true;
    d.name = obj.GetObjectName();
}

} // namespace

void SetShapeSheetRunner(ShapeSheetRunner runner)
{
    Runner() = std::move(runner);
}

ShapeSheetData MakeShapeSheetData(const CBasicObj& obj)
{
    ShapeSheetData d;
    // The generic title stays for any object that no branch below renames.
    d.title = QStringLiteral("对象属性");
    d.protect = obj.GetProtect() != CBasicObj::kFree;
    d.noPrint = obj.GetNoPrint() != 0;

    const Rect b = obj.GetBounds().Normalized();
    // A line is tested before a circle, and both before the box types, so an object matching
    // several types takes the first position.
    const auto* line = dynamic_cast<const CLine*>(&obj);
    const auto* circle = dynamic_cast<const CCircle*>(&obj);
    if (line) {
        d.title = QStringLiteral("直线属性");
        d.position = ShapeSheetData::Position::Line;
        d.x1 = Mm(line->Start().x);
        d.y1 = Mm(line->Start().y);
        d.x2 = Mm(line->End().x);
        d.y2 = Mm(line->End().y);
    } else if (circle) {
        d.position = ShapeSheetData::Position::Circle;
        d.cx = Mm(circle->Centre().x);
        d.cy = Mm(circle->Centre().y);
        d.radius = Mm(circle->Radius());
        d.arcKind = circle->GetArcKind();
        d.startAngle = circle->StartAngle();
        d.endAngle = circle->EndAngle();
        NameTo(*circle, d);
    } else if (dynamic_cast<const CDrawRect*>(&obj) || dynamic_cast<const CRectangle*>(&obj)
               || dynamic_cast<const COutCirPoly*>(&obj) || dynamic_cast<const CImage*>(&obj)) {
        d.position = ShapeSheetData::Position::Box;
        d.left = Mm(b.left);
        d.top = Mm(b.top);
        d.width = Mm(b.Width());
        d.height = Mm(b.Height());
    }
    // Names are gathered apart from the position, for these four types.
    if (const auto* r = dynamic_cast<const CDrawRect*>(&obj))
        NameTo(*r, d);
    if (const auto* r = dynamic_cast<const CRectangle*>(&obj)) {
        // A rectangle replaces whichever title was set above.
        d.title = QStringLiteral("矩形属性");
        NameTo(*r, d);
    }
    if (const auto* r = dynamic_cast<const COutCirPoly*>(&obj))
        NameTo(*r, d);
    if (const auto* r = dynamic_cast<const CFrameImage*>(&obj))
        NameTo(*r, d);

    // Pen values are shown for lines, for any filled object and for framed images.
    const bool shape = line || obj.HasFill() || dynamic_cast<const CFrameImage*>(&obj);
    if (shape) {
        d.hasPen = true;
        d.penStyle = obj.GetPenStyle();
        d.penColor = obj.GetPenColor();
        d.penWidth = obj.GetPenWidth();
    }
    if (obj.HasFill()) {
        d.hasFill = true;
        d.transparent = obj.GetTransparent() != 0;
        // Only the low 24 bits of the fill colour are shown; Apply compares on the same bits, so a
        // different top byte alone does not count as a change.
        d.fillColor = obj.GetFillColor() & 0xFFFFFF;
        d.hatchStyle = obj.GetHatchStyle();
        d.hatchColor = obj.GetHatchColor();
        // The picture mode is set only when the fill image is a CImage, and otherwise stays
        // kNoPicture; a mode that is neither centred nor tiled shows as stretched.
        if (const auto* img = dynamic_cast<const CImage*>(obj.GetFillImage()))
            d.pictureMode = img->GetDisplayMode() == CImage::kCentred ? ShapeSheetData::kCentred
                          : img->GetDisplayMode() == CImage::kTiled   ? ShapeSheetData::kTiled
                                                                      : ShapeSheetData::kStretched;
    }
    if (const auto* a = dynamic_cast<const CArrowLine*>(&obj)) {
        d.hasMarkers = true;
        d.startMarker = MarkerToDialogEntry(a->GetStartMarker());
        d.endMarker = MarkerToDialogEntry(a->GetEndMarker());
    }
    // Closed polylines get no marker values.
    if (const auto* p = dynamic_cast<const CPolyLine*>(&obj); p && p->GetKind() != CPolyLine::kClosed) {
        d.hasMarkers = true;
        d.startMarker = MarkerToDialogEntry(p->GetStartMarker());
        d.endMarker = MarkerToDialogEntry(p->GetEndMarker());
    }
    return d;
}

void ApplyShapeSheetData(CBasicObj& obj, ObjectView& view, const ShapeSheetData& d)
{
    // Invalidated before and after the change, so both the old area and the new one are redrawn.
    obj.Invalidate(view, true);
    switch (d.position) {
    case ShapeSheetData::Position::Line:
        obj.SetRectRaw(Units(d.x1), Units(d.y1), Units(d.x2), Units(d.y2));
        break;
    case ShapeSheetData::Position::Circle:
        if (auto* c = dynamic_cast<CCircle*>(&obj)) {
            // A radius that rounds below 1 unit becomes 1.
            c->SetCircle({Units(d.cx), Units(d.cy)}, std::max(1, Units(d.radius)));
            c->SetArc(int16_t(d.arcKind), int16_t(d.startAngle), int16_t(d.endAngle));
        }
        break;
    case ShapeSheetData::Position::Box: {
        const int32_t l = Units(d.left), t = Units(d.top);
        // Width and height are added to left and top: left 10 mm with width 5 mm gives 100 to 150
        // units.
        obj.SetBounds(l, t, l + Units(d.width), t + Units(d.height));
        break;
    }
    case ShapeSheetData::Position::None: break;
    }
    if (d.hasName) {
        // Only the first type that matches takes the name.
        if (auto* r = dynamic_cast<CDrawRect*>(&obj))
            r->SetObjectName(d.name);
        else if (auto* r = dynamic_cast<CRectangle*>(&obj))
            r->SetObjectName(d.name);
        else if (auto* r = dynamic_cast<CCircle*>(&obj))
            r->SetObjectName(d.name);
        else if (auto* r = dynamic_cast<COutCirPoly*>(&obj))
            r->SetObjectName(d.name);
        else if (auto* r = dynamic_cast<CFrameImage*>(&obj))
            r->SetObjectName(d.name);
    }
    if (d.hasPen) {
        // Choosing another style resets the width to the style's own.
        if (d.penStyle != obj.GetPenStyle())
            obj.SetPenStyle(view, d.penStyle);
        else if (d.penWidth != obj.GetPenWidth())
            obj.SetPenWidth(view, d.penWidth);
        obj.SetPenColor(view, d.penColor);
    }
    if (d.hasFill) {
        // The fill image's display mode is changed in place; kNoPicture removes the image instead.
        if (auto* img = const_cast<CImage*>(dynamic_cast<const CImage*>(obj.GetFillImage()))) {
            if (d.pictureMode == ShapeSheetData::kNoPicture)
                obj.SetFillImage(view, nullptr);
            else
                img->SetDisplayMode(d.pictureMode);
        }
        // The colour is written only when no picture fills the shape and the low 24 bits differ,
        // so an unchanged colour keeps its top byte.
        if (!obj.GetFillImage() && (obj.GetFillColor() & 0xFFFFFF) != d.fillColor)
            obj.SetFillColor(view, d.fillColor);
        // Transparency and hatching are written every time, changed or not.
        obj.SetTransparent(view, d.transparent ? 1 : 0);
        obj.SetHatchStyle(view, d.hatchStyle);
        obj.SetHatchColor(view, d.hatchColor);
    }
    if (d.hasMarkers) {
        if (auto* a = dynamic_cast<CArrowLine*>(&obj))
            a->SetMarkers(MarkerFromDialogEntry(d.startMarker), MarkerFromDialogEntry(d.endMarker));
        else if (auto* p = dynamic_cast<CPolyLine*>(&obj))
            p->SetMarkers(MarkerFromDialogEntry(d.startMarker), MarkerFromDialogEntry(d.endMarker));
    }
    // Any protection level other than free that the object had comes back as kProtected.
    obj.SetProtect(d.protect ? CBasicObj::kProtected : CBasicObj::kFree);
    obj.SetNoPrint(d.noPrint ? 1 : 0);
    obj.Invalidate(view, true);
    // The view is marked modified even when no value changed.
    view.MarkModified();
}

void RunShapeProperties(CBasicObj& obj, ObjectView& view)
{
    // Any document protection, or a missing runner, ends here before the sheet is shown.
    if (view.Protection() != DocProtection::None || !Runner())
        return;
    ShapeSheetData data = MakeShapeSheetData(obj);
    // A cancelled sheet leaves the object untouched and records no undo step.
    if (!Runner()(data))
        return;
    // Undo is recorded before applying, so it holds the object as it was.
    view.RecordUndo(obj);
    ApplyShapeSheetData(obj, view, data);
}

} // namespace lanmo
