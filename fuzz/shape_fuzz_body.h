#pragma once
// One input for the shape records: the bytes as a stream of stored objects
// of any drawing class, read one after another until the end or the first
// archive error. Every object read is dumped as JSON and drawn; written
// again and read back, it must write the same bytes a second time. Shared by
// the fuzz target and the corpus replay test.

#include "component/draw/draw_json.h"
#include "component/draw/register_draw.h"
#include "component/model/object_json.h"
#include "fuzz/fuzz_objects.h"
#include "platform/draw/draw_context.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lanmo::fuzz {

inline QByteArray StoreShape(const CBasicObj& obj)
{
    return StoreObject(obj);
}

// The objects the bytes hold, up to the first error; `complete` tells
// whether the whole input was read.
inline std::vector<std::unique_ptr<CBasicObj>> ReadShapes(const uint8_t* data, std::size_t size, bool* complete)
{
    return ReadObjects(data, size, 64, complete);
}

inline void FuzzShapes(const uint8_t* data, std::size_t size)
{
    RegisterDrawClasses();
    RegisterDrawJson();
    const auto shapes = ReadShapes(data, size, nullptr);
    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    FuzzView view;
    DrawContext dc(canvas, DeviceKind::Image, view.Dpi(), view.Zoom());
    for (const auto& shape : shapes) {
        if (!shape)
            continue;
        (void)ObjectToJson(*shape);
        shape->Draw(view, dc);
        RequireStableRecord(*shape);
    }
}

} // namespace lanmo::fuzz
