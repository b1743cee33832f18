// The printing commands as the menu runs them through the page view: page
// setup with its undo step, and printing to a PDF file printer.
#include "print_test_dialogs.h"
#include "table_view_fixture.h"

#include "component/view/undo_manager.h"
#include "component/view/view_commands.h"

#include <QRegularExpression>

namespace lanmo::test {
namespace {

using PrintCommandsTest = TableViewTest;

TEST_F(PrintCommandsTest, PageSetupThroughTheMenuCommandAndItsUndo)
{
    CTableView& view = MakeView(1000, 800);
    CWorkForm& form = *view.WorkForm();
    form.SetMargins(253, 200, 187, 200);   // tenths of a millimetre the dialog cannot show
    const int pagesBefore = form.GetPageCount();
    ScriptedPrintCommandDialogs dialogs;
    dialogs.pageSetup = [](PageSetupData& data) {
        data.ChoosePaper(PaperRowOf(148, 210));   // A5
        data.orientation = 2;
        data.columns = 2;
        data.gapMm = 10;
        return true;
    };
    ASSERT_TRUE(ViewCommandEnabled(view, kPageSetupCommandId));
    view.Command(kPageSetupCommandId);
    ASSERT_EQ(dialogs.pageSetupsShown.size(), 1u);
    EXPECT_EQ(dialogs.pageSetupsShown[0].paperRow, PaperRowOf(210, 297));   // A4 when it opened
    EXPECT_EQ(form.GetPageSize(), (Size{2100, 1480}));
    EXPECT_EQ(form.m_columnCount, 2);
    EXPECT_EQ(form.GetPage(0)->ColumnTexts().size(), 2u);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    EXPECT_EQ(view.PageSizePixels().cx, view.DocToDevice(2100)) << "the view is arranged for the new paper";

    // Ctrl+Z puts everything back, to the tenth of a millimetre.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.GetPageSize(), (Size{2100, 2970}));
    EXPECT_EQ(form.m_orientation, 1);
    EXPECT_EQ(form.GetMargins(), (Rect{253, 200, 187, 200}));
    EXPECT_EQ(form.m_columnCount, 1);
    EXPECT_EQ(form.GetPage(0)->ColumnTexts().front()->GetBounds().Width(), 2100 - 253 - 187);
    EXPECT_EQ(form.GetPageCount(), pagesBefore);
    EXPECT_EQ(view.PageSizePixels().cx, view.DocToDevice(2100));
    EXPECT_EQ(view.PageSizePixels().cy, view.DocToDevice(2970));
    // Ctrl+Y does it again.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form.GetPageSize(), (Size{2100, 1480}));
    EXPECT_EQ(form.m_columnCount, 2);

    // Cancel changes nothing and records nothing; a protected document gets
    // no dialog at all.
    dialogs.pageSetup = [](PageSetupData&) { return false; };
    view.Command(kPageSetupCommandId);
    EXPECT_EQ(view.Undos().UndoCount(), 1);
    session_.Data().m_protectType = 1;   // read-only
    EXPECT_FALSE(ViewCommandEnabled(view, kPageSetupCommandId));
    view.Command(kPageSetupCommandId);
    EXPECT_EQ(dialogs.pageSetupsShown.size(), 2u);
}

// 57607 through the view onto a printer that writes a PDF file: the job's
// pages and copies, the view painting again afterwards and the job's
// settings ended.
TEST_F(PrintCommandsTest, PrintCommandPrintsToAPdfFilePrinter)
{
    CTableView& view = MakeView(1000, 800, 2);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    ScriptedPrintCommandDialogs dialogs;
    dialogs.settings = PrintSettingsData::From(view.Printing());
    dialogs.settings->selectedOnly = true;
    dialogs.copies = 2;
    {
        PdfFilePrinter printer(pdf);
        view.Command(kPrintCommandId);
    }
    EXPECT_FALSE(view.PaintingSuspended());
    EXPECT_FALSE(view.Printing().selectedOnly) << "selected only lasts one job";
    const QString text = PdfInfoText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\b")))) << text.toStdString();
    const QRegularExpression a4(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842"));
    EXPECT_TRUE(text.contains(a4)) << text.toStdString();

    // Cancel in "打印参数设置" prints nothing.
    QFile::remove(pdf);
    dialogs.settings.reset();
    {
        PdfFilePrinter printer(pdf);
        view.Command(kPrintCommandId);
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(view.PaintingSuspended());
}

} // namespace
} // namespace lanmo::test
