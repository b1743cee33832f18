// Rendering an A4 page with 1,000 shapes of mixed kinds into a 96-dpi image
// through the drawing context, and the memory the shapes take.

#include "bench/support/page_render.h"
#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/group_obj.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "component/draw/register_draw.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace lanmo;

std::vector<std::unique_ptr<CBasicObj>> MakePage(int count)
{
    // A fixed seed gives the same page on every run.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> x(0, 1900), y(0, 2770), size(40, 300), colour(0, 0xFFFFFF);
    std::vector<std::unique_ptr<CBasicObj>> objs;
    objs.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int l = x(rng), t = y(rng), w = size(rng), h = size(rng);
        const uint32_t fill = uint32_t(colour(rng));
        // i % 8 makes 125 each of the first five kinds and 375 CDrawRect shapes.
        switch (i % 8) {
        case 0: {
            auto r = std::make_unique<CRectangle>();
            r->SetBounds(l, t, l + w, t + h);
            // Only the rectangles with i % 16 == 0, half of them, are hatched.
            r->SetFill(0, fill, i % 16 == 0 ? kHatchCross : kHatchNone, 0);
            objs.push_back(std::move(r));
            break;
        }
        case 1: {
            auto a = std::make_unique<CArrowLine>();
            a->SetRectRaw(l, t, l + w, t + h);
            a->SetMarkers(kMarkerArrowWide, kMarkerCircle);
            objs.push_back(std::move(a));
            break;
        }
        case 2: {
            auto c = std::make_unique<CCircle>();
            c->SetCircle({l, t}, w / 2);
            c->SetFill(0, fill);
            // One circle in three becomes a pie.
            if (i % 3 == 0)
                c->SetArc(CCircle::kPie, 30, 250);
            objs.push_back(std::move(c));
            break;
        }
        case 3: {
            auto p = std::make_unique<CPolyLine>();
            for (int k = 0; k < 6; ++k)
                p->AddPoint({l + (k * w) / 5, t + (k % 2) * h}, nullptr);
            // Polylines with i % 16 == 3, half of them, are closed curves.
            p->SetKind(i % 16 == 3 ? CPolyLine::kClosedCurve : CPolyLine::kOpen);
            objs.push_back(std::move(p));
            break;
        }
        case 4: {
            auto o = std::make_unique<COutCirPoly>();
            o->SetCircle({l, t}, w / 2);
            // Only i = 4, 12, 20 and so on reach this case, so i % 6 cycles through 4, 0 and 2,
            // and the polygons have 7, 3 or 5 sides only.
            o->SetSides(int16_t(3 + i % 6));
            o->SetFill(0, fill);
            objs.push_back(std::move(o));
            break;
        }
        default: {
            static constexpr int16_t kShapes[] = {CDrawRect::kEllipse, CDrawRect::kRoundRect, CDrawRect::kStar5,
                                                  CDrawRect::kCube, CDrawRect::kCylinder, CDrawRect::kCross};
            // i % 6 stays within the six entries; i = 5, 6 and 7 pick a cross, an ellipse and a
            // rounded rectangle.
            auto r = std::make_unique<CDrawRect>(kShapes[i % 6]);
            r->SetBounds(l, t, l + w, t + h);
            r->SetFill(0, fill);
            objs.push_back(std::move(r));
            break;
        }
        }
    }
    return objs;
}

void BM_RenderA4Page1000Shapes(benchmark::State& state)
{
    RegisterDrawClasses();
    // The heap is sampled around MakePage only, so bytes_per_shape also includes the vector's
    // reserved pointers.
    const auto before = mallinfo2().uordblks;
    auto objs = MakePage(1000);
    const auto after = mallinfo2().uordblks;
    // The returned image is the last one drawn, used only for its width and height counters.
    const QImage page = bench::RenderA4PageEachIteration(state, objs);
    state.counters["bytes_per_shape"] = double(after - before) / 1000.0;
    state.counters["width"] = page.width();
    state.counters["height"] = page.height();
}
BENCHMARK(BM_RenderA4Page1000Shapes)->Unit(benchmark::kMillisecond);

} // namespace
