// Formatting a column of number cells, as leaving a cell, recalculating a
// table or changing the decimal places of a selection does: each cell's text
// is recognised, read, printed with fixed places and given separators; and
// the same column in Chinese money numerals.
#include "component/table/number_text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCells = 10'000;

std::vector<lanmo::GbkString> NumberColumn()
{
    std::vector<lanmo::GbkString> cells;
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i) {
        const double value = (i % 2 ? -1.0 : 1.0) * (i * 7919.0 + 0.125 * (i % 8)) / 3.0;
        cells.push_back(lanmo::FormatFixed(value, -1));
    }
    return cells;
}

void BM_FormatAmountColumn(benchmark::State& state)
{
    const std::vector<lanmo::GbkString> cells = NumberColumn();
    for (auto _ : state) {
        for (const lanmo::GbkString& text : cells) {
            const lanmo::ParsedNumber n = lanmo::ParseNumber(text);
            benchmark::DoNotOptimize(lanmo::InsertThousandsSeparators(lanmo::FormatFixed(n.value, 2)));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCells);
}
BENCHMARK(BM_FormatAmountColumn)->Unit(benchmark::kMillisecond);

void BM_ChineseMoneyColumn(benchmark::State& state)
{
    std::vector<lanmo::GbkString> cells = NumberColumn();
    for (lanmo::GbkString& text : cells)
        if (!text.bytes().empty() && text.bytes().front() == '-')
            text.bytes().erase(0, 1);
    for (auto _ : state)
        for (const lanmo::GbkString& text : cells)
            benchmark::DoNotOptimize(lanmo::ChineseNumber(text, lanmo::ChineseNumberMode::Money));
    state.SetItemsProcessed(int64_t(state.iterations()) * kCells);
}
BENCHMARK(BM_ChineseMoneyColumn)->Unit(benchmark::kMillisecond);

} // namespace
