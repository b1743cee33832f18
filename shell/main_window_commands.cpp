// The command map of the main window: the menu bar, the four toolbars, the
// shape toolbar of the template panel, and the two refresh routines that
// keep the toolbar states in step with the document.

#include "shell/main_window.h"

#include "shell/common_file_dialog.h"
#include "shell/template_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QHash>
#include <QIcon>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QUrl>

#include <functional>

// The library's resources are linked into a program only when something
// names them; the pictures are read through this.
static void InitIconResources()
{
    // Registers the resource collection named icons so that the ":/shell/icons/…" paths used by
    // CommandIcon resolve. The macro is used at global scope, outside namespace lanmo, because Qt
    // requires it there. ChooseIconTheme calls this once, before any picture is looked up.
    Q_INIT_RESOURCE(icons);
}

namespace lanmo {

namespace {

// Bit flags shared by menu entries and toolbar buttons, combined with "|". kHidden hides the item,
// kDisabled disables it, and kCheckable makes it checkable. A hidden or disabled item keeps its
// place and its number.
enum : unsigned { kHidden = 1, kDisabled = 2, kCheckable = 4 };

// One line of the menu table. level is the nesting depth, with 0 for a menu-bar entry. A caption
// of "-" is a separator. key is a Latin-1 shortcut text or null. An empty action leaves the item
// unconnected, and an entry that opens a submenu ignores its action.
struct MenuEntry {
    int level;
    const char* caption;
    const char* key;
    unsigned flags;
    std::function<void()> action;
};

enum class ButtonKind { Button, Separator, Spacer };

// One toolbar slot. Its position in the list is the number that ToolbarButton, OnToolbar2 and
// RefreshObjectTableStates use. Separators and spacers count as well, so inserting any entry
// shifts the numbers of everything after it.
struct ButtonEntry {
    ButtonKind kind;
    const char* tooltip;
    unsigned flags;
    std::function<void()> action;
};

// A button that has no picture shows the first character of its tooltip.
QIcon GlyphIcon(const QString& text)
{
    // A 16×16 transparent pixmap with the first character drawn centred. A button with an empty
    // tooltip, such as Hid(""), gets a blank picture.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x70));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text.left(1));
    return QIcon(pixmap);
}

// The pictures of the commands: a name of the freedesktop icon theme, or
// (starting with ":") one of our own pictures. Keys are captions without
// their "(&X)" and "..."; a key "工具条N/caption" serves only that toolbar,
// where the same caption means another command.
const QHash<QString, QString>& PictureNames()
{
    // Built on the first call and kept for the life of the process. Each key must be the caption
    // after CommandIcon strips its decorations, or the lookup finds nothing.
    static const QHash<QString, QString> names = {
        {"新建", "document-new"}, {"打开", "document-open"}, {"保存", "document-save"},
        {"另存为", "document-save-as"}, {"关闭", "document-save"}, {"电子邮件", "mail-message-new"},
        {"发送邮件", "mail-message-new"}, {"打印预览", "document-print-preview"}, {"打印", "document-print"},
        {"设置打印机", "document-print"}, {"页面设置", "document-properties"}, {"文件信息", "document-properties"},
        {"退出", "system-log-out"}, {"查找", "edit-find"}, {"替换", "edit-find-replace"}, {"剪切", "edit-cut"},
        {"复制", "edit-copy"}, {"粘贴", "edit-paste"}, {"撤销", "edit-undo"}, {"撤消", "edit-undo"},
        {"恢复", "edit-redo"}, {"删除", "edit-delete"}, {"全选", "edit-select-all"}, {"刷新屏幕", "view-refresh"},
        {"全屏显示", "view-fullscreen"}, {"加粗", "format-text-bold"}, {"倾斜", "format-text-italic"},
        {"下划线", "format-text-underline"}, {"左对齐", "format-justify-left"}, {"居中", "format-justify-center"},
        {"右对齐", "format-justify-right"}, {"均匀", "format-justify-fill"}, {"首记录", "go-first"},
        {"上一记录", "go-previous"}, {"前一记录", "go-previous"}, {"下一记录", "go-next"}, {"后一记录", "go-next"},
        {"尾记录", "go-last"}, {"加新记录", "list-add"}, {"加空记录", "list-add"}, {"保存当前记录", "document-save"},
        {"删除当前记录", "list-remove"}, {"查找记录", "edit-find"}, {"添加空白页", "document-new"},
        {"字符底纹", ":char-shading"}, {"文字颜色", ":text-color"}, {"全均匀", ":justify-all"},
        {"首行缩进", ":indent-first-line"}, {"增大字号", ":font-grow"}, {"减小字号", ":font-shrink"},
        {"上标", ":superscript"}, {"下标", ":subscript"}, {"锁定对象", ":lock-object"},
        {"锁定选中对象", ":lock-object"}, {"绝对锁定选中对象", ":lock-object"},
        {"工具条3/左对齐", ":obj-align-left"}, {"工具条3/右对齐", ":obj-align-right"},
        {"工具条3/顶对齐", ":obj-align-top"}, {"工具条3/底对齐", ":obj-align-bottom"},
        {"工具条3/垂直居中", ":obj-align-middle"}, {"工具条3/水平居中", ":obj-align-center"},
        {"顶对齐", ":obj-align-top"}, {"底对齐", ":obj-align-bottom"}, {"水平居中", ":obj-align-center"},
        {"垂直居中", ":obj-align-middle"},
        {"水平间距相同", ":obj-space-h"}, {"垂直间距相同", ":obj-space-v"}, {"宽度一致", ":obj-same-width"},
        {"高度一致", ":obj-same-height"}, {"大小一致", ":obj-same-size"}, {"置于顶层", ":obj-bring-top"},
        {"置底顶层", ":obj-send-bottom"}, {"置于底层", ":obj-send-bottom"}, {"上移一层", ":obj-forward"},
        {"下移一层", ":obj-backward"}, {"建立/编辑数据库", ":database"}, {"浏览/编辑数据", ":database-browse"},
        {"绘制表格", ":table-draw"}, {"擦表格线", ":table-erase"}, {"合并表元", ":table-merge"},
        {"分解表元", ":table-split"}, {"水平分割表格", ":table-split-h"}, {"水平合并表格", ":table-merge-h"},
        {"垂直分割表格", ":table-split-v"}, {"垂直合并表格", ":table-merge-v"}, {"前插一行", ":row-insert-before"},
        {"后插一行", ":row-insert-after"}, {"删除当前行", ":row-delete"}, {"前插一列", ":column-insert-before"},
        {"后插一列", ":column-insert-after"}, {"删除当前列", ":column-delete"}, {"顶端对齐", ":cell-top"},
        {"工具条4/垂直居中", ":cell-middle"}, {"底端对齐", ":cell-bottom"}, {"各列等高", ":rows-equal"},
        {"各行等高", ":rows-equal"}, {"各列等宽", ":columns-equal"}, {"表格公式计算", ":table-formula"},
        {"输入公式", ":table-formula"}, {"表格外观格式", ":table-appearance"}, {"插入文字框", ":text-frame"},
        {"文字框", ":text-frame"}, {"插入表格", ":table"}, {"表格", ":table"}, {"插入图像", ":insert-image"},
        {"图片", ":insert-image"}, {"插入图表", ":chart"}, {"图表", ":chart"}, {"插入特殊符号", ":symbol"},
        {"符号", ":symbol"}, {"直线", ":shape-line"}, {"连续直线", ":shape-polyline"}, {"多边形", ":shape-polygon"},
        {"曲线", ":shape-curve"}, {"圆", ":shape-circle"}, {"矩形", ":shape-rect"}, {"圆角矩形", ":shape-round-rect"},
        {"椭圆", ":shape-ellipse"}, {"正多边形", ":shape-regular-polygon"}, {"十字多边形", ":shape-cross"},
        {"四角星", ":shape-star4"}, {"五角星", ":shape-star5"}, {"圆柱", ":shape-cylinder"}, {"立方体", ":shape-cube"},
        {"棱锥", ":shape-pyramid"}, {"圆锥", ":shape-cone"}, {"按钮", ":shape-button"}, {"文字圆", ":shape-text-circle"},
        {"文件库", ":templates"},
    };
    return names;
}

// The theme the pictures come from: the desktop's when it has the common
// actions, otherwise the freedesktop theme the setup installs.
void ChooseIconTheme()
{
    // The first call loads the resources and may change the process-wide icon theme. Every later
    // call returns at once.
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    InitIconResources();
    // A theme that already has document-new is taken to supply the freedesktop names, so the
    // search paths and theme name stay untouched.
    if (QIcon::hasThemeIcon(QStringLiteral("document-new")))
        return;
    // Platforms without a desktop theme (offscreen, a bare X server) know
    // no icon folders: the system's data folders hold them.
    QStringList paths = QIcon::themeSearchPaths();
    // Each "icons" folder under the generic data locations is appended after the existing search
    // paths, skipping folders already listed, so earlier paths keep their precedence.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    // If no Tango theme is found, hasThemeIcon stays false for every name. Toolbar buttons then
    // fall back to GlyphIcon, and menu items show no picture.
    QIcon::setThemeName(QStringLiteral("Tango"));
}

// The picture of a command by its caption, on toolbar `bar` (empty for menus).
QIcon CommandIcon(const QString& bar, const QString& caption)
{
    ChooseIconTheme();
    // Strips a one-character mnemonic such as "(&N)", any "..." and all whitespace. For example,
    // "新建(&N)..." becomes "新建" and " 文件(&F) " becomes "文件".
    static const QRegularExpression decoration(QStringLiteral("\\(&.\\)|\\.\\.\\.|\\s"));
    const QString key = QString(caption).remove(decoration);
    const QHash<QString, QString>& names = PictureNames();
    // The toolbar-specific key is tried first. For example, bar "工具条3" with caption "左对齐" finds
    // ":obj-align-left", while a menu passes an empty bar and so falls through to the plain "左对齐"
    // entry.
    QString name = names.value(bar + QLatin1Char('/') + key);
    if (name.isEmpty())
        name = names.value(key);
    // A name starting with ":" points at an embedded SVG. For example, ":table-merge" becomes
    // ":/shell/icons/table-merge.svg".
    if (name.startsWith(QLatin1Char(':')))
        return QIcon(QStringLiteral(":/shell/icons/%1.svg").arg(name.mid(1)));
    // A theme name is used only when the active theme has that icon. Otherwise the result is a
    // null icon, which callers test with isNull.
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return {};
}

ButtonEntry Btn(const char* tip, std::function<void()> action = {}, unsigned flags = 0)
{
    return {ButtonKind::Button, tip, flags, std::move(action)};
}
ButtonEntry Sep() { return {ButtonKind::Separator, "", 0, {}}; }
ButtonEntry Spc() { return {ButtonKind::Spacer, "", 0, {}}; }
// A hidden button without an action. It exists only to hold its number in the list.
ButtonEntry Hid(const char* tip) { return {ButtonKind::Button, tip, kHidden, {}}; }

// Adds the entries to the bar in order and returns one action per entry, including separators and
// spacers. Index n of the result is therefore button number n.
std::vector<QAction*> FillToolbar(QToolBar* bar, const std::vector<ButtonEntry>& entries)
{
    std::vector<QAction*> actions;
    for (const ButtonEntry& e : entries) {
        QAction* action = nullptr;
        switch (e.kind) {
        case ButtonKind::Separator:
            action = bar->addSeparator();
            break;
        case ButtonKind::Spacer: {
            // The spacer is a child of the bar, so the bar owns it. Its fixed 24-pixel width
            // reserves a gap in the toolbar.
            auto* spacer = new QWidget(bar);
            spacer->setFixedWidth(24);
            action = bar->addWidget(spacer);
            break;
        }
        case ButtonKind::Button: {
            const QString tip = QString::fromUtf8(e.tooltip);
            // The bar's object name selects the toolbar-specific entries of the picture table.
            QIcon icon = CommandIcon(bar->objectName(), tip);
            action = bar->addAction(icon.isNull() ? GlyphIcon(tip) : icon, tip);
            action->setToolTip(tip);
            action->setCheckable((e.flags & kCheckable) != 0);
            action->setVisible((e.flags & kHidden) == 0);
            action->setEnabled((e.flags & kDisabled) == 0);
            if (e.action)
                QObject::connect(action, &QAction::triggered, bar, e.action);
            break;
        }
        }
        // Every kind is pushed, even a separator, so the indices stay in step with the entry list.
        actions.push_back(action);
    }
    return actions;
}

} // namespace

// toolbar must be 1 to 4, since it indexes a four-element array unchecked. A number outside the
// button list returns null instead.
QAction* MainWindow::ToolbarButton(int toolbar, int number) const
{
    const auto& list = buttons_[static_cast<std::size_t>(toolbar - 1)];
    if (number < 0 || number >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(number)];
}

// Linear search on the exact caption, including its "(&X)" and "..." decorations. The first match
// wins, and separators never match because they are not recorded.
QAction* MainWindow::MenuItem(const QString& caption) const
{
    for (const auto& [text, action] : menuItems_) {
        if (text == caption)
            return action;
    }
    return nullptr;
}

void MainWindow::BuildMenus()
{
    // Each adapter turns a member pointer into a nullary closure that reads the handle member when
    // the item fires. The handles obtained later at creation are therefore the ones used.
    auto obj = [this](void (IObject::*op)() const) { return [this, op] { (objectHandle_.*op)(); }; };
    auto tab = [this](void (ITable::*op)() const) { return [this, op] { (tableHandle_.*op)(); }; };
    auto ctl = [this](void (ComponentInterface::*op)()) { return [this, op] { ((*component_).*op)(); }; };
    auto insert = [this](int kind) { return [this, kind] { objectHandle_.InsertObject(kind); }; };
    auto sheet = [this](void (IWorkSheete::*op)(int) const, int position) {
        return [this, op, position] { (worksheetHandle_.*op)(position); };
    };
    auto page = [this](void (IPage::*op)() const) { return [this, op] { (pageHandle_.*op)(); }; };
    // The toolbar is shown when its recorded height is 0, and hidden otherwise.
    auto toolbarToggle = [this](int n) {
        return [this, n] { SetToolbarShown(n, ToolbarHeight(n) == 0); };
    };

    // The order of this table is the menu tree: each entry nests under the nearest preceding entry
    // one level up. It has exactly nine level-0 entries, one for each slot of topMenus_, so adding
    // a tenth would index past that array.
    const std::vector<MenuEntry> entries = {
        {0, " 文件(&F) ", nullptr, 0, {}},
        {1, "新建(&N)...", "Ctrl+N", 0, [this] { NewCommand(); }},
        {1, "打开(&O)...", "Ctrl+O", 0, [this] { OpenCommand(); }},
        {1, "-", nullptr, 0, {}},
        {1, "保存(&S)", "Ctrl+S", 0, [this] { SaveCommand(); }},
        {1, "另存为(&A)...", nullptr, 0, [this] { SaveAsCommand(); }},
        {1, "导入", nullptr, 0, {}},
        {2, "数码设备", nullptr, 0, {}},
        {1, "导出(&T)...", nullptr, 0, {}},
        {2, "另存为文本文件", nullptr, kHidden, [this] {
             // A cancelled dialog returns no name, and nothing is saved.
             fileDialog_->setMode(CommonFileDialog::Mode::Save);
             if (const auto name = fileDialog_->Show())
                 component_->SaveDocument(*name);
         }},
        {2, "保存到FTP", nullptr, 0, {}},
        {2, "导出本页面图像", nullptr, 0, {}},
        {1, "-", nullptr, 0, {}},
        {1, "页面设置(&U)...", nullptr, 0, [this] {
             // Page setup is skipped while the page handle is empty.
             if (!pageHandle_.IsEmpty())
                 pageHandle_.PageSetup();
         }},
        {1, "设置文件密码(&W)...", nullptr, 0, ctl(&ComponentInterface::SetFilePassword)},
        {1, "打印预览(&V)", nullptr, 0, ctl(&ComponentInterface::PrintPreview)},
        {1, "打印(&P)...", nullptr, 0, [this] { component_->Print(); }},
        {1, "设置打印机(&R)...", nullptr, 0, ctl(&ComponentInterface::PrinterSetup)},
        {1, "-", nullptr, 0, {}},
        {1, "发送邮件(&I)...", nullptr, 0, [] { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:"))); }},
        {1, "文件信息(&I)...", nullptr, kHidden, {}},
        {1, "-", nullptr, 0, {}},
        {1, "退出(&X)", nullptr, 0, [this] {
             // The settings are written before exitRequested, because the program ends at once on
             // that signal.
             WriteSettings();
             emit exitRequested();
         }},
        {0, " 编辑(&E) ", nullptr, 0, {}},
        {1, "撤消(&U)", "Ctrl+Z", 0, ctl(&ComponentInterface::Undo)},
        {1, "恢复(&R)", "Ctrl+Y", 0, ctl(&ComponentInterface::Redo)},
        {1, "-", nullptr, 0, {}},
        {1, "剪切(&T)", "Ctrl+X", 0, ctl(&ComponentInterface::Cut)},
        {1, "复制(&C)", "Ctrl+C", 0, ctl(&ComponentInterface::Copy)},
        {1, "粘贴(&P)", "Ctrl+V", 0, ctl(&ComponentInterface::Paste)},
        {1, "删除(&D)", "Del", 0, ctl(&ComponentInterface::Delete)},
        {1, "全选(&L)", "Ctrl+A", 0, ctl(&ComponentInterface::SelectAll)},
        {1, "-", nullptr, 0, {}},
        {1, "组合(&G)", nullptr, 0, obj(&IObject::Group)},
        {1, "取消组合(&E)", nullptr, 0, obj(&IObject::Ungroup)},
        {1, "对齐(&L)", nullptr, 0, {}},
        {2, "左对齐(&L)", nullptr, 0, obj(&IObject::AlignLeft)},
        {2, "水平居中(&C)", nullptr, 0, obj(&IObject::AlignCenterHorizontal)},
        {2, "右对齐(&R)", nullptr, 0, obj(&IObject::AlignRight)},
        {2, "-", nullptr, 0, {}},
        {2, "顶对齐(&T)", nullptr, 0, obj(&IObject::AlignTop)},
        {2, "垂直居中(&M)", nullptr, 0, obj(&IObject::AlignCenterVertical)},
        {2, "底对齐(&B)", nullptr, 0, obj(&IObject::AlignBottom)},
        {2, "-", nullptr, 0, {}},
        {2, "宽度一致(&W)", nullptr, 0, obj(&IObject::SameWidth)},
        {2, "高度一致(&H)", nullptr, 0, obj(&IObject::SameHeight)},
        {2, "大小一致(&S)", nullptr, 0, obj(&IObject::SameSize)},
        {2, "-", nullptr, 0, {}},
        {2, "水平间距相同(&H)", nullptr, 0, obj(&IObject::SpaceEvenlyHorizontal)},
        {2, "垂直间距相同(&V)", nullptr, 0, obj(&IObject::SpaceEvenlyVertical)},
        {1, "叠放层次(&R)", nullptr, 0, {}},
        {2, "置于顶层(&T)", nullptr, 0, obj(&IObject::BringToTop)},
        {2, "置于底层(&K)", nullptr, 0, obj(&IObject::SendToBottom)},
        {2, "上移一层(&F)", nullptr, 0, obj(&IObject::BringForward)},
        {2, "下移一层(&B)", nullptr, 0, obj(&IObject::SendBackward)},
        {1, "对象属性(&O)...", nullptr, 0, obj(&IObject::ShowObjectProperties)},
        {1, "-", nullptr, 0, {}},
        {1, "填充表元(&A)", nullptr, 0, {}},
        {2, "自动填充(&A)", nullptr, 0, [this] { tableHandle_.FillCells(0); }},
        {2, "重复填充(&C)", nullptr, 0, [this] { tableHandle_.FillCells(1); }},
        {2, "等差填充(&D)", nullptr, 0, [this] { tableHandle_.FillCells(2); }},
        {2, "等比填充(&S)", nullptr, 0, [this] { tableHandle_.FillCells(3); }},
        {2, "查看顺序(&V)...", nullptr, 0, tab(&ITable::ShowFillSequence)},
        {1, "查找(&F)", "Ctrl+F", 0, ctl(&ComponentInterface::Find)},
        {1, "替换(&H)", "Ctrl+H", 0, ctl(&ComponentInterface::Replace)},
        {0, " 视图(&V) ", nullptr, 0, {}},
        {1, "工具栏", nullptr, 0, {}},
        {2, "常用工具", nullptr, kCheckable, toolbarToggle(1)},
        {2, "文本格式工具", nullptr, kCheckable, toolbarToggle(2)},
        {2, "对齐/数据库工具", nullptr, kCheckable, toolbarToggle(3)},
        {2, "表格工具", nullptr, kCheckable, toolbarToggle(4)},
        {1, "-", nullptr, 0, {}},
        {1, "水平标尺(&H)", nullptr, kCheckable, [this] { SetHorizontalRulerShown(horizontalRulerItem_->isChecked()); }},
        {1, "垂直标尺(&V)", nullptr, kCheckable, [this] { SetVerticalRulerShown(verticalRulerItem_->isChecked()); }},
        {0, " 插入(&I) ", nullptr, 0, {}},
        {1, "页(&A)", nullptr, 0, {}},
        {2, "添加空白页", nullptr, 0, page(&IPage::AddBlankPage)},
        {2, "删除当前页(&D)", nullptr, 0, page(&IPage::DeletePage)},
        {1, "工作表(&D)", nullptr, 0, {}},
        {2, "插入工作表(&I)", nullptr, 0, {}},
        {3, "在最后插入(&L)", nullptr, 0, sheet(&IWorkSheete::InsertWorksheet, 0)},
        {3, "在前插入(&B)", nullptr, 0, sheet(&IWorkSheete::InsertWorksheet, 1)},
        {3, "在后插入(&A)", nullptr, 0, sheet(&IWorkSheete::InsertWorksheet, 2)},
        {2, "复制工作表(&C)", nullptr, 0, [this] { worksheetHandle_.CopyWorksheet(); }},
        {2, "粘贴工作表(&P)", nullptr, 0, {}},
        {3, "在最后粘贴(&L)", nullptr, 0, sheet(&IWorkSheete::PasteWorksheet, 0)},
        {3, "在前粘贴(&B)", nullptr, 0, sheet(&IWorkSheete::PasteWorksheet, 1)},
        {3, "在后粘贴(&A)", nullptr, 0, sheet(&IWorkSheete::PasteWorksheet, 2)},
        {2, "删除工作表(&D)", nullptr, 0, [this] { worksheetHandle_.DeleteWorksheet(); }},
        {2, "重命名(&R)", nullptr, 0, [this] { worksheetHandle_.RenameWorksheet(); }},
        {1, "图表(&E)...", nullptr, 0, insert(25)},
        {1, "插入表元批注(&N)", nullptr, 0, tab(&ITable::InsertCellComment)},
        {1, "-", nullptr, 0, {}},
        {1, "页脚(&F)", nullptr, 0, page(&IPage::EditFooter)},
        {1, "页眉(&H)", nullptr, 0, page(&IPage::EditHeader)},
        {1, "页号(&N)...", nullptr, 0, ctl(&ComponentInterface::InsertPageNumber)},
        {1, "符号(&S)...", nullptr, 0, ctl(&ComponentInterface::InsertSymbol)},
        {1, "日期和时间(&T)...", nullptr, 0, ctl(&ComponentInterface::InsertDateTime)},
        {1, "-", nullptr, 0, {}},
        {1, "图形(&G)", nullptr, 0, {}},
        {2, "直线(&A)", nullptr, 0, insert(12)},
        {2, "连续直线(&B)", nullptr, kHidden, {}},
        {2, "多边形(&C)", nullptr, 0, insert(14)},
        {2, "曲线(&D)", nullptr, 0, insert(4)},
        {2, "圆(&E)", nullptr, 0, insert(1)},
        {2, "矩形(&F)", nullptr, 0, insert(17)},
        {2, "圆角矩形(&G)", nullptr, 0, insert(20)},
        {2, "椭圆(&H)", nullptr, 0, insert(9)},
        {2, "正多边形(&I)", nullptr, 0, insert(15)},
        {2, "十字多边形(&J)", nullptr, 0, insert(6)},
        {2, "四角星(&K)", nullptr, 0, insert(10)},
        {2, "五角星(&L)", nullptr, 0, insert(13)},
        {2, "圆柱(&M)", nullptr, 0, insert(8)},
        {2, "立方体(&N)", nullptr, 0, insert(7)},
        {2, "棱锥(&O)", nullptr, 0, insert(16)},
        {2, "圆锥(&P)", nullptr, 0, insert(3)},
        {2, "文字圆(&Q)", nullptr, 0, insert(22)},
        {1, "文字框(&W)", nullptr, 0, insert(23)},
        {1, "表格(&F)...", nullptr, 0, insert(21)},
        {1, "旋转字(&R)", nullptr, 0, insert(19)},
        {1, "印章(&L)", nullptr, 0, {}},
        {2, "圆形印章(&C)...", nullptr, 0, insert(2)},
        {2, "方形印章(&R)...", nullptr, 0, insert(18)},
        {1, "图片(&P)...", nullptr, 0, insert(11)},
        {1, "控件(&J)", nullptr, 0, {}},
        {2, "按钮(&B)", nullptr, 0, insert(0)},
        {1, "水印(&M)...", nullptr, 0, insert(24)},
        {1, "OLE对象(&k)", nullptr, 0, insert(26)},
        {0, " 格式(&O) ", nullptr, 0, {}},
        {1, "字体(&F)...", nullptr, 0, ctl(&ComponentInterface::FontDialog)},
        {1, "段落(&P)...", nullptr, 0, ctl(&ComponentInterface::ParagraphDialog)},
        {0, " 工具(&T) ", nullptr, 0, {}},
        {1, "删除尾空页", nullptr, 0, page(&IPage::DeleteTrailingEmptyPages)},
        {1, "置底图", nullptr, 0, [this] {
             // The filter uses "description|patterns" form. Choosing a file sets it as the page
             // background with mode 0, while cancelling does nothing.
             fileDialog_->setMode(CommonFileDialog::Mode::Open);
             fileDialog_->setFilter(QStringLiteral("图片文件（*.jpg;*.bmp;*.gif）|*.jpg;*.bmp;*.gif"));
             if (const auto name = fileDialog_->Show())
                 pageHandle_.SetPageBackground(*name, 0);
         }},
        {1, "修订(&T)", nullptr, 0, {}},
        {2, "标记修订", nullptr, 0, [this] {
             // A toggle. Turning marking off also calls ApplyRevisionMarkingOff, while turning it
             // on only sets the flag.
             if (emendHandle_.IsMarkingRevisions()) {
                 emendHandle_.SetMarkingRevisions(false);
                 emendHandle_.ApplyRevisionMarkingOff();
             } else {
                 emendHandle_.SetMarkingRevisions(true);
             }
         }},
        {2, "接受或拒绝修订...", nullptr, 0, [this] { emendHandle_.AcceptRejectRevisions(); }},
        {1, "保护(&P)", nullptr, 0, {}},
        {2, "锁定选中对象(&P)", nullptr, 0, [this] { objectHandle_.LockSelection(1); }},
        {2, "绝对锁定选中对象(&A)", nullptr, 0, obj(&IObject::LockSelectionAbsolutely)},
        {2, "保护文档(&M)...", nullptr, 0, ctl(&ComponentInterface::ProtectDocument)},
        {2, "设置当前工作表密码(&W)...", nullptr, 0, ctl(&ComponentInterface::SetFilePassword)},
        {1, "表格数据库(&D)", nullptr, 0, {}},
        {2, "建立/编辑数据库(&R)", nullptr, 0, {}},
        {2, "设置字段名称(&M)", nullptr, kHidden, {}},
        {2, "首记录(&P)", nullptr, kDisabled, {}},
        {2, "前一记录(&H)", nullptr, kDisabled, {}},
        {2, "后一记录(&P)", nullptr, kDisabled, {}},
        {2, "尾记录(&N)", nullptr, kDisabled, {}},
        {2, "加空记录(&A)", nullptr, kDisabled, {}},
        {2, "保存当前记录(&S)", nullptr, kDisabled, {}},
        {2, "删除当前记录(&D)", nullptr, kDisabled, {}},
        {2, "浏览/编辑数据(&O)...", nullptr, kDisabled, {}},
        {0, " 数据(&D) ", nullptr, 0, {}},
        {1, "排序(&O)...", nullptr, 0, tab(&ITable::Sort)},
        {1, "-", nullptr, 0, {}},
        {1, "输入公式(&G)...", nullptr, 0, tab(&ITable::InputFormula)},
        {1, "灌入数据(&I)...", nullptr, 0, ctl(&ComponentInterface::FillData)},
        {0, " 表格(&G) ", nullptr, 0, {}},
        {1, "插入表格(&I)...", nullptr, 0, insert(21)},
        {1, "绘制表格", nullptr, 0, tab(&ITable::DrawTable)},
        {1, "擦表格线", nullptr, 0, tab(&ITable::EraseTableLines)},
        {1, "-", nullptr, 0, {}},
        {1, "合并表元(&U)", nullptr, 0, tab(&ITable::MergeCells)},
        {1, "分解表元(&S)", nullptr, 0, tab(&ITable::SplitCell)},
        {1, "分割表格(&P)", nullptr, 0, {}},
        {2, "水平分割(&H)", nullptr, 0, tab(&ITable::SplitTableHorizontal)},
        {2, "垂直分割(&V)", nullptr, 0, tab(&ITable::SplitTableVertical)},
        {1, "合并表格(&M)", nullptr, 0, {}},
        {2, "水平合并(&H)", nullptr, 0, tab(&ITable::MergeTablesVertical)},
        {2, "垂直合并(&V)", nullptr, 0, tab(&ITable::MergeTablesHorizontal)},
        {1, "-", nullptr, 0, {}},
        {1, "前插一行(&A)", nullptr, 0, [this] { tableHandle_.InsertRow(1); }},
        {1, "后插一行(&B)", nullptr, 0, [this] { tableHandle_.InsertRow(2); }},
        {1, "前插一列(&C)", nullptr, 0, [this] { tableHandle_.InsertColumn(1); }},
        {1, "后插一列(&D)", nullptr, 0, [this] { tableHandle_.InsertColumn(2); }},
        {1, "-", nullptr, 0, {}},
        {1, "删除当前行(&E)", nullptr, 0, [this] { tableHandle_.DeleteRow(); }},
        {1, "删除当前列(&F)", nullptr, 0, [this] { tableHandle_.DeleteColumn(); }},
        {1, "-", nullptr, 0, {}},
        {1, "各行等高(&H)", nullptr, 0, tab(&ITable::EqualRowHeights)},
        {1, "各列等宽(&W)", nullptr, 0, tab(&ITable::EqualColumnWidths)},
        {1, "表格外观格式(&0)...", nullptr, 0, tab(&ITable::TableAppearance)},
        {0, " 帮助(&H) ", nullptr, 0, {}},
        {1, "关于(&A)", nullptr, 0, {}},
    };

    // stack[i] holds the open menu at level i, or a null placeholder when the entry at that level
    // was a leaf or a separator. For example, "导入" (level 1) pushes its submenu at index 1. "数码设备"
    // (level 2) then finds it as its parent. "导出(&T)..." (level 1) truncates the stack back to the
    // "文件" menu.
    std::vector<QMenu*> stack;
    int topIndex = 0;
    QAction* lastItem = nullptr;
    for (const MenuEntry& e : entries) {
        const QString caption = QString::fromUtf8(e.caption);
        // Truncating to e.level leaves exactly the parent chain. A level must therefore be at most
        // one more than the previous entry's level, or the parent taken below would be a null
        // placeholder.
        stack.resize(static_cast<std::size_t>(e.level));
        if (e.level == 0) {
            QMenu* menu = menuBar()->addMenu(caption);
            // topIndex counts level-0 entries, so topMenus_ follows the order of the menu bar.
            topMenus_[static_cast<std::size_t>(topIndex++)] = menu;
            stack.push_back(menu);
            continue;
        }
        QMenu* parent = stack.back();
        if (caption == QLatin1String("-")) {
            parent->addSeparator();
            // A placeholder keeps the stack size equal to the level count. A separator can never
            // have children.
            stack.push_back(nullptr);
            continue;
        }
        // An item whose next entry is one level deeper opens a submenu.
        const auto next = &e + 1;
        // The last table entry can have no children, so the pointer is checked against the end
        // before it is dereferenced.
        const bool hasChildren = next != entries.data() + entries.size() && next->level > e.level;
        if (hasChildren) {
            QMenu* sub = parent->addMenu(caption);
            // The submenu's own action is recorded, so the flags and MenuItem act on the whole
            // submenu. This is how fillCellsMenu_ enables or disables "填充表元" with all its items.
            lastItem = sub->menuAction();
            stack.push_back(sub);
        } else {
            lastItem = parent->addAction(CommandIcon(QString(), caption), caption);
            if (e.key != nullptr)
                lastItem->setShortcut(QKeySequence(QString::fromLatin1(e.key)));
            lastItem->setCheckable((e.flags & kCheckable) != 0);
            if (e.action)
                connect(lastItem, &QAction::triggered, this, e.action);
            stack.push_back(nullptr);
        }
        lastItem->setVisible((e.flags & kHidden) == 0);
        lastItem->setEnabled((e.flags & kDisabled) == 0);
        // The caption is stored with its decorations, and MenuItem callers must pass it in the
        // same form.
        menuItems_.emplace_back(caption, lastItem);
    }

    // Ordered to match toolbars 1 to 4, so index n-1 is the menu item of toolbar n. Each lookup
    // returns null if its caption no longer appears in the table.
    toolbarMenuItems_ = {MenuItem(QStringLiteral("常用工具")), MenuItem(QStringLiteral("文本格式工具")),
                         MenuItem(QStringLiteral("对齐/数据库工具")), MenuItem(QStringLiteral("表格工具"))};
    horizontalRulerItem_ = MenuItem(QStringLiteral("水平标尺(&H)"));
    verticalRulerItem_ = MenuItem(QStringLiteral("垂直标尺(&V)"));
    fillCellsMenu_ = MenuItem(QStringLiteral("填充表元(&A)"));
    // These eight captions must match the table exactly. A null entry would be stored for any that
    // does not.
    for (const char* caption : {"首记录(&P)", "前一记录(&H)", "后一记录(&P)", "尾记录(&N)", "加空记录(&A)",
                                "保存当前记录(&S)", "删除当前记录(&D)", "浏览/编辑数据(&O)..."})
        recordMenuItems_.push_back(MenuItem(QString::fromUtf8(caption)));
}

// toolbars_ must already hold the four bars, with the object names that CommandIcon uses for
// toolbar-specific pictures. Each buttons_[n-1] is filled here and is read later by number.
void MainWindow::BuildToolbars()
{
    // After an object command, only the toolbar 3 states are refreshed, since the table state is
    // unchanged.
    auto obj = [this](void (IObject::*op)() const) {
        return [this, op] {
            (objectHandle_.*op)();
            RefreshObjectTableStates(false, true);
        };
    };
    // After a table command, the refresh passes afterToolbar4Click, so the table-only buttons stay
    // enabled whatever object kind is current.
    auto tab = [this](std::function<void()> op) {
        return [this, op] {
            op();
            RefreshObjectTableStates(true);
        };
    };
    auto ctl = [this](void (ComponentInterface::*op)()) { return [this, op] { ((*component_).*op)(); }; };
    auto insert = [this](int kind) { return [this, kind] { objectHandle_.InsertObject(kind); }; };
    auto t2 = [this](int number) { return [this, number] { OnToolbar2(number); }; };

    // The numbers on this toolbar run 0 "新建" through 35 "全屏显示". Refresh is number 34, and the
    // visible full-screen button is 35, while the hidden one is 26.
    buttons_[0] = FillToolbar(toolbars_[0], {
        Btn("新建", [this] { NewCommand(); }), Btn("打开", [this] { OpenCommand(); }),
        Btn("保存", [this] { SaveCommand(); }),
        Btn("关闭", [this] {
            // The filter is set first so that any save dialog offers *.kwd. The result of
            // SaveCommand is not checked, so the settings are written and exitRequested is emitted
            // either way.
            fileDialog_->setFilter(QStringLiteral("保存文件|*.kwd"));
            SaveCommand();
            WriteSettings();
            emit exitRequested();
        }, kHidden),
        Btn("电子邮件", [] { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:"))); }), Sep(),
        Btn("打印预览", ctl(&ComponentInterface::PrintPreview)), Btn("打印", [this] { component_->Print(); }), Sep(),
        Btn("查找", ctl(&ComponentInterface::Find)), Btn("剪切", ctl(&ComponentInterface::Cut)),
        Btn("复制", ctl(&ComponentInterface::Copy)), Btn("粘贴", ctl(&ComponentInterface::Paste)), Sep(),
        Btn("撤销", ctl(&ComponentInterface::Undo)), Btn("恢复", ctl(&ComponentInterface::Redo)), Sep(),
        Btn("插入文字框", insert(23)), Btn("插入表格", insert(21)), Btn("插入图像", insert(11)),
        Btn("插入图表", insert(25)), Hid("插入特殊符号"), Sep(),
        Spc(), Spc(), Spc(),
        Hid("全屏显示"), Hid("水平排列窗口"), Hid("垂直排列窗口"), Hid(""), Hid("文件库"), Hid("表格工具条"),
        Hid("绘图工具条"), Hid(""),
        Btn("刷新屏幕", [this] { update(); component_->Widget()->update(); }),
        Btn("全屏显示", [this] { EnterFullScreen(); }),
    });
    // Numbers 29 and 33 are spacers that the toolbar never shows.

    buttons_[1] = FillToolbar(toolbars_[1], {
        Spc(), Spc(), Spc(), Spc(), Spc(), Spc(), Spc(), Spc(), Sep(),
        Btn("加粗", t2(9), kCheckable), Btn("倾斜", t2(10), kCheckable), Btn("下划线", t2(11), kCheckable),
        Btn("字符底纹", t2(12), kCheckable), Btn("文字颜色", t2(13)), Sep(),
        Btn("左对齐", t2(15), kCheckable), Btn("居中", t2(16), kCheckable), Btn("右对齐", t2(17), kCheckable),
        Btn("均匀", t2(18), kCheckable), Btn("全均匀", t2(19), kCheckable), Sep(),
        Btn("首行缩进", t2(21), kCheckable), Btn("增大字号", t2(22)), Btn("减小字号", t2(23)),
        Btn("上标", t2(24)), Btn("下标", t2(25)), Sep(),
        Btn("锁定对象", t2(27)),
    });
    // Each t2(n) above equals its own position: eight spacers (0–7) and a separator take 0–8, bold
    // is 9 and lock is 27. The exclusive group over 15–19 unchecks the other alignments when one
    // is checked, and clicking the checked one keeps it checked. RefreshTextFormat relies on this
    // by only ever checking 15+a.
    auto* alignment = new QActionGroup(toolbars_[1]);
    alignment->setExclusive(true);
    for (int n = 15; n <= 19; ++n)
        alignment->addAction(buttons_[1][static_cast<std::size_t>(n)]);

    // Numbers run 0–3 for the four edge alignments, 5–6 for the centre alignments, 8–9 for
    // spacing, 11–13 for size and 15–18 for layering. These numbers are the ones
    // RefreshObjectTableStates enables. The database buttons from 20 on have no action.
    buttons_[2] = FillToolbar(toolbars_[2], {
        Btn("左对齐", obj(&IObject::AlignLeft)), Btn("右对齐", obj(&IObject::AlignRight)),
        Btn("顶对齐", obj(&IObject::AlignTop)), Btn("底对齐", obj(&IObject::AlignBottom)), Sep(),
        Btn("垂直居中", obj(&IObject::AlignCenterVertical)), Btn("水平居中", obj(&IObject::AlignCenterHorizontal)),
        Sep(),
        Btn("水平间距相同", obj(&IObject::SpaceEvenlyHorizontal)),
        Btn("垂直间距相同", obj(&IObject::SpaceEvenlyVertical)), Sep(),
        Btn("宽度一致", obj(&IObject::SameWidth)), Btn("高度一致", obj(&IObject::SameHeight)),
        Btn("大小一致", obj(&IObject::SameSize)), Sep(),
        Btn("置于顶层", obj(&IObject::BringToTop)), Btn("置底顶层", obj(&IObject::SendToBottom)),
        Btn("上移一层", obj(&IObject::BringForward)), Btn("下移一层", obj(&IObject::SendBackward)), Sep(),
        Btn("建立/编辑数据库"), Hid("设置字段名称"), Btn("首记录"), Btn("上一记录"), Sep(), Spc(), Spc(), Sep(),
        Btn("下一记录"), Btn("尾记录"), Btn("加新记录"), Btn("保存当前记录"), Btn("删除当前记录"), Sep(),
        Btn("浏览/编辑数据"), Hid("查找记录"),
    });

    // valign passes 0, 1 and 2 in the order of the top, middle and bottom buttons.
    auto t = [this](void (ITable::*op)() const) { return [this, op] { (tableHandle_.*op)(); }; };
    auto valign = [this](int a) { return [this, a] { tableHandle_.SetCellVerticalAlignment(QString(), a); }; };
    // Every button starts disabled, and RefreshObjectTableStates turns them on. Numbers: 0–3
    // draw/erase/merge/split cells, 5–8 split and merge tables, 10–12 rows, 14–16 columns, 18–20
    // cell alignment, 22–23 equalize, 25–26 formula and appearance.
    buttons_[3] = FillToolbar(toolbars_[3], {
        Btn("绘制表格", tab(t(&ITable::DrawTable)), kDisabled),
        Btn("擦表格线", tab(t(&ITable::EraseTableLines)), kDisabled),
        Btn("合并表元", tab(t(&ITable::MergeCells)), kDisabled),
        Btn("分解表元", tab(t(&ITable::SplitCell)), kDisabled), Sep(),
        Btn("水平分割表格", tab(t(&ITable::SplitTableHorizontal)), kDisabled),
        Btn("水平合并表格", tab(t(&ITable::MergeTablesVertical)), kDisabled),
        Btn("垂直分割表格", tab(t(&ITable::SplitTableVertical)), kDisabled),
        Btn("垂直合并表格", tab(t(&ITable::MergeTablesHorizontal)), kDisabled), Sep(),
        Btn("前插一行", tab([this] { tableHandle_.InsertRow(1); }), kDisabled),
        Btn("后插一行", tab([this] { tableHandle_.InsertRow(2); }), kDisabled),
        Btn("删除当前行", tab([this] { tableHandle_.DeleteRow(); }), kDisabled), Sep(),
        Btn("前插一列", tab([this] { tableHandle_.InsertColumn(1); }), kDisabled),
        Btn("后插一列", tab([this] { tableHandle_.InsertColumn(2); }), kDisabled),
        Btn("删除当前列", tab([this] { tableHandle_.DeleteColumn(); }), kDisabled), Sep(),
        Btn("顶端对齐", tab(valign(0)), kDisabled), Btn("垂直居中", tab(valign(1)), kDisabled),
        Btn("底端对齐", tab(valign(2)), kDisabled), Sep(),
        Btn("各列等高", tab(t(&ITable::EqualRowHeights)), kDisabled),
        Btn("各列等宽", tab(t(&ITable::EqualColumnWidths)), kDisabled), Sep(),
        Btn("表格公式计算", tab(t(&ITable::InputFormula)), kDisabled),
        Btn("表格外观格式", tab(t(&ITable::TableAppearance)), kDisabled),
    });
}

// panel_ must be set, because it is dereferenced here. The returned actions are not kept, so these
// buttons cannot be reached through ToolbarButton. The kinds passed match those of the "图形" menu.
void MainWindow::BuildShapeToolbar()
{
    auto insert = [this](int kind) { return [this, kind] { objectHandle_.InsertObject(kind); }; };
    FillToolbar(panel_->ShapeToolbar(), {
        Btn("直线", insert(12)), Hid("连续直线"), Btn("多边形", insert(14)), Btn("曲线", insert(4)),
        Btn("圆", insert(1)), Btn("矩形", insert(17)), Btn("圆角矩形", insert(20)), Btn("椭圆", insert(9)),
        Btn("正多边形", insert(15)), Btn("十字多边形", insert(6)), Btn("四角星", insert(10)),
        Btn("五角星", insert(13)), Btn("圆柱", insert(8)), Btn("立方体", insert(7)), Btn("棱锥", insert(16)),
        Btn("圆锥", insert(3)), Btn("按钮", insert(0)), Btn("文字圆", insert(22)),
    });
}

void MainWindow::ApplyTextRecord()
{
    // The whole record is sent, not only the attribute that changed.
    component_->SetTextAttributes(textRecord_);
}

// number is the button's position on toolbar 2. Positions not handled here, such as spacers and
// separators, do nothing.
void MainWindow::OnToolbar2(int number)
{
    auto button = [this](int n) { return ToolbarButton(2, n); };
    switch (number) {
    case 9: case 10: case 11: {
        // The flag is flipped in textRecord_ rather than read back from the component, so the
        // record must be current; RefreshTextFormat reloads it. For example, number 10 flips
        // italic, sets button 10's check to match, and then applies the whole record.
        bool& member = number == 9 ? textRecord_.bold : number == 10 ? textRecord_.italic : textRecord_.underline;
        member = !member;
        button(number)->setChecked(member);
        ApplyTextRecord();
        break;
    }
    case 12: {
        // Shading, like first-line indent, is read back from the component and inverted, rather
        // than taken from textRecord_.
        const bool on = !component_->GetCharShading();
        component_->SetCharShading(on);
        button(12)->setChecked(on);
        break;
    }
    case 13:
        component_->SetTextColor(1);
        break;
    case 15: case 16: case 17: case 18: case 19:
        // Maps buttons 15–19 to alignments 0–4; for example, "居中" (16) sends 1. The button's check
        // comes from the exclusive group, not from here.
        component_->SetParagraphAlignment(number - 15);
        break;
    case 21: {
        const bool on = !component_->GetFirstLineIndent();
        component_->SetFirstLineIndent(on);
        button(21)->setChecked(on);
        break;
    }
    case 22:
        component_->GrowFont();
        // The font is reloaded after growing so that the size box shows the component's new size.
        RefreshTextFormat();
        break;
    case 23:
        component_->ShrinkFont();
        RefreshTextFormat();
        break;
    case 24: {
        const int s = component_->GetScript();
        // Pressing superscript sets 1 unless the value is already 1, in which case it clears to 0.
        // For example, s=2 gives 1 and s=1 gives 0. Subscript below works the same way with 2.
        component_->SetScript(s == 0 || s == 2 ? 1 : 0);
        break;
    }
    case 25: {
        const int s = component_->GetScript();
        component_->SetScript(s == 0 || s == 1 ? 2 : 0);
        break;
    }
    case 27:
        objectHandle_.LockSelection(1);
        break;
    default:
        break;
    }
}

void MainWindow::RefreshTextFormat()
{
    // objectKind_ is cached here and read by RefreshObjectTableStates, so this should run first
    // for the table buttons to see the current kind.
    objectKind_ = objectHandle_.GetObjectKind();
    // Any refresh of the text format closes the template panel if it is open.
    if (panel_ && panel_->isVisible())
        panel_->hide();
    textRecord_ = component_->GetTextAttributes();
    // A name or size missing from the lists shows an empty box rather than
    // a neighbouring item that would be applied on the next choice.
    fontNameBox_->setCurrentIndex(fontNameLookup_.Find(textRecord_.fontName).value_or(-1));
    // The size is looked up by its decimal text; for example, size 12 looks up "12". A missing
    // entry gives -1, which leaves the box empty.
    fontSizeBox_->setCurrentIndex(fontSizeLookup_.Find(QString::number(textRecord_.size)).value_or(-1));
    auto button = [this](int n) { return ToolbarButton(2, n); };
    button(9)->setChecked(textRecord_.bold);
    button(10)->setChecked(textRecord_.italic);
    button(11)->setChecked(textRecord_.underline);
    button(12)->setChecked(component_->GetCharShading());
    button(21)->setChecked(component_->GetFirstLineIndent());
    // Only 0–4 map to buttons 15–19. Any other value leaves the alignment buttons as they were.
    const int a = component_->GetParagraphAlignment();
    if (a >= 0 && a <= 4)
        button(15 + a)->setChecked(true);
}

void MainWindow::RefreshObjectTableStates(bool afterToolbar4Click, bool toolbar3Only)
{
    // Every number must be a valid position on that toolbar, since ToolbarButton returns null
    // otherwise and the call is made through it.
    auto enable = [this](int toolbar, std::initializer_list<int> numbers, bool on) {
        for (int n : numbers)
            ToolbarButton(toolbar, n)->setEnabled(on);
    };
    // Edge alignment (0–3) and same width, height or size (11–13) need two selected objects.
    // Centring (5–6) needs a selection, and spacing (8–9) needs three.
    enable(3, {0, 1, 2, 3, 11, 12, 13}, objectHandle_.HasTwoSelected());
    enable(3, {5, 6}, objectHandle_.HasSelection());
    enable(3, {8, 9}, objectHandle_.HasThreeSelected());
    // 15 and 17 are "置于顶层" and "上移一层", 16 is "置底顶层", and 18 is "下移一层".
    enable(3, {15, 17}, objectHandle_.CanBringForward());
    enable(3, {16}, objectHandle_.CanSendToBack());
    enable(3, {18}, objectHandle_.CanSendBackward());
    // Object commands stop here, so toolbar 4 and the fill-cells submenu keep their states.
    if (toolbar3Only)
        return;
    // Drawing, erasing, cell alignment, formula and appearance are enabled after a toolbar 4
    // click, or when the cached object kind is 2.
    enable(4, {0, 1, 18, 19, 20, 25, 26}, afterToolbar4Click || objectKind_ == 2);
    // The whole "填充表元" submenu is enabled or disabled through its menu action.
    fillCellsMenu_->setEnabled(tableHandle_.CanFillCells());
    enable(4, {5}, tableHandle_.CanSplitTableHorizontal());
    enable(4, {7}, tableHandle_.CanSplitTableVertical());
    enable(4, {6}, tableHandle_.CanMergeTablesHorizontal());
    enable(4, {8}, tableHandle_.CanMergeTablesVertical());
    enable(4, {22, 23}, tableHandle_.CanEqualize());
    enable(4, {12}, tableHandle_.CanDeleteRow());
    enable(4, {16}, tableHandle_.CanDeleteColumn());
    // The row and column inserts (10, 11, 14, 15) share the split-cell test with "分解表元" (3).
    enable(4, {10, 11, 14, 15, 3}, tableHandle_.CanSplitCell());
    enable(4, {2}, tableHandle_.CanMergeCells());
}

} // namespace lanmo
