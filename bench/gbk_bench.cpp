// Conversion of a long mixed Chinese and Latin text between GBK and Unicode,
// as opening a plain-text file or showing a long document does.
#include "platform/gbk.h"

#include <benchmark/benchmark.h>

namespace {

lanmo::GbkString MixedText(std::size_t characters)
{
    const lanmo::GbkString chinese = lanmo::Gbk("岚墨编辑器排版中文段落，");
    const lanmo::GbkString latin = lanmo::Gbk("Latin words 123 ");
    lanmo::GbkString text;
    std::size_t n = 0;
    while (n < characters) {
        text += chinese;
        text += latin;
        n += 12 + 16;
    }
    return text;
}

void BM_GbkToUtf16(benchmark::State& state)
{
    const lanmo::GbkString text = MixedText(1'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(text.ToUtf16());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_GbkToUtf16)->Unit(benchmark::kMillisecond);

void BM_Utf16ToGbk(benchmark::State& state)
{
    const std::u16string text = MixedText(1'000'000).ToUtf16();
    for (auto _ : state)
        benchmark::DoNotOptimize(lanmo::GbkString::FromUtf16(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * 2));
}
BENCHMARK(BM_Utf16ToGbk)->Unit(benchmark::kMillisecond);

} // namespace
