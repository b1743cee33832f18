#pragma once
// The answers a user gives the printing commands' dialogs, installed for the
// object's lifetime, and what the dialogs were shown; the application's
// printer writing a PDF file, and what pdfinfo says of one.

#include "component/view/print_commands.h"
#include "component/view/print_dialogs.h"

#include <QPrinter>
#include <QProcess>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lanmo::test {

class ScriptedPrintCommandDialogs : public PrintCommandDialogs {
public:
    ScriptedPrintCommandDialogs() { InstallPrintCommandDialogs(this); }
    ~ScriptedPrintCommandDialogs() override { InstallPrintCommandDialogs(nullptr); }

    std::function<bool(PageSetupData&)> pageSetup;   // none: Cancel
    std::optional<PrintSettingsData> settings;       // none: Cancel
    std::optional<BigPageData> bigPage;              // asked for with "特大页面打印"
    int copies = 1;
    int printDialogs = 0;
    int settingsShown = 0;   // "打印参数设置"
    std::vector<PageSetupData> pageSetupsShown;

    bool RunPrintSettings(PrintSettingsData& data) override
    {
        ++settingsShown;
        if (!settings)
            return false;
        data = *settings;
        data.bigPageRequest = bigPage.has_value();
        return true;
    }
    bool RunBigPage(BigPageData& data) override
    {
        if (bigPage)
            data = *bigPage;
        return bigPage.has_value();
    }
    bool RunPrintDialog(PrintRange& range) override
    {
        ++printDialogs;
        range.copies = copies;
        return true;
    }
    bool RunPageSetup(PageSetupData& data) override
    {
        pageSetupsShown.push_back(data);
        return pageSetup && pageSetup(data);
    }
    bool RunPrinterSetup(QWidget*) override { return false; }
    std::unique_ptr<PrintProgress> MakeProgress(QWidget*) override { return nullptr; }
};

// The application's printer writes the PDF file `path` while this lives.
class PdfFilePrinter {
public:
    explicit PdfFilePrinter(const QString& path)
    {
        QPrinter& printer = ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    ~PdfFilePrinter() { ApplicationPrinter().setOutputFileName(QString()); }
    PdfFilePrinter(const PdfFilePrinter&) = delete;
    PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;
};

// pdfinfo's report of a PDF file (empty when it could not run).
inline QString PdfInfoText(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(30000))
        return {};
    return QString::fromUtf8(info.readAllStandardOutput());
}

} // namespace lanmo::test
