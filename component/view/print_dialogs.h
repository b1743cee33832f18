#pragma once
// The Qt side of printing: the dialogs "页面设置", "打印参数设置",
// "平铺打印设置", "特大页面打印" and "特大页面打印选项", the platform's print
// and printer-setup dialogs over the application's printer, the progress
// window of a job, and the print command that runs a job on the printer.

#include "component/view/page_setup.h"
#include "component/view/print_job.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPrinter;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lanmo {

// The application's printer: chosen in the printer-setup dialog and used by
// every later job (the default printer until then).
QPrinter& ApplicationPrinter();
// The platform's printer-setup dialog; false on Cancel.
bool RunPrinterSetup(QWidget* parent = nullptr);

// "打印参数设置": shows the data, and gives back what the user chose.
class PrintSettingsDialog : public QDialog {
public:
    explicit PrintSettingsDialog(const PrintSettingsData& data, QWidget* parent = nullptr);
    PrintSettingsData Data() const;

private:
    void ToggleTiled(bool on);
    void accept() override;

    PrintSettingsData data_;
    QCheckBox* mirror_;
    QCheckBox* selectedOnly_;
    QCheckBox* monochrome_;
    QCheckBox* background_;
    QRadioButton* byPercent_;
    QRadioButton* byPaper_;
    QSpinBox* percent_;
    QComboBox* paper_;
    QCheckBox* tiled_;
    QPushButton* bigPage_;
};

// "特大页面打印" with its "选项..." ("特大页面打印选项").
class BigPageDialog : public QDialog {
public:
    explicit BigPageDialog(const BigPageData& data, QWidget* parent = nullptr);
    BigPageData Data() const;

private:
    void accept() override;

    int basis_;
    QButtonGroup* modes_;
    QSpinBox* across_;
    QSpinBox* down_;
    QSpinBox* percent_;
};

// The job's dialogs shown to the user.
class QtPrintDialogs : public PrintDialogs {
public:
    explicit QtPrintDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    bool RunPrintSettings(PrintSettingsData& data) override;
    bool RunBigPage(BigPageData& data) override;
    bool RunPrintDialog(PrintRange& range) override;

private:
    QWidget* parent_;
};

// The progress window of a job, with its Cancel.
class QtPrintProgress : public PrintProgress {
public:
    explicit QtPrintProgress(QWidget* parent = nullptr) : parent_(parent) {}
    ~QtPrintProgress() override;
    void Start(const QString& document, const QString& printer, const QString& port) override;
    void SetPage(int page) override;
    bool Cancelled() override;
    void Close() override;

private:
    QWidget* parent_;
    QProgressDialog* window_ = nullptr;
    QString text_;
};

// The print command: prepares the job (the dialogs of `dialogs`), asks for
// the output file when the print dialog chose printing to a file, and runs
// the loop on the application's printer. False when nothing was printed;
// a failure to start is reported through the prompt service.
bool PrintWorkForm(const CWorkForm& workForm, ObjectView& source, PrintSettings& settings, int currentPage,
                   const QString& documentName, const PrintRequest& request, PrintProgress* progress);

} // namespace lanmo
