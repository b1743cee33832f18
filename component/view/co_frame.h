#pragma once
// COFrame: the component's frame window. It holds one page view per work form
// that has been shown (only the shown one is visible), the work-form tabs,
// the two rulers, the two scroll bars and the size box, and runs the
// work-form commands: insert, copy, paste, delete, rename, switch, show by
// name, previous and next. Commands reach the frame first; what the frame
// does not handle goes to the shown page view.

#include "component/view/rulers.h"
#include "component/view/table_view.h"
#include "component/view/work_form_commands.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QScrollBar;

namespace lanmo {

class CTableFrame;
class CWorkForm;
class DocumentSession;
class WorkFormTabs;

class COFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultTabBarWidth = 320;

    explicit COFrame(DocumentSession& session, QWidget* parent = nullptr);
    ~COFrame() override;

    DocumentSession& Session() const { return session_; }
    // The shown page view (never null once the frame exists).
    CTableView* ActiveView() const { return shown_; }
    // The view of a work form, or null while it has not been shown.
    CTableView* ViewOf(const CWorkForm* workForm) const;
    int ViewCount() const { return int(views_.size()); }
    // The index of the shown work form.
    int ShownIndex() const;

    WorkFormTabs* Tabs() const { return tabs_; }
    Ruler* HorizontalRuler() const { return hRuler_; }
    Ruler* VerticalRuler() const { return vRuler_; }
    QScrollBar* HorizontalBar() const { return hBar_; }
    QScrollBar* VerticalBar() const { return vBar_; }
    QWidget* SizeBox() const { return sizeBox_; }
    int TabBarWidth() const { return tabBarWidth_; }

    // Places rulers, tabs, scroll bars, size box and the shown view.
    void RecalcLayout();

    // Runs command `id`: the frame's own commands here, every other one in
    // the shown view. False when nobody ran it (unknown, not built, or
    // disabled now).
    bool Command(int id);
    bool IsFrameCommand(int id) const;
    // The enable and check states of the frame's own commands.
    bool CommandEnabled(int id) const;
    bool CommandChecked(int id) const;

    // The work-form commands. InsertWorkForm returns the new work form's
    // name, empty when nothing was inserted.
    QString InsertWorkForm(WorkFormPosition position, std::unique_ptr<CWorkForm> pasted = nullptr);
    void CopyWorkForm();
    bool PasteWorkForm(WorkFormPosition position);
    void DeleteWorkForm();
    void RenameWorkForm();
    // Shows work form `index`; its password is asked when its view is made.
    // False when refused (no such work form, password cancelled).
    bool SwitchView(int index);
    // Shows the work form of that name (letter case aside), or says that
    // there is none.
    bool ShowWorkFormByName(const QString& name);

    // The rulers. The ruler commands also write the state to the profile.
    void SetRulerShown(Qt::Orientation orientation, bool shown);
    bool RulerShown(Qt::Orientation orientation) const;
    // Refreshes the rulers from the shown view's page, zoom and scroll, and
    // from the selected table (its rectangle, columns and rows).
    void RefreshRulers();
    // The table the rulers follow: the selected object when it is a table
    // with rows standing on the page; null otherwise.
    CTableFrame* RulerTable() const;

    // The host's settings handed to every view, present and future.
    void SetTabMenuEnabled(bool on) { tabMenu_ = on; }
    bool TabMenuEnabled() const { return tabMenu_; }
    void SetContextMenuMode(int mode);
    // Whether printing shows the print settings dialog; every view of the
    // frame, also one made later, takes it.
    void SetOwnPrintDialog(bool on);
    // How every view, present and future, chooses from its context menu.
    void SetMenuChooser(CTableView::MenuChooser chooser);
    void SetEventSink(CTableView::EventSink sink);
    // Sees every key pressed in a view first; true when the host took it.
    void SetKeyFilter(std::function<bool(int qtKey)> filter) { keyFilter_ = std::move(filter); }
    // The tab menu: builds it and pops it up; the chooser picks the command
    // (0: none). The default shows the menu.
    using TabMenuChooser = std::function<int(QMenu& menu, QPoint global)>;
    void SetTabMenuChooser(TabMenuChooser chooser) { chooseTabMenu_ = std::move(chooser); }
    void ShowTabMenu(QPoint global);

    // The document was replaced or its pages changed: views of work forms
    // that are gone close, and the shown view shows the active work form.
    void CloseExtraViews();
    void DocumentChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ViewEntry {
        CWorkForm* workForm;
        QPointer<CTableView> view;
    };
    CTableView* MakeView(int workFormIndex);
    void ShowView(CTableView* view);
    void ConnectScrollBars();
    void SyncScrollBars();
    void DropView(const CWorkForm* workForm);
    bool Protected() const;
    // A press on a ruler in a table mode: the whole table, or the column or
    // row at that position (Ctrl: the selection grows to it).
    void RulerTablePressed(Qt::Orientation orientation, bool corner, int position, bool ctrl);
    bool ClipboardHasWorkForm() const;

    DocumentSession& session_;
    std::vector<ViewEntry> views_;
    CTableView* shown_ = nullptr;
    WorkFormTabs* tabs_ = nullptr;
    Ruler* hRuler_ = nullptr;
    Ruler* vRuler_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    QWidget* sizeBox_ = nullptr;
    int tabBarWidth_ = kDefaultTabBarWidth;
    bool hRulerShown_ = true;
    bool vRulerShown_ = true;
    bool tabMenu_ = true;
    int contextMenuMode_ = 1;
    bool ownPrintDialog_ = true;
    CTableView::MenuChooser menuChooser_;
    CTableView::EventSink events_;
    std::function<bool(int)> keyFilter_;
    TabMenuChooser chooseTabMenu_;
    std::vector<QMetaObject::Connection> barLinks_;
    bool syncing_ = false;
};

} // namespace lanmo
