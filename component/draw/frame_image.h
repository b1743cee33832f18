#pragma once
// CFrameImage: the picture object of the insert-picture command, a CImage
// with a frame pen, a keep-aspect flag and a name.

#include "component/draw/filled_obj.h"
#include "component/draw/image.h"

namespace lanmo {

class CFrameImage : public CImage {
    LANMO_DECLARE_CLASS(CFrameImage)

public:
    CFrameImage();

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    bool MoveHandleTo(int handle, Point point, ObjectView& view) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;
    void ShowProperties(ObjectView& view) override;

    void SetPenStyle(ObjectView& view, int style) override;
    int GetPenStyle() const override { return pen_.style; }
    void SetPenColor(ObjectView& view, uint32_t colour) override;
    uint32_t GetPenColor() const override { return pen_.color; }
    void SetPenWidth(ObjectView& view, int width) override;
    int GetPenWidth() const override { return pen_.width; }
    GbkString GetObjectName() const { return name_; }
    void SetObjectName(const GbkString& name) { name_ = name; }
    bool KeepsAspect() const { return keepAspect_ != 0; }
    void SetKeepAspect(bool on) { keepAspect_ = on ? 1 : 0; }
    uint32_t ExtraWord() const { return extra_; }

private:
    ShapePen pen_{kPenNull, 0, 1};
    int32_t keepAspect_ = 0;
    GbkString name_;
    uint32_t extra_ = 0x010101;   // kept as read
};

} // namespace lanmo
