#pragma once
// One input for the shape records: the bytes as a stream of stored objects
// of any drawing class, read one after another until the end or the first
// archive error. Every object read is dumped as JSON and drawn; written
// again and read back, it must write the same bytes a second time. Shared by
// the fuzz target and the corpus replay test.

#include "component/draw/draw_json.h"
#include "component/draw/register_draw.h"
#include "component/model/archive.h"
#include "component/model/archive_error.h"
#include "component/model/basic_obj.h"
#include "component/model/object_json.h"
#include "platform/draw/draw_context.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lanmo::fuzz {

class ShapeFuzzView : public ObjectView {
public:
    int Zoom() const override { return 100; }
    int Dpi() const override { return 96; }
    void InvalidateDeviceRect(const Rect&) override {}
    bool ShowsSelection() const override { return false; }
    bool IsSelected(const CBasicObj&) const override { return false; }
    DocProtection Protection() const override { return DocProtection::None; }
    void MarkModified() override {}
    void ReflowPageText(CTablePage&) override {}
};

inline QByteArray StoreShape(const CBasicObj& obj)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObject(&obj);
    ar.Flush();
    return bytes;
}

inline std::unique_ptr<CBasicObj> LoadShape(const QByteArray& bytes)
{
    CArchive ar(bytes.constData(), std::size_t(bytes.size()));
    return ar.ReadOwned<CBasicObj>();
}

// The objects the bytes hold, up to the first error; `complete` tells
// whether the whole input was read.
inline std::vector<std::unique_ptr<CBasicObj>> ReadShapes(const uint8_t* data, std::size_t size, bool* complete)
{
    std::vector<std::unique_ptr<CBasicObj>> shapes;
    if (complete)
        *complete = false;
    try {
        CArchive ar(data, size);
        while (ar.RemainingBytes() > 0 && shapes.size() < 64)
            shapes.push_back(ar.ReadOwned<CBasicObj>());
        if (complete)
            *complete = ar.RemainingBytes() == 0;
    } catch (const ArchiveError&) {
    }
    return shapes;
}

inline void FuzzShapes(const uint8_t* data, std::size_t size)
{
    RegisterDrawClasses();
    RegisterDrawJson();
    const auto shapes = ReadShapes(data, size, nullptr);
    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    ShapeFuzzView view;
    DrawContext dc(canvas, DeviceKind::Image, view.Dpi(), view.Zoom());
    for (const auto& shape : shapes) {
        if (!shape)
            continue;
        (void)ObjectToJson(*shape);
        shape->Draw(view, dc);
        const QByteArray first = StoreShape(*shape);
        std::unique_ptr<CBasicObj> again;
        try {
            again = LoadShape(first);
        } catch (const ArchiveError&) {
            std::abort();   // what was written must read back
        }
        if (!again || StoreShape(*again) != first)
            std::abort();
    }
}

} // namespace lanmo::fuzz
