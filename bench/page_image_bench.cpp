// A page with 1,000 shapes as the lanmo tool renders it for "lanmo convert
// IN page.png": the document read from its file, the page drawn with its
// background into a 96-dpi picture, and the picture written as PNG.

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "component/model/doc_file.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/page_image.h"
#include "component/view/register_all.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace lanmo;

void FillPage(CTablePage& page, int count)
{
    // A fixed seed gives the same 1,000 shapes on every run.
    std::mt19937 rng(7);
    // Shapes start at x 0 to 1900 and y 0 to 2770, measure 40 to 300 each way, and take a 24-bit
    // fill colour.
    std::uniform_int_distribution<int> x(0, 1900), y(0, 2770), size(40, 300), colour(0, 0xFFFFFF);
    for (int i = 0; i < count; ++i) {
        const int l = x(rng), t = y(rng), w = size(rng), h = size(rng);
        const uint32_t fill = uint32_t(colour(rng));
        std::unique_ptr<CBasicObj> obj;
        // i % 5 spreads the kinds evenly, 200 of each among 1,000 shapes.
        switch (i % 5) {
        case 0: {
            auto r = std::make_unique<CRectangle>();
            r->SetBounds(l, t, l + w, t + h);
            r->SetFill(0, fill);
            obj = std::move(r);
            break;
        }
        case 1: {
            auto a = std::make_unique<CArrowLine>();
            a->SetRectRaw(l, t, l + w, t + h);
            a->SetMarkers(kMarkerArrowWide, kMarkerCircle);
            obj = std::move(a);
            break;
        }
        case 2: {
            auto c = std::make_unique<CCircle>();
            // The radius is half the width, from 20 to 150.
            c->SetCircle({l, t}, w / 2);
            c->SetFill(0, fill);
            obj = std::move(c);
            break;
        }
        case 3: {
            auto p = std::make_unique<CPolyLine>();
            for (int k = 0; k < 6; ++k)
                p->AddPoint({l + (k * w) / 5, t + (k % 2) * h}, nullptr);
            obj = std::move(p);
            break;
        }
        default: {
            // Only i = 4, 9, 14 and so on reach this case, and since 5 and 11 share no factor, i %
            // 11 takes every value from 0 to 10 across the page.
            auto d = std::make_unique<CDrawRect>(int16_t(i % 11));
            d->SetBounds(l, t, l + w, t + h);
            d->SetFill(0, fill);
            obj = std::move(d);
            break;
        }
        }
        // Odd-numbered shapes, half of them, go behind the text.
        if (i % 2)
            obj->SetBehindText();
        page.AppendObject(std::move(obj));
    }
}

void BM_ConvertPageWith1000Shapes(benchmark::State& state)
{
    RegisterAllClasses();
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("shapes.kwd"));
    {
        CTamselData data;
        FillPage(*data.WorkForms().at(0)->GetPage(0), 1000);
        if (!WriteDocumentFile(data, doc).ok()) {
            state.SkipWithError("document not written");
            return;
        }
    }
    const QString png = dir.filePath(QStringLiteral("page.png"));
    // Each iteration reads the file into a fresh document and exports page.png again, replacing
    // the previous one, so reading, drawing and PNG writing are all timed.
    for (auto _ : state) {
        CTamselData data;
        if (!ReadDocumentFile(data, doc, {}, false).ok() ||
            !ExportPageImage(*data.WorkForms().at(0), png, 1, 100, false)) {
            state.SkipWithError("page not exported");
            return;
        }
    }
}
BENCHMARK(BM_ConvertPageWith1000Shapes)->Unit(benchmark::kMillisecond);

void BM_RenderPageWith1000Shapes(benchmark::State& state)
{
    RegisterAllClasses();
    CTamselData data;
    FillPage(*data.WorkForms().at(0)->GetPage(0), 1000);
    // Draws only, with no file reading or PNG writing, so comparing it with the convert benchmark
    // gives the cost of those two steps.
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderPageImage(*data.WorkForms().at(0), 0, 100, false));
}
BENCHMARK(BM_RenderPageWith1000Shapes)->Unit(benchmark::kMillisecond);

} // namespace
