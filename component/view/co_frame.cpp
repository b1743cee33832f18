/*
 * COFrame holds one CTableView for each opened work form and shows one at a time, framed by two
 * rulers, its own scroll bars, a size box and the work form tab bar. MakeView creates views on
 * demand and records them in views_ as work form and view pairs. DropView, CloseExtraViews and
 * DocumentChanged remove them. ShowView hides the previous view, relinks the frame's bars to the
 * new view's hidden bars and redoes the layout. SyncScrollBars copies the view's bars onto the
 * frame's, and syncing_ guards against feedback. Frame commands for rulers and work forms are
 * handled here; every other command id goes to the shown view.
 */
#include "component/view/co_frame.h"

#include "component/model/archive_error.h"
#include "component/model/protection.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/formula_refs.h"
#include "component/table/table_cell.h"
#include "component/table/table_frame.h"
#include "component/view/document_session.h"
#include "component/view/view_commands.h"
#include "component/view/work_form_tabs.h"
#include "platform/muldiv.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace lanmo {
namespace {

// Linear search; -1 when the work form is null or not in the document.
int IndexOf(const CTamselData& data, const CWorkForm* workForm)
{
    for (int i = 0; i < data.GetWorkFormCount(); ++i)
        if (data.GetWorkForm(i) == workForm)
            return i;
    return -1;
}

} // namespace

