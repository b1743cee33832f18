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

// A bar chart: axes, 12 bars with outlines, a pie, a polyline and labels.
QByteArray ChartWmf()
{
    WmfBuilder w(8);
    w.Window(0, 0, 2000, 1200).Pen(0, 10, 0x000000).Select(0).Brush(0xF0F0F0).Select(1).Rectangle(0, 0, 2000, 1200);
    w.Record(0x0214, {1100, 100}).Record(0x0213, {1100, 1900}).Record(0x0214, {100, 100}).Record(0x0213, {1100, 100});
    for (int i = 0; i < 12; ++i) {
        w.Brush(0x0000FF + 0x001500 * i).Select(2);
        w.Rectangle(150 + i * 140, 1100 - 60 * (i + 2), 250 + i * 140, 1100);
        w.Record(kWmfSelectObject, {1}).Record(kWmfDeleteObject, {2});
    }
    w.Record(kWmfPolyline, {5, 200, 900, 600, 500, 1000, 700, 1400, 300, 1800, 400});
    w.Record(0x081A, {200, 1900, 50, 1750, 400, 1950, 50, 1600});
    QByteArray font;
    for (int v : {-60, 0, 0, 0, 400})
        PutWord(font, uint16_t(v));
    font += QByteArray("\0\0\0\x86\0\0\0\0", 8) + QByteArray("\xcb\xce\xcc\xe5\0", 5);
    w.Raw(kWmfCreateFont, font).Select(2).Record(kWmfSetBkMode, {1});
    for (int i = 0; i < 6; ++i) {
        QByteArray text;
        PutWord(text, 4);
        text += QByteArray("\xd4\xc2\xb7\xdd", 4);   // "月份"
        PutWord(text, 1150);
        PutWord(text, uint16_t(150 + i * 280));
        w.Raw(kWmfTextOut, text);
    }
    return w.Placeable(0, 0, 2000, 1200, 1440);
}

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
