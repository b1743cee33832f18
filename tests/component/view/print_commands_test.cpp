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

// Fewer columns remove the boxes of the columns that go, and their text
// flows on through the columns that stay: by undo and by the command.
TEST_F(PrintCommandsTest, FewerColumnsDropTheirBoxesAndKeepTheText)
{
    CTableView& view = MakeView(1000, 800);
    CWorkForm& form = *view.WorkForm();
    // More than a page of text in one column.
    QString typed;
    for (int i = 0; form.GetPageCount() < 2 || i < 3; ++i) {
        const QString piece = QString(40, QChar(0x6587 + i % 5)) + QStringLiteral("ab");
        Commit(piece);
        typed += piece;
        ASSERT_LT(i, 400);
    }
    ASSERT_EQ(ChainText(form), typed);
    const auto expectColumns = [&](int n, const char* when) {
        EXPECT_EQ(form.m_columnCount, n) << when;
        bool caretInAColumn = view.EditBox() == nullptr;
        for (int p = 0; p < form.GetPageCount(); ++p) {
            const auto& texts = form.GetPage(p)->ColumnTexts();
            ASSERT_EQ(texts.size(), static_cast<std::size_t>(n)) << when << ", page " << p;
            for (int c = 0; c < n; ++c) {
                EXPECT_EQ(texts[static_cast<std::size_t>(c)]->GetBounds(), form.ColumnRect(c)) << when;
                caretInAColumn = caretInAColumn || view.EditBox() == texts[static_cast<std::size_t>(c)].get();
            }
        }
        EXPECT_TRUE(caretInAColumn) << when << ": the caret's box is one of the pages' columns";
        EXPECT_EQ(ChainText(form), typed) << when;
    };
    ScriptedPrintCommandDialogs dialogs;
    int columns = 2;
    dialogs.pageSetup = [&columns](PageSetupData& data) {
        data.columns = columns;
        data.gapMm = 10;
        return true;
    };
    view.Command(kPageSetupCommandId);   // 1 -> 2
    expectColumns(2, "after 1 -> 2");
    const auto* second = dynamic_cast<const CTextObj*>(form.GetPage(0)->ColumnTexts()[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->HasBodyRows()) << "the text flows into the second column";
    Key(Qt::Key_Z, Qt::ControlModifier);
    expectColumns(1, "after undoing 1 -> 2");
    Key(Qt::Key_Y, Qt::ControlModifier);
    expectColumns(2, "after redoing 1 -> 2");
    columns = 1;
    view.Command(kPageSetupCommandId);
    expectColumns(1, "after 2 -> 1");
    Key(Qt::Key_Z, Qt::ControlModifier);
    expectColumns(2, "after undoing 2 -> 1");
    Key(Qt::Key_Y, Qt::ControlModifier);
    expectColumns(1, "after redoing 2 -> 1");
    // Typing goes on into what is left.
    Commit(QStringLiteral("Z"));
    EXPECT_TRUE(ChainText(form).contains(QLatin1Char('Z')));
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
