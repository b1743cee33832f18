// Opening and saving a large document: 1,000 pages with 20 small objects each.
#include "component/model/container_classes.h"
#include "component/model/doc_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<lanmo::CTamselData> MakeDocument()
{
    // Registers the container classes before any document object is made.
    lanmo::RegisterContainerClasses();
    auto doc = std::make_unique<lanmo::CTamselData>();
    lanmo::CWorkForm* wf = doc->GetWorkForm(0);
    // Adds 999 pages; the 1,000 pages the header counts include one already on the first work
    // form.
    for (int p = 1; p < 1000; ++p)
        wf->AddPage();
    for (const auto& page : wf->Pages()) {
        for (int i = 0; i < 20; ++i) {
            auto obj = std::make_unique<lanmo::CBasicObj>();
            // Objects are 100 wide and 50 high and step diagonally; i = 3 gives (30, 60, 130,
            // 110).
            obj->SetBounds(10 * i, 20 * i, 10 * i + 100, 20 * i + 50);
            // Objects 0, 5, 10 and 15 go behind the text, 4 of every 20 on a page.
            if (i % 5 == 0)
                obj->SetBehindText();
            page->AppendObject(std::move(obj));
        }
    }
    return doc;
}

void BM_SaveToMemory(benchmark::State& state)
{
    auto doc = MakeDocument();
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray out = lanmo::WriteDocumentBytes(*doc);
        bytes += out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State& state)
{
    auto doc = MakeDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.kwd"));
    // The byte count comes from one save to memory, because saving to a file returns only a
    // status; it is used as the size of every file write.
    const int64_t size = lanmo::WriteDocumentBytes(*doc).size();
    for (auto _ : state) {
        if (!lanmo::WriteDocumentFile(*doc, path).ok())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(size * state.iterations());
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_OpenFromMemory(benchmark::State& state)
{
    auto doc = MakeDocument();
    const QByteArray bytes = lanmo::WriteDocumentBytes(*doc);
    // Each iteration reads into this same object rather than into a new one.
    lanmo::CTamselData read;
    for (auto _ : state) {
        if (!lanmo::ReadDocumentBytes(read, bytes, {}, false).ok())
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(bytes.size() * state.iterations());
}
BENCHMARK(BM_OpenFromMemory)->Unit(benchmark::kMillisecond);

void BM_OpenFromFile(benchmark::State& state)
{
    auto doc = MakeDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.kwd"));
    // The file is written once before timing; the loop only opens it.
    lanmo::WriteDocumentFile(*doc, path);
    // The size for the throughput figure comes from a save to memory, as in BM_SaveToFile.
    const int64_t size = lanmo::WriteDocumentBytes(*doc).size();
    lanmo::CTamselData read;
    for (auto _ : state) {
        if (!lanmo::ReadDocumentFile(read, path, {}, false).ok())
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(size * state.iterations());
}
BENCHMARK(BM_OpenFromFile)->Unit(benchmark::kMillisecond);

} // namespace
