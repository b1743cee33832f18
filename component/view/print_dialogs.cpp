/*
 * Builds the printing dialogs from Qt widgets and runs print jobs on one process-wide QPrinter.
 * Each settings dialog is built from a data struct and shows its values. On OK it gives back a
 * fresh struct read from its widgets through Data(). Its accept() first runs that struct's Check()
 * and keeps the dialog open with a warning when a message comes back. QtPrintDialogs wraps each
 * dialog so a job can ask it, and QtPrintProgress keeps a modal progress window alive while pages
 * are drawn. PrintWorkForm prepares a job, gives the printer the job's page layout and hands both
 * to RunPrintLoop.
 */
#include "component/view/print_dialogs.h"

#include "component/model/protection.h"
#include "component/model/work_form.h"
#include "platform/draw/draw_context.h"
#include "platform/prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lanmo {
namespace {

// The spin box is parented, so its dialog deletes it. Qt clamps a starting value outside [low,
// high], so Spin(1, 10, 12, …) shows 10.
QSpinBox* Spin(int low, int high, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Connecting to the virtual accept slot calls a subclass's override, so the range check in
// accept() runs when OK is pressed.
QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// A value out of range keeps a dialog open with its range message.
bool Refused(const std::optional<QString>& message)
{
    // No message means the data passed its check, and the caller goes on to close the dialog.
    if (!message)
        return false;
    ShowMessage(*message, ComponentCaption(), PromptIcon::Warning);
    return true;
}

// "平铺打印设置".
bool RunTiledDialog(TiledPrintData& data, QWidget* parent)
{
    // The dialog is on the stack and owns its widgets, so the spin boxes can still be read after
    // exec() returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("平铺打印设置"));
    auto* form = new QFormLayout(&dialog);
    QSpinBox* gapX = Spin(0, 100, data.gapX, &dialog);
    QSpinBox* gapY = Spin(0, 100, data.gapY, &dialog);
    auto* marks = new QCheckBox(QStringLiteral("打印间隔标志"), &dialog);
    marks->setChecked(data.marks);
    form->addRow(QStringLiteral("水平间隔(毫米):"), gapX);
    form->addRow(QStringLiteral("垂直间隔(毫米):"), gapY);
    form->addRow(marks);
    form->addRow(new QLabel(QStringLiteral("注:平铺打印主要用于名片之类的打印。"), &dialog));
    form->addRow(OkCancel(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The data is replaced only on OK. Cancel leaves the caller's tiled data as it was.
    data = {gapX->value(), gapY->value(), marks->isChecked()};
    return true;
}

// "特大页面打印选项": the basis, taken only on OK.
void RunBigPageOptions(int& basis, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("特大页面打印选项"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QGroupBox(QStringLiteral("扩张页面打印的基准为:"), &dialog);
    auto* inner = new QVBoxLayout(group);
    auto* paper = new QRadioButton(QStringLiteral("打印纸页面大小"), group);
    auto* screen = new QRadioButton(QStringLiteral("屏幕页面大小"), group);
    inner->addWidget(paper);
    inner->addWidget(screen);
    // Paper is checked on every opening, not the caller's basis. OK without touching the radios
    // therefore always gives 1.
    paper->setChecked(true);
    layout->addWidget(group);
    layout->addWidget(OkCancel(&dialog));
    if (dialog.exec() == QDialog::Accepted)
        basis = paper->isChecked() ? 1 : 0;
}

} // namespace

QPrinter& ApplicationPrinter()
{
    // One printer for the whole process, made in high resolution on first use. The printer-setup
    // and print dialogs write their choices into it, so those choices carry over to later jobs.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool RunPrinterSetup(QWidget* parent)
{
    // The dialog edits the application printer itself. Settings it accepts are kept in that
    // printer.
    QPrintDialog dialog(&ApplicationPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("设置打印机"));
    return dialog.exec() == QDialog::Accepted;
}

// --------------------------------------------------------------- 打印参数设置

PrintSettingsDialog::PrintSettingsDialog(const PrintSettingsData& data, QWidget* parent)
    : QDialog(parent), data_(data)
{
    setWindowTitle(QStringLiteral("打印参数设置"));
    auto* layout = new QVBoxLayout(this);
    mirror_ = new QCheckBox(QStringLiteral("反片打印"), this);
    selectedOnly_ = new QCheckBox(QStringLiteral("打印选中对象"), this);
    monochrome_ = new QCheckBox(QStringLiteral("单色打印"), this);
    background_ = new QCheckBox(QStringLiteral("打印页面背景"), this);
    mirror_->setChecked(data.mirror);
    selectedOnly_->setChecked(data.selectedOnly);
    monochrome_->setChecked(data.monochrome);
    background_->setChecked(data.pageBackground);
    for (QCheckBox* box : {mirror_, selectedOnly_, monochrome_, background_})
        layout->addWidget(box);

    auto* scale = new QGridLayout;
    byPercent_ = new QRadioButton(QStringLiteral("打印比例:"), this);
    byPaper_ = new QRadioButton(QStringLiteral("按纸型缩放:"), this);
    percent_ = Spin(10, 400, data.percent, this);
    percent_->setSuffix(QStringLiteral(" %"));
    paper_ = new QComboBox(this);
    paper_->addItems(PrintSettingsData::PaperEntries());
    paper_->setCurrentIndex(data.paperEntry);
    (data.scaleBy == PrintSettingsData::ScaleBy::Paper ? byPaper_ : byPercent_)->setChecked(true);
    scale->addWidget(byPercent_, 0, 0);
    scale->addWidget(percent_, 0, 1);
    scale->addWidget(byPaper_, 1, 0);
    scale->addWidget(paper_, 1, 1);
    layout->addLayout(scale);
    // Both signals are connected after the initial values are set, so building the dialog does not
    // flip the radios. Only a user edit selects the matching scale.
    connect(percent_, &QSpinBox::valueChanged, this, [this] { byPercent_->setChecked(true); });
    // activated fires only on a user's choice, not on setCurrentIndex above.
    connect(paper_, &QComboBox::activated, this, [this] { byPaper_->setChecked(true); });

    tiled_ = new QCheckBox(QStringLiteral("平铺打印"), this);
    tiled_->setChecked(data.tiled);
    layout->addWidget(tiled_);
    connect(tiled_, &QCheckBox::toggled, this, &PrintSettingsDialog::ToggleTiled);

    auto* row = new QHBoxLayout;
    auto* printer = new QPushButton(QStringLiteral("设置打印机"), this);
    bigPage_ = new QPushButton(QStringLiteral("特大页面打印"), this);
    // Big-page printing and tiling exclude each other. The button is off while tiling is checked,
    // and ToggleTiled keeps it that way.
    bigPage_->setEnabled(!data.tiled);
    row->addWidget(printer);
    row->addWidget(bigPage_);
    layout->addLayout(row);
    connect(printer, &QPushButton::clicked, this, [this] { RunPrinterSetup(this); });
    // The big-page button closes this dialog like OK, with the request flag in data_ so that
    // Data() carries it. Because accept() is the override, the settings still go through Check()
    // first.
    connect(bigPage_, &QPushButton::clicked, this, [this] {
        data_.bigPageRequest = true;
        accept();
    });
    layout->addWidget(OkCancel(this));
}

// Turning tiling on opens the tiled-settings dialog at once. Its OK writes data_.tiledData, while
// Cancel keeps the old gaps and leaves the box checked.
void PrintSettingsDialog::ToggleTiled(bool on)
{
    bigPage_->setEnabled(!on);
    if (on)
        RunTiledDialog(data_.tiledData, this);
}

PrintSettingsData PrintSettingsDialog::Data() const
{
    // Starts from data_ so that fields without widgets here, the tiled data and the big-page
    // request, pass through. Everything else is read from the widgets.
    PrintSettingsData data = data_;
    data.mirror = mirror_->isChecked();
    data.selectedOnly = selectedOnly_->isChecked();
    data.monochrome = monochrome_->isChecked();
    data.pageBackground = background_->isChecked();
    data.scaleBy = byPaper_->isChecked() ? PrintSettingsData::ScaleBy::Paper : PrintSettingsData::ScaleBy::Percent;
    data.percent = percent_->value();
    data.paperEntry = paper_->currentIndex();
    data.tiled = tiled_->isChecked();
    return data;
}

void PrintSettingsDialog::accept()
{
    if (!Refused(Data().Check()))
        QDialog::accept();
}

// ---------------------------------------------------------------- 特大页面打印

BigPageDialog::BigPageDialog(const BigPageData& data, QWidget* parent) : QDialog(parent), basis_(data.basis)
{
    setWindowTitle(QStringLiteral("特大页面打印"));
    auto* grid = new QGridLayout(this);
    modes_ = new QButtonGroup(this);
    // The across and down counts run from 1 to 10 and the percentage from 10 to 1000. Spin clamps
    // the caller's values into these ranges.
    across_ = Spin(1, 10, data.across, this);
    down_ = Spin(1, 10, data.down, this);
    percent_ = Spin(10, 1000, data.percent, this);
    const struct {
        const char* before;
        QSpinBox* spin;
        const char* after;
    } rows[] = {{"将一页内容横向扩为", across_, "页打印。"},
                {"将一页内容纵向扩为", down_, "页打印。"},
                {"指定打印比例为：", percent_, "。"}};
    // The button ids are the mode numbers 0 to 2 in row order, and Data() reads them back through
    // checkedId().
    for (int mode = 0; mode < 3; ++mode) {
        auto* radio = new QRadioButton(QString::fromUtf8(rows[mode].before), this);
        modes_->addButton(radio, mode);
        grid->addWidget(radio, mode, 0);
        grid->addWidget(rows[mode].spin, mode, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(rows[mode].after), this), mode, 2);
        // Touching an edit box checks its radio.
        connect(rows[mode].spin, &QSpinBox::valueChanged, radio, [radio] { radio->setChecked(true); });
    }
    // A mode out of range is clamped, so 5 checks the percentage row and -1 the first row. One
    // radio of the exclusive group is therefore checked.
    modes_->button(std::clamp(data.mode, 0, 2))->setChecked(true);
    auto* options = new QPushButton(QStringLiteral("选项..."), this);
    // The options dialog writes basis_ only on its OK, and Data() returns basis_ with the rest.
    connect(options, &QPushButton::clicked, this, [this] { RunBigPageOptions(basis_, this); });
    grid->addWidget(options, 3, 0);
    grid->addWidget(OkCancel(this), 3, 1, 1, 2);
}

BigPageData BigPageDialog::Data() const
{
    // Built fresh rather than from the caller's data, so every field Data() returns comes from
    // this dialog.
    BigPageData data;
    data.mode = modes_->checkedId();
    data.across = across_->value();
    data.down = down_->value();
    data.percent = percent_->value();
    data.basis = basis_;
    return data;
}

void BigPageDialog::accept()
{
    if (!Refused(Data().Check()))
        QDialog::accept();
}

// ------------------------------------------------------------ dialogs of a job

bool QtPrintDialogs::RunPrintSettings(PrintSettingsData& data)
{
    PrintSettingsDialog dialog(data, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data = dialog.Data();
    return true;
}

bool QtPrintDialogs::RunBigPage(BigPageData& data)
{
    BigPageDialog dialog(data, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data = dialog.Data();
    return true;
}

bool QtPrintDialogs::RunPrintDialog(PrintRange& range)
{
    QPrinter& printer = ApplicationPrinter();
    // The range is set before the dialog opens, so it shows the job's from and to. setMinMax
    // bounds what the user may enter.
    printer.setFromTo(range.from, range.to);
    QPrintDialog dialog(&printer, parent_);
    dialog.setMinMax(range.minPage, range.maxPage);
    // The job prints copies itself and offers no printing of a selection.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // From and to are read back only when the user picked a page range. For all pages the job's
    // full range stays.
    if (printer.printRange() == QPrinter::PageRange) {
        range.from = printer.fromPage();
        range.to = printer.toPage();
    }
    // The job takes over copies and collation and resets the printer to one copy, so the printer
    // does not repeat pages the job already repeats. A count below one counts as one.
    range.copies = std::max(1, printer.copyCount());
    range.collate = printer.collateCopies();
    printer.setCopyCount(1);
    return true;
}

// ------------------------------------------------------------------ progress

QtPrintProgress::~QtPrintProgress()
{
    Close();
}

void QtPrintProgress::Start(const QString& document, const QString& printer, const QString& port)
{
    // Until Start runs, window_ is null, so SetPage only processes events and Cancelled returns
    // false.
    text_ = QStringLiteral("正在打印 %1\n%2 %3").arg(document, printer, port);
    // A 0..0 range gives a busy indicator without a value. Pressing Cancel sets wasCanceled, which
    // the loop polls through Cancelled().
    window_ = new QProgressDialog(text_, QStringLiteral("取消"), 0, 0, parent_);
    // Application modality blocks the other windows while processEvents keeps this one responsive.
    // A minimum duration of 0 shows it at once.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->setMinimumDuration(0);
    window_->show();
}

void QtPrintProgress::SetPage(int page)
{
    if (window_)
        window_->setLabelText(text_ + QStringLiteral("\n第 %1 页").arg(page));
    // Processing events here lets the window repaint and its Cancel be clicked while the loop
    // draws.
    QCoreApplication::processEvents();
}

bool QtPrintProgress::Cancelled()
{
    QCoreApplication::processEvents();
    return window_ && window_->wasCanceled();
}

void QtPrintProgress::Close()
{
    // Deleting null does nothing, so Close may run from the loop and then again from the
    // destructor.
    delete window_;
    window_ = nullptr;
}

// ------------------------------------------------------------ print and preview

bool PrintWorkForm(const CWorkForm& workForm, ObjectView& source, PrintSettings& settings, int currentPage,
                   const QString& documentName, const PrintRequest& request, PrintProgress* progress)
{
    PrintJob job(workForm, source, settings, currentPage);
    // A cancelled dialog ends the settings as not a preview, before any printer state is touched.
    if (!job.Prepare(request)) {
        EndPrintSettings(settings, false);
        return false;
    }
    QPrinter& printer = ApplicationPrinter();
    // Full-page mode puts the painter's origin at the sheet's corner, which PageOrigin uses for
    // ordinary pages.
    printer.setFullPage(true);
    printer.setPageLayout(job.Layout());
    const int dpi = printer.resolution();
    // When the printer writes to a file, the progress window names the file instead of the
    // printer.
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    printer.setDocName(documentName.left(31));
    const PrintLoopResult result = RunPrintLoop(job, printer, dpi, progress, documentName, where,
                                                [&printer] { printer.abort(); });
    if (!result.error.isEmpty())
        ShowMessage(result.error, ComponentCaption(), PromptIcon::Error);
    return result.ok;
}

} // namespace lanmo
