#pragma once
// CFilledObj: a page object with a fill (colour, hatch over it, or a picture
// in its box). Base of most shapes, of text objects and of charts.

#include "component/model/basic_obj.h"
#include "platform/draw/draw_context.h"

#include <memory>
#include <span>

namespace lanmo {

class CImage;

class CFilledObj : public CBasicObj {
    LANMO_DECLARE_CLASS(CFilledObj)

public:
    static constexpr uint32_t kDefaultFillColor = 0xFF000000;

    CFilledObj();
    ~CFilledObj() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;

    void SetFillColor(ObjectView& view, uint32_t colour) override;
    bool HasFill() const override { return true; }
    uint32_t GetFillColor() const override { return fillColor_; }
    // Takes a CImage (anything else is deleted); the picture gets the box
    // (0, 0, width, height) and the object stops being transparent.
    void SetFillImage(ObjectView& view, std::unique_ptr<CSerializable> image) override;
    const CSerializable* GetFillImage() const override;
    CImage* FillImage() const { return fillImage_.get(); }
    void SetHatchStyle(ObjectView& view, int style) override;
    int GetHatchStyle() const override { return hatchStyle_; }
    void SetHatchColor(ObjectView& view, uint32_t colour) override;
    uint32_t GetHatchColor() const override { return hatchColor_; }
    void SetTransparent(ObjectView& view, int transparent) override;
    int GetTransparent() const override { return transparent_; }

    // Field setters without invalidation, for construction and tests.
    void SetFill(int32_t transparent, uint32_t colour, int32_t hatchStyle = kHatchNone, uint32_t hatchColour = 0)
    {
        transparent_ = transparent;
        fillColor_ = colour;
        hatchStyle_ = hatchStyle;
        hatchColor_ = hatchColour;
    }

protected:
    // The fill painters, in device pixels relative to the context's origin.
    // None paints when a fill picture is set (the rectangle painter draws the
    // picture instead).
    void FillPolygon(DrawContext& dc, std::span<const Point> devicePts) const;
    void FillEllipse(DrawContext& dc, const Rect& deviceRect) const;
    void FillRoundRect(DrawContext& dc, const Rect& deviceRect, int cornerW, int cornerH) const;
    void FillRegion(DrawContext& dc, const Region& deviceRegion) const;
    // Paints (0, 0, width, height) with the origin at the object's top-left.
    void FillBox(ObjectView& view, DrawContext& dc) const;
    bool HasPaint() const { return !fillImage_ && (!transparent_ || hatchStyle_ != kHatchNone); }
    // The passes of a colour-and-hatch fill: sets the solid brush (unless
    // transparent) and calls `paint`, then the hatch brush (when there is a
    // hatch) and calls it again. Nothing with a fill picture. The pen is the
    // caller's. Returns whether `paint` ran at all.
    template <class Paint>
    bool PaintFillPasses(DrawContext& dc, Paint&& paint) const
    {
        if (fillImage_)
            return false;
        bool painted = false;
        if (transparent_ == 0) {
            dc.SetBrush(Brush::Solid(fillColor_ & 0xFFFFFF));
            paint();
            painted = true;
        }
        if (hatchStyle_ != kHatchNone) {
            dc.SetBrush(Brush::Hatched(hatchStyle_, hatchColor_ & 0xFFFFFF));
            paint();
            painted = true;
        }
        return painted;
    }
    void Changed(ObjectView& view);

    int32_t transparent_ = 1;
    std::unique_ptr<CImage> fillImage_;
    uint32_t fillColor_ = kDefaultFillColor;
    int32_t hatchStyle_ = kHatchNone;
    uint32_t hatchColor_ = 0;

private:
    // Used by the fill painters above only.
    template <class Paint>
    void PaintFill(DrawContext& dc, Paint&& paint) const;
};

// Pen fields shared by the shapes (not a stored class).
struct ShapePen {
    int32_t style = kPenSolid;
    uint32_t color = 0;
    int32_t width = 2;
};

} // namespace lanmo
