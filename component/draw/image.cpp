/*
 * Keeps a bitmap and a display mode, and paints the bitmap into a device box either stretched,
 * centred at its natural size or tiled at that size. The natural size comes from the bitmap's
 * pixels and a dpi. SetBitmap and each screen drawing refresh it, and it is not stored in the
 * archive. Draw moves the origin to the object's top-left through DrawPictureIn and leaves the
 * choice of mode to DrawPicture. LoadPicture builds an image from a file.
 */
#include "component/draw/image.h"

#include "component/model/archive.h"
#include "component/model/protection.h"
#include "platform/atomic_file.h"
#include "platform/draw/draw_context.h"
#include "platform/muldiv.h"
#include "platform/prompt.h"

#include <QFile>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CImage, CBasicObj, 2000)

void CImage::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    bitmap_.Serialize(ar);
    if (ar.IsStoring())
        ar.WriteInt32(displayMode_);
    else
        displayMode_ = ar.ReadInt32();
}

void CImage::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CImage*>(&other)) {
        bitmap_ = o->bitmap_;
        displayMode_ = o->displayMode_;
        natural_ = o->natural_;
    }
}

void CImage::SetBitmap(ObjectView* view, const CDibmap& bitmap)
{
    bitmap_ = bitmap;
    // Without a view, the natural size is computed at 96 dpi.
    natural_ = NaturalSize(view ? view->Dpi() : 96);
    if (view)
        view->MarkModified();
}

Size CImage::NaturalSize(int dpi) const
{
    if (dpi <= 0)
        return {};
    // Each pixel counts as 254 / dpi units: 96 pixels at 96 dpi give MulDiv(96, 25400, 9600) =
    // 254.
    return {MulDiv(bitmap_.PixelWidth(), 25400, dpi * 100), MulDiv(bitmap_.PixelHeight(), 25400, dpi * 100)};
}

void CImage::FitToNaturalSize(ObjectView& view)
{
    natural_ = NaturalSize(view.Dpi());
    const Rect r = GetBounds();
    Invalidate(view, true);
    SetBounds(r.left, r.top, r.left + natural_.cx, r.top + natural_.cy);
    Invalidate(view, true);
    view.MarkModified();
}

bool CImage::SaveBitmap(const QString& path) const
{
    if (WriteFileAtomically(path, bitmap_.Bytes()))
        return true;
    ShowMessage(path + QStringLiteral(" : Write file error!"), ComponentCaption(), PromptIcon::Error);
    return false;
}

void CImage::DrawPicture(DrawContext& dc, const Rect& box) const
{
    const QImage& img = bitmap_.Image();
    if (img.isNull() || box.IsEmpty())
        return;
    const int pw = img.width(), ph = img.height();
    // Any mode other than centred or tiled, including unknown values, stretches the whole picture
    // over the box.
    if (displayMode_ != kCentred && displayMode_ != kTiled) {
        dc.DrawImage(box, img, {0, 0, pw, ph});
        return;
    }
    // Until a drawing has set natural_, the size at 96 dpi is used.
    const Size natural = natural_.cx > 0 ? natural_ : NaturalSize(96);
    const int nw = dc.ToDevice(natural.cx), nh = dc.ToDevice(natural.cy);
    if (nw <= 0 || nh <= 0)
        return;
    const int bw = box.Width(), bh = box.Height();
    if (displayMode_ == kCentred) {
        const int w = std::min(bw, nw), h = std::min(bh, nh);
        const int x = box.left + (bw - w) / 2, y = box.top + (bh - h) / 2;
        // A box smaller than the natural size shows the middle of the picture. Example: box 100
        // wide, natural width 200 device pixels, picture 400 pixels wide: w = 100, sx = MulDiv(50,
        // 400, 200) = 100, sw = 200, which is the middle half of the source.
        const int sx = MulDiv((nw - w) / 2, pw, nw), sy = MulDiv((nh - h) / 2, ph, nh);
        const int sw = std::max(1, MulDiv(w, pw, nw)), sh = std::max(1, MulDiv(h, ph, nh));
        dc.DrawImage({x, y, x + w, y + h}, img, {sx, sy, sx + sw, sy + sh});
        return;
    }
    // Tiled: whole copies from the top-left, the last column and row cut.
    const int64_t tiles = (int64_t(bw) / nw + 1) * (int64_t(bh) / nh + 1);
    // Above 20000 tiles, the picture is scaled once to tile size and painted as a brush pattern
    // anchored at the box's top-left, instead of one DrawImage call per tile.
    if (tiles > 20000) {
        // Very small tiles: one scaled copy as a brush pattern.
        const QImage tile = img.scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPainter& p = dc.painter();
        p.save();
        p.setBrushOrigin(box.left, box.top);
        p.fillRect(QRect(box.left, box.top, bw, bh), QBrush(tile));
        p.restore();
        return;
    }
    for (int y = 0; y < bh; y += nh) {
        // A cut tile at the right or bottom takes the matching share of the source from its
        // top-left, at least one pixel.
        const int h = std::min(nh, bh - y);
        const int sh = std::max(1, MulDiv(h, ph, nh));
        for (int x = 0; x < bw; x += nw) {
            const int w = std::min(nw, bw - x);
            const int sw = std::max(1, MulDiv(w, pw, nw));
            dc.DrawImage({box.left + x, box.top + y, box.left + x + w, box.top + y + h}, img, {0, 0, sw, sh});
        }
    }
}

void CImage::DrawPictureIn(DrawContext& dc, const Rect& d) const
{
    DrawContext::Saver keep(dc);
    dc.MoveOrigin(d.left, d.top);
    DrawPicture(dc, {0, 0, d.Width(), d.Height()});
}

void CImage::Draw(ObjectView& view, DrawContext& dc)
{
    if (!dc.IsPrinting())
        natural_ = NaturalSize(dc.dpi());
    DrawPictureIn(dc, dc.ToDevice(GetBounds().Normalized()));
    CBasicObj::Draw(view, dc);
}

std::unique_ptr<CImage> LoadPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = file.readAll();
    bool tooLarge = false;
    auto bitmap = CDibmap::FromFileData(data, &tooLarge);
    // The flag tells a picture too large for memory apart from an unreadable one; only the first
    // case shows a message.
    if (!bitmap) {
        if (tooLarge)
            ShowMessage(QStringLiteral("Allocate DIB memory error!"), ComponentCaption(), PromptIcon::Error);
        return nullptr;
    }
    auto image = std::make_unique<CImage>();
    image->SetBitmap(nullptr, *bitmap);
    return image;
}

} // namespace lanmo
