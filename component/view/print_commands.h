#pragma once
// The page view's printing commands: page setup (2873) with its undo step,
// print (57607), print preview (57609) and the printer setup that the
// control's PrinterSetup runs. Their dialogs go through PrintCommandDialogs,
// so that tests and the lanmo tool answer them without widgets.

#include "component/view/page_setup.h"
#include "component/view/print_job.h"

#include <memory>

class QWidget;

namespace lanmo {

class CTableView;

inline constexpr int kPageSetupCommandId = 2873;
inline constexpr int kPrintCommandId = 57607;
inline constexpr int kPrintPreviewCommandId = 57609;

class PrintCommandDialogs : public PrintDialogs {
public:
    // "页面设置"; false on Cancel.
    virtual bool RunPageSetup(PageSetupData& data) = 0;
    // The platform's printer-setup dialog; false on Cancel.
    virtual bool RunPrinterSetup(QWidget* parent) = 0;
    // The progress window of a print job (null: none).
    virtual std::unique_ptr<PrintProgress> MakeProgress(QWidget* parent) = 0;
};

// The widgets of the editor.
class QtPrintCommandDialogs : public PrintCommandDialogs {
public:
    bool RunPrintSettings(PrintSettingsData& data) override;
    bool RunBigPage(BigPageData& data) override;
    bool RunPrintDialog(PrintRange& range) override;
    bool RunPageSetup(PageSetupData& data) override;
    bool RunPrinterSetup(QWidget* parent) override;
    std::unique_ptr<PrintProgress> MakeProgress(QWidget* parent) override;
};

// Nobody to answer: every dialog cancelled, no progress window.
class HeadlessPrintCommandDialogs : public PrintCommandDialogs {
public:
    bool RunPrintSettings(PrintSettingsData&) override { return false; }
    bool RunBigPage(BigPageData&) override { return false; }
    bool RunPrintDialog(PrintRange&) override { return false; }
    bool RunPageSetup(PageSetupData&) override { return false; }
    bool RunPrinterSetup(QWidget*) override { return false; }
    std::unique_ptr<PrintProgress> MakeProgress(QWidget*) override { return nullptr; }
};

// The dialogs in force: those installed, else the widgets where the prompt
// service shows real boxes on a screen, else (under a scripted prompt
// service or on the offscreen platform, where nobody could answer them) the
// headless ones. Install does not take
// ownership; null restores the default.
PrintCommandDialogs& CurrentPrintCommandDialogs();
void InstallPrintCommandDialogs(PrintCommandDialogs* dialogs);

// 2873: the page-setup dialog over the view's work form; on OK one undo
// step, the new setup, the text reflowed and the view arranged again.
void PageSetupViewCommand(CTableView& view, int id);
// 57607: a print job of the view's work form on the application's printer
// (the view paints nothing while it runs).
void PrintViewCommand(CTableView& view, int id);
// 57609: the preview window (print_preview.h).
void PrintPreviewViewCommand(CTableView& view, int id);
// The control's PrinterSetup: the printer later jobs use.
bool PrinterSetupCommand(QWidget* parent);

} // namespace lanmo
