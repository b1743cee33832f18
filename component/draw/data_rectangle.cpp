/*
 * Stores and draws one chart data mark. The value is written as the two 32-bit halves of its
 * double, followed by the label and the mark settings. Mark kinds 5 and 6 draw a small marker
 * centred on the top middle of the bounds instead of the rectangle.
 */
#include "component/draw/data_rectangle.h"

#include "component/model/archive.h"

#include <bit>
#include <cstring>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CDataRectangle, CRectangle, 2000)

CDataRectangle::CDataRectangle()
{
    transparent_ = 0;
}

void CDataRectangle::Serialize(CArchive& ar)
{
    // Goes straight to CFilledObj's fields and the pen, without calling CRectangle::Serialize.
    CFilledObj::Serialize(ar);
    SerializePenFields(ar);
    if (ar.IsStoring()) {
        // The low half is written first. The value 1.0 (bits 0x3FF0000000000000) is written as 0,
        // then 0x3FF00000.
        const uint64_t bits = std::bit_cast<uint64_t>(value_);
        ar.WriteUInt32(uint32_t(bits));
        ar.WriteUInt32(uint32_t(bits >> 32));
        ar.WriteString(label_);
        ar.WriteInt32(markKind_);
        ar.WriteInt32(showValue_);
        // markerShape_ is written only for kinds 5 and 6. Reading must test the kind it has just
        // read, so markKind_ has to come before the shape in the record.
        if (markKind_ == 5 || markKind_ == 6)
            ar.WriteInt32(markerShape_);
    } else {
        const uint64_t lo = ar.ReadUInt32();
        const uint64_t hi = ar.ReadUInt32();
        value_ = std::bit_cast<double>(lo | (hi << 32));
        label_ = ar.ReadString();
        markKind_ = ar.ReadInt32();
        showValue_ = ar.ReadInt32();
        if (markKind_ == 5 || markKind_ == 6)
            markerShape_ = ar.ReadInt32();
    }
}

void CDataRectangle::CopyFrom(const CBasicObj& other)
{
    CRectangle::CopyFrom(other);
    if (const auto* o = dynamic_cast<const CDataRectangle*>(&other)) {
        value_ = o->value_;
        label_ = o->label_;
        markKind_ = o->markKind_;
        showValue_ = o->showValue_;
        markerShape_ = o->markerShape_;
    }
}

void CDataRectangle::Draw(ObjectView& view, DrawContext& dc)
{
    if (markKind_ != 5 && markKind_ != 6) {
        DrawRectangle(view, dc);
        CBasicObj::Draw(view, dc);
        return;
    }
    const Rect b = GetBounds().Normalized();
    const Point mid = dc.ToDevice(Point{b.left + b.Width() / 2, b.top});
    // The marker box is a square with sides of about dc.ToDevice(16), centred on the top middle of
    // the bounds.
    const int half = dc.ToDevice(16) / 2;
    const Rect box{mid.x - half, mid.y - half, mid.x + half, mid.y + half};
    const Brush fill = Brush::Solid(fillColor_ & 0xFFFFFF);
    // Shapes 0 and 4 draw nothing, 1 a filled square, 3 an upward triangle, and any other value an
    // ellipse. The fill colour keeps only its low 24 bits.
    switch (markerShape_) {
    case 0:
    case 4: break;   // no marker
    case 1: dc.FillRect(box, fill); break;
    case 3: {
        const Point tri[] = {{box.left, box.bottom}, {mid.x, box.top}, {box.right, box.bottom}};
        dc.FillRegion(Region::FromPolygon(tri), fill);
        break;
    }
    default: dc.FillRegion(Region::FromEllipse(box), fill); break;
    }
    CBasicObj::Draw(view, dc);
}

} // namespace lanmo
