#pragma once
// CTableView: the window that shows the pages of one work form on a grey
// desk and through which every mouse, key and command reaches the document.
//
// Pages are laid out in a grid, 3 pixels apart, at the zoom of the view.
// Objects see the view through ObjectView with page-relative device
// coordinates (the drawing context's origin is moved to each page); the view
// adds the page's place on the window only where the window is concerned
// (invalidation, the caret, mouse points).

#include "component/model/object_view.h"
#include "component/text/text_position.h"
#include "component/view/print_settings.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace lanmo {

class CBasicObj;
struct ContextMenuItem;
class CTablePage;
class CTextObj;
class CWorkForm;
class DocumentFormulas;
class DocumentSession;
class UndoManager;

// The settings the view reads from the profile when it is made.
struct ViewSettings {
    int maxUndoTimes = 30;
    int moveStep = 2;            // 0.1 mm an arrow key moves selected objects
    int maxIterriveCount = 200;

    static ViewSettings FromProfile();
};

// The zoom modes of SetZoom.
enum ZoomMode : int {
    kZoomAdd = 0,          // current percent + value, then mode 1
    kZoomPercent = 1,
    kZoomFitWidth = 2,
    kZoomFitHeight = 3,
    kZoomWholePage = 4,
    kZoomTwoPages = 5,
    kZoomSideBySide = 6,   // as many pages per row as fit
};

// The button state a tool receives with a mouse event (the platform's MK_ bits).
enum MouseKeyFlags : uint32_t {
    kMkLButton = 0x0001,
    kMkRButton = 0x0002,
    kMkShift = 0x0004,
    kMkControl = 0x0008,
};

// Scroll bars keep below 32767: desk pixels per scroll bar unit.
int DeskScrollRatio(int deskHeight, int clientHeight);
// Every page's body text and text frames laid out again, pages that the
// text flows onto included.
void ReflowWorkFormText(CWorkForm& workForm, ObjectView& view);
// The items of a user menu file (a local path, or "HTTP://" fetched first
// into a private folder): its lines trimmed, empty ones left out, at most
// kUserMenuLimit (the host's popup numbers). On failure no items and the
// text shown to the user: the fetch's error, or the file that did not open.
inline constexpr int kUserMenuLimit = 100;
struct UserMenu {
    QStringList items;
    QString error;
    bool fetchFailed = false;
};
UserMenu ReadUserMenu(const QString& name);

// Where a page view's events go: number, value and up to two texts. A
// receiver that takes one text hears the first.
class ViewEventSink {
public:
    using Receiver = std::function<void(int event, int value, const QString& text, const QString& text2)>;
    ViewEventSink() = default;
    template <class F>
        requires std::invocable<F&, int, int, const QString&, const QString&>
    ViewEventSink(F receiver) : receiver_(std::move(receiver))
    {
    }
    template <class F>
        requires(!std::invocable<F&, int, int, const QString&, const QString&>
                 && std::invocable<F&, int, int, const QString&>)
    ViewEventSink(F receiver)
        : receiver_([r = std::move(receiver)](int event, int value, const QString& text, const QString&) mutable {
              r(event, value, text);
          })
    {
    }
    explicit operator bool() const { return static_cast<bool>(receiver_); }
    void operator()(int event, int value, const QString& text, const QString& text2 = {}) const
    {
        receiver_(event, value, text, text2);
    }

private:
    Receiver receiver_;
};

class CTableView : public QAbstractScrollArea, public ObjectView {
    Q_OBJECT
public:
    explicit CTableView(DocumentSession& session, QWidget* parent = nullptr);
    ~CTableView() override;

