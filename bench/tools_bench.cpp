// The selection tool on a full page, on the offscreen platform: selecting
// all 1,000 shapes of a page with Ctrl+A and moving them by one arrow key,
// from the key events to the repainted window; and undoing that move.
// Target: 16 ms each.

#include "component/draw/rectangle.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/view/document_session.h"
#include "component/view/register_all.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "component/view/view_commands.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace lanmo {
namespace {

// A page of 1,000 small rectangles in a 40 x 25 grid, shown at 100 %, with
// the selection tool current.
struct FullPage {
    // Nothing is opened or saved: the session's own dialogs never show.
    DocumentSession session;
    std::unique_ptr<CTableView> view;

    FullPage()
    {
        RegisterAllClasses();
        session.NewDocument();
        CTablePage* page = session.Data().GetWorkForm(0)->GetPage(0);
        for (int i = 0; i < 1000; ++i) {
            auto rect = std::make_unique<CRectangle>();
            const int x = 50 + (i % 40) * 50, y = 50 + (i / 40) * 110;
            rect->SetBounds(x, y, x + 40, y + 100);
            rect->SetAboveText();
            page->AppendObject(std::move(rect));
        }
        view = std::make_unique<CTableView>(session);
        view->resize(1000, 800);
        view->show();
        view->InitialUpdate(0);
        view->SetZoom(kZoomPercent, 100);
        view->RunCommand(viewcmd::kSelectTool);
        benchmark::DoNotOptimize(view->viewport()->grab());
    }
    void Key(int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(view.get(), &release);
    }
};

void BM_SelectAllAndMoveByArrowKey(benchmark::State& state)
{
    FullPage f;
    for (auto _ : state) {
        f.Key(Qt::Key_A, Qt::ControlModifier);
        f.Key(Qt::Key_Right, Qt::NoModifier);
        benchmark::DoNotOptimize(f.view->viewport()->grab());
    }
    if (f.view->Selection().size() != 1000)
        state.SkipWithError("not every shape was selected");
}
BENCHMARK(BM_SelectAllAndMoveByArrowKey)->Unit(benchmark::kMillisecond);

void BM_UndoMoveOfThousandShapes(benchmark::State& state)
{
    FullPage f;
    f.Key(Qt::Key_A, Qt::ControlModifier);
    for (auto _ : state) {
        state.PauseTiming();
        f.Key(Qt::Key_Right, Qt::NoModifier);
        benchmark::DoNotOptimize(f.view->viewport()->grab());
        state.ResumeTiming();
        f.view->Undo();
        benchmark::DoNotOptimize(f.view->viewport()->grab());
    }
}
BENCHMARK(BM_UndoMoveOfThousandShapes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lanmo
