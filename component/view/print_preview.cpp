/*
 * Shows the print job in Qt's print preview widget, inside a top-level window that takes the place
 * of the view's window. The constructor gives the application printer the job's layout in
 * full-page coordinates and puts the view into page-outline and printing mode. Each paint request
 * of the widget runs Render, which replays the whole job. Closing the window, destroying it, or
 * losing the view all lead to EndPreview, which runs only while the job still exists.
 * ShowPrintPreviewWindow reuses an open preview of the same view, or else prepares a new job
 * through the dialogs first.
 */
#include "component/view/print_preview.h"

#include "component/view/print_commands.h"
#include "component/view/print_dialogs.h"
#include "component/view/table_view.h"
#include "component/view/view_commands.h"
#include "platform/draw/draw_context.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

namespace lanmo {

PrintPreviewWindow::PrintPreviewWindow(CTableView& view, std::unique_ptr<PrintJob> job)
    : view_(&view), hidden_(view.window()), job_(std::move(job))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("预览窗口"));
    QPrinter& printer = ApplicationPrinter();
    // Full-page coordinates put the origin at the sheet's corner, which is what DeviceOf and the
    // job's page origins measure from.
    printer.setFullPage(true);
    printer.setPageLayout(job_->Layout());
    preview_ = new QPrintPreviewWidget(&printer, this);
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    setCentralWidget(preview_);
    // The widget can ask for a repaint at any time, and each request redraws every page of the job
    // from Begin onward.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter*) { Render(); });

    QToolBar* bar = addToolBar(QStringLiteral("预览"));
    bar->addAction(QStringLiteral("打印"), this, [this] { PrintFromPreview(); });
    bar->addAction(QStringLiteral("下一页"), this, [this] { NextPage(); });
    bar->addAction(QStringLiteral("上一页"), this, [this] { PreviousPage(); });
    bar->addAction(QStringLiteral("关闭"), this, [this] { close(); });

    // Page Up and Page Down turn the pages wherever the focus is in the
    // window (the preview's own scroll area would take them otherwise).
    installEventFilter(this);
    // Only the children that exist now get the filter, so the Page Up and Page Down keys are
    // caught in each of them.
    for (QWidget* w : preview_->findChildren<QWidget*>())
        w->installEventFilter(this);
    preview_->installEventFilter(this);

    // A view that goes away takes its preview with it; its settings went
    // with it, so the job ends without them.
    connect(&view, &QObject::destroyed, this, [this] {
        // Dropping the job first makes the later EndPreview in closeEvent return at once: the end
        // hook never runs on settings that went with the view. That is also why the hidden window
        // is shown here.
        job_.reset();
        if (hidden_)
            hidden_->show();
        close();
    });
    // Paired with SetPageOutlineMode(false) and EndPrinting in EndPreview.
    view.SetPageOutlineMode(true, view.Printing().pageBackground);
    view.BeginPrinting();
}

// A second call after closeEvent does nothing, because job_ is already null.
PrintPreviewWindow::~PrintPreviewWindow() { EndPreview(); }

int PrintPreviewWindow::CurrentPage() const { return preview_->currentPage(); }

int PrintPreviewWindow::PageCount() const { return preview_->pageCount(); }

void PrintPreviewWindow::NextPage() { preview_->setCurrentPage(preview_->currentPage() + 1); }

void PrintPreviewWindow::PreviousPage() { preview_->setCurrentPage(preview_->currentPage() - 1); }

void PrintPreviewWindow::PrintFromPreview()
{
    // The pointer is copied before close, because close ends the preview and marks the window for
    // deletion. The print command then starts with the settings already restored.
    QPointer<CTableView> view = view_;
    close();
    if (view)
        view->Command(kPrintCommandId);
}

void PrintPreviewWindow::Render()
{
    QPrinter& printer = ApplicationPrinter();
    const int dpi = printer.resolution();
    job_->Begin(DeviceOf(printer, dpi));
    QPainter painter(&printer);
    int sheets = 0;
    // A new sheet comes before every page but the first. For example, pages 1..2 with two copies
    // collated give the order 1, 2, 1, 2: four sheets and three newPage calls.
    for (int page : JobPageOrder(job_->Range())) {
        if (sheets++ > 0)
            printer.newPage();
        DrawContext dc(painter, DeviceKind::Preview, dpi, 100);
        job_->PrintPage(dc, page);
    }
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            key == Qt::Key_PageUp ? PreviousPage() : NextPage();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event)
{
    EndPreview();
    QMainWindow::closeEvent(event);
}

// The end-preview hook, then the view's window comes back.
void PrintPreviewWindow::EndPreview()
{
    if (!job_)
        return;
    job_->End(true);
    job_.reset();
    if (view_) {
        view_->SetPageOutlineMode(false);
        view_->EndPrinting();
    }
    if (hidden_)
        hidden_->show();
}

PrintPreviewWindow* ShowPrintPreviewWindow(CTableView& view, PrintDialogs& dialogs)
{
    // At most one preview per view: an open one is raised instead of preparing a second job.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* open = dynamic_cast<PrintPreviewWindow*>(w);
        if (open && open->View() == &view) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    if (!view.WorkForm())
        return nullptr;
    auto job = std::make_unique<PrintJob>(*view.WorkForm(), view, view.Printing(), view.CurrentPage());
    PrintRequest request;
    request.preview = true;
    request.dialogs = &dialogs;
    // A cancelled dialog may have set a big page or the selected-only option;
    // EndPrintSettings(true) undoes those changes and clears the preview flag.
    if (!job->Prepare(request)) {
        EndPrintSettings(view.Printing(), true);
        return nullptr;
    }
    auto* window = new PrintPreviewWindow(view, std::move(job));
    // The constructor already stored view.window() as the window to bring back, so hiding it here
    // is undone when the preview ends.
    if (QWidget* shown = view.window(); shown && shown != window)
        shown->hide();
    window->showMaximized();
    return window;
}

} // namespace lanmo
