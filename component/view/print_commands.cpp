/*
 * Sends the view's printing commands through one chosen set of dialogs. CurrentPrintCommandDialogs
 * picks an installed set, else the widget dialogs, else headless ones that cancel everything. Each
 * command then hands that set to page setup, the print job or the preview. Printing brackets the
 * job with the view's BeginPrinting and EndPrinting. An applied page setup records an undo step
 * and re-applies the zoom.
 */
#include "component/view/print_commands.h"

#include "component/model/work_form.h"
#include "component/view/page_setup_undo.h"
#include "component/view/print_dialogs.h"
#include "component/view/print_preview.h"
#include "component/view/table_view.h"
#include "platform/prompt.h"

#include <QGuiApplication>

namespace lanmo {
namespace {

// The installed set, not owned here. Null means the default choice made in
// CurrentPrintCommandDialogs.
PrintCommandDialogs* installedDialogs = nullptr;

} // namespace

bool QtPrintCommandDialogs::RunPrintSettings(PrintSettingsData& data)
{
    // Each call builds a fresh QtPrintDialogs with no parent widget, so these dialogs open without
    // a parent.
    return QtPrintDialogs().RunPrintSettings(data);
}

bool QtPrintCommandDialogs::RunBigPage(BigPageData& data)
{
    return QtPrintDialogs().RunBigPage(data);
}

bool QtPrintCommandDialogs::RunPrintDialog(PrintRange& range)
{
    return QtPrintDialogs().RunPrintDialog(range);
}

bool QtPrintCommandDialogs::RunPageSetup(PageSetupData& data)
{
    return RunPageSetupDialog(data);
}

bool QtPrintCommandDialogs::RunPrinterSetup(QWidget* parent)
{
    return lanmo::RunPrinterSetup(parent);
}

std::unique_ptr<PrintProgress> QtPrintCommandDialogs::MakeProgress(QWidget* parent)
{
    return std::make_unique<QtPrintProgress>(parent);
}

PrintCommandDialogs& CurrentPrintCommandDialogs()
{
    // Both default sets are function statics, made on the first call and kept for the program's
    // life, so the returned reference stays valid between calls.
    static QtPrintCommandDialogs widgets;
    static HeadlessPrintCommandDialogs headless;
    if (installedDialogs)
        return *installedDialogs;
    // A modal dialog on the offscreen platform would wait for ever.
    const bool shown = dynamic_cast<QtPromptService*>(&PromptService::Current()) &&
                       QGuiApplication::platformName() != QLatin1String("offscreen");
    return shown ? static_cast<PrintCommandDialogs&>(widgets) : headless;
}

void InstallPrintCommandDialogs(PrintCommandDialogs* dialogs) { installedDialogs = dialogs; }

void PageSetupViewCommand(CTableView& view, int)
{
    CWorkForm* workForm = view.WorkForm();
    if (!workForm)
        return;
    PrintCommandDialogs& dialogs = CurrentPrintCommandDialogs();
    const bool applied = PageSetupCommand(
        *workForm, view, [&dialogs](PageSetupData& data) { return dialogs.RunPageSetup(data); },
        [&view] { RecordPageSetup(view.Undos()); });
    // Re-applying the view's own zoom mode and value makes it lay out again for the new page
    // setup. Nothing changes when the dialog was cancelled.
    if (applied)
        view.SetZoom(view.ZoomMode(), view.Zoom());
}

void PrintViewCommand(CTableView& view, int)
{
    CWorkForm* workForm = view.WorkForm();
    if (!workForm)
        return;
    PrintCommandDialogs& dialogs = CurrentPrintCommandDialogs();
    // The progress window is owned here and destroyed when the command returns. The headless set
    // gives null, and the loop then runs without progress.
    const std::unique_ptr<PrintProgress> progress = dialogs.MakeProgress(&view);
    // The spooler's document name is the title of the window that shows
    // the view.
    const QString name = view.window()->windowTitle();
    // EndPrinting runs after the job whatever PrintWorkForm returns, since its result is not
    // looked at here.
    view.BeginPrinting();
    // The request passes false, the view's OwnPrintDialog flag and the current dialogs. The view's
    // own settings are changed by the job in place.
    PrintWorkForm(*workForm, view, view.Printing(), view.CurrentPage(), name, {false, view.OwnPrintDialog(), &dialogs}, progress.get());
    view.EndPrinting();
}

void PrintPreviewViewCommand(CTableView& view, int)
{
    ShowPrintPreviewWindow(view, CurrentPrintCommandDialogs());
}

bool PrinterSetupCommand(QWidget* parent)
{
    return CurrentPrintCommandDialogs().RunPrinterSetup(parent);
}

} // namespace lanmo
