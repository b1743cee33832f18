/*
 * Builds and drives the editor's main window around a document component. Four toolbars, the zoom,
 * font-name, font-size and record boxes sit above the component's widget, and file commands,
 * template activation, dropped files and full-screen mode are all routed to the component. Create
 * must follow construction: it registers drops, writes the file association, checks the
 * component's handles, fills the boxes, loads the template panel and stored settings, and opens a
 * command-line document; only then does it show the window. toolbarHeights_ drives Relayout and is
 * saved by WriteSettings. templateDerived_ and templateCopyPath_ make a template's temporary copy
 * look like an unnamed document.
 */
#include "shell/main_window.h"

#include "platform/prompt.h"
#include "shell/common_file_dialog.h"
#include "shell/file_association.h"
#include "shell/template_panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractItemView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace lanmo {

namespace {

QString ShellCaption() { return QStringLiteral("岚墨编辑器"); }
QString UntitledCaption() { return QStringLiteral("Luma Doc  2015"); }

// A shown toolbar has this height and a hidden one has 0; WriteSettings counts a height of at
// least this as shown.
constexpr int kToolbarShownHeight = 24;
constexpr int kBoxHeight = 20;
constexpr int kRecordBoxHeight = 17;
constexpr int kZoomBoxWidth = 72;
constexpr int kFontNameBoxWidth = 120;
constexpr int kFontSizeBoxWidth = 68;
constexpr int kRecordBoxWidth = 48;

// Shown from the start of the creation handler until the boxes are filled;
// it cannot be closed by the user.
class SplashWindow : public QWidget {
public:
    SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(ShellCaption(), this);
        QFont font = label->font();
        font.setPointSize(18);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        resize(320, 160);
    }

protected:
    // The splash cannot be closed, so it stays up until Create resets the pointer that owns it.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The little window with "关闭全屏" that full-screen mode shows at 5, 5.
class FullScreenButtons : public QWidget {
public:
    explicit FullScreenButtons(MainWindow* owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("全屏窗口"));
        // close() (from OnComponentKey) deletes this window; the button's LeaveFullScreen only
        // hides it.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* button = new QPushButton(QStringLiteral("关闭全屏"), this);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, owner, &MainWindow::LeaveFullScreen);
        move(5, 5);
    }
};

// The drop target unit: while registered on a window it accepts the file
// names dropped on it and hands them over separated by CR LF.
class DropTarget : public QObject {
public:
    explicit DropTarget(MainWindow* owner) : QObject(owner), owner_(owner)
    {
        setObjectName(QStringLiteral("拖放对象1"));
    }
    // Drops reach the window only while it accepts drops and this filter is installed; Create
    // registers the target and WriteSettings unregisters it.
    void Register()
    {
        owner_->setAcceptDrops(true);
        owner_->installEventFilter(this);
    }
    void Unregister()
    {
        owner_->removeEventFilter(this);
        owner_->setAcceptDrops(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != owner_)
            return false;
        // DragEnter is consumed either way; only data carrying URLs is accepted, so any other drag
        // is refused.
        if (event->type() == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList names;
            // Only local files are kept, so a drop of web URLs alone opens nothing.
            for (const QUrl& url : drop->mimeData()->urls()) {
                if (url.isLocalFile())
                    names << url.toLocalFile();
            }
            drop->acceptProposedAction();
            if (!names.isEmpty())
                owner_->DropFiles(names.join(QStringLiteral("\r\n")));
            return true;
        }
        return false;
    }

private:
    MainWindow* owner_;
};

} // namespace

void PopupComboBox::hidePopup()
{
    // Hiding the box (or its window) also comes here; only a list that was
    // open has closed.
    const bool wasOpen = view() != nullptr && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        emit popupClosed();
}

// Construction only builds the widgets, menus and toolbars; the handles, settings and window
// display all wait for Create.
MainWindow::MainWindow(std::unique_ptr<ComponentInterface> component, MainWindowOptions options)
    : component_(std::move(component)), options_(std::move(options))
{
    setObjectName(QStringLiteral("窗口"));
    setWindowTitle(ShellCaption());
    resize(937, 513);
    BuildUnits();
    BuildMenus();
    BuildToolbars();
}

MainWindow::~MainWindow()
{
    // Settings are written only after a successful Create; WriteSettings also skips a second write
    // after closeEvent.
    if (created_)
        WriteSettings();
    delete panel_.data();
    // The control goes before the window's own children so that it never
    // outlives the handles' owner.
    component_.reset();
}

