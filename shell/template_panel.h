#pragma once
// The template panel (form window4): a tab "模板" with the template tree
// "树型框2" and the shape toolbar "工具条8" below it. It slides out from the
// left edge of the main window, hides itself when it loses activation and
// refuses to be closed. The template scan runs on a thread of its own and
// fills the tree through queued signals.

#include "shell/template_tree.h"

#include <QThread>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanmo {

class TemplateScanThread : public QThread {
    Q_OBJECT
public:
    TemplateScanThread(QString templateFolder, QString cachePath, QObject* parent = nullptr);

signals:
    void itemFound(int depth, const QString& text, int picture);
    void scanDone();

protected:
    void run() override;

private:
    QString templateFolder_;
    QString cachePath_;
};

class TemplatePanel : public QWidget {
    Q_OBJECT
public:
    TemplatePanel(QString templateFolder, QString cachePath, QWidget* owner);
    ~TemplatePanel() override;

    QTreeWidget* Tree() const { return tree_; }
    QToolBar* ShapeToolbar() const { return shapeToolbar_; }
    QAction* ReloadAction() const { return reload_; }
    bool IsScanning() const { return scanThread_ != nullptr; }

    // Clears the tree and fills it on a thread of its own.
    void StartScan();
    // Fills the tree from the cache file; false when the file is unusable.
    bool LoadFromCache();
    void SetNodes(const TemplateNodes& nodes);
    TemplateNodes Nodes() const;

    // Items by their position in a depth-first walk from the heading (0).
    QTreeWidgetItem* ItemAt(int index) const;
    int IndexOf(const QTreeWidgetItem* item) const;

signals:
    void scanFinished();
    // A template or folder item was activated (double-click or Enter).
    void itemActivated(int index);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddNode(int depth, const QString& text, int picture);
    void OnScanDone();
    void Relayout();

    QString templateFolder_;
    QString cachePath_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QToolBar* shapeToolbar_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* reload_ = nullptr;
    std::unique_ptr<TemplateScanThread> scanThread_;
    std::vector<QTreeWidgetItem*> lastAtDepth_;
};

} // namespace lanmo
