#pragma once
// One input for the text records: the bytes as a stream of stored objects of
// any class, read one after another until the end or the first archive
// error. Every text box read is written again and must read back to the same
// bytes; then it is dumped, laid out, hit-tested and drawn, all of which
// must cope with whatever rows and runs the file held. Shared by the fuzz
// target and the corpus replay test.

#include "component/draw/register_draw.h"
#include "component/model/register_model.h"
#include "component/text/register_text.h"
#include "component/text/text_dump.h"
#include "component/text/text_layout_dump.h"
#include "component/text/text_obj.h"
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
inline std::vector<std::unique_ptr<CBasicObj>> ReadTextObjects(const uint8_t* data, std::size_t size,
                                                                bool* complete)
{
    return ReadObjects(data, size, 16, complete);
}

inline void FuzzText(const uint8_t* data, std::size_t size)
{
    RegisterModelClasses();
    RegisterDrawClasses();
    RegisterTextClasses();
    const auto objects = ReadTextObjects(data, size, nullptr);
    FuzzCanvas canvas;
    FuzzView& view = canvas.view;
    DrawContext& dc = canvas.dc;
    for (const auto& obj : objects) {
        if (!obj)
            continue;
        RequireStableRecord(*obj);
        auto* box = dynamic_cast<CTextObj*>(obj.get());
        if (!box)
            continue;
        // Layout of hostile boxes is bounded by the box, not by the input:
        // keep them small so that one input stays quick.
        const Rect b = box->GetBounds();
        box->SetBounds(0, 0, std::clamp(b.Width(), -100, 2000), std::clamp(b.Height(), -100, 2000));
        (void)DumpTextObj(*box, true);
        box->ReformatText();
        (void)DumpTextLayout(*box);
        (void)TextObjPlainText(*box);
        (void)box->PositionAt({10, 10});
        box->Draw(view, dc);
    }
}

} // namespace lanmo::fuzz
