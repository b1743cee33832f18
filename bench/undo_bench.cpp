// Undo and redo in a long body text: one typed character in the middle of a
// 500-page body text undone, and redone (target: 5 ms each); the undo
// memory that 1,000 typed characters add when every step is kept (target:
// under 1 MB).

#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/document_session.h"
#include "component/view/register_all.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "platform/profile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace lanmo {
namespace {

using NoDialogs = HeadlessDocumentDialogs;

// A view on `pages` pages of body text, the caret in the middle page.
struct LongText {
    // The settings file is made inside this temporary directory, so the undo limit written below
    // goes into a scratch profile.
    QTemporaryDir dir;
    NoDialogs dialogs;
    // dialogs is declared before session, so it is built before the session takes its address and
    // destroyed after it.
    DocumentSession session{&dialogs};
    std::unique_ptr<CTableView> view;
    CWorkForm* workForm = nullptr;

    explicit LongText(int pages, int maxUndoTimes)
    {
        RegisterAllClasses();
        Profile::Instance().SetPath(dir.filePath(QStringLiteral("lanmo.ini")).toStdString());
        // The step limit is written before the document and view are created: 30 in the undo and
        // redo cases, 1000 in the memory case, so none of its 1,000 typed steps are dropped.
        Profile::Instance().WriteInt(Gbk("Settings"), Gbk("MaxUndoTimes"), maxUndoTimes);
        session.NewDocument();
        workForm = session.Data().GetWorkForm(0);
        std::string text;
        const std::string paragraph = Gbk("撤消与恢复在长文档中的速度，每段文字若干行。").bytes() + " undo and redo ";
        // Three paragraphs and one paragraph mark are appended until the text reaches pages × 3900
        // bytes. For 500 pages that is 1,950,000 bytes, and the last pass may overshoot.
        while (text.size() < std::size_t(pages) * 3900)
            text += paragraph + paragraph + paragraph + "\r\n";
        dynamic_cast<CTextObj*>(workForm->ChainBox(0))->InsertPlainText(GbkString(std::move(text)));
        view = std::make_unique<CTableView>(session);
        view->resize(1000, 800);
        view->show();
        view->InitialUpdate(0);
        view->SetZoom(kZoomPercent, 100);
        // Integer division picks the middle page: with a count of 501 this is page 250.
        const int middle = workForm->GetPageCount() / 2;
        view->SetCurrentPage(middle);
        auto* box = dynamic_cast<CTextObj*>(workForm->GetPage(middle)->ColumnTexts().front().get());
        const Rect b = box->GetBounds();
        // The click point is the centre of the middle page's first column text box, mapped into
        // window coordinates.
        const Point at = view->PageToWindow({b.left + b.Width() / 2, b.top + b.Height() / 2});
        // The press reports the left button as held and the release reports no buttons, which is
        // the button state Qt gives after each event. The click lands inside the text box.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at.x, at.y), QPointF(at.x, at.y), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &e);
        }
    }
    // Sends only a key press with key code 0 and the text "字". The view gets a typed character,
    // not a key code.
    void Type()
    {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("字"));
        QApplication::sendEvent(view.get(), &key);
    }
};

void BM_UndoOneTypedCharacterIn500Pages(benchmark::State& state)
{
    LongText t(500, 30);
    t.Type();
    // Only Undo is timed. The paused Redo puts the character back, so every iteration undoes the
    // same single step.
    for (auto _ : state) {
        t.view->Undo();
        state.PauseTiming();
        t.view->Redo();
        state.ResumeTiming();
    }
    // Reports the page count the text actually filled, which need not be exactly 500.
    state.counters["pages"] = t.workForm->GetPageCount();
}
BENCHMARK(BM_UndoOneTypedCharacterIn500Pages)->Unit(benchmark::kMillisecond);

void BM_RedoOneTypedCharacterIn500Pages(benchmark::State& state)
{
    LongText t(500, 30);
    t.Type();
    // The mirror of the case above: Undo is paused and only Redo is timed.
    for (auto _ : state) {
        state.PauseTiming();
        t.view->Undo();
        state.ResumeTiming();
        t.view->Redo();
    }
    state.counters["pages"] = t.workForm->GetPageCount();
}
BENCHMARK(BM_RedoOneTypedCharacterIn500Pages)->Unit(benchmark::kMillisecond);

void BM_UndoMemoryOfThousandTypedCharacters(benchmark::State& state)
{
    std::size_t added = 0;
    for (auto _ : state) {
        // Building the 500-page fixture is paused. before is read after setup, so only the 1,000
        // typed steps are counted.
        state.PauseTiming();
        LongText t(500, 1000);
        const std::size_t before = t.view->Undos().MemoryBytes();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            t.Type();
        state.PauseTiming();
        // The difference and step count are taken with timing paused. Iterations(1) below keeps
        // the run to one build of the long document.
        added = t.view->Undos().MemoryBytes() - before;
        state.counters["steps"] = t.view->Undos().UndoCount();
        state.ResumeTiming();
    }
    state.counters["undoBytes"] = double(added);
}
BENCHMARK(BM_UndoMemoryOfThousandTypedCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace lanmo
