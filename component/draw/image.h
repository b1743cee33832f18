#pragma once
// CImage: a bitmap in a box on the page, centred, tiled or stretched. Also
// the page background picture of a work form and the fill picture of filled
// shapes.

#include "component/draw/dibmap.h"
#include "component/model/basic_obj.h"

#include <QString>

#include <memory>

namespace lanmo {

class DrawContext;

class CImage : public CBasicObj {
    LANMO_DECLARE_CLASS(CImage)

public:
    enum DisplayMode : int32_t { kCentred = 0, kTiled = 1, kStretched = 2 };

    CImage() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;

    // Replaces the bitmap by a copy and recomputes the natural size.
    void SetBitmap(ObjectView* view, const CDibmap& bitmap);
    const CDibmap& Bitmap() const { return bitmap_; }
    int32_t GetDisplayMode() const { return displayMode_; }
    void SetDisplayMode(int32_t mode) { displayMode_ = mode; }
    // Natural size in units at 100 % on a device of `dpi`.
    Size NaturalSize(int dpi) const;
    // right = left + natural width, bottom = top + natural height, at the
    // view's resolution (after the insert-picture command loads a file).
    void FitToNaturalSize(ObjectView& view);
    // Writes the BMP bytes to the file (replacing it only once all are
    // written). On failure shows the path followed by " : Write file error!"
    // and returns false.
    bool SaveBitmap(const QString& path) const;

    // The picture in a box given in device pixels relative to the context's
    // origin (the box's top-left is where a tiled picture starts).
    void DrawPicture(DrawContext& dc, const Rect& deviceBox) const;
    // The picture in a box given in device pixels: the context's origin is
    // moved to the box's top-left for the drawing and put back after.
    void DrawPictureIn(DrawContext& dc, const Rect& deviceRect) const;

protected:
    CDibmap bitmap_;
    int32_t displayMode_ = kStretched;
    Size natural_;   // units, at the dpi of the last screen drawing
};

// A picture from a BMP, JPEG or PNG file, decoded in memory; none when the
// file cannot be read or is not a picture. A picture too large for memory
// shows "Allocate DIB memory error!" and gives none.
std::unique_ptr<CImage> LoadPicture(const QString& path);

} // namespace lanmo
