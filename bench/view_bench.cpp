// The page view as the user feels it, on the offscreen platform: opening a
// document of 1,000 pages and showing page 1, one typed character in the
// middle of a 500-page body text from the key event to the repainted page,
// and scrolling by one screen. Targets: 300 ms, 16 ms and 16 ms.

#include "component/model/doc_file.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "component/view/register_all.h"
#include "component/view/table_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace lanmo {
namespace {

using NoDialogs = HeadlessDocumentDialogs;

// A body text of mixed paragraphs that fills about `pages` A4 pages.
GbkString BodyText(int pages)
{
    // One Chinese sentence and one Latin phrase. Paragraphs are built from these two pieces.
    const std::string cjk = Gbk("文字排版中的换行规则与对齐方式，以及标点。").bytes();
    const std::string latin = " layout of words, kept whole at line ends ";
    std::string text;
    const std::size_t wanted = std::size_t(pages) * 3900;   // bytes: about 1,950 characters a page
    for (int p = 0; text.size() < wanted; ++p) {
        // Paragraph lengths vary from 40 to 1239 and are consumed in steps of 20, one piece per
        // step. For p = 0 the length is 40, giving two pieces. For p = 1 the length is 40 + 7919 %
        // 1200 = 759, giving 38 pieces.
        const int length = 40 + (p * 7919) % 1200;
        for (int n = 0; n < length; n += 20)
            text += (n / 20) % 3 == 2 ? latin : cjk;
        text += "\r\n";
    }
    return GbkString(std::move(text));
}

// Every benchmark puts a document into session before calling Show. dialogs is declared first, so
// it outlives the session that points to it.
struct ViewFixture {
    NoDialogs dialogs;
    DocumentSession session{&dialogs};
    std::unique_ptr<CTableView> view;

    void Show()
    {
        view = std::make_unique<CTableView>(session);
        view->resize(1000, 800);
        view->show();
        view->InitialUpdate(0);
        view->SetZoom(kZoomPercent, 100);
        // grab renders the first page for certain. In the open benchmark this rendering falls
        // inside the timed part.
        benchmark::DoNotOptimize(view->viewport()->grab());
    }
};

// A document file of `pages` pages of body text, written once.
QString DocumentOfPages(QTemporaryDir& dir, int pages)
{
    const QString path = dir.filePath(QStringLiteral("pages%1.kwd").arg(pages));
    NoDialogs dialogs;
    // A separate session builds the document and writes it to disk. The timed loop then opens the
    // file instead of reusing this in-memory document.
    DocumentSession session(&dialogs);
    session.NewDocument();
    CWorkForm* wf = session.Data().GetWorkForm(0);
    auto* box = dynamic_cast<CTextObj*>(wf->ChainBox(0));
    box->InsertPlainText(BodyText(pages));
    WriteDocumentFile(session.Data(), path);
    return path;
}

void BM_OpenThousandPagesAndShowPageOne(benchmark::State& state)
{
    RegisterAllClasses();
    QTemporaryDir dir;
    // The file is written once, before the loop, so writing is never timed.
    const QString path = DocumentOfPages(dir, 1000);
    int pages = 0;
    for (auto _ : state) {
        // A fresh fixture each iteration makes every open start from an empty session. Only
        // destroying the view is paused.
        ViewFixture f;
        f.session.OpenDocument(path, {}, false, false);
        f.Show();
        pages = f.session.Data().GetWorkForm(0)->GetPageCount();
        state.PauseTiming();
        f.view.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
// Three iterations, since each one opens all 1,000 pages.
BENCHMARK(BM_OpenThousandPagesAndShowPageOne)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeOneCharacterMidBodyToRepaint(benchmark::State& state)
{
    RegisterAllClasses();
    ViewFixture f;
    f.session.NewDocument();
    CWorkForm* wf = f.session.Data().GetWorkForm(0);
    auto* first = dynamic_cast<CTextObj*>(wf->ChainBox(0));
    first->InsertPlainText(BodyText(500));
    f.Show();
    const int middle = wf->GetPageCount() / 2;
    f.view->SetCurrentPage(middle);
    // The view is scrolled to the middle page's top before PageToWindow is called. The click point
    // is then computed for the scrolled view.
    f.view->ScrollTo(f.view->PageDeskRect(middle).top);
    auto* box = dynamic_cast<CTextObj*>(wf->GetPage(middle)->ColumnTexts().front().get());
    const Rect bounds = box->GetBounds();
    const Point at = f.view->PageToWindow({bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2});
    // The press and release place the caret in the middle of the page's first column text box.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at.x, at.y), QPointF(at.x, at.y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at.x, at.y), QPointF(at.x, at.y), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.view->viewport(), &release);
    for (auto _ : state) {
        // Each iteration inserts one more character at the caret, so the text grows by one
        // character per iteration.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("字"));
        QApplication::sendEvent(f.view.get(), &key);
        // Rendered for certain: an offscreen window may skip a repaint.
        benchmark::DoNotOptimize(f.view->viewport()->grab());
    }
    state.counters["pages"] = wf->GetPageCount();
}
BENCHMARK(BM_TypeOneCharacterMidBodyToRepaint)->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State& state)
{
    RegisterAllClasses();
    ViewFixture f;
    f.session.NewDocument();
    auto* first = dynamic_cast<CTextObj*>(f.session.Data().GetWorkForm(0)->ChainBox(0));
    first->InsertPlainText(BodyText(50));
    f.Show();
    // When ScrollPages leaves ScrollY unchanged (the end of the 50-page text), the direction flips
    // and the scroll is repeated the other way. Every timed iteration therefore really moves one
    // screen.
    int direction = 1;
    for (auto _ : state) {
        const int before = f.view->ScrollY();
        f.view->ScrollPages(direction);
        if (f.view->ScrollY() == before) {
            direction = -direction;
            f.view->ScrollPages(direction);
        }
        benchmark::DoNotOptimize(f.view->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lanmo
