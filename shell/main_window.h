#pragma once
// The editor's main window (form "窗口", caption "岚墨编辑器"): the toolbar
// area with its four toolbars and boxes, the component control, the
// settings, the template panel and its slide-out, full-screen mode, dropped
// files and the orderly close. The window reaches the document only through
// ComponentInterface and the five handles it obtains at creation.

#include "component/interface/component_interface.h"
#include "component/interface/interface_handles.h"
#include "shell/box_lists.h"
#include "shell/settings.h"
#include "shell/template_panel.h"

#include <QComboBox>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;

namespace lanmo {

class CommonFileDialog;

// A combo box that tells when its list closes (the focus then goes back to
// the component control).
class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
signals:
    void popupClosed();
};

struct MainWindowOptions {
    ShellPaths paths;
    QStringList arguments;               // the command line after the program name
    QString dataHome;                    // XDG data folder for the file association; empty: none
    QString programPath;                 // the program the association opens
    bool refreshAssociationCaches = false;
    bool showSplash = true;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(std::unique_ptr<ComponentInterface> component, MainWindowOptions options);
    ~MainWindow() override;

    // The creation handler: reads the settings, obtains the handles, fills
    // the boxes, loads the template panel, opens the command-line document
    // and shows the window. False (with an error shown) when the component
    // cannot provide its interface handles; the window then stays hidden.
    bool Create();

    // Operations offered to the other parts of the shell.
    void Relayout();
    void RefreshTextFormat();
    // afterToolbar4Click: the table-only buttons are enabled whatever the
    // current object; toolbar3Only: only the toolbar 3 states are refreshed.
    void RefreshObjectTableStates(bool afterToolbar4Click = false, bool toolbar3Only = false);
    void EnterFullScreen();
    void LeaveFullScreen();
    bool IsFullScreenMode() const { return fullScreen_; }

    void SetToolbarShown(int toolbar, bool shown);     // toolbar 1..4
    void SetHorizontalRulerShown(bool shown);
    void SetVerticalRulerShown(bool shown);

    // Timer tick of the slide-out with the mouse position in screen pixels.
    void SlideOutTick(const QPoint& cursor);
    // Files dropped on the window, as the drop target delivers them.
    void DropFiles(const QString& crlfSeparatedNames);

    // File commands.
    void NewCommand();
    void OpenCommand();
    bool SaveCommand();
    void SaveAsCommand();
    bool OpenFlow(const QString& name);
    void ActivateTemplate(int index);

    // Writes the settings as the window is destroyed (once).
    void WriteSettings();

    // State, for the other shell parts and for tests.
    ComponentInterface& Component() { return *component_; }
    CommonFileDialog& FileDialog() { return *fileDialog_; }
    TemplatePanel* Panel() const { return panel_.data(); }
    QToolBar* Toolbar(int n) const { return toolbars_[static_cast<std::size_t>(n - 1)]; }
    QAction* ToolbarButton(int toolbar, int number) const;
    QAction* MenuItem(const QString& caption) const;
    QMenu* TopMenu(int index) const { return topMenus_[static_cast<std::size_t>(index)]; }
    QGroupBox* ToolbarArea() const { return toolbarArea_; }
    QComboBox* ZoomBox() const { return zoomBox_; }
    QComboBox* FontNameBox() const { return fontNameBox_; }
    QComboBox* FontSizeBox() const { return fontSizeBox_; }
    QLineEdit* RecordBox() const { return recordBox_; }
    int ToolbarHeight(int n) const { return toolbarHeights_[static_cast<std::size_t>(n - 1)]; }
    // The path the file commands save to: the document's own file, as the
    // component reports it. The working copy of a template is not the
    // user's file, so a document made from a template has none until it is
    // saved under a name.
    QString DocumentPath() const;
    bool CloseAllowed() const { return closeAllowed_; }
    bool TemplateScanRunning() const;
    bool TemplateDerived() const { return templateDerived_; }
    const TextAttributes& TextRecord() const { return textRecord_; }
    QRect RememberedRect() const { return rememberedRect_; }
    const ShellPaths& Paths() const { return options_.paths; }

signals:
    // "退出(&X)": the program ends at once, without the close question.
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildUnits();
    void BuildMenus();
    void BuildToolbars();
    void BuildShapeToolbar();
    void FillBoxes();
    void ApplySettings(const std::optional<ShellSettings>& file);
    void OpenCommandLineDocument();
    void ResetRecordDatabaseControls();
    void OnComponentEvent(const ComponentEvent& event);
    bool OnComponentKey(int key);
    void ApplyToolbarHeight(int toolbar, bool shown);
    bool AskSaveBeforeReplacing();
    void ShowNotice(const QString& text);
    void ApplyTextRecord();
    void OnToolbar2(int number);
    // Saves a document made from a template to its working copy and, when
    // that succeeded and a target was chosen, replaces the target with it.
    void SaveTemplateCopy(const std::optional<QString>& target);

    std::unique_ptr<ComponentInterface> component_;
    MainWindowOptions options_;
    IWorkSheete worksheetHandle_;
    IPage pageHandle_;
    IObject objectHandle_;
    ITable tableHandle_;
    IEmend emendHandle_;

    QWidget* client_ = nullptr;
    QGroupBox* toolbarArea_ = nullptr;
    std::array<QToolBar*, 4> toolbars_{};
    std::array<std::vector<QAction*>, 4> buttons_;
    std::array<int, 4> toolbarHeights_{24, 24, 24, 24};
    PopupComboBox* zoomBox_ = nullptr;
    PopupComboBox* fontNameBox_ = nullptr;
    PopupComboBox* fontSizeBox_ = nullptr;
    QComboBox* sortingList_ = nullptr;
    QLineEdit* recordBox_ = nullptr;
    QTimer* timer_ = nullptr;
    QObject* dropTarget_ = nullptr;
    CommonFileDialog* fileDialog_ = nullptr;
    std::array<QMenu*, 9> topMenus_{};
    std::vector<std::pair<QString, QAction*>> menuItems_;
    std::array<QAction*, 4> toolbarMenuItems_{};
    QAction* horizontalRulerItem_ = nullptr;
    QAction* verticalRulerItem_ = nullptr;
    QAction* fillCellsMenu_ = nullptr;
    std::vector<QAction*> recordMenuItems_;
    QPointer<TemplatePanel> panel_;
    QPointer<QWidget> fullScreenButtons_;
    bool panelShownOnce_ = false;

    std::vector<BoxItem> zoomItems_;
    std::vector<BoxItem> sizeItems_;
    BoxLookup fontNameLookup_;
    BoxLookup fontSizeLookup_;

    bool templateDerived_ = false;
    QString templateCopyPath_;
    bool closeAllowed_ = false;
    QRect rememberedRect_{0, 0, 0, 0};
    bool firstStart_ = false;
    int templateItem_ = 0;   // the template last activated, kept in the settings
    TextAttributes textRecord_;
    int objectKind_ = 0;
    bool fullScreen_ = false;
    bool created_ = false;
    bool settingsWritten_ = false;
};

} // namespace lanmo
