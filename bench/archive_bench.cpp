// Saving and opening: one archive of 1,000,000 small page objects written to
// and read from memory, and the memory the loaded objects take compared with
// their archived size.

#include "component/model/archive.h"
#include "component/model/basic_obj.h"
#include "component/model/register_model.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lanmo;

// A typical small object: the base record, three numbers and a short label.
class CBenchItem : public CBasicObj {
    // LANMO_DECLARE_CLASS and the LANMO_IMPLEMENT_CLASS line below both name CBenchItem and must
    // be kept in step if it is renamed.
    LANMO_DECLARE_CLASS(CBenchItem)
public:
    int32_t colour = 0;
    int32_t style = 0;
    int32_t width = 0;
    GbkString label;

    // Loading reads the fields in exactly the order storing writes them, base record first, so a
    // field added to one branch must go into the other at the same place.
    void Serialize(CArchive& ar) override
    {
        CBasicObj::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteInt32(colour);
            ar.WriteInt32(style);
            ar.WriteInt32(width);
            ar.WriteString(label);
        } else {
            colour = ar.ReadInt32();
            style = ar.ReadInt32();
            width = ar.ReadInt32();
            label = ar.ReadString();
        }
    }
};

LANMO_IMPLEMENT_CLASS(CBenchItem, CBasicObj, 2000)

constexpr int kObjects = 1'000'000;

std::vector<std::unique_ptr<CBasicObj>> MakeObjects()
{
    RegisterModelClasses();
    // Registers the bench class with the model classes; every benchmark here reaches this through
    // Objects() before any archive is written or read.
    RegisterClass(CBenchItem::StaticClass());
    std::vector<std::unique_ptr<CBasicObj>> objects;
    // Reserving up front keeps the million push_backs from reallocating the vector.
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        auto o = std::make_unique<CBenchItem>();
        // Each object gets different numbers, e.g. i = 3 gives the rectangle (3, 4, 203, 103),
        // colour 21, style 3, width 1 and label "shape 3"; the largest colour, 6,999,993, fits in
        // int32.
        o->SetRectRaw(i, i + 1, i + 200, i + 100);
        o->colour = i * 7;
        o->style = i % 5;
        o->width = 1 + i % 3;
        o->label = GbkString("shape " + std::to_string(i));
        objects.push_back(std::move(o));
    }
    return objects;
}

const std::vector<std::unique_ptr<CBasicObj>>& Objects()
{
    // A function-local static, so the million objects are built once, on first use, outside any
    // timed loop, and are shared by both benchmarks.
    static const auto objects = MakeObjects();
    return objects;
}

QByteArray Write(const std::vector<std::unique_ptr<CBasicObj>>& objects)
{
    QByteArray out;
    CArchive ar(CArchive::Mode::Store, out);
    ar.WriteObjectArray(objects);
    // Flush runs while the archive is still alive and before out is returned.
    ar.Flush();
    return out;
}

void BM_ArchiveWrite(benchmark::State& state)
{
    const auto& objects = Objects();
    int64_t bytes = 0;
    for (auto _ : state) {
        QByteArray out = Write(objects);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(bytes);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArchiveRead(benchmark::State& state)
{
    // The archive is written once, before timing, and every iteration reads the same bytes.
    const QByteArray data = Write(Objects());
    int64_t bytes = 0;
    double ratio = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CBenchItem>> loaded;
        // uordblks is glibc's count of heap bytes in use, so after minus before is the heap the
        // loaded objects take.
        const size_t before = mallinfo2().uordblks;
        {
            // The archive lives only in this block, so whatever it allocates and frees is gone
            // before `after` is sampled.
            CArchive ar(data.constData(), static_cast<std::size_t>(data.size()));
            loaded = ar.ReadOwnedArray<CBenchItem>();
        }
        const size_t after = mallinfo2().uordblks;
        // With 40 MB archived and 120 MB of heap growth the ratio is 3.0; only the last
        // iteration's value is reported.
        ratio = static_cast<double>(after - before) / static_cast<double>(data.size());
        bytes += data.size();
        benchmark::DoNotOptimize(loaded.data());
        // Freeing the million objects is not timed, and it happens before the next `before`
        // sample, so each iteration starts from an empty vector.
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    state.counters["archive_MB"] = static_cast<double>(data.size()) / 1e6;
    state.counters["memory_per_archived_byte"] = ratio;
    state.counters["sizeof_object"] = sizeof(CBenchItem);
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
