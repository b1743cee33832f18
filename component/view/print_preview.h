#pragma once
// The preview window "预览窗口" (57609): the print job drawn into Qt's print
// preview in a top-level window of its own, shown maximised in place of the
// window that shows the page view. Page Up and Page Down (and the tool bar)
// turn the pages; "打印" leaves the preview and prints; closing it ends the
// preview (the print scale a big page replaced comes back) and shows the
// page view's window again.

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QPrintPreviewWidget;

namespace lanmo {

class CTableView;
class PrintDialogs;
class PrintJob;

class PrintPreviewWindow : public QMainWindow {
public:
    PrintPreviewWindow(CTableView& view, std::unique_ptr<PrintJob> job);
    ~PrintPreviewWindow() override;

    CTableView* View() const { return view_; }
    // Pages from 1, as the preview shows them.
    int CurrentPage() const;
    int PageCount() const;
    void NextPage();
    void PreviousPage();
    // "打印": the preview closes and the print command runs.
    void PrintFromPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Render();
    void EndPreview();

    QPointer<CTableView> view_;
    QPointer<QWidget> hidden_;   // the window that showed the view
    std::unique_ptr<PrintJob> job_;   // null once the preview ended
    QPrintPreviewWidget* preview_;
};

// Opens the preview of the view's work form (the job prepared with
// `dialogs`, without the platform's print dialog), or brings the open one
// forward. Null when the preparation was cancelled.
PrintPreviewWindow* ShowPrintPreviewWindow(CTableView& view, PrintDialogs& dialogs);

} // namespace lanmo
