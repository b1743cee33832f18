// The Qt dialogs of printing, driven without showing them: what they show
// when they open and what they give back.
#include "component/model/work_form.h"
#include "component/view/print_dialogs.h"
#include "component/view/register_all.h"
#include "print_test_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::PdfFilePrinter;
using test::PdfInfoText;

template <typename T>
T* Child(QWidget& dialog, const QString& text)
{
    for (T* w : dialog.findChildren<T*>())
        if (w->text() == text)
            return w;
    return nullptr;
}

// Opened twice, "打印参数设置" shows 100 % and "无缩放" both times, whatever
// was chosen before; its check boxes show the view's settings.
TEST(PrintDialogsTest, PrintSettingsOpenAfresh)
{
    PrintSettings settings;
    settings.monochrome = true;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PrintSettingsDialog dialog(PrintSettingsData::From(settings));
        auto* spin = dialog.findChild<QSpinBox*>();
        auto* list = dialog.findChild<QComboBox*>();
        ASSERT_TRUE(spin && list);
        EXPECT_EQ(spin->value(), 100);
        EXPECT_EQ(list->currentText(), QStringLiteral("无缩放"));
        EXPECT_EQ(list->count(), 9);
        EXPECT_TRUE(Child<QRadioButton>(dialog, QStringLiteral("打印比例:"))->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, QStringLiteral("单色打印"))->isChecked());
        spin->setValue(250);
        list->setCurrentIndex(3);
        ApplyPrintSettingsData(dialog.Data(), 2100, 2970, settings);
        EXPECT_EQ(settings.printScale, 250);
    }
}

TEST(PrintDialogsTest, BigPageOpensAtThePercentage)
{
    BigPageDialog dialog{BigPageData{}};
    EXPECT_TRUE(Child<QRadioButton>(dialog, QStringLiteral("指定打印比例为："))->isChecked());
    const auto spins = dialog.findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 3);
    // Touching the first edit box checks its radio.
    spins[0]->setValue(3);
    const BigPageData data = dialog.Data();
    EXPECT_EQ(data.mode, 0);
    EXPECT_EQ(data.across, 3);
    EXPECT_EQ(data.basis, 1);
}

// The print command on the application's printer (here printing to a PDF
// file): copies collated by hand, the job's settings ended afterwards.
TEST(PrintDialogsTest, PrintCommandRunsTheJobOnThePrinter)
{
    RegisterAllClasses();
    CWorkForm form;
    form.AddPage();
    form.AddPage();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    PdfFilePrinter printer(out);
    class Dialogs : public PrintDialogs {
    public:
        bool RunPrintSettings(PrintSettingsData& data) override
        {
            data.selectedOnly = true;
            return true;
        }
        bool RunBigPage(BigPageData&) override { return false; }
        bool RunPrintDialog(PrintRange& range) override
        {
            range.copies = 2;
            range.collate = true;
            return true;
        }
    } dialogs;
    class Progress : public PrintProgress {
    public:
        void Start(const QString&, const QString& printer, const QString&) override { where = printer; }
        void SetPage(int page) override { pages.push_back(page); }
        bool Cancelled() override { return false; }
        void Close() override {}
        QString where;
        std::vector<int> pages;
    } progress;
    PrintSettings settings;
    FixedScaleView source(100, 96);
    EXPECT_TRUE(PrintWorkForm(form, source, settings, 0, QStringLiteral("文档"), {false, true, &dialogs}, &progress));
    EXPECT_EQ(progress.pages, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(progress.where, out);
    EXPECT_FALSE(settings.selectedOnly);   // one job only
    const QString text = PdfInfoText(out);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << text.toStdString();
}

} // namespace
} // namespace lanmo
