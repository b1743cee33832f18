/*
 * Implements the metafile frame: archiving after the base record and pen fields, deep copying,
 * drawing the picture and then its outline, loading from a file, and resizing to the picture's
 * natural size. A new frame has the null pen style, so no outline is drawn until another style is
 * set.
 */
#include "component/draw/wmf_frame.h"

#include "component/model/archive.h"
#include "platform/draw/draw_context.h"

#include <QFile>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CWMFFrame, CBasicObj, 2001)

CWMFFrame::CWMFFrame() : WithPen<CBasicObj>(ShapePen{kPenNull, 0, 1}) {}

void CWMFFrame::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    SerializePenFields(ar);
    // Loading must read in the same order that storing writes: base record, pen, word, metafile.
    if (ar.IsStoring()) {
        ar.WriteUInt32(word_);
        ar.WriteObject(metafile_.get());
    } else {
        word_ = ar.ReadUInt32();
        metafile_ = ar.ReadOwned<CMetaFile>();
    }
}

void CWMFFrame::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CWMFFrame*>(&other)) {
        pen_ = o->pen_;
        word_ = o->word_;
        // The copy gets its own metafile, so the two frames never share one; an empty source gives
        // an empty copy.
        metafile_ = o->metafile_ ? std::make_unique<CMetaFile>(*o->metafile_) : nullptr;
    }
}

void CWMFFrame::Draw(ObjectView& view, DrawContext& dc)
{
    const Rect d = dc.ToDevice(GetBounds().Normalized());
    if (metafile_)
        metafile_->Play(dc, d);
    if (pen_.style != kPenNull) {
        DrawContext::Saver keep(dc);
        // Moving the origin to the frame's corner lets the outline be drawn from (0,0) at the
        // device width and height, and the null brush keeps the picture visible inside it.
        dc.MoveOrigin(d.left, d.top);
        dc.SetLinePen(pen_.style, pen_.color, pen_.width);
        dc.SetBrush(Brush::Null());
        dc.Rectangle({0, 0, d.Width(), d.Height()});
    }
    CBasicObj::Draw(view, dc);
}

bool CWMFFrame::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    auto picture = CMetaFile::FromFileData(file.readAll());
    if (!picture)
        return false;
    metafile_ = std::make_unique<CMetaFile>(std::move(*picture));
    return true;
}

Size CWMFFrame::NaturalSize() const
{
    return metafile_ ? metafile_->NaturalSize() : Size{};
}

void CWMFFrame::FitToNaturalSize(ObjectView& view)
{
    const Size natural = NaturalSize();
    if (natural.cx <= 0 || natural.cy <= 0)
        return;
    const Rect r = GetBounds();
    Invalidate(view, true);
    // The top-left corner stays where it is: bounds (100,200)-(300,300) with a natural size of
    // 500x400 become (100,200)-(600,600). Invalidating before and after repaints both the old area
    // and the new one.
    SetBounds(r.left, r.top, r.left + natural.cx, r.top + natural.cy);
    Invalidate(view, true);
    view.MarkModified();
}

} // namespace lanmo