// The rulers and the tab bar talk back through callbacks. Table presses go to RulerTablePressed,
// tab clicks switch views, and a width request from the tabs redoes the layout.
COFrame::COFrame(DocumentSession& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("COFrame"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    hRuler_ = new Ruler(Qt::Horizontal, this);
    vRuler_ = new Ruler(Qt::Vertical, this);
    hRuler_->tablePressed = [this](bool corner, int at, bool ctrl) { RulerTablePressed(Qt::Horizontal, corner, at, ctrl); };
    vRuler_->tablePressed = [this](bool corner, int at, bool ctrl) { RulerTablePressed(Qt::Vertical, corner, at, ctrl); };
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    hBar_->setObjectName(QStringLiteral("scrollbar-0xEA00"));
    vBar_->setObjectName(QStringLiteral("scrollbar-0xEA10"));
    sizeBox_ = new QWidget(this);
    sizeBox_->setAutoFillBackground(true);
    sizeBox_->setBackgroundRole(QPalette::Button);
    tabs_ = new WorkFormTabs(session_.Data(), this);
    tabs_->shownIndex = [this] { return ShownIndex(); };
    tabs_->tabClicked = [this](int index) { SwitchView(index); };
    tabs_->tabRightClicked = [this](int, QPoint global) {
        if (tabMenu_)
            ShowTabMenu(global);
    };
    tabs_->widthRequested = [this](int width) {
        tabBarWidth_ = width;
        RecalcLayout();
    };
    // The default chooser runs the menu modally and returns the chosen action's data, or 0 when
    // the menu is dismissed.
    chooseTabMenu_ = [](QMenu& menu, QPoint global) {
        const QAction* chosen = menu.exec(global);
        return chosen ? chosen->data().toInt() : 0;
    };
    // Starts on the active work form, or on the first one when there is no active form.
    const int active = std::max(0, IndexOf(session_.Data(), session_.Data().GetActiveWorkForm()));
    ShowView(MakeView(active));
}

COFrame::~COFrame() = default;

// Entries whose view is gone are passed over.
CTableView* COFrame::ViewOf(const CWorkForm* workForm) const
{
    for (const ViewEntry& entry : views_)
        if (entry.workForm == workForm && entry.view)
            return entry.view;
    return nullptr;
}

int COFrame::ShownIndex() const
{
    return shown_ ? IndexOf(session_.Data(), shown_->WorkForm()) : -1;
}

CTableView* COFrame::MakeView(int workFormIndex)
{
    // Each new view takes the frame-wide settings, so a view made later matches the ones made
    // before it.
    auto* view = new CTableView(session_, this);
    // The frame's own scroll bars stand in for the view's, beside the tabs.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->SetContextMenuMode(contextMenuMode_);
    view->SetOwnPrintDialog(ownPrintDialog_);
    if (menuChooser_)
        view->SetMenuChooser(menuChooser_);
    // Event codes -1, 0 and 2 refresh the rulers first. Every event then goes to the outer sink,
    // which is read at call time, so SetEventSink also reaches existing views.
    view->SetEventSink([this](int event, int value, const QString& text, const QString& text2) {
        if (event == -1 || event == 0 || event == 2)
            RefreshRulers();
        if (events_)
            events_(event, value, text, text2);
    });
    // The filter on the view catches its key presses, and the filter on the viewport catches its
    // paints.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->hide();
    // The view starts hidden, with the shown view's geometry, or the frame's rect when no view is
    // shown.
    view->setGeometry(shown_ ? shown_->geometry() : rect());
    view->InitialUpdate(workFormIndex);
    // The work form is taken after InitialUpdate, which sets it from the index.
    views_.push_back({view->WorkForm(), view});
    return view;
}

void COFrame::ShowView(CTableView* view)
{
    // Focus moves to the new view only when the old view had it.
    const bool hadFocus = shown_ && shown_->hasFocus();
    if (shown_ && shown_ != view)
        shown_->hide();
    shown_ = view;
    view->show();
    ConnectScrollBars();
    RecalcLayout();
    tabs_->Refresh();
    if (hadFocus)
        view->setFocus(Qt::OtherFocusReason);
}

void COFrame::DropView(const CWorkForm* workForm)
{
    for (auto it = views_.begin(); it != views_.end(); ++it) {
        if (it->workForm != workForm)
            continue;
        // The shown view is never deleted here; only its entry is erased.
        if (it->view && it->view != shown_)
            delete it->view.data();
        views_.erase(it);
        return;
    }
}

// ------------------------------------------------------------------ layout

void COFrame::RecalcLayout()
{
    // The horizontal ruler runs across the top and the vertical ruler down the left below it. With
    // a view shown, a bar-thick strip is kept at the right and at the bottom. The bottom strip
    // holds the tabs at their requested width, clamped to the space, then the horizontal bar.
    // Example: width 500, vertical ruler 20, bar 16 give left 20 and right 484; a 600 request
    // clamps to 464, leaving the horizontal bar no width.
    QRect client = rect();
    const int thickness = hRuler_->Thickness();
    hRuler_->setVisible(hRulerShown_);
    vRuler_->setVisible(vRulerShown_);
    if (hRulerShown_) {
        hRuler_->setGeometry(0, 0, width(), thickness);
        client.setTop(thickness);
    }
    if (vRulerShown_) {
        vRuler_->setGeometry(0, client.top(), thickness, height() - client.top());
        client.setLeft(thickness);
    }
    // The bars are as thick as the style's scroll bars (sx − 1 and sy − 1).
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (shown_)
        client.adjust(0, 0, -bar, -bar);
    const int left = client.left(), top = client.top();
    const int right = client.right() + 1, bottom = client.bottom() + 1;
    const int tabWidth = std::clamp(tabBarWidth_, 0, std::max(0, right - left));
    tabs_->setGeometry(left, bottom, tabWidth, bar);
    hBar_->setGeometry(left + tabWidth, bottom, right - left - tabWidth, bar);
    vBar_->setGeometry(right, top, bar, std::max(0, bottom - top));
    sizeBox_->setGeometry(right, bottom, bar, bar);
    if (shown_)
        shown_->setGeometry(client);
    SyncScrollBars();
    RefreshRulers();
}

void COFrame::resizeEvent(QResizeEvent*)
{
    RecalcLayout();
}

void COFrame::ConnectScrollBars()
{
    // Links from the previous view are cut, so its bars no longer drive the frame.
    for (const auto& link : barLinks_)
        disconnect(link);
    barLinks_.clear();
    if (!shown_)
        return;
    const std::pair<QScrollBar*, QScrollBar*> pairs[] = {{hBar_, shown_->horizontalScrollBar()},
                                                         {vBar_, shown_->verticalScrollBar()}};
    // Named copies are needed because the lambdas below capture them; structured bindings could
    // not be captured before C++20.
    for (const auto& [mine, its] : pairs) {
        QScrollBar* frameBar = mine;
        QScrollBar* viewBar = its;
        barLinks_.push_back(connect(viewBar, &QScrollBar::rangeChanged, this, [this] { SyncScrollBars(); }));
        barLinks_.push_back(connect(viewBar, &QScrollBar::valueChanged, this, [this] { SyncScrollBars(); }));
        // Steps and pages go to the view's bar, which knows its steps; the
        // frame's bar then shows where the view went.
        barLinks_.push_back(connect(frameBar, &QScrollBar::actionTriggered, this, [this, frameBar, viewBar](int action) {
            // Actions raised while SyncScrollBars sets values are ignored.
            if (syncing_)
                return;
            // A move with the thumb held is carried by the sliderMoved link below. Any other move
            // copies the frame bar's position to the view's bar.
            if (action == QAbstractSlider::SliderMove) {
                if (frameBar->isSliderDown())
                    return;
                viewBar->setValue(frameBar->sliderPosition());
            } else {
                viewBar->triggerAction(QAbstractSlider::SliderAction(action));
            }
            // The frame bar snaps back to the value the view accepted, which may differ after the
            // view steps or clamps.
            frameBar->setSliderPosition(viewBar->value());
        }));
        // Dragging the thumb drags the view's thumb (the view shows the page
        // number meanwhile).
        barLinks_.push_back(connect(frameBar, &QScrollBar::sliderPressed, this, [viewBar] { viewBar->setSliderDown(true); }));
        barLinks_.push_back(connect(frameBar, &QScrollBar::sliderMoved, this,
                                    [viewBar](int value) { viewBar->setSliderPosition(value); }));
        barLinks_.push_back(connect(frameBar, &QScrollBar::sliderReleased, this, [viewBar] { viewBar->setSliderDown(false); }));
    }
    SyncScrollBars();
}

void COFrame::SyncScrollBars()
{
    // syncing_ stops re-entry when setting the frame bars emits signals that lead back here.
    if (!shown_ || syncing_)
        return;
    syncing_ = true;
    const std::pair<QScrollBar*, QScrollBar*> pairs[] = {{hBar_, shown_->horizontalScrollBar()},
                                                         {vBar_, shown_->verticalScrollBar()}};
    for (const auto& [frameBar, viewBar] : pairs) {
        frameBar->setRange(viewBar->minimum(), viewBar->maximum());
        frameBar->setPageStep(viewBar->pageStep());
        frameBar->setSingleStep(viewBar->singleStep());
        // A thumb the user is dragging is not moved under the pointer.
        if (!frameBar->isSliderDown())
            frameBar->setValue(viewBar->value());
    }
    syncing_ = false;
}

bool COFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A paint of the viewport follows any change in zoom, scroll or page, so it serves as the
    // trigger to resync the bars and rulers.
    if (shown_ && watched == shown_->viewport() && event->type() == QEvent::Paint) {
        // Whatever moved the pages (zoom, scroll, a new page) repaints them:
        // the bars and rulers follow.
        SyncScrollBars();
        RefreshRulers();
    }
    // Only key presses sent to the view itself reach the key filter. A true answer swallows the
    // key.
    if (event->type() == QEvent::KeyPress && keyFilter_ && qobject_cast<CTableView*>(watched) &&
        keyFilter_(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

CTableFrame* COFrame::RulerTable() const
{
    // The rulers follow a table selected on its own on the page.
    auto* table = shown_ ? dynamic_cast<CTableFrame*>(shown_->SelectedObject()) : nullptr;
    // A table qualifies only when it has rows and has no parent.
    return table && table->RowCount() > 0 && !table->GetParent() ? table : nullptr;
}

void COFrame::RefreshRulers()
{
    if (!shown_ || !shown_->IsReady())
        return;
    const CWorkForm* workForm = shown_->WorkForm();
    // The page rectangle in viewport coordinates, mapped into the frame; each ruler then measures
    // from its own left or top edge.
    const Rect page = shown_->PageWindowRect(shown_->CurrentPage());
    const QPoint origin = shown_->viewport()->mapTo(this, QPoint(page.left, page.top));
    const Size size = workForm->GetPageSize();
    const Rect margins = workForm->GetMargins();
    const CTableFrame* table = RulerTable();
    // The printable area, or the selected table's rectangle.
    const Rect area = table ? table->GetBounds().Normalized()
                            : Rect{margins.left, margins.top, size.cx - margins.right, size.cy - margins.bottom};
    const int zoom = shown_->Zoom(), dpi = shown_->Dpi();
    auto px = [&](int v) { return DocToDevice(v, zoom, dpi); };
    RulerPlacement h;
    h.pageStart = origin.x() - hRuler_->x();
    h.printStart = h.pageStart + px(area.left);
    h.printEnd = h.pageStart + px(area.right);
    h.zoom = zoom;
    h.dpi = dpi;
    // The vertical placement starts as a copy of the horizontal one, so it shares zoom and dpi.
    RulerPlacement v = h;
    v.pageStart = origin.y() - vRuler_->y();
    v.printStart = v.pageStart + px(area.top);
    v.printEnd = v.pageStart + px(area.bottom);
    hRuler_->Place(h);
    vRuler_->Place(v);

    std::vector<RulerBox> columns, rows;
    if (table) {
        const Rect spanned = table->SelectionRect();
        const bool anySelected = !table->Selection().empty();
        const bool header = hRuler_->Mode() == RulerMode::TableHeader;
        for (int i = 0; i < table->ColumnCount(); ++i) {
            // Column offsets are relative to the table, whose left edge is area.left.
            const int left = area.left + table->ColumnLeft(i), right = left + table->ColumnLineWidth(i);
            QString label = ColumnLetters(i).ToQString();
            // In header mode, a non-empty text of the column's top cell, with carriage returns
            // removed, replaces the column letters.
            if (header)
                if (const CTableCell* top = table->CellAt(0, i))
                    if (const QString text = top->GetText().ToQString().remove(QLatin1Char('\r')); !text.isEmpty())
                        label = text;
            // A column counts as selected when it overlaps the selection rectangle horizontally.
            // Example: a column from 100 to 150 with a selection from 120 to 300 is selected,
            // since 100 < 300 and 150 > 120.
            const bool selected = anySelected && table->ColumnLeft(i) < spanned.right &&
                                  table->ColumnLeft(i) + table->ColumnLineWidth(i) > spanned.left;
            columns.push_back({h.pageStart + px(left), h.pageStart + px(right), label, selected});
        }
        for (int i = 0; i < table->RowCount(); ++i) {
            const int top = area.top + table->RowTop(i), bottom = top + table->RowLineHeight(i);
            const bool selected = anySelected && table->RowTop(i) < spanned.bottom &&
                                  table->RowTop(i) + table->RowLineHeight(i) > spanned.top;
            rows.push_back({v.pageStart + px(top), v.pageStart + px(bottom), QString::number(i + 1), selected});
        }
    }
    // Without a table, both rulers get empty lists and leave table mode.
    hRuler_->SetTable(table != nullptr, std::move(columns));
    vRuler_->SetTable(table != nullptr, std::move(rows));
}

void COFrame::RulerTablePressed(Qt::Orientation orientation, bool corner, int position, bool ctrl)
{
    CTableFrame* table = RulerTable();
    if (!table)
        return;
    const int lastRow = table->RowCount() - 1, lastColumn = table->ColumnCount() - 1;
    // The corner selects the whole table.
    if (corner) {
        table->SelectBlock(0, 0, lastRow, lastColumn);
    } else {
        const bool horizontal = orientation == Qt::Horizontal;
        const RulerPlacement& at = (horizontal ? hRuler_ : vRuler_)->Placement();
        const Rect bounds = table->GetBounds().Normalized();
        // The pressed device position, taken from the ruler's page start, is converted to document
        // units and then made relative to the table's edge.
        const int doc = DeviceToDoc(position - at.pageStart, at.zoom, at.dpi) - (horizontal ? bounds.left : bounds.top);
        const int line = horizontal ? table->ColumnIndexAt(doc) : table->RowIndexAt(doc);
        // A negative index means the press hit no column or row.
        if (line < 0)
            return;
        int first = line, last = line;
        // With Ctrl the selection grows to take the line in.
        if (ctrl && !table->Selection().empty()) {
            const Rect spanned = table->SelectionRect();
            const int from = horizontal ? table->ColumnIndexAt(spanned.left) : table->RowIndexAt(spanned.top);
            const int to = horizontal ? table->ColumnIndexAt(spanned.right - 1) : table->RowIndexAt(spanned.bottom - 1);
            first = std::min(first, std::max(0, from));
            last = std::max(last, to);
        }
        if (horizontal)
            table->SelectBlock(0, first, lastRow, last);
        else
            table->SelectBlock(first, 0, last, lastColumn);
    }
    table->Invalidate(*shown_, true);
    RefreshRulers();
}

void COFrame::SetRulerShown(Qt::Orientation orientation, bool shown)
{
    (orientation == Qt::Horizontal ? hRulerShown_ : vRulerShown_) = shown;
    RecalcLayout();
}

bool COFrame::RulerShown(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? hRulerShown_ : vRulerShown_;
}

void COFrame::SetContextMenuMode(int mode)
{
    contextMenuMode_ = mode;
    // The mode is stored for views made later and applied to existing views now.
    for (const ViewEntry& entry : views_)
        if (entry.view)
            entry.view->SetContextMenuMode(mode);
}

void COFrame::SetOwnPrintDialog(bool on)
{
    ownPrintDialog_ = on;
    for (const ViewEntry& entry : views_)
        if (entry.view)
            entry.view->SetOwnPrintDialog(on);
}

void COFrame::SetMenuChooser(CTableView::MenuChooser chooser)
{
    menuChooser_ = std::move(chooser);
    for (const ViewEntry& entry : views_)
        if (entry.view)
            entry.view->SetMenuChooser(menuChooser_);
}

void COFrame::SetEventSink(CTableView::EventSink sink)
{
    events_ = std::move(sink);
}

// ------------------------------------------------------------------ commands

bool COFrame::IsFrameCommand(int id) const
{
    using namespace framecmd;
    // The ids in the work form switch range are frame commands too.
    switch (id) {
    case kHorizontalRuler:
    case kVerticalRuler:
    case kDeleteWorkForm:
    case kRenameWorkForm:
    case kInsertWorkFormBefore:
    case kInsertWorkFormAfter:
    case kInsertWorkFormAtEnd:
    case kCopyWorkForm:
    case kPasteWorkFormAtEnd:
    case kPasteWorkFormBefore:
    case kPasteWorkFormAfter:
    case kRulerScale:
    case kRulerLabels:
    case kRulerTableHeader:
    case kPreviousWorkForm:
    case kNextWorkForm:
        return true;
    default:
        return id >= kFirstWorkFormSwitch && id <= kLastWorkFormSwitch;
    }
}

bool COFrame::Protected() const
{
    // Any non-zero m_protectType blocks the commands that change work forms.
    return session_.Data().m_protectType != 0;
}

bool COFrame::ClipboardHasWorkForm() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(QString::fromLatin1(kWorkFormClipboardFormat));
}

bool COFrame::CommandEnabled(int id) const
{
    using namespace framecmd;
    // A switch id is enabled only when a work form exists at its offset.
    if (id >= kFirstWorkFormSwitch && id <= kLastWorkFormSwitch)
        return id - kFirstWorkFormSwitch < session_.Data().GetWorkFormCount();
    switch (id) {
    case kInsertWorkFormBefore:
    case kInsertWorkFormAfter:
    case kInsertWorkFormAtEnd:
        return shown_ && !Protected();
    case kPasteWorkFormAtEnd:
    case kPasteWorkFormBefore:
    case kPasteWorkFormAfter:
        return shown_ && !Protected() && ClipboardHasWorkForm();
    case kCopyWorkForm:
        return shown_ != nullptr;
    case kDeleteWorkForm:
        // At least two work forms are needed, so one always remains after a delete.
        return !Protected() && session_.Data().GetWorkFormCount() >= 2;
    case kRenameWorkForm:
        return !Protected();
    case kPreviousWorkForm:
        return ShownIndex() > 0;
    case kNextWorkForm:
        return ShownIndex() < session_.Data().GetWorkFormCount() - 1;
    case kRulerLabels:
    case kRulerTableHeader:
        // The table modes need a selected table.
        return hRuler_->HasTable();
    case kHorizontalRuler:
    case kVerticalRuler:
    case kRulerScale:
        return true;
    default:
        return false;
    }
}

bool COFrame::CommandChecked(int id) const
{
    using namespace framecmd;
    switch (id) {
    case kHorizontalRuler: return hRulerShown_;
    case kVerticalRuler: return vRulerShown_;
    case kRulerScale: return hRuler_->Mode() == RulerMode::Scale;
    case kRulerLabels: return hRuler_->Mode() == RulerMode::Labels;
    case kRulerTableHeader: return hRuler_->Mode() == RulerMode::TableHeader;
    // A switch item is checked when its offset is the shown index.
    default: return id >= kFirstWorkFormSwitch && id <= kLastWorkFormSwitch && id - kFirstWorkFormSwitch == ShownIndex();
    }
}

bool COFrame::Command(int id)
{
    using namespace framecmd;
    // Other commands go to the shown view; false when no view is shown.
    if (!IsFrameCommand(id))
        return shown_ && shown_->RunCommand(id);
    // Enablement is checked here too, so a direct call cannot run a disabled command.
    if (!CommandEnabled(id))
        return false;
    if (id >= kFirstWorkFormSwitch && id <= kLastWorkFormSwitch)
        return SwitchView(id - kFirstWorkFormSwitch);
    switch (id) {
    case kHorizontalRuler:
    case kVerticalRuler: {
        const Qt::Orientation o = id == kHorizontalRuler ? Qt::Horizontal : Qt::Vertical;
        SetRulerShown(o, !RulerShown(o));
        // The new ruler state is stored in the profile.
        Profile::Instance().WriteInt(Gbk("BarState"), Gbk(id == kHorizontalRuler ? "HorRuler" : "VerRuler"),
                                     RulerShown(o) ? 1 : 0);
        return true;
    }
    case kRulerScale:
    case kRulerLabels:
    case kRulerTableHeader: {
        const RulerMode mode = id == kRulerScale ? RulerMode::Scale
                               : id == kRulerLabels ? RulerMode::Labels
                                                    : RulerMode::TableHeader;
        // Both rulers always share one mode.
        hRuler_->SetMode(mode);
        vRuler_->SetMode(mode);
        RefreshRulers();
        return true;
    }
    // InsertWorkForm returns the new form's name, or an empty string when nothing was inserted.
    case kInsertWorkFormBefore: return !InsertWorkForm(WorkFormPosition::Before).isEmpty();
    case kInsertWorkFormAfter: return !InsertWorkForm(WorkFormPosition::After).isEmpty();
    case kInsertWorkFormAtEnd: return !InsertWorkForm(WorkFormPosition::AtEnd).isEmpty();
    case kCopyWorkForm: CopyWorkForm(); return true;
    case kPasteWorkFormAtEnd: return PasteWorkForm(WorkFormPosition::AtEnd);
    case kPasteWorkFormBefore: return PasteWorkForm(WorkFormPosition::Before);
    case kPasteWorkFormAfter: return PasteWorkForm(WorkFormPosition::After);
    case kDeleteWorkForm: DeleteWorkForm(); return true;
    case kRenameWorkForm: RenameWorkForm(); return true;
    case kPreviousWorkForm: return SwitchView(ShownIndex() - 1);
    case kNextWorkForm: return SwitchView(ShownIndex() + 1);
    default: return false;
    }
}

// ------------------------------------------------------------------ work forms

bool COFrame::SwitchView(int index)
{
    CTamselData& data = session_.Data();
    CWorkForm* target = data.GetWorkForm(index);
    // A null work form, as for an index out of range, switches nothing.
    if (!target)
        return false;
    // The work form already shown counts as success.
    if (shown_ && shown_->WorkForm() == target)
        return true;
    CTableView* view = ViewOf(target);
    if (!view) {
        // A work form's password is asked once, when its view is made.
        if (!session_.UnlockWorkForm(index))
            return false;
        view = MakeView(index);
    }
    // The shown work form carries the first identifier; the one it replaces
    // takes over the identifier the target had.
    CWorkForm* previous = shown_ ? shown_->WorkForm() : nullptr;
    const int32_t former = target->m_id;
    target->m_id = CWorkForm::kFirstId;
    if (previous && previous != target)
        previous->m_id = former;
    data.SetActiveWorkForm(target);
    // The session's current page follows the view being shown.
    session_.SetCurrentPage(view->CurrentPage());
    ShowView(view);
    return true;
}

bool COFrame::ShowWorkFormByName(const QString& name)
{
    const CTamselData& data = session_.Data();
    // The comparison is case-insensitive through case folding, and the first match wins.
    const QString folded = name.toCaseFolded();
    for (int i = 0; i < data.GetWorkFormCount(); ++i)
        if (data.GetWorkForm(i)->m_name.ToQString().toCaseFolded() == folded)
            return SwitchView(i);
    ShowMessage(QStringLiteral("工作表不存在!"), ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
    return false;
}

QString COFrame::InsertWorkForm(WorkFormPosition position, std::unique_ptr<CWorkForm> pasted)
{
    CTamselData& data = session_.Data();
    const int current = ShownIndex();
    // Inserting needs a shown work form, because its position and identifier are used.
    if (Protected() || current < 0)
        return {};
    std::unique_ptr<CWorkForm> workForm = std::move(pasted);
    if (!workForm) {
        workForm = std::make_unique<CWorkForm>();
        // A new work form starts with one page; if that page cannot be added, nothing is inserted.
        if (!workForm->AddPage())
            return {};
    }
    // The shown work form gives up the first identifier to the new one.
    const int32_t newId = std::max(data.NextWorkFormId(), CWorkForm::kFirstId + 1);
    if (!data.SetWorkFormId(current, newId))
        return {};
    ++data.m_workFormCounter;
    // Pasted forms are renamed too, from the bumped counter.
    const GbkString name = WorkFormName(data.m_workFormCounter);
    workForm->m_id = CWorkForm::kFirstId;
    workForm->m_name = name;
    const int count = data.GetWorkFormCount();
    // AtEnd places the form at count, Before at the shown index and After one past it, each
    // clamped to count.
    int index = count;
    if (position == WorkFormPosition::Before)
        index = std::min(current, count);
    else if (position == WorkFormPosition::After)
        index = std::min(current + 1, count);
    CWorkForm* placed = data.InsertWorkForm(index, std::move(workForm));
    data.SetActiveWorkForm(placed);
    // The inserted form becomes active and shown, starting on page 0.
    CTableView* view = MakeView(IndexOf(data, placed));
    session_.SetCurrentPage(0);
    ShowView(view);
    session_.MarkModified();
    return name.ToQString();
}

void COFrame::CopyWorkForm()
{
    if (!shown_ || !shown_->WorkForm())
        return;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kWorkFormClipboardFormat), WorkFormBytes(*shown_->WorkForm()));
    // QClipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool COFrame::PasteWorkForm(WorkFormPosition position)
{
    if (Protected() || !ClipboardHasWorkForm())
        return false;
    const QByteArray bytes =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(kWorkFormClipboardFormat));
    std::unique_ptr<CWorkForm> workForm;
    // A failed read is reported with the archive's message. A null result pastes nothing, without
    // a message.
    try {
        workForm = WorkFormFromBytes(bytes);
    } catch (const ArchiveError& error) {
        ShowMessage(QStringLiteral("剪贴板上的工作表无法读取：%1").arg(QString::fromStdString(error.what())),
                    ComponentCaption(), PromptIcon::Error, PromptButtons::Ok);
        return false;
    }
    if (!workForm)
        return false;
    return !InsertWorkForm(position, std::move(workForm)).isEmpty();
}

void COFrame::DeleteWorkForm()
{
    CTamselData& data = session_.Data();
    if (Protected() || data.GetWorkFormCount() < 2)
        return;
    if (ShowMessage(QStringLiteral("真的要删除工作表？"), ComponentCaption(), PromptIcon::Question,
                    PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    const int current = ShownIndex();
    CWorkForm* deleted = data.GetWorkForm(current);
    // The neighbour is shown first: the previous form, or the second one when the first is
    // deleted. The deleted form's view is then no longer shown and can be dropped. If the switch
    // fails, nothing is deleted.
    if (!SwitchView(current == 0 ? 1 : current - 1))
        return;
    DropView(deleted);
    // The form is removed at the index found from its pointer, after its view has gone.
    data.RemoveWorkForm(IndexOf(data, deleted));
    tabs_->Refresh();
    session_.MarkModified();
}

void COFrame::RenameWorkForm()
{
    CTamselData& data = session_.Data();
    const int current = ShownIndex();
    CWorkForm* workForm = data.GetWorkForm(current);
    if (Protected() || !workForm)
        return;
    InputRequest request;
    request.caption = QStringLiteral("重命名");
    request.label = QStringLiteral("名称:");
    request.initial = workForm->m_name.ToQString();
    const std::optional<QString> answer = AskInput(request);
    // A cancelled or empty answer keeps the old name.
    if (!answer || answer->isEmpty())
        return;
    const QString name = *answer;
    // A non-empty result is the message explaining why the name is refused.
    const QString problem = WorkFormNameProblem(data, current, name);
    if (!problem.isEmpty()) {
        ShowMessage(problem, ComponentCaption(), PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    // The work form's record database follows its name, but never onto a
    // file that is there already.
    const QString oldPath = WorkFormDatabasePath(data.m_path, workForm->m_name.ToQString());
    const QString newPath = WorkFormDatabasePath(data.m_path, name);
    // The database moves only when both paths are known and differ and the old file exists. An
    // existing target refuses the whole rename before anything changes.
    const bool moveDatabase = !oldPath.isEmpty() && !newPath.isEmpty() && oldPath != newPath && QFileInfo::exists(oldPath);
    if (moveDatabase && QFileInfo::exists(newPath)) {
        ShowMessage(QStringLiteral("文件“%1”已经存在，工作表不能改名!").arg(newPath), ComponentCaption(),
                    PromptIcon::Information, PromptButtons::Ok);
        return;
    }
    data.RenameWorkForm(current, GbkString::FromQString(name));
    tabs_->Refresh();
    session_.MarkModified();
    // The file is renamed after the document. A failure is only reported, and the work form keeps
    // its new name.
    if (moveDatabase && !QFile::rename(oldPath, newPath))
        ShowMessage(QStringLiteral("文件“%1”不能改名为“%2”!").arg(oldPath, newPath), ComponentCaption(),
                    PromptIcon::Error, PromptButtons::Ok);
}

void COFrame::ShowTabMenu(QPoint global)
{
    using namespace framecmd;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("标签菜单"));
    // Each item carries its command id as data and takes its enabled and checked state from the
    // command. The chosen id goes through Command, which checks enablement again.
    auto add = [&](QMenu& into, const QString& text, int id) {
        QAction* item = into.addAction(text);
        item->setData(id);
        item->setEnabled(CommandEnabled(id));
        item->setCheckable(CommandChecked(id));
        item->setChecked(CommandChecked(id));
    };
    for (int id : {kInsertWorkFormBefore, kInsertWorkFormAfter, kInsertWorkFormAtEnd})
        add(menu, ViewCommandMenuText(id), id);
    menu.addSeparator();
    for (int id : {kCopyWorkForm, kPasteWorkFormAtEnd, kPasteWorkFormBefore, kPasteWorkFormAfter})
        add(menu, ViewCommandMenuText(id), id);
    menu.addSeparator();
    for (int id : {kDeleteWorkForm, kRenameWorkForm})
        add(menu, ViewCommandMenuText(id), id);
    const CTamselData& data = session_.Data();
    // The switch submenu appears only with more than five work forms and lists at most
    // kWorkFormSwitchCount of them.
    if (data.GetWorkFormCount() > 5) {
        menu.addSeparator();
        QMenu* switchMenu = menu.addMenu(QStringLiteral("切换工作表(&6)"));
        const int shown = std::min(data.GetWorkFormCount(), kWorkFormSwitchCount);
        for (int i = 0; i < shown; ++i)
            add(*switchMenu, QStringLiteral("&%1.%2").arg(i + 1).arg(data.GetWorkForm(i)->m_name.ToQString()),
                kFirstWorkFormSwitch + i);
    }
    // 0 means no item was chosen.
    const int chosen = chooseTabMenu_ ? chooseTabMenu_(menu, global) : 0;
    if (chosen != 0)
        Command(chosen);
}

// ------------------------------------------------------------------ document

void COFrame::CloseExtraViews()
{
    // Views of work forms that are about to go: only the shown view stays,
    // to show the document that comes.
    for (const ViewEntry& entry : views_)
        if (entry.view && entry.view != shown_)
            delete entry.view.data();
    views_.erase(std::remove_if(views_.begin(), views_.end(), [this](const ViewEntry& e) { return e.view != shown_; }),
                 views_.end());
    for (ViewEntry& entry : views_)
        entry.workForm = nullptr;
}

void COFrame::DocumentChanged()
{
    CTamselData& data = session_.Data();
    // Views whose work forms left the document go.
    for (const ViewEntry& entry : views_)
        if (entry.view && entry.view != shown_ && IndexOf(data, entry.workForm) < 0)
            delete entry.view.data();
    // Entries whose view is gone are erased as well.
    std::erase_if(views_, [&](const ViewEntry& e) { return !e.view || (e.view != shown_ && IndexOf(data, e.workForm) < 0); });
    auto shownEntry = std::find_if(views_.begin(), views_.end(), [this](const ViewEntry& e) { return e.view == shown_; });
    // The shown view is stale when it has no entry, its entry has no work form, that form has left
    // the document, or the view now shows a different form.
    const bool stale = shownEntry == views_.end() || shownEntry->workForm == nullptr ||
                       IndexOf(data, shownEntry->workForm) < 0 || shown_->WorkForm() != shownEntry->workForm;
    if (stale) {
        int active = IndexOf(data, data.GetActiveWorkForm());
        if (active < 0)
            active = 0;
        // A stale view is reinitialised on the active work form, or on the first when none is
        // active.
        shown_->InitialUpdate(active);
        if (shownEntry == views_.end())
            views_.push_back({shown_->WorkForm(), shown_});
        else
            shownEntry->workForm = shown_->WorkForm();
    } else {
        // Pages may have gone: the current page stays within the work form.
        shown_->SetCurrentPage(std::min(shown_->CurrentPage(), shown_->WorkForm()->GetPageCount() - 1));
        shown_->SetZoom(shown_->ZoomMode(), shown_->Zoom());
    }
    // The tabs and the layout are refreshed in both cases.
    tabs_->Refresh();
    RecalcLayout();
}

} // namespace lanmo
