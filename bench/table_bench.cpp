// A 100 x 100 table (10,000 cells with short number texts): reading it from
// its record with the indexes rebuilt, inserting a row, merging a block, and
// drawing the A4 page that holds it into a 96-dpi image (with and without
// the cells' texts).

#include "component/model/archive.h"
#include "component/model/register_model.h"
#include "component/table/register_table.h"
#include "component/table/table_frame.h"
#include "platform/draw/draw_context.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace lanmo;

// 100 x 100 cells of 20 x 25 units fill most of an A4 page.
QByteArray TableRecord()
{
    static const QByteArray bytes = [] {
        RegisterModelClasses();
        RegisterTableClasses();
        auto table = CTableFrame::MakeGrid(100, 100, 20, 25, 50, 50);
        int n = 0;
        for (const auto& cell : table->Cells()) {
            cell->SetPlainText(GbkString(std::to_string(n++ % 100)));
            cell->ReformatText();
        }
        FixedScaleView view(100, 96);
        table->ApplyTableFormat(view, 14);
        QByteArray out;
        CArchive ar(CArchive::Mode::Store, out);
        ar.WriteObject(table.get());
        ar.Flush();
        return out;
    }();
    return bytes;
}

std::unique_ptr<CTableFrame> ReadTable()
{
    const QByteArray bytes = TableRecord();
    CArchive ar(bytes.constData(), std::size_t(bytes.size()));
    return ar.ReadOwned<CTableFrame>();
}

void BM_ReadTable100x100(benchmark::State& state)
{
    TableRecord();
    for (auto _ : state) {
        auto table = ReadTable();
        benchmark::DoNotOptimize(table->RowCount());
    }
}
BENCHMARK(BM_ReadTable100x100)->Unit(benchmark::kMillisecond);

void BM_InsertRow(benchmark::State& state)
{
    FixedScaleView view(100, 96);
    for (auto _ : state) {
        state.PauseTiming();
        auto table = ReadTable();
        state.ResumeTiming();
        benchmark::DoNotOptimize(table->InsertRowAfter(view, 50).added.size());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRow)->Unit(benchmark::kMillisecond);

void BM_MergeBlock(benchmark::State& state)
{
    FixedScaleView view(100, 96);
    for (auto _ : state) {
        state.PauseTiming();
        auto table = ReadTable();
        table->SelectBlock(20, 20, 29, 29);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table->MergeCells(view).removed.size());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeBlock)->Unit(benchmark::kMillisecond);

void BM_DrawPage(benchmark::State& state)
{
    FixedScaleView view(100, 96);
    auto table = ReadTable();
    QImage image = MakePageImage({2100, 2970}, 100, 96);
    for (auto _ : state) {
        DrawContext dc(image, DeviceKind::Image, 96, 100);
        table->Draw(view, dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

// The same page with empty cells: the table's own drawing (fills, edges,
// border) without the text runs.
void BM_DrawPageEmptyCells(benchmark::State& state)
{
    RegisterModelClasses();
    RegisterTableClasses();
    FixedScaleView view(100, 96);
    auto table = CTableFrame::MakeGrid(100, 100, 20, 25, 50, 50);
    table->ApplyTableFormat(view, 14);
    QImage image = MakePageImage({2100, 2970}, 100, 96);
    for (auto _ : state) {
        DrawContext dc(image, DeviceKind::Image, 96, 100);
        table->Draw(view, dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPageEmptyCells)->Unit(benchmark::kMillisecond);

} // namespace
