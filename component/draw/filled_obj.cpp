/*
 * Stores, copies and paints an object's fill: a solid colour, a hatch laid over it, or a picture
 * that replaces both. Each setter changes its field and then calls Changed, which repaints the
 * object and marks the view modified. The Fill* painters check HasPaint and then go through
 * PaintFill, which removes the pen and lets PaintFillPasses run the colour pass and then the hatch
 * pass. FillBox draws the picture instead when there is one.
 */
#include "component/draw/filled_obj.h"

#include "component/draw/image.h"
#include "component/model/archive.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CFilledObj, CBasicObj, 2000)

CFilledObj::CFilledObj() = default;
CFilledObj::~CFilledObj() = default;

void CFilledObj::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    // The four fill fields are written only when transparent_ is 0, and reading applies the same
    // test, so a transparent object loads with whatever fill fields it already had.
    if (ar.IsStoring()) {
        ar.WriteInt32(transparent_);
        if (transparent_ == 0) {
            ar.WriteObject(fillImage_.get());
            ar.WriteUInt32(fillColor_);
            ar.WriteInt32(hatchStyle_);
            ar.WriteUInt32(hatchColor_);
        }
    } else {
        transparent_ = ar.ReadInt32();
        if (transparent_ == 0) {
            fillImage_ = ar.ReadOwned<CImage>();
            fillColor_ = ar.ReadUInt32();
            hatchStyle_ = ar.ReadInt32();
            hatchColor_ = ar.ReadUInt32();
        }
    }
}

void CFilledObj::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CFilledObj*>(&other)) {
        transparent_ = o->transparent_;
        fillColor_ = o->fillColor_;
        hatchStyle_ = o->hatchStyle_;
        hatchColor_ = o->hatchColor_;
        // The old picture is dropped before the copy, so a source without a picture also leaves
        // this object without one.
        fillImage_.reset();
        if (o->fillImage_) {
            std::unique_ptr<CBasicObj> copy = o->fillImage_->Clone();
            fillImage_.reset(static_cast<CImage*>(copy.release()));
        }
    }
}

void CFilledObj::Changed(ObjectView& view)
{
    Invalidate(view, false);
    view.MarkModified();
}

void CFilledObj::SetFillColor(ObjectView& view, uint32_t colour)
{
    fillColor_ = colour;
    // A picture would otherwise hide the new colour, since HasPaint and PaintFillPasses both do
    // nothing while one is set.
    fillImage_.reset();
    Changed(view);
}

void CFilledObj::SetFillImage(ObjectView& view, std::unique_ptr<CSerializable> image)
{
    if (image && image->IsKindOf(CImage::StaticClass())) {
        fillImage_.reset(static_cast<CImage*>(image.release()));
        const Size s = GetSize();
        fillImage_->SetRectRaw(0, 0, s.cx, s.cy);
        // Setting transparent_ to 0 also makes Serialize write the picture, which it skips for
        // transparent objects.
        transparent_ = 0;
    } else {
        fillImage_.reset();
    }
    Changed(view);
}

const CSerializable* CFilledObj::GetFillImage() const
{
    return fillImage_.get();
}

void CFilledObj::SetHatchStyle(ObjectView& view, int style)
{
    hatchStyle_ = style;
    Changed(view);
}

void CFilledObj::SetHatchColor(ObjectView& view, uint32_t colour)
{
    hatchColor_ = colour;
    Changed(view);
}

void CFilledObj::SetTransparent(ObjectView& view, int transparent)
{
    transparent_ = transparent;
    Changed(view);
}

// Paints a figure with the object's fill: the solid colour, then the hatch
// over it, with no outline.
template <class Paint>
void CFilledObj::PaintFill(DrawContext& dc, Paint&& paint) const
{
    DrawContext::Saver keep(dc);
    // A null pen keeps the filled figure from getting an outline; the saver puts the caller's pen
    // back afterwards.
    dc.SetPen({kPenNull, 0, 1});
    PaintFillPasses(dc, paint);
}

void CFilledObj::FillPolygon(DrawContext& dc, std::span<const Point> pts) const
{
    if (!HasPaint())
        return;
    PaintFill(dc, [&] { dc.Polygon(pts); });
}

void CFilledObj::FillEllipse(DrawContext& dc, const Rect& r) const
{
    if (!HasPaint())
        return;
    PaintFill(dc, [&] { dc.FillRegion(Region::FromEllipse(r), dc.brush()); });
}

void CFilledObj::FillRoundRect(DrawContext& dc, const Rect& r, int cw, int ch) const
{
    if (!HasPaint())
        return;
    PaintFill(dc, [&] { dc.FillRegion(Region::FromRoundRect(r, cw, ch), dc.brush()); });
}

void CFilledObj::FillRegion(DrawContext& dc, const Region& region) const
{
    if (!HasPaint())
        return;
    PaintFill(dc, [&] { dc.FillRegion(region, dc.brush()); });
}

void CFilledObj::FillBox(ObjectView& view, DrawContext& dc) const
{
    (void)view;
    // Normalizing first keeps the box's width and height positive when the bounds are stored
    // inverted.
    const Rect d = dc.ToDevice(GetBounds().Normalized());
    if (fillImage_) {
        fillImage_->DrawPictureIn(dc, d);
        return;
    }
    DrawContext::Saver keep(dc);
    dc.MoveOrigin(d.left, d.top);
    const Rect box{0, 0, d.Width(), d.Height()};
    PaintFill(dc, [&] { dc.FillRect(box, dc.brush()); });
}

} // namespace lanmo
