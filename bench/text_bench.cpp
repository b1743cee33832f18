// Building and measuring a text box of 1,000,000 characters of mixed
// Chinese and Latin text: the time, and the memory the box holds per
// character (counters "bytes_per_char" and "runs").

#include "component/draw/register_draw.h"
#include "component/model/register_model.h"
#include "component/text/register_text.h"
#include "component/text/text_measure.h"
#include "component/text/text_obj.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

namespace {

constexpr std::size_t kCharacters = 1'000'000;

// Paragraphs of about 200 characters: Chinese phrases of 20 to 40
// characters with Latin words and numbers between them.
lanmo::GbkString MixedText()
{
    const std::string hanzi = lanmo::Gbk("岚墨编辑器处理中文文档排版表格公式图表印章页眉页脚水印撤消重做修订打印预览").bytes();
    const char* latin[] = {" Qt 6.4 ", " GBK ", " kwd ", " A4 2100x2970 ", " RTF ", " XML "};
    std::string text;
    text.reserve(kCharacters * 2);
    std::size_t chars = 0, h = 0, w = 0, inParagraph = 0;
    while (chars < kCharacters) {
        const std::size_t phrase = 20 + (chars * 7) % 21;
        for (std::size_t i = 0; i < phrase && chars < kCharacters; ++i, ++chars) {
            text.append(hanzi, (h % (hanzi.size() / 2)) * 2, 2);
            ++h;
        }
        const std::string word = latin[w++ % 6];
        for (char c : word)
            if (chars < kCharacters) {
                text += c;
                ++chars;
            }
        inParagraph += phrase + word.size();
        if (inParagraph > 200 && chars + 2 < kCharacters) {
            text += "\r\n";
            ++chars;   // one paragraph mark
            inParagraph = 0;
        }
    }
    return lanmo::GbkString(std::move(text));
}

void RegisterClasses()
{
    static const bool done = [] {
        lanmo::RegisterModelClasses();
        lanmo::RegisterDrawClasses();
        lanmo::RegisterTextClasses();
        return true;
    }();
    (void)done;
}

void BM_BuildAndMeasureMixedText(benchmark::State& state)
{
    RegisterClasses();
    const lanmo::GbkString text = MixedText();
    double bytesPerChar = 0;
    int runs = 0;
    int justified = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto box = std::make_unique<lanmo::CTextObj>();
        box->SetBounds(0, 0, 1800, 2600);
        box->SetPlainText(text);   // builds runs and rows, measures every run
        const std::size_t after = mallinfo2().uordblks;
        bytesPerChar = double(after - before) / double(kCharacters);
        runs = 0;
        justified = 0;
        for (const auto& row : box->Rows()) {
            runs += row->RunCount();
            for (const auto& run : row->Runs())
                justified += run->IsJustified();
        }
        benchmark::DoNotOptimize(box->TextLength());
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_char"] = bytesPerChar;
    state.counters["runs"] = runs;
    state.counters["justified_runs"] = justified;
}
BENCHMARK(BM_BuildAndMeasureMixedText)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