    // Shows work form `index` of the session's document (the initial
    // update): page 0 current, body-text boxes on pages without objects,
    // the work form's zoom applied. False when there is no such work form;
    // the view's main window is then asked to close.
    bool InitialUpdate(int workFormIndex = 0);
    bool IsReady() const { return workForm_ != nullptr; }
    CWorkForm* WorkForm() const { return workForm_; }
    DocumentSession& Session() const { return session_; }
    const ViewSettings& Settings() const { return settings_; }
    // Reads the profile's settings again (after a user changed them).
    void ReloadSettings();
    // After an edit made from outside (the host, the frame): pages arranged
    // again for the work form's page count, the caret placed, the window
    // repainted and the command states refreshed.
    void Refresh();
    // The document's formula engine, with this view's iteration limit.
    DocumentFormulas& Formulas();

    // --- Zoom and desk --------------------------------------------------------
    void SetZoom(int mode, int value);
    int ZoomMode() const { return zoomMode_; }
    // Page size at the current zoom, at least 1 x 1.
    Size PageSizePixels() const { return {pageW_, pageH_}; }
    int PagesPerRow() const { return perRow_; }
    Size DeskSize() const { return {deskW_, deskH_}; }
    // A page's rectangle on the desk, and on the window (viewport) now.
    Rect PageDeskRect(int index) const;
    Rect PageWindowRect(int index) const;
    // Where the desk's top-left corner lies on the window.
    Point DeskOrigin() const { return {deskX_, deskY_}; }
    // Pages whose rows meet the window, first to last.
    std::vector<int> VisiblePages() const;
    int CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int index);
    CTablePage* CurrentTablePage() const;
    // The page under a window point, or -1.
    int PageAt(Point windowPoint) const;
    // A window point in 0.1 mm on the current page.
    Point WindowToPage(Point windowPoint) const;
    Point PageToWindow(Point pagePoint) const;
    // Where the mouse was last seen, in 0.1 mm on the current page.
    Point LastMousePoint() const { return WindowToPage(lastMouse_); }

    // --- Scrolling -----------------------------------------------------------
    int ScrollY() const { return scrollY_; }
    int ScrollX() const { return scrollX_; }
    int ScrollRatio() const { return ratio_; }
    void ScrollLines(int lines);        // positive: down
    void ScrollPages(int pages);
    void ScrollTo(int y);
    // One step of the auto-scroll timer: the pointer at `windowPoint` outside
    // the window scrolls one line towards it and the tool sees a move.
    void AutoScrollStep(Point windowPoint, Qt::KeyboardModifiers modifiers);
    // The page indicator shown while the thumb is dragged (nullptr before the
    // initial update).
    QLabel* PageIndicator() const { return indicator_; }

    // --- Selection and text --------------------------------------------------
    const std::vector<CBasicObj*>& Selection() const { return selection_; }
    void Select(CBasicObj* obj);             // nullptr: nothing
    CBasicObj* SelectedObject() const { return selection_.size() == 1 ? selection_.front() : nullptr; }
    bool TextToolCurrent() const { return textTool_; }
    // The text box that holds the caret (the text tool's box), or null.
    CTextObj* EditBox() const { return editBox_; }
    // The caret on the window; nothing when hidden.
    std::optional<QRect> CaretRect() const { return caret_; }
    const QString& Preedit() const { return preedit_; }
    // The input method asks where the caret is (the window's coordinates).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // --- Commands ------------------------------------------------------------
    // Runs command `id` through the command table; false when the table has
    // no handler for it (or it is disabled now).
    bool RunCommand(int id);
    // Typing at the text tool's caret, as characters would arrive (GBK).
    void TypeText(const GbkString& text);
    // Lays out again the body text and every text object of every page.
    void ReflowText();
    // The host's context-menu setting (1 own menu, 2 user menu file, else none).
    void SetContextMenuMode(int mode) { contextMenuMode_ = mode; }
    void SetUserMenuFile(const QString& path) { userMenuFile_ = path; }
    // Chooses an item from a popup menu of `items` (an empty text: a
    // separator) at a window point; the default pops up a real menu. Returns
    // the index or nothing.
    using MenuChooser = std::function<std::optional<int>(const QStringList& items, QPoint at)>;
    void SetMenuChooser(MenuChooser chooser) { chooseMenu_ = std::move(chooser); }
    // Receives the component events (numbers as the host sees them) and the
    // idle-update notice (event -1: command states may have changed).
    // The user-menu item carries its text; the field events of cells (9, 10)
    // their field name and the cell's text.
    using EventSink = ViewEventSink;
    void SetEventSink(EventSink sink) { events_ = std::move(sink); }

    // --- ObjectView ----------------------------------------------------------
    int Zoom() const override { return zoom_; }
    int Dpi() const override { return dpi_; }
    void InvalidateDeviceRect(const Rect& deviceRect) override;
    bool ShowsSelection() const override { return !pageOutline_; }
    bool IsSelected(const CBasicObj& obj) const override;
    DocProtection Protection() const override;
    void MarkModified() override;
    void ReflowPageText(CTablePage& page) override;
    void CellEntersEditing(CBasicObj& cell) override;
    bool CellLeftEditing(CBasicObj& cell) override;
    void CellClicked(CBasicObj& cell) override;
    void SelectAndClick(CBasicObj& obj, uint32_t flags, Point point) override;
    // An object snapshot step (body text records its own edit steps).
    void RecordUndo(CBasicObj& obj) override;

    // --- Undo and redo -------------------------------------------------------
    // The view's undo manager ("MaxUndoTimes" steps on each list).
    UndoManager& Undos() const { return *undo_; }
    void Undo();
    void Redo();
    // Both lists emptied: the document was replaced, or something left it
    // without a step.
    void ClearUndo();
    // A page the delete-page command took out of the work form: its step keeps it.
    void PageRemoved(std::unique_ptr<CTablePage> page, int index);
    // The text tool's caret at `offset` (absolute, in `box`) of the body text.
    void PlaceBodyCaret(CTextObj& box, int64_t offset);
    // The text tool lets go of its box (its page may be going away).
    void LeaveBodyText();

    // --- Printing and preview -------------------------------------------------
    // A print job or a preview is running: the job draws the pages through its
    // own output view, and this window paints nothing (the desk only) until
    // EndPrinting, which reads the screen's resolution again, resumes
    // painting and repaints everything.
    void BeginPrinting();
    void EndPrinting();
    bool PaintingSuspended() const { return paintingSuspended_; }
    // Page-outline mode (the window behind a preview): every sheet white and
    // framed 1 pixel black, the current page 2 pixels in 0xA00000, no
    // selection handles; the page colour, picture and watermark only with
    // `background` (the page-background print setting).
    void SetPageOutlineMode(bool on, bool background = false);
    bool PageOutlineMode() const { return pageOutline_; }
    // The view's print settings (print_settings.h), kept as long as the view.
    PrintSettings& Printing() { return printSettings_; }
    // Whether a print job first shows "打印参数设置": the component's
    // property, which the control hands down; a view on its own asks.
    bool OwnPrintDialog() const { return ownPrintDialog_; }
    void SetOwnPrintDialog(bool on) { ownPrintDialog_ = on; }

    // What the control's page-view seam asks of the shown view.
    void Command(int id) { RunCommand(id); }
    void SetZoomPercent(int percent) { SetZoom(kZoomPercent, percent); }
    void Redraw() { viewport()->update(); }

    // The text tool's keys and the caret commands (2905-2913, 33097, 33098).
    void MoveCaret(int command);
    // Escape: back to the selection, nothing selected.
    void CancelSelection();
    void DeleteSelection();
    void SelectAll();
    void MoveSelectedObjects(int dx, int dy);
    void UseSelectionTool();

    // --- Tools (component/view/tools) -------------------------------------------
    // The current mouse tool; kSelectToolType while the selection or the text
    // tool works. A creation tool lasts one object.
    int ToolType() const { return toolType_; }
    void SetToolType(int type);
    // A gesture ended: the selection tool is current again.
    void ToolFinished() { toolType_ = 0; }
    // The object on top at a point of the current page (Alt as held at the
    // button-down); headers and footers are page text here.
    CBasicObj* HitObject(Point at) const;
    void SetSelection(std::vector<CBasicObj*> objects);
    // A click on empty page area: nothing selected, the text tool current and
    // the caret placed (or the text selection extended).
    void ClickText(Point at, bool extend);
    // After "选择对象" a drag on empty page area selects by a rubber band.
    bool RubberBandMode() const { return rubberBand_; }
    // The page commands: a blank page after the current one; the current
    // page deleted.
    void AddPageAfter();
    void DeleteCurrentPage();
    // Item `index` of the user menu was chosen: the host hears of it.
    void UserMenuItem(int index);
    // The component's own context menu (context-menu setting 1) for the
    // selection now: the edit commands that apply, then the items the one
    // selected object adds.
    std::vector<ContextMenuItem> OwnContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Arrange();
    void UpdateScrollBars();
    void ReadScreenDpi();
    void ApplyVerticalScroll(int y);
    int ViewportWidth() const;
    int ViewportHeight() const;
    int PageWidthAt100() const;
    int PageHeightAt100() const;
    void Raise(int event, int value = 0, const QString& text = {}, const QString& text2 = {});
    void OnVerticalAction(int action);
    // Mouse routing.
    Point EventPoint(const QMouseEvent* event) const;
    void ButtonDown(Point windowPoint, uint32_t flags, bool altDown);
    void PlaceTextCaret(Point pagePoint, bool extend);
    CTextObj* BodyBoxAt(const CTablePage& page, Point pagePoint) const;
    CTextObj* TypingTarget();
    // An edit of the body text at the caret, watched so that the caret can
    // follow the text into the next box of the chain.
    struct ChainEdit {
        bool watching = false;
        int64_t start = 0;        // where the edit begins in the box
        int64_t erased = 0;       // the selection it replaces
        int64_t chainLength = 0;  // text from the box to the end of the chain
    };
    ChainEdit BeginChainEdit(const CTextObj& box) const;
    void EndChainEdit(const ChainEdit& edit);
    void ShowContextMenu(Point windowPoint);
    // Keys.
    bool KeyCommand(const QKeyEvent* event);
    // Whether protection lets editing input through.
    bool InputAllowed() const;
    void TextToolKey(int key);
    void UpdateCaret();
    void AfterUndoStep();

    DocumentSession& session_;
    ViewSettings settings_;
    CWorkForm* workForm_ = nullptr;
    int currentPage_ = 0;
    int zoomMode_ = kZoomWholePage;
    int zoom_ = 100;
    int dpi_ = 96;
    int pageW_ = 1, pageH_ = 1;
    int perRow_ = 1, rows_ = 1;
    int deskW_ = 0, deskH_ = 0;
    int deskX_ = 0, deskY_ = 0;   // desk origin on the window
    int scrollX_ = 0, scrollY_ = 0;
    int ratio_ = 1;
    bool arranging_ = false;
    bool paintingSuspended_ = false;
    bool pageOutline_ = false;
    bool outlineBackground_ = false;
    PrintSettings printSettings_;
    bool ownPrintDialog_ = true;

    std::vector<CBasicObj*> selection_;
    bool textTool_ = true;
    int toolType_ = 0;
    bool rubberBand_ = false;
    CTextObj* editBox_ = nullptr;
    bool leftDown_ = false;
    std::optional<QRect> caret_;
    QString preedit_;
    QLabel* indicator_ = nullptr;
    QBasicTimer autoScroll_;
    Point lastMouse_;
    Qt::KeyboardModifiers lastModifiers_;

    int contextMenuMode_ = 1;
    QString userMenuFile_;
    MenuChooser chooseMenu_;
    QStringList userMenuItems_;
    EventSink events_;
    std::unique_ptr<UndoManager> undo_;
    bool pageHandedOver_ = false;
};

} // namespace lanmo
