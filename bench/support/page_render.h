#pragma once
// The timed loop of the page-rendering benchmarks: each iteration clears an
// A4 page image at 100 % (96 dpi) and draws every object on it, as the
// page view does when it repaints.

#include "component/model/object_view.h"
#include "platform/draw/draw_context.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace lanmo::bench {

// Draws `objects` (pointers to drawable objects) on a fresh page per
// iteration and returns the page image of the last one.
template <class Objects>
QImage RenderA4PageEachIteration(benchmark::State& state, const Objects& objects)
{
    FixedScaleView view(100, 96);
    QImage page = MakePageImage({2100, 2970}, 100, 96);
    for (auto _ : state) {
        page.fill(Qt::white);
        DrawContext dc(page, DeviceKind::Image, 96, 100);
        for (const auto& object : objects)
            object->Draw(view, dc);
        benchmark::DoNotOptimize(page.constBits());
    }
    return page;
}

} // namespace lanmo::bench
