/*
 * Stores and draws an embedded object. Its archive record adds two words kept as read, then the
 * COleItem as an object reference. Drawing passes the object's normalized bounds, in device
 * pixels, to the item's presentation.
 */
#include "component/draw/ole_obj.h"

#include "component/model/archive.h"
#include "platform/draw/draw_context.h"

namespace lanmo {

LANMO_IMPLEMENT_CLASS(COleObj, CBasicObj, 2001)

void COleObj::Serialize(CArchive& ar)
{
    CBasicObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteUInt32(words_[0]);
        ar.WriteUInt32(words_[1]);
        ar.WriteObject(item_.get());
        SerializeWrap(ar);
    } else {
        const int schema = ar.StoredSchema();
        words_[0] = ar.ReadUInt32();
        words_[1] = ar.ReadUInt32();
        item_ = ar.ReadOwned<COleItem>();
        // Records stored with a schema below 2001 end after the item and carry no wrap fields.
        if (schema >= 2001)
            SerializeWrap(ar);
    }
}

void COleObj::CopyFrom(const CBasicObj& other)
{
    CBasicObj::CopyFrom(other);
    if (const auto* o = dynamic_cast<const COleObj*>(&other)) {
        words_[0] = o->words_[0];
        words_[1] = o->words_[1];
        // The copy gets a new item built from the same storage bytes, so its presentation is
        // parsed again on first use.
        item_ = o->item_ ? std::make_unique<COleItem>(o->item_->Storage()) : nullptr;
    }
}

void COleObj::Draw(ObjectView& view, DrawContext& dc)
{
    if (item_)
        item_->DrawPresentation(dc, dc.ToDevice(GetBounds().Normalized()));
    CBasicObj::Draw(view, dc);
}

} // namespace lanmo
