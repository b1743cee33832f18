// Rendering an A4 page at 100 % (96 dpi) holding 20 metafile pictures, each
// a small chart of filled shapes, lines and labels, as documents hold
// pictures pasted from other programs; and loading one such .wmf file.

#include "bench/support/page_render.h"
#include "component/draw/register_draw.h"
#include "component/draw/wmf_frame.h"
#include "tests/component/draw/metafile_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace lanmo;
using namespace lanmo::test;

void BM_RenderPageWith20Metafiles(benchmark::State& state)
{
    RegisterDrawClasses();
    const auto picture = CMetaFile::FromWmfData(ChartWmf());
    std::vector<std::unique_ptr<CWMFFrame>> frames;
    for (int i = 0; i < 20; ++i) {
        auto f = std::make_unique<CWMFFrame>();
        const int l = 100 + (i % 4) * 480, t = 100 + (i / 4) * 560;
        f->SetBounds(l, t, l + 440, t + 300);
        f->SetMetaFile(std::make_unique<CMetaFile>(*picture));
        frames.push_back(std::move(f));
    }
    bench::RenderA4PageEachIteration(state, frames);
}
BENCHMARK(BM_RenderPageWith20Metafiles)->Unit(benchmark::kMillisecond);

void BM_LoadWmf(benchmark::State& state)
{
    const QByteArray file = ChartWmf();
    for (auto _ : state)
        benchmark::DoNotOptimize(CMetaFile::FromWmfData(file));
}
BENCHMARK(BM_LoadWmf)->Unit(benchmark::kMicrosecond);

} // namespace
