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
    FuzzCanvas canvas;
    FuzzView& view = canvas.view;
    DrawContext& dc = canvas.dc;
    for (const auto& shape : shapes) {
        if (!shape)
            continue;
        (void)ObjectToJson(*shape);
        // What drawing a page does: ask whether the shape shows, test it
        // against a small area, then draw it.
        (void)shape->IsVisibleOn(view, dc);
        (void)shape->IntersectsRect(view, {10, 10, 11, 11});
        shape->Draw(view, dc);
        RequireStableRecord(*shape);
    }
}

} // namespace lanmo::fuzz
