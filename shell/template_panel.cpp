/*
 * Fills a tree of templates either by scanning the template folder on a worker thread or from the
 * cache file. The scan thread calls ScanTemplateFolder and emits each node as depth, text and
 * picture; queued connections deliver these to AddNode on the panel's thread. AddNode rebuilds the
 * hierarchy from this flat depth list, and Nodes walks the tree back into the same form. Only one
 * scan runs at a time, and the reload action stays disabled until it ends. Items are addressed by
 * their depth-first position, which is the order of Nodes and of the cache.
 */
#include "shell/template_panel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace lanmo {

TemplateScanThread::TemplateScanThread(QString templateFolder, QString cachePath, QObject* parent)
    : QThread(parent), templateFolder_(std::move(templateFolder)), cachePath_(std::move(cachePath))
{
}

void TemplateScanThread::run()
{
    // The callback runs on the worker thread; the signal reaches the panel through the queued
    // connections made in StartScan.
    ScanTemplateFolder(templateFolder_, cachePath_, [this](const TemplateNode& node) {
        emit itemFound(node.depth, node.text, node.picture);
    });
    emit scanDone();
}

TemplatePanel::TemplatePanel(QString templateFolder, QString cachePath, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      templateFolder_(std::move(templateFolder)),
      cachePath_(std::move(cachePath))
{
    setObjectName(QStringLiteral("window4"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("选择夹1"));
    // The page has no parent until addTab reparents it into the tab control.
    auto* page = new QWidget;
    tabs_->addTab(page, QStringLiteral("模板"));
    tree_ = new QTreeWidget(page);
    tree_->setObjectName(QStringLiteral("树型框2"));
    tree_->header()->hide();
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);

    shapeToolbar_ = new QToolBar(this);
    shapeToolbar_->setObjectName(QStringLiteral("工具条8"));
    shapeToolbar_->setFixedHeight(24);

    contextMenu_ = new QMenu(QStringLiteral("刷新"), this);
    reload_ = contextMenu_->addAction(QStringLiteral("重新载入项目"));
    connect(reload_, &QAction::triggered, this, &TemplatePanel::StartScan);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { contextMenu_->popup(tree_->viewport()->mapToGlobal(pos)); });
    // The activated item is reported as its flat depth-first index rather than as a pointer.
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit itemActivated(IndexOf(item)); });

    resize(148, 500);
    Relayout();
}

TemplatePanel::~TemplatePanel()
{
    // The scan only reads folders and writes the cache; let it finish so
    // that no signal reaches a destroyed panel.
    if (scanThread_) {
        // Disconnecting first stops any more signals from being queued to this panel while the
        // thread finishes.
        scanThread_->disconnect(this);
        scanThread_->wait();
    }
}

void TemplatePanel::Relayout()
{
    const int toolbarHeight = shapeToolbar_->height();
    // With the initial 148×500 size and a 24-pixel toolbar, the tab control is 148×476 and the
    // tree inside its page is 144×472.
    tabs_->setGeometry(0, 0, width(), height() - toolbarHeight);
    // Under the tab control, two pixels below its lower edge.
    shapeToolbar_->setGeometry(tabs_->x(), tabs_->height() + 2, 144, toolbarHeight);
    tree_->setGeometry(2, 2, tabs_->width() - 4, tabs_->height() - 4);
}

void TemplatePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TemplatePanel::StartScan()
{
    // A reload requested during a scan is ignored.
    if (scanThread_)
        return;
    tree_->clear();
    lastAtDepth_.clear();
    reload_->setEnabled(false);
    // The thread has no QObject parent; the unique_ptr owns it and OnScanDone releases it.
    scanThread_ = std::make_unique<TemplateScanThread>(templateFolder_, cachePath_);
    connect(scanThread_.get(), &TemplateScanThread::itemFound, this, &TemplatePanel::AddNode,
            Qt::QueuedConnection);
    connect(scanThread_.get(), &TemplateScanThread::scanDone, this, &TemplatePanel::OnScanDone,
            Qt::QueuedConnection);
    scanThread_->start();
}

void TemplatePanel::OnScanDone()
{
    // scanDone is emitted just before run returns, so the wait is short; destroying a QThread that
    // is still running is not allowed.
    scanThread_->wait();
    scanThread_.reset();
    reload_->setEnabled(true);
    // Only the first top-level item, the heading, is expanded.
    if (QTreeWidgetItem* heading = tree_->topLevelItem(0))
        heading->setExpanded(true);
    emit scanFinished();
}

void TemplatePanel::AddNode(int depth, const QString& text, int picture)
{
    QTreeWidgetItem* item = nullptr;
    // lastAtDepth_[d] holds the latest item at depth d, and a node of depth d hangs under
    // lastAtDepth_[d-1]. For example, depths 0,1,1,2 give A at the top, B and C under A, and D
    // under C. A depth deeper than any known level is placed at the top as depth 0.
    if (depth == 0 || depth > static_cast<int>(lastAtDepth_.size())) {
        item = new QTreeWidgetItem(tree_);
        depth = 0;
    } else {
        item = new QTreeWidgetItem(lastAtDepth_[static_cast<std::size_t>(depth - 1)]);
    }
    item->setText(0, text);
    item->setData(0, Qt::UserRole, picture);
    // Truncating stops deeper items from an earlier branch from later serving as parents.
    lastAtDepth_.resize(static_cast<std::size_t>(depth));
    lastAtDepth_.push_back(item);
}

void TemplatePanel::SetNodes(const TemplateNodes& nodes)
{
    tree_->clear();
    lastAtDepth_.clear();
    for (const TemplateNode& node : nodes)
        AddNode(node.depth, node.text, node.picture);
}

TemplateNodes TemplatePanel::Nodes() const
{
    TemplateNodes nodes;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        int depth = 0;
        // The depth is counted by walking up the parents, so SetNodes(Nodes()) rebuilds the same
        // tree.
        for (const QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent())
            ++depth;
        nodes.push_back({depth, (*it)->text(0), (*it)->data(0, Qt::UserRole).toInt()});
    }
    return nodes;
}

bool TemplatePanel::LoadFromCache()
{
    const auto nodes = LoadTemplateCache(cachePath_);
    // An empty cache is treated like a missing one; false means the tree is left unchanged.
    if (!nodes || nodes->empty())
        return false;
    SetNodes(*nodes);
    return true;
}

// The iterator walks every item, collapsed or not, depth-first from the
// heading: the order of Nodes() and of the cache.
QTreeWidgetItem* TemplatePanel::ItemAt(int index) const
{
    int position = 0;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        // An index that is negative or past the last item returns nullptr.
        if (position++ == index)
            return *it;
    }
    return nullptr;
}

int TemplatePanel::IndexOf(const QTreeWidgetItem* target) const
{
    int position = 0;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it, ++position) {
        if (*it == target)
            return position;
    }
    // Returns -1 for null or for an item not in this tree.
    return -1;
}

void TemplatePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The panel behaves like a popup: it hides when it stops being the active window.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
}

void TemplatePanel::closeEvent(QCloseEvent* event)
{
    // Ignoring the close keeps the panel alive; it can only be hidden.
    event->ignore();
}

} // namespace lanmo
