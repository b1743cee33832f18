// The preview window "预览窗口" opened by 57609 from the page view: Page Up
// and Page Down turn its pages, the view's window hides behind it and comes
// back, a second 57609 brings the same window forward, and closing it ends
// the preview (a big page's print scale restored).
#include "print_test_dialogs.h"
#include "table_view_fixture.h"

#include "component/view/print_preview.h"

#include <QAction>
#include <QPointer>
#include <QRegularExpression>

namespace lanmo::test {
namespace {

PrintPreviewWindow* OpenPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<PrintPreviewWindow*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

void PressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

using PreviewWindowTest = TableViewTest;

TEST_F(PreviewWindowTest, PageKeysTurnThePagesAndClosingBringsTheViewBack)
{
    CTableView& view = MakeView(800, 600, 3);
    ScriptedPrintCommandDialogs dialogs;
    dialogs.settings = PrintSettingsData::From(view.Printing());
    view.Command(kPrintPreviewCommandId);
    QApplication::processEvents();
    QPointer<PrintPreviewWindow> window = OpenPreview();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("预览窗口"));
    EXPECT_EQ(dialogs.printDialogs, 0) << "a preview asks for no print dialog";
    EXPECT_FALSE(view.isVisible()) << "the view's window hides behind the preview";
    EXPECT_TRUE(view.PageOutlineMode());
    ASSERT_EQ(window->PageCount(), 3);
    EXPECT_EQ(window->CurrentPage(), 1);

    // The keys work wherever the focus is in the window.
    QWidget* focus = window->centralWidget()->findChildren<QWidget*>().value(0, window->centralWidget());
    struct Step {
        QWidget* target;
        int key, page;
    } steps[] = {
        {window, Qt::Key_PageDown, 2}, {focus, Qt::Key_PageDown, 3}, {window, Qt::Key_PageDown, 3},
        {focus, Qt::Key_PageUp, 2},    {window, Qt::Key_PageUp, 1},  {window, Qt::Key_PageUp, 1},
    };
    for (const Step& s : steps) {
        PressKey(s.target, s.key);
        EXPECT_EQ(window->CurrentPage(), s.page) << (s.key == Qt::Key_PageUp ? "Page Up" : "Page Down");
    }

    // A second preview command brings the same window forward.
    view.Command(kPrintPreviewCommandId);
    EXPECT_EQ(OpenPreview(), window.data());

    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(window) << "the window is gone";
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.PageOutlineMode());
    EXPECT_FALSE(view.PaintingSuspended());
    EXPECT_FALSE(view.Printing().preview);
}

// "打印" on the preview's tool bar leaves the preview and runs the print
// command: the job asks for the print dialog the preview did not.
TEST_F(PreviewWindowTest, PrintFromThePreviewClosesItAndPrints)
{
    CTableView& view = MakeView(800, 600, 2);
    ScriptedPrintCommandDialogs dialogs;
    dialogs.settings = PrintSettingsData::From(view.Printing());
    view.Command(kPrintPreviewCommandId);
    QApplication::processEvents();
    QPointer<PrintPreviewWindow> window = OpenPreview();
    ASSERT_TRUE(window);
    QAction* print = nullptr;
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QStringLiteral("打印"))
            print = a;
    ASSERT_NE(print, nullptr);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("from-preview.pdf"));
    {
        PdfFilePrinter printer(pdf);
        print->trigger();
        QApplication::processEvents();
    }
    EXPECT_FALSE(window);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_TRUE(PdfInfoText(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
}

// A big page prints the preview at its own scale; closing the preview
// gives the view its print scale back, so a later ordinary print is not
// enlarged.
TEST_F(PreviewWindowTest, ClosingABigPagePreviewRestoresThePrintScale)
{
    CTableView& view = MakeView(800, 600, 1);
    view.Printing().printScale = 80;
    ScriptedPrintCommandDialogs dialogs;
    dialogs.settings = PrintSettingsData::From(view.Printing());
    BigPageData big;
    big.mode = 2;
    big.percent = 250;
    dialogs.bigPage = big;
    view.Command(kPrintPreviewCommandId);
    QApplication::processEvents();
    QPointer<PrintPreviewWindow> window = OpenPreview();
    ASSERT_TRUE(window);
    EXPECT_EQ(view.Printing().printScale, 250);
    EXPECT_GT(window->PageCount(), 1) << "an A4 page at 250 % takes several sheets";
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(view.Printing().printScale, 80);
    EXPECT_FALSE(view.Printing().bigPage);
}

} // namespace
} // namespace lanmo::test
