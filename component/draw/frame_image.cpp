/*
 * Adds a frame pen, a keep-aspect flag, a name and an extra word to a picture object. Serialize
 * writes every field, but when reading it takes each later field only if the stored schema is new
 * enough, so older files leave the defaults in place. Draw paints the picture and then the frame
 * over it. MoveHandleTo keeps the bitmap's pixel ratio while the flag is set.
 */
#include "component/draw/frame_image.h"

#include "component/draw/shape_support.h"
#include "component/model/archive.h"

#include <cmath>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CFrameImage, CImage, 2004)

CFrameImage::CFrameImage() : WithPen<CImage>(ShapePen{kPenNull, 0, 1}) {}

void CFrameImage::Serialize(CArchive& ar)
{
    CImage::Serialize(ar);
    if (ar.IsStoring()) {
        SerializePenFields(ar);
        ar.WriteInt32(keepAspect_);
        SerializeWrap(ar);
        ar.WriteString(name_);
        ar.WriteUInt32(extra_);
    } else {
        const int schema = ar.StoredSchema();
        SerializePenFields(ar);
        if (schema >= 2001)
            keepAspect_ = ar.ReadInt32();
        if (schema >= 2002)
            SerializeWrap(ar);
        if (schema >= 2003)
            name_ = ar.ReadString();
        if (schema >= 2004)
            extra_ = ar.ReadUInt32();
    }
}

void CFrameImage::CopyFrom(const CBasicObj& other)
{
    CImage::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CFrameImage*>(&other)) {
        pen_ = o->pen_;
        keepAspect_ = o->keepAspect_;
        name_ = o->name_;
        extra_ = o->extra_;
    }
}

void CFrameImage::Draw(ObjectView& view, DrawContext& dc)
{
    // The natural size follows the screen's dpi; printing keeps the size from the last screen
    // drawing.
    if (!dc.IsPrinting())
        natural_ = NaturalSize(dc.dpi());
    const Rect d = dc.ToDevice(GetBounds().Normalized());
    DrawPictureIn(dc, d);
    if (pen_.style != kPenNull) {
        DrawContext::Saver keep(dc);
        dc.MoveOrigin(d.left, d.top);
        dc.SetLinePen(pen_.style, pen_.color, pen_.width);
        // A null brush keeps the frame rectangle from covering the picture it surrounds.
        dc.SetBrush(Brush::Null());
        dc.Rectangle({0, 0, d.Width(), d.Height()});
    }
    CBasicObj::Draw(view, dc);
}

bool CFrameImage::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    const int pw = bitmap_.PixelWidth(), ph = bitmap_.PixelHeight();
    // Without a picture there is no ratio to keep: resize freely.
    if (!keepAspect_ || pw <= 0 || ph <= 0 || handle < 1 || handle > 8)
        return CImage::MoveHandleTo(handle, point, view);
    if (!ResizeAllowed(*this, view))
        return false;
    const Rect old = GetBounds();
    Rect r = BoundsWithHandleAt(handle, point);
    const bool corner = handle == 1 || handle == 3 || handle == 5 || handle == 7;
    const bool horizontal = handle == 2 || handle == 6;
    bool widthLeads = horizontal;
    // On a corner handle, the dimension that changed more leads. Example: a 200 by 100 pixel
    // picture in a 200 by 100 box, dragged by handle 5 to 300 by 120: the width changed by 100 and
    // the height by 20, so the width leads and the height becomes 300 * 100 / 200 = 150.
    if (corner)
        widthLeads = std::abs(int64_t(r.Width()) - old.Width()) >= std::abs(int64_t(r.Height()) - old.Height());
    const bool movesLeft = handle == 1 || handle == 2 || handle == 3;
    const bool movesTop = handle == 1 || handle == 7 || handle == 8;
    if (widthLeads) {
        const int32_t h = int32_t(int64_t(r.Width()) * ph / pw);
        if (movesTop)
            r.top = r.bottom - h;
        else
            r.bottom = r.top + h;
    } else {
        const int32_t w = int32_t(int64_t(r.Height()) * pw / ph);
        if (movesLeft)
            r.left = r.right - w;
        else
            r.right = r.left + w;
    }
    // Invalidating before and after the change repaints both the old area and the new one.
    Invalidate(view, true);
    SetRectRaw(r.left, r.top, r.right, r.bottom);
    Invalidate(view, true);
    view.MarkModified();
    return true;
}

void CFrameImage::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    AppendPropertiesItem(menu, "图片属性");
}

} // namespace lanmo
