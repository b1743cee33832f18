#pragma once
// COleObj: an embedded or linked object of another application on the
// page. Its client item keeps the object's storage byte for byte; the
// object draws the item's cached presentation in its rectangle. There are
// no object servers here, so it is never activated and offers no verbs.

#include "component/draw/ole_item.h"
#include "component/model/basic_obj.h"

#include <memory>

namespace lanmo {

class COleObj : public CBasicObj {
    LANMO_DECLARE_CLASS(COleObj)

public:
    COleObj() = default;

    // The CBasicObj record, the two words, the item as an object reference,
    // then (schema 2001) the wrap mode and distances.
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;

    void SetItem(std::unique_ptr<COleItem> item) { item_ = std::move(item); }
    const COleItem* Item() const { return item_.get(); }
    uint32_t FirstWord() const { return words_[0]; }
    uint32_t SecondWord() const { return words_[1]; }

private:
    uint32_t words_[2] = {0, 0};   // kept as read
    std::unique_ptr<COleItem> item_;
};

} // namespace lanmo