void MainWindow::BuildUnits()
{
    client_ = new QWidget(this);
    setCentralWidget(client_);
    // The client's resize events reach eventFilter, which calls Relayout.
    client_->installEventFilter(this);

    // The toolbars and boxes are children of this group box and are placed by hand in Relayout,
    // not by a layout.
    toolbarArea_ = new QGroupBox(client_);
    toolbarArea_->setObjectName(QStringLiteral("分组框1"));
    toolbarArea_->setFlat(true);
    for (int i = 0; i < 4; ++i) {
        auto* bar = new QToolBar(toolbarArea_);
        bar->setObjectName(QStringLiteral("工具条%1").arg(i + 1));
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        bar->setFloatable(false);
        toolbars_[static_cast<std::size_t>(i)] = bar;
    }
    zoomBox_ = new PopupComboBox(toolbarArea_);
    zoomBox_->setObjectName(QStringLiteral("显示比例组合框"));
    fontNameBox_ = new PopupComboBox(toolbarArea_);
    fontNameBox_->setObjectName(QStringLiteral("字体名称组合框"));
    fontSizeBox_ = new PopupComboBox(toolbarArea_);
    fontSizeBox_->setObjectName(QStringLiteral("字体号组合框"));
    sortingList_ = new QComboBox(toolbarArea_);
    sortingList_->setObjectName(QStringLiteral("字体名称组合框1"));
    // Hidden holder of the sorted font names, which FillBoxes copies into the visible font-name
    // box.
    sortingList_->hide();
    recordBox_ = new QLineEdit(toolbarArea_);
    recordBox_->setObjectName(QStringLiteral("编辑框1"));
    for (QWidget* box : std::initializer_list<QWidget*>{zoomBox_, fontNameBox_, fontSizeBox_, recordBox_})
        box->raise();

    QWidget* control = component_->Widget();
    control->setParent(client_);
    control->setObjectName(QStringLiteral("办公组件1"));
    control->show();

    fileDialog_ = new CommonFileDialog(this);
    dropTarget_ = new DropTarget(this);
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("时钟1"));
    // Every 200 ms SlideOutTick checks whether the cursor is at the window's left edge.
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, [this] { SlideOutTick(QCursor::pos()); });

    connect(zoomBox_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // The chosen index selects a zoom value: index 0 sends 400 to the component.
        if (index >= 0 && index < static_cast<int>(zoomItems_.size()))
            component_->SetZoom(zoomItems_[static_cast<std::size_t>(index)].value);
    });
    // Either font box sends both the size and the name; if the size index is out of range, the
    // previous size is kept.
    auto applyFontBoxes = [this](int) {
        const int sizeIndex = fontSizeBox_->currentIndex();
        if (sizeIndex >= 0 && sizeIndex < static_cast<int>(sizeItems_.size()))
            textRecord_.size = sizeItems_[static_cast<std::size_t>(sizeIndex)].value;
        textRecord_.fontName = fontNameBox_->currentText();
        component_->SetTextAttributes(textRecord_);
    };
    connect(fontSizeBox_, qOverload<int>(&QComboBox::activated), this, applyFontBoxes);
    connect(fontNameBox_, qOverload<int>(&QComboBox::activated), this, applyFontBoxes);
    for (PopupComboBox* box : {zoomBox_, fontNameBox_, fontSizeBox_}) {
        // When a list closes, focus goes back to the component, so typing reaches the document.
        connect(box, &PopupComboBox::popupClosed, this, [this] {
            if (component_)
                component_->Widget()->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool MainWindow::Create()
{
    std::unique_ptr<SplashWindow> splash;
    if (options_.showSplash) {
        // unique_ptr destroys the splash on every return, including the early one when the handle
        // check fails.
        splash = std::make_unique<SplashWindow>();
        splash->show();
    }
    // dropTarget_ is held as its base type; it is always created as a DropTarget in BuildUnits.
    static_cast<DropTarget*>(dropTarget_)->Register();
    if (!options_.dataHome.isEmpty())
        WriteFileAssociation(options_.dataHome, options_.programPath, options_.refreshAssociationCaches);

    worksheetHandle_ = IWorkSheete(component_->GetInterface());
    pageHandle_ = IPage(component_->GetInterface());
    objectHandle_ = IObject(component_->GetInterface());
    tableHandle_ = ITable(component_->GetInterface());
    emendHandle_ = IEmend(component_->GetInterface());
    const ComponentInterface* control = component_.get();
    if (!worksheetHandle_.Holds(control) || !pageHandle_.Holds(control) || !objectHandle_.Holds(control) ||
        !tableHandle_.Holds(control) || !emendHandle_.Holds(control)) {
        // Without its handles the shell cannot drive the document; an
        // invisible window that never shows would leave the user with a
        // program that neither works nor ends.
        splash.reset();
        ShowMessage(QStringLiteral("办公组件无法提供接口，程序无法启动。"), QStringLiteral("错误"),
                    PromptIcon::Error);
        return false;
    }
    // The callbacks are installed only after all five handles have been checked.
    component_->SetEventHandler([this](const ComponentEvent& event) { OnComponentEvent(event); });
    component_->SetKeyHandler([this](int key) { return OnComponentKey(key); });

    FillBoxes();
    // A start without a document shows 100 %, whatever the component reports.
    if (DocumentPath().isEmpty()) {
        ResetRecordDatabaseControls();
        // Index 3 is the "100%" item.
        zoomBox_->setCurrentIndex(3);
    } else {
        // A component zoom that is not in the list also shows "100%".
        zoomBox_->setCurrentIndex(ZoomBoxPosition(zoomItems_, component_->GetZoom()));
    }
    splash.reset();

    // The panel must exist before ApplySettings, which expands the parent of the remembered
    // template item.
    panel_ = new TemplatePanel(options_.paths.TemplateFolder(), options_.paths.TemplateCachePath(), this);
    panel_->setWindowIcon(windowIcon());
    connect(panel_, &TemplatePanel::itemActivated, this, &MainWindow::ActivateTemplate);
    BuildShapeToolbar();
    // A missing, empty or damaged cache is refused by LoadFromCache.
    if (!panel_->LoadFromCache())
        panel_->StartScan();
    // The first top-level group of templates starts expanded.
    if (QTreeWidgetItem* first = panel_->Tree()->topLevelItem(0))
        first->setExpanded(true);

    // ApplySettings sets firstStart_ when there are no usable settings, and then the window opens
    // maximized.
    ApplySettings(LoadShellSettings(options_.paths.SettingsPath()));
    OpenCommandLineDocument();
    RefreshTextFormat();
    RefreshObjectTableStates();
    closeAllowed_ = true;
    if (firstStart_) {
        setWindowState(windowState() | Qt::WindowMaximized);
        firstStart_ = false;
    }
    show();
    timer_->start();
    // created_ tells the destructor to save settings.
    created_ = true;
    return true;
}

void MainWindow::FillBoxes()
{
    // The list shows about 400 pixels of rows: with a 16-pixel font, 400 / 20 = 20 rows; max(1, …)
    // prevents a zero divisor.
    fontNameBox_->setMaxVisibleItems(400 / std::max(1, fontNameBox_->fontMetrics().height() + 4));
    sortingList_->clear();
    sortingList_->addItems(SortFontNames(component_->GetFontNames()));
    fontNameBox_->clear();
    fontNameLookup_.Clear();
    for (int i = 0; i < sortingList_->count(); ++i) {
        fontNameBox_->addItem(sortingList_->itemText(i));
        // Lookup positions match box indices because both are filled from sortingList_ in the same
        // order; a duplicate name keeps its first index.
        fontNameLookup_.Add(sortingList_->itemText(i), i);
    }

    sizeItems_ = FontSizeItems();
    fontSizeBox_->clear();
    fontSizeLookup_.Clear();
    for (std::size_t i = 0; i < sizeItems_.size(); ++i) {
        fontSizeBox_->addItem(sizeItems_[i].text, sizeItems_[i].value);
        // Sizes are looked up by their number as text, so "9" finds 小五号 at index 11 and not the
        // bare 9 at index 19, because Add keeps the first position.
        fontSizeLookup_.Add(QString::number(sizeItems_[i].value), static_cast<int>(i));
    }

    zoomItems_ = ZoomItems();
    zoomBox_->clear();
    for (const BoxItem& item : zoomItems_)
        zoomBox_->addItem(item.text, item.value);
}

void MainWindow::ApplyToolbarHeight(int toolbar, bool shown)
{
    // toolbar is 1-based (1 to 4); only the stored height changes, and callers must call Relayout.
    toolbarHeights_[static_cast<std::size_t>(toolbar - 1)] = shown ? kToolbarShownHeight : 0;
}

void MainWindow::ApplySettings(const std::optional<ShellSettings>& file)
{
    // Settings with a zero width or height count as absent.
    if (file && file->width != 0 && file->height != 0) {
        templateItem_ = file->templateItem;
        move(file->left, file->top);
        resize(file->width, file->height);
        if (panel_) {
            if (QTreeWidgetItem* item = panel_->ItemAt(file->templateItem); item && item->parent())
                item->parent()->setExpanded(true);
        }
        for (int n = 1; n <= 4; ++n) {
            // Only a stored 1 shows a toolbar; any other value hides it.
            const bool shown = file->toolbars[static_cast<std::size_t>(n - 1)] == 1;
            toolbarMenuItems_[static_cast<std::size_t>(n - 1)]->setChecked(shown);
            ApplyToolbarHeight(n, shown);
        }
        horizontalRulerItem_->setChecked(file->horizontalRuler == 1);
        verticalRulerItem_->setChecked(file->verticalRuler == 1);
        component_->SetHorizontalRuler(file->horizontalRuler == 1);
        component_->SetVerticalRuler(file->verticalRuler == 1);
        Relayout();
        return;
    }
    // Without usable settings, all toolbars and both rulers are checked and firstStart_ asks
    // Create to maximize.
    for (QAction* item : toolbarMenuItems_)
        item->setChecked(true);
    horizontalRulerItem_->setChecked(true);
    verticalRulerItem_->setChecked(true);
    firstStart_ = true;
    Relayout();
}

void MainWindow::Relayout()
{
    const int clientWidth = client_->width();
    const int clientHeight = client_->height();
    QWidget* control = component_->Widget();
    if (fullScreen_) {
        // In full screen the toolbar area is hidden and the component fills the whole client.
        control->setGeometry(0, 0, clientWidth, clientHeight);
        return;
    }
    const auto& h = toolbarHeights_;
    // The group box starts 5 px above the client and the toolbars start 5 px into it, so the first
    // toolbar is at client y 0. With all four shown, areaHeight is 4 × 24 + 5 = 101, and the
    // component starts at y 98 and is clientHeight - 100 tall.
    const int areaTop = -5;
    const int areaHeight = h[0] + h[1] + h[2] + h[3] + 5;
    toolbarArea_->setGeometry(2, areaTop, clientWidth - 4, areaHeight);

    const int barWidth = toolbarArea_->width() - 2;
    const int top1 = 5;
    // Each top is the sum of the heights above it, so a hidden bar of height 0 takes no space.
    const std::array<int, 4> tops = {top1, top1 + h[0], top1 + h[0] + h[1], top1 + h[0] + h[1] + h[2]};
    for (std::size_t i = 0; i < 4; ++i) {
        toolbars_[i]->setGeometry(1, tops[i], barWidth, h[i]);
        toolbars_[i]->setVisible(h[i] > 0);
    }

    // Each box gets height 0 and is hidden with its toolbar: zoom on bar 1, the font boxes on bar
    // 2, the record box on bar 3.
    const int zoomHeight = h[0] > 0 ? kBoxHeight : 0;
    const int fontHeight = h[1] > 0 ? kBoxHeight : 0;
    const int recordHeight = h[2] > 0 ? kRecordBoxHeight : 0;
    zoomBox_->setGeometry(410, tops[0] + 3, kZoomBoxWidth, zoomHeight);
    fontNameBox_->setGeometry(1, tops[1] + 3, kFontNameBoxWidth, fontHeight);
    // The size box starts 2 px right of the name box: x = 1 + 120 + 2 = 123.
    fontSizeBox_->setGeometry(fontNameBox_->x() + fontNameBox_->width() + 2, tops[1] + 3, kFontSizeBoxWidth,
                              fontHeight);
    recordBox_->setGeometry(465, tops[2] + 4, kRecordBoxWidth, recordHeight);
    zoomBox_->setVisible(zoomHeight > 0);
    fontNameBox_->setVisible(fontHeight > 0);
    fontSizeBox_->setVisible(fontHeight > 0);
    recordBox_->setVisible(recordHeight > 0);

    control->setGeometry(2, areaTop + areaHeight + 2, clientWidth - 4,
                         clientHeight - areaTop - areaHeight - 4);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        Relayout();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetToolbarShown(int toolbar, bool shown)
{
    // The menu check, the stored height and the layout change together.
    toolbarMenuItems_[static_cast<std::size_t>(toolbar - 1)]->setChecked(shown);
    ApplyToolbarHeight(toolbar, shown);
    Relayout();
}

void MainWindow::SetHorizontalRulerShown(bool shown)
{
    horizontalRulerItem_->setChecked(shown);
    component_->SetHorizontalRuler(shown);
}

void MainWindow::SetVerticalRulerShown(bool shown)
{
    verticalRulerItem_->setChecked(shown);
    component_->SetVerticalRuler(shown);
}

void MainWindow::OpenCommandLineDocument()
{
    // The association passes the path as one argument; an unquoted path with
    // blanks still arrives in pieces from other callers, so the pieces are
    // joined again.
    QString path = options_.arguments.join(QLatin1Char(' '));
    // Joined pieces such as {"/tmp/my", "doc.kwd"} give "/tmp/my doc.kwd"; trailing blanks are
    // trimmed.
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    // A path that is already the open document is not opened again.
    if (path.isEmpty() || path == DocumentPath())
        return;
    if (component_->OpenDocument(path)) {
        setWindowTitle(path);
    } else {
        ShowNotice(QStringLiteral("此类型文件无法打开。"));
    }
}

void MainWindow::ResetRecordDatabaseControls()
{
    for (QAction* item : recordMenuItems_)
        item->setEnabled(false);
    for (int number : {22, 23, 28, 29, 30, 31, 32, 34}) {
        // ToolbarButton can give null for a number; that number is skipped.
        if (QAction* button = ToolbarButton(3, number))
            button->setEnabled(false);
    }
    recordBox_->setEnabled(false);
}

void MainWindow::ShowNotice(const QString& text)
{
    ShowMessage(text, ShellCaption(), PromptIcon::Information);
}

void MainWindow::OnComponentEvent(const ComponentEvent& event)
{
    // A press refreshes the text format boxes, and a release refreshes the object and table
    // states.
    if (event.id == ComponentEventId::LeftButtonDown)
        RefreshTextFormat();
    else if (event.id == ComponentEventId::LeftButtonUp)
        RefreshObjectTableStates();
}

bool MainWindow::OnComponentKey(int key)
{
    if (key == Qt::Key_Escape && fullScreen_) {
        // Esc only leaves full-screen mode; it never closes the window.
        if (fullScreenButtons_)
            fullScreenButtons_->close();
        LeaveFullScreen();
        return true;
    }
    // false lets the component handle the key itself.
    return false;
}

void MainWindow::EnterFullScreen()
{
    if (fullScreen_)
        return;
    // The geometry is kept so that LeaveFullScreen can restore it and WriteSettings can save it.
    rememberedRect_ = QRect(pos(), size());
    fullScreen_ = true;
    setWindowFlag(Qt::FramelessWindowHint, true);
    if (!fullScreenButtons_)
        fullScreenButtons_ = new FullScreenButtons(this);
    fullScreenButtons_->show();
    for (QMenu* menu : topMenus_)
        menu->menuAction()->setVisible(false);
    toolbarArea_->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Changing a window flag hides the window, so it must be shown again.
    show();
    Relayout();
}

void MainWindow::LeaveFullScreen()
{
    if (!fullScreen_)
        return;
    fullScreen_ = false;
    setWindowFlag(Qt::FramelessWindowHint, false);
    for (QMenu* menu : topMenus_)
        menu->menuAction()->setVisible(true);
    toolbarArea_->show();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // The window is moved and resized only after the maximized state is cleared.
    move(rememberedRect_.topLeft());
    resize(rememberedRect_.size());
    show();
    Relayout();
    if (fullScreenButtons_)
        fullScreenButtons_->hide();
}

void MainWindow::SlideOutTick(const QPoint& cursor)
{
    if (!panel_)
        return;
    const int left = x();
    const int top = y();
    const int height = frameGeometry().height();
    // The panel slides out when the cursor is in the 6 px just right of the window's left edge and
    // strictly between its top and bottom: with x() = 100, cursor x from 101 to 106.
    if (left < cursor.x() && cursor.x() < left + 7 && top < cursor.y() && cursor.y() < top + height) {
        panel_->move(0, panel_->y());
        panel_->show();
        // Only the first time it is shown does the panel get an immediate repaint.
        if (!panelShownOnce_) {
            panel_->repaint();
            panelShownOnce_ = true;
        }
    }
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!panel_)
        return;
    const QScreen* screen = this->screen();
    const int screenHeight = screen != nullptr ? screen->geometry().height() : 0;
    // Keeps the panel's bottom on the screen: on a 1080-pixel screen, a 600-pixel panel at y 600
    // moves to 480.
    if (screenHeight > 0 && panel_->y() + panel_->height() > screenHeight)
        panel_->move(panel_->x(), screenHeight - panel_->height());
}

void MainWindow::DropFiles(const QString& crlfSeparatedNames)
{
    // Empty parts are skipped, and only the first name is opened.
    const QString first = crlfSeparatedNames.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).value(0);
    if (!first.isEmpty())
        OpenFlow(first);
}

bool MainWindow::TemplateScanRunning() const
{
    return panel_ && panel_->IsScanning();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while templates are still being scanned.
    if (TemplateScanRunning()) {
        ShowNotice(QStringLiteral("载入模板，禁止关闭。"));
        event->ignore();
        return;
    }
    if (component_->IsModified()) {
        const PromptAnswer answer = ShowMessage(QStringLiteral("文件已被修改，是否保存？"), ShellCaption(),
                                                PromptIcon::Information, PromptButtons::YesNoCancel);
        if (answer == PromptAnswer::No) {
            closeAllowed_ = true;
        } else if (answer == PromptAnswer::Yes) {
            // Only a save that really happened lets the window close; a
            // cancelled or failed save would otherwise lose the edits.
            closeAllowed_ = false;
            // SaveCommand sets closeAllowed_ only when the save succeeds.
            SaveCommand();
        } else {
            closeAllowed_ = false;
        }
    } else {
        // Nothing can be lost; an earlier Cancel must not lock the window.
        closeAllowed_ = true;
    }
    if (!closeAllowed_) {
        event->ignore();
        return;
    }
    WriteSettings();
    event->accept();
}

void MainWindow::WriteSettings()
{
    // Runs at most once, whether from closeEvent or from the destructor.
    if (settingsWritten_)
        return;
    settingsWritten_ = true;
    ShellSettings settings;
    for (std::size_t i = 0; i < 4; ++i)
        settings.toolbars[i] = toolbarHeights_[i] >= kToolbarShownHeight ? 1 : 0;
    settings.horizontalRuler = component_->HorizontalRuler() ? 1 : 0;
    settings.verticalRuler = component_->VerticalRuler() ? 1 : 0;
    // When minimized or in full screen, the last normal geometry is saved instead of the current
    // one.
    if (!isMinimized() && !fullScreen_)
        rememberedRect_ = QRect(pos(), size());
    settings.left = rememberedRect_.x();
    settings.top = rememberedRect_.y();
    settings.width = rememberedRect_.width();
    settings.height = rememberedRect_.height();
    settings.templateItem = templateItem_;
    SaveShellSettings(options_.paths.SettingsPath(), settings);
    static_cast<DropTarget*>(dropTarget_)->Unregister();
}

// ---- File commands -----------------------------------------------------------

QString MainWindow::DocumentPath() const
{
    const QString path = component_->GetDocumentPath();
    // The temporary copy of a template counts as having no path, so Save asks for a name.
    return templateDerived_ && path == templateCopyPath_ ? QString() : path;
}

bool MainWindow::AskSaveBeforeReplacing()
{
    // Returns true on every path; answering No continues without saving.
    if (!component_->IsModified())
        return true;
    const PromptAnswer answer = ShowMessage(QStringLiteral("是否保存文件。"), ShellCaption(),
                                            PromptIcon::Information, PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes)
        return true;
    if (const QString path = DocumentPath(); !path.isEmpty()) {
        component_->SaveDocument(path);
        return true;
    }
    fileDialog_->setMode(CommonFileDialog::Mode::Save);
    // Show adds the dot, so "kwd" becomes ".kwd".
    if (templateDerived_)
        fileDialog_->setDefaultExtension(QStringLiteral("kwd"));
    const auto name = fileDialog_->Show();
    if (!name)
        return true;
    if (templateDerived_)
        SaveTemplateCopy(name);
    else
        component_->SaveDocument(*name);
    return true;
}

void MainWindow::SaveTemplateCopy(const std::optional<QString>& target)
{
    // Saves into the temporary copy first and then copies it over the target; nothing is copied
    // when the save fails or no target was chosen.
    if (component_->SaveDocument(templateCopyPath_) && target) {
        // QFile::copy does not overwrite, so the old file is removed first.
        QFile::remove(*target);
        QFile::copy(templateCopyPath_, *target);
    }
}

void MainWindow::NewCommand()
{
    AskSaveBeforeReplacing();
    // A new document no longer comes from a template.
    templateDerived_ = false;
    component_->NewDocument();
    ResetRecordDatabaseControls();
    setWindowTitle(UntitledCaption());
}

void MainWindow::OpenCommand()
{
    AskSaveBeforeReplacing();
    fileDialog_->setMode(CommonFileDialog::Mode::Open);
    const auto name = fileDialog_->Show();
    if (name)
        OpenFlow(*name);
}

bool MainWindow::OpenFlow(const QString& name)
{
    if (templateDerived_ && component_->IsModified()) {
        const PromptAnswer answer = ShowMessage(QStringLiteral("是否保存文件。"), ShellCaption(),
                                                PromptIcon::Information, PromptButtons::YesNo);
        // For a modified template document: Yes with a path saves there, Yes without one asks for
        // a name, and No saves into the temporary copy.
        if (const QString path = DocumentPath(); answer == PromptAnswer::Yes && !path.isEmpty()) {
            component_->SaveDocument(path);
        } else if (answer == PromptAnswer::Yes) {
            fileDialog_->setMode(CommonFileDialog::Mode::Save);
            SaveTemplateCopy(fileDialog_->Show());
        } else {
            component_->SaveDocument(templateCopyPath_);
        }
    }
    // The component sets the document's path: a file in another format
    // brings none, so that its next Save asks for a name.
    if (!component_->OpenDocument(name)) {
        ShowMessage(QStringLiteral("打开文件失败!"), ShellCaption(), PromptIcon::None);
        return false;
    }
    // An empty name leaves the title unchanged.
    if (!name.isEmpty())
        setWindowTitle(name);
    return true;
}

bool MainWindow::SaveCommand()
{
    fileDialog_->setMode(CommonFileDialog::Mode::Save);
    // The mode and extension are set even when nothing is modified and false is returned.
    fileDialog_->setDefaultExtension(QStringLiteral(".kwd"));
    if (!component_->IsModified())
        return false;
    QString path = DocumentPath();
    if (path.isEmpty()) {
        const auto name = fileDialog_->Show();
        if (!name)
            return false;
        path = *name;
    }
    // The window may close only after a save that succeeded; the document
    // keeps the path it was saved to.
    const bool saved = component_->SaveDocument(path);
    if (saved)
        closeAllowed_ = true;
    return saved;
}

void MainWindow::SaveAsCommand()
{
    fileDialog_->setMode(CommonFileDialog::Mode::Save);
    const auto name = fileDialog_->Show();
    // The default extension is whatever the dialog last used.
    if (name)
        component_->SaveDocumentAs(*name);
}

void MainWindow::ActivateTemplate(int index)
{
    if (!panel_)
        return;
    QTreeWidgetItem* item = panel_->ItemAt(index);
    if (item == nullptr)
        return;
    QDir().mkpath(options_.paths.TemporaryFolder());
    AskSaveBeforeReplacing();
    // Only a leaf below a top-level group opens: a second-level item maps to TemplateFolder + text
    // + ".kwd", and a third-level one inserts its parent's text and '/' before the name.
    if (item->childCount() == 0 && item->parent() != nullptr) {
        const QString text = item->text(0);
        const bool inFolder = item->parent()->parent() != nullptr;
        const QString source = options_.paths.TemplateFolder() +
                               (inFolder ? item->parent()->text(0) + QLatin1Char('/') : QString()) + text +
                               QStringLiteral(".kwd");
        const QString target = options_.paths.TemporaryFolder() + text + QStringLiteral(".kwd");
        // QFile::copy does not overwrite, so an earlier copy is removed first.
        QFile::remove(target);
        if (QFile::copy(source, target)) {
            templateCopyPath_ = target;
            component_->OpenDocument(target, QString(), false);
        }
    }
    setWindowTitle(UntitledCaption());
    templateDerived_ = true;
    closeAllowed_ = true;
    ResetRecordDatabaseControls();
    // The index is saved with the settings and reopened in ApplySettings.
    templateItem_ = index;
}

} // namespace lanmo
