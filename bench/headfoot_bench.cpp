// A page with a header, a footer, a page number, a watermark and 20
// metafile pictures drawn at 100 % into a 96-dpi picture, as the page view
// and page pictures draw it on every repaint (the header and footer are
// laid out and the page number made anew each time). Target: under 30 ms.

#include "component/draw/page_head_foot.h"
#include "component/draw/wmf_frame.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/page_painter.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"
#include "tests/component/draw/metafile_fixture.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

using namespace lanmo;

void BM_PageWithDecorationsAnd20Metafiles(benchmark::State& state)
{
    RegisterAllClasses();
    CWorkForm form;
    for (int i = 0; i < 3; ++i)
        form.AddPage();
    form.AttachPages();
    OffscreenPageView view(100, 96);
    auto header = std::make_unique<CPageHeadFoot>();
    header->SetText(view, Gbk("岚墨编辑器 页眉\r\n第二行"));
    form.SetHeader(std::move(header));
    auto footer = std::make_unique<CPageHeadFoot>();
    footer->SetText(view, Gbk("页脚文字"));
    form.SetFooter(std::move(footer));
    form.m_pageNumberFormat = 5;
    form.m_pageNumberPosition = 4;
    form.m_showTotalPages = 1;
    form.m_watermarkText = Gbk("公司绝密");
    form.m_watermarkFont = Gbk("宋体");
    CTablePage& page = *form.GetPage(1);
    const std::optional<CMetaFile> chart = CMetaFile::FromWmfData(test::ChartWmf());
    for (int i = 0; i < 20; ++i) {
        auto frame = std::make_unique<CWMFFrame>();
        frame->SetMetaFile(std::make_unique<CMetaFile>(*chart));
        const int l = 100 + (i % 4) * 480, t = 300 + (i / 4) * 480;
        frame->SetBounds(l, t, l + 440, t + 300);
        page.AddObject(view, std::move(frame));
    }
    const Size size = form.GetPageSize();
    QImage image = MakePageImage(size, 100, 96);
    PagePaintOptions options;
    options.background = true;
    for (auto _ : state) {
        DrawContext dc(image, DeviceKind::Image, 96, 100);
        DrawPage(view, form, page, dc, options);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageWithDecorationsAnd20Metafiles)->Unit(benchmark::kMillisecond);

} // namespace
