#pragma once
// CFrameImage: the picture object of the insert-picture command, a CImage
// with a frame pen, a keep-aspect flag and a name.

#include "component/draw/with_pen.h"
#include "component/draw/image.h"

namespace lanmo {

class CFrameImage : public WithPen<CImage> {
    LANMO_DECLARE_CLASS(CFrameImage)

public:
    CFrameImage();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;

    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }
    bool KeepsAspect() const { return keepAspect_ != 0; }
    void SetKeepAspect(bool on) { keepAspect_ = on ? 1 : 0; }
    uint32_t ExtraWord() const { return extra_; }

private:
    int32_t keepAspect_ = 0;
    GbkString name_;
    uint32_t extra_ = 0x010101;   // kept as read
};

} // namespace lanmo
