/*
 * Builds one sorted table of the view's command ids and answers lookups on it. Each row covers a
 * range of ids and holds an owner, '|'-separated menu texts, an area, enabled and checked
 * predicates, a handler taking (view, id), and, for unbuilt rows, what they wait for.
 * FindViewCommand binary-searches the table by the first id of each row. The other lookups start
 * from its result. Built rows owned by the frame skip their own predicates and ask the COFrame
 * found among the view's parent widgets, so the same id can answer differently inside and outside
 * a frame.
 */
#include "component/view/view_commands.h"

#include "component/view/clipboard.h"
#include "component/view/co_frame.h"
#include "component/view/date_time_dialog.h"
#include "component/view/decoration_commands.h"
#include "component/view/print_commands.h"
#include "component/view/formula_dialog.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "component/view/tools/draw_tool.h"
#include "component/view/tools/group_lock.h"
#include "component/view/tools/object_layout.h"
#include "component/view/tools/stacking.h"
#include "component/view/tools/table_tool.h"
#include "component/view/tools/text_format.h"

#include <algorithm>
#include <array>

namespace lanmo {
namespace {

using V = CTableView;
// Shorthands for the owner column; kHost appears in one row only, the host popup range
// 33900–33999.
constexpr CommandOwner kView = CommandOwner::View;
constexpr CommandOwner kFrame = CommandOwner::Frame;
constexpr CommandOwner kHost = CommandOwner::Host;

// What unbuilt commands wait for.
constexpr const char* kFindReplace = "find and replace";
// Several rows share one of these texts, so every command waiting on the same feature names it the
// same way; kTableOps also serves the input-menu range 33190–33219.
constexpr const char* kTools = "the drawing tools";
constexpr const char* kFontDialog = "the font dialog";
constexpr const char* kColourDialog = "the colour dialog";
constexpr const char* kObjectCommands = "the object commands of the selection tool";
constexpr const char* kPictures = "pictures and embedded objects";
constexpr const char* kParagraph = "the paragraph dialog command";
constexpr const char* kPasswords = "the work form password command";
constexpr const char* kRevisions = "revision commands";
constexpr const char* kSeals = "seals";
constexpr const char* kTables = "tables";
constexpr const char* kCellFormats = "cell value formats";
constexpr const char* kFormulas = "the formula engine";
constexpr const char* kTableOps = "table operations";
constexpr const char* kCharts = "charts";
constexpr const char* kDatabase = "the database exchange";
constexpr const char* kAutoInstr = "auto-instructions";
constexpr const char* kTextTool = "the text tool";

// Either a selection or an open edit box is enough to enable Delete.
bool HasSomethingToDelete(const V& v) { return !v.Selection().empty() || v.EditBox(); }
// Each zoom predicate tests for one mode only, so at most one of the two zoom rows shows as
// checked at a time.
bool IsZoomWholePage(const V& v) { return v.ZoomMode() == kZoomWholePage; }
bool IsZoomTwoPages(const V& v) { return v.ZoomMode() == kZoomTwoPages; }
// The selection tool counts as current whenever the text tool is not, so the row shows checked in
// every other tool state.
bool IsSelectToolCurrent(const V& v) { return !v.TextToolCurrent(); }
// Any protection other than DocProtection::None disables the rows that use this predicate: tools,
// date and time, page setup, and adding or deleting pages.
bool NotProtected(const V& v) { return v.Protection() == DocProtection::None; }

// Only viewcmd::kSingleZoom selects the whole page; every other id that reaches this handler
// selects two pages.
void ZoomCommand(V& v, int id) { v.SetZoom(id == viewcmd::kSingleZoom ? kZoomWholePage : kZoomTwoPages, 0); }
// The id is passed through unchanged, so this one handler serves the caret ranges 2905–2908,
// 2910–2913 and 33097–33098, and MoveCaret tells them apart.
void CaretCommand(V& v, int id) { v.MoveCaret(id); }
// Every handler has the signature (view, id) so the table can hold plain function pointers; the
// handlers that ignore the id leave it unnamed.
void SelectAllCommand(V& v, int) { v.SelectAll(); }
void DeleteCommand(V& v, int) { v.DeleteSelection(); }
void SelectToolCommand(V& v, int) { v.SetToolType(kSelectToolType); }
void ToolCommand(V& v, int id) { v.SetToolType(CDrawTool::TypeForCommand(id)); }
void ArrangeCommand(V& v, int id) { ArrangeSelection(v, id); }
void FormatCommand(V& v, int id) { TextFormatCommand(v, id); }
void StackCommand(V& v, int id) { StackSelection(v, id); }
void GroupCommand(V& v, int id) { GroupLockCommand(v, id); }
void TextLayerCommand(V& v, int id) { PlaceSelectionByText(v, id); }
void CopyCommand(V& v, int) { CopySelection(v); }
void DateTimeCommand(V& v, int) { InsertDateTime(v); }
void CutCommand(V& v, int) { CutSelection(v); }
void PasteCommand(V& v, int) { PasteClipboard(v); }
void AddPageCommand(V& v, int) { v.AddPageAfter(); }
void DeletePageCommand(V& v, int) { v.DeleteCurrentPage(); }
// Turns the id into a zero-based item index: id kFirstUserMenuItem + 5 gives item 5.
void UserMenuCommand(V& v, int id) { v.UserMenuItem(id - viewcmd::kFirstUserMenuItem); }
// Undo and redo availability comes from the view's undo manager, so the menu state follows its
// stacks.
bool CanUndo(const V& v) { return v.Undos().CanUndo(); }
bool CanRedo(const V& v) { return v.Undos().CanRedo(); }
void UndoCommand(V& v, int) { v.Undo(); }
void RedoCommand(V& v, int) { v.Redo(); }

// The frame that shows a view, or null for a view on its own.
COFrame* FrameOf(const V& v)
{
    // Starts at the direct parent and climbs, so a frame several widgets up is still found; the
    // nearest COFrame wins.
    for (QWidget* w = v.parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<COFrame*>(w))
            return frame;
    // Reached at the top of the widget chain without a frame: the view stands on its own.
    return nullptr;
}
void FrameCommand(V& v, int id)
{
    // Without a frame the command does nothing, so frame commands are silently ignored in a view
    // on its own.
    if (COFrame* frame = FrameOf(v))
        frame->Command(id);
}
// A built command of the component frame: the frame's rules say when it is
// enabled and checked (never, for a view on its own).
bool IsBuiltFrameCommand(const ViewCommand* c) { return c && c->owner == kFrame && c->IsBuilt(); }

// Shorthands for the rows below.
constexpr ViewCommand Unbuilt(int first, int last, CommandOwner owner, const char* text, const char* area,
                              const char* waits)
{
    // Rows made here carry no predicates and no handler, only the text naming what they wait for.
    return {first, last, owner, text, area, nullptr, nullptr, nullptr, waits};
}
constexpr ViewCommand Tool(int first, int last, const char* text)
{
    // Tools are enabled only when the document is unprotected; with no checked predicate,
    // ViewCommandChecked gives false for them.
    return {first, last, kView, text, "tools", NotProtected, nullptr, ToolCommand, ""};
}
constexpr ViewCommand Arrange(int first, int last, bool (*enabled)(const CTableView&))
{
    // The menu text is empty, so ViewCommandMenuText yields an empty string for every id in the
    // range; the enabled predicate is chosen per row.
    return {first, last, kView, "", "object layout", enabled, nullptr, ArrangeCommand, ""};
}
// A command of the component frame: it runs in the frame that shows the
// view, whose rules say when it is enabled and checked.
constexpr ViewCommand Frame(int first, int last, const char* text, const char* area)
{
    // Frame rows need no enabled or checked predicate here, because ViewCommandEnabled and
    // ViewCommandChecked send built frame rows to the frame.
    return {first, last, kFrame, text, area, nullptr, nullptr, FrameCommand, ""};
}
// An attribute command of the text tool and of selected objects.
constexpr ViewCommand Format(int first, int last, const char* text, const char* area)
{
    // CanFormatText alone decides whether any text attribute row is enabled; TextFormatCommand
    // tells the ids apart.
    return {first, last, kView, text, area, CanFormatText, nullptr, FormatCommand, ""};
}
// A table command on the selected table (tools/table_tool.h).
constexpr ViewCommand Table(int first, int last, bool (*enabled)(const CTableView&))
{
    // Each table row is enabled by a template instance bound to one tablecmd constant, while
    // TableCommand receives the id to choose the operation.
    return {first, last, kView, "", "tables", enabled, nullptr, TableCommand, ""};
}
constexpr ViewCommand Todo(int id, const char* text, const char* area, const char* waits)
{
    // A single-id unbuilt view command.
    return Unbuilt(id, id, kView, text, area, waits);
}

// Sorted by number; a test checks the order and that no ranges overlap.
const auto kCommands = [] {
    // The array's size is deduced from the list. Rows must stay ascending by first id because
    // FindViewCommand binary-searches them. A menu text holds one '|'-separated piece per id: in
    // Tool(2863, 2864, ...) id 2864 takes index 1, the second piece.
    std::array table{
        ViewCommand{179, 179, kView, "日期和时间(&T)...", "text", NotProtected, nullptr, DateTimeCommand, ""},
        Format(181, 181, "加粗(&B)", "text format"),
        Format(193, 195, "", "paragraph alignment"),
        Todo(205, "文字颜色(&C)", "text format", kColourDialog),
        Format(207, 207, "倾斜(&I)", "text format"),
        Format(208, 208, "下划线(&U)", "text format"),
        Unbuilt(209, 211, kView, "", "cell formats", kCellFormats),
        Todo(215, "", "cell formats", kCellFormats),
        Frame(2848, 2849, "水平标尺(&H)|垂直标尺(&V)", "rulers"),
        Todo(2852, "", "charts", kCharts),
        ViewCommand{2853, 2853, kView, "图片(&P)...", "pictures", DecorationsAllowed, nullptr, PictureCommand, ""},
        Unbuilt(2856, 2857, kView, "", "tables", kTables),
        ViewCommand{2861, 2861, kView, "选择对象", "tools", nullptr, IsSelectToolCurrent, SelectToolCommand, ""},
        Tool(2863, 2864, "直线(&A)|矩形(&F)"),
        Tool(2866, 2867, "圆角矩形(&G)|椭圆(&H)"),
        ViewCommand{2873, 2873, kView, "页面设置(&U)...", "printing", NotProtected, nullptr, PageSetupViewCommand, ""},
        Tool(2884, 2884, "文字框(&W)"),
        Format(2888, 2888, "", "vertical alignment"),
        Format(2890, 2890, "", "vertical alignment"),
        Format(2895, 2895, "", "vertical alignment"),
        Tool(2897, 2898, ""),
        Format(2902, 2903, "", "text format"),
        ViewCommand{2905, 2908, kView, "", "caret", nullptr, nullptr, CaretCommand, ""},
        Todo(2909, "", "caret", kTextTool),
        ViewCommand{2910, 2913, kView, "", "caret", nullptr, nullptr, CaretCommand, ""},
        Todo(2914, "", "pages", "inserting a page before the current one"),
        ViewCommand{2915, 2915, kView, "", "pages", NotProtected, nullptr, AddPageCommand, ""},
        Table(2918, 2919, TableCommandIsEnabled<tablecmd::kInsertRowBefore>),
        Table(2926, 2927, TableCommandIsEnabled<tablecmd::kInsertColumnBefore>),
        Table(2928, 2928, TableCommandIsEnabled<tablecmd::kDeleteRow>),
        Table(2929, 2929, TableCommandIsEnabled<tablecmd::kDeleteColumn>),
        Table(2930, 2930, TableCommandIsEnabled<tablecmd::kMergeCells>),
        Table(2931, 2931, TableCommandIsEnabled<tablecmd::kSplitCell>),
        Unbuilt(2932, 2933, kView, "", "tables", kTables),
        Unbuilt(2935, 2936, kView, "", "tables", kTables),
        Frame(2945, 2946, "删除工作表(&D)|重命名工作表(&R)", "work forms"),
        Format(2951, 2952, "匀齐(&J)|全匀齐(&F)", "paragraph alignment"),
        Unbuilt(2965, 2969, kView, "", "caret", kTextTool),
        Table(2978, 2979, TableCommandIsEnabled<tablecmd::kEqualRowHeights>),
        ViewCommand{2981, 2981, kView, "输入公式(&G)...", "formulas", HasCurrentCell, nullptr, FormulaDialogCommand, ""},
        Table(2982, 2982, TableCommandIsEnabled<tablecmd::kSplitTableAtRow>),
        Table(2983, 2983, TableCommandIsEnabled<tablecmd::kMergeTablesStacked>),
        Todo(2991, "", "cell formats", kCellFormats),
        Todo(2993, "", "tables", kTables),
        Todo(2995, "段落(&P)...", "paragraph", kParagraph),
        Todo(33009, "", "table operations", kTableOps),
        Arrange(33025, 33025, CanAlignSelection),
        Arrange(33034, 33035, CanAlignSelection),
        Arrange(33037, 33038, CanAlignSelection),
        Arrange(33044, 33044, CanAlignSelection),
        ViewCommand{33045, 33045, kView, "", "stacking", CanBringForward, nullptr, StackCommand, ""},
        ViewCommand{33046, 33046, kView, "", "stacking", CanSendToBack, nullptr, StackCommand, ""},
        ViewCommand{33047, 33047, kView, "", "stacking", CanBringForward, nullptr, StackCommand, ""},
        ViewCommand{33048, 33048, kView, "", "stacking", CanSendBackward, nullptr, StackCommand, ""},
        Unbuilt(33053, 33054, kView, "", "pages", "copying and pasting pages"),
        ViewCommand{33058, 33058, kView, "", "pages", NotProtected, nullptr, DeletePageCommand, ""},
        Todo(33059, "", "auto-instructions", kAutoInstr),
        ViewCommand{33060, 33060, kView, "", "protection", CanLockSelection, nullptr, GroupCommand, ""},
        // A text frame's sheet; the chart part's sheet waits for charts.
        ViewCommand{33063, 33063, kView, "", "objects", HasTextFrameForProperties, nullptr,
                    TextFramePropertiesCommand, ""},
        Todo(33068, "按钮(&B)", "tools", kTools),
        Todo(33070, "", "tables", kTables),
        Table(33073, 33073, TableCommandIsEnabled<tablecmd::kTableFormat>),
        Tool(33075, 33075, "圆(&E)"),
        Unbuilt(33080, 33087, kView, "", "charts", kCharts),
        ViewCommand{33094, 33094, kView, "", "zoom", nullptr, IsZoomWholePage, ZoomCommand, ""},
        ViewCommand{33095, 33095, kView, "", "zoom", nullptr, IsZoomTwoPages, ZoomCommand, ""},
        ViewCommand{33097, 33098, kView, "", "caret", nullptr, nullptr, CaretCommand, ""},
        Unbuilt(33101, 33110, kView, "", "table operations", kTableOps),
        Tool(33114, 33114, "文字圆(&Q)"),
        Table(33118, 33118, TableCommandIsEnabled<tablecmd::kSplitTableAtColumn>),
        Table(33119, 33119, TableCommandIsEnabled<tablecmd::kMergeTablesSideBySide>),
        Table(33121, 33121, TableCommandIsEnabled<tablecmd::kProtectCells>),
        ViewCommand{33122, 33122, kView, "页眉(&H)", "decorations", DecorationsAllowed, HeaderChecked, HeadFootCommand, ""},
        ViewCommand{33123, 33123, kView, "页脚(&F)", "decorations", DecorationsAllowed, FooterChecked, HeadFootCommand, ""},
        ViewCommand{33124, 33124, kView, "页号(&N)...", "decorations", DecorationsAllowed, nullptr, PageNumberCommand, ""},
        Tool(33134, 33134, "连续直线(&B)"),
        Tool(33137, 33137, "多边形(&C)"),
        Unbuilt(33138, 33140, kView, "", "table operations", kTableOps),
        Todo(33145, "", "database exchange", kDatabase),
        ViewCommand{33155, 33155, kView, "", "protection", CanLockSelection, nullptr, GroupCommand, ""},
        ViewCommand{33157, 33157, kView, "复制表元公式(&F)", "formulas", CurrentCellHasFormula, nullptr, FillFormulaCommand, ""},
        ViewCommand{33158, 33158, kView, "对象属性(&O)...", "objects", HasOneSelectedObject, nullptr,
                    ObjectPropertiesCommand, ""},
        ViewCommand{33159, 33159, kView, "组合(&G)", "objects", CanGroupSelection, nullptr, GroupCommand, ""},
        ViewCommand{33160, 33160, kView, "取消组合(&E)", "objects", CanUngroupSelection, nullptr, GroupCommand, ""},
        Tool(33161, 33161, "曲线(&D)"),
        Todo(33162, "正多边形(&I)", "tools", "the dialog \"多边形\" that asks the side count"),
        Frame(33163, 33164, "在前插入工作表(&A)|在后插入工作表(&B)", "work forms"),
        Todo(33165, "", "table operations", kTableOps),
        Unbuilt(33167, 33169, kView, "", "table operations", kTableOps),
        Todo(33171, "", "table operations", kTableOps),
        Tool(33176, 33176, "十字多边形(&J)"),
        Tool(33178, 33178, "五角星(&L)"),
        Tool(33180, 33183, "四角星(&K)|圆柱(&M)|立方体(&N)|棱锥(&O)"),
        Tool(33185, 33185, "圆锥(&P)"),
        Todo(33189, "设置当前工作表密码(&W)...", "passwords", kPasswords),
        Unbuilt(33190, 33219, kView, "", "input menus", kTableOps),
        Todo(33223, "", "table operations", kTableOps),
        Unbuilt(33225, 33225, kView, "", "seals", kSeals),
        Frame(33227, 33230, "复制工作表(&C)|在最后粘贴工作表(&L)|在前粘贴工作表(&A)|在后粘贴工作表(&B)", "work forms"),
        Unbuilt(33231, 33232, kView, "", "seals", kSeals),
        Unbuilt(33234, 33235, kView, "", "database exchange", kDatabase),
        Unbuilt(33238, 33239, kView, "", "database exchange", kDatabase),
        Todo(33241, "", "database exchange", kDatabase),
        Todo(33242, "", "database exchange", kDatabase),
        Unbuilt(33245, 33246, kView, "", "database exchange", kDatabase),
        Unbuilt(33278, 33279, kView, "", "database exchange", kDatabase),
        Frame(33282, 33282, "刻度尺(&A)", "rulers"),
        Frame(33283, 33284, "行列标识(&B)|显示表头(&C)", "rulers"),
        Todo(33285, "", "database exchange", kDatabase),
        Unbuilt(33288, 33289, kView, "对象跟随文字(&F)|取消对象跟随(&C)", "objects in text", kObjectCommands),
        Unbuilt(33290, 33295, kView, "取消绕排(&A)|两边绕排(&B)|两边不绕排(&C)|一边绕排(&D)|左边绕排(&E)|右边绕排(&F)",
                "text wrap", kObjectCommands),
        Format(33298, 33304, "阴影(&A)|立体(&B)|空心(&C)|阳文1(&D)|阳文2(&E)|阴文1(&F)|阴文2(&G)", "text effects"),
        Frame(33306, 33335, "&%d.%s", "work forms"),
        Todo(33338, "旋转字(&R)", "tools", kTools),
        Arrange(33339, 33340, CanSpaceSelection),
        Arrange(33341, 33343, CanAlignSelection),
        Todo(33344, "", "table operations", kTableOps),
        Frame(33345, 33346, "", "work forms"),
        Todo(33349, "", "table operations", kTableOps),
        Frame(33357, 33357, "在最后插入工作表(&L)", "work forms"),
        Unbuilt(33361, 33362, kView, "标记修订|接受或拒绝修订...", "revisions", kRevisions),
        Todo(33363, "", "seals", kSeals),
        ViewCommand{33900, 33999, kHost, "", "host popup items", nullptr, nullptr, UserMenuCommand, ""},
        ViewCommand{41704, 41704, kView, "水印(&M)...", "watermark", DecorationsAllowed, nullptr, WatermarkCommand, ""},
        Format(41715, 41716, "", "text format"),
        ViewCommand{41717, 41718, kView, "", "stacking", CanPlaceByText, nullptr, TextLayerCommand, ""},
        ViewCommand{57607, 57607, kView, "打印(&P)...", "printing", nullptr, nullptr, PrintViewCommand, ""},
        ViewCommand{57609, 57609, kView, "", "printing", nullptr, nullptr, PrintPreviewViewCommand, ""},
        ViewCommand{57632, 57632, kView, "删除(&D)", "selection", HasSomethingToDelete, nullptr, DeleteCommand, ""},
        ViewCommand{57634, 57634, kView, "复制(&C)", "clipboard", CanCopy, nullptr, CopyCommand, ""},
        ViewCommand{57635, 57635, kView, "剪切(&T)", "clipboard", CanCut, nullptr, CutCommand, ""},
        Todo(57636, "查找(&F)", "find", kFindReplace),
        ViewCommand{57637, 57637, kView, "粘贴(&P)", "clipboard", CanPaste, nullptr, PasteCommand, ""},
        Todo(57639, "", "pictures", kPictures),
        Todo(57641, "替换(&H)", "find", kFindReplace),
        ViewCommand{57642, 57642, kView, "全选(&L)", "selection", nullptr, nullptr, SelectAllCommand, ""},
        ViewCommand{57643, 57643, kView, "撤消(&U)", "undo", CanUndo, nullptr, UndoCommand, ""},
        ViewCommand{57644, 57644, kView, "恢复(&R)", "undo", CanRedo, nullptr, RedoCommand, ""},
        Todo(57696, "字体(&F)...", "text format", kFontDialog),
        ViewCommand{57856, 57856, kView, "OLE对象(&O)...", "pictures", nullptr, nullptr, OleObjectCommand, ""},
    };
    // The lambda runs once during static initialisation, and the const table never changes
    // afterwards.
    return table;
}();

} // namespace

// Exposes the whole table in ascending order, without copying it.
std::span<const ViewCommand> ViewCommands() { return kCommands; }

const ViewCommand* FindViewCommand(int id)
{
    // Finds the first row starting above id; only the row before it can contain id, since ranges
    // do not overlap.
    const auto it = std::upper_bound(kCommands.begin(), kCommands.end(), id,
                                     [](int n, const ViewCommand& c) { return n < c.first; });
    // Every row starts above id, as for id 100 against a first row starting at 179, so no row can
    // hold it.
    if (it == kCommands.begin())
        return nullptr;
    const ViewCommand& c = *(it - 1);
    // The id may fall in a gap after the candidate row; such ids have no command.
    return c.Contains(id) ? &c : nullptr;
}

bool ViewCommandChecked(const CTableView& view, int id)
{
    const ViewCommand* c = FindViewCommand(id);
    // Frame rows report checked only through a frame; in a view on its own they are never checked.
    if (IsBuiltFrameCommand(c)) {
        const COFrame* frame = FrameOf(view);
        return frame && frame->CommandChecked(id);
    }
    // Unknown ids and rows without a checked predicate report unchecked.
    return c && c->checked && c->checked(view);
}

QString ViewCommandMenuText(int id)
{
    const ViewCommand* command = FindViewCommand(id);
    if (!command)
        return {};
    // Each piece belongs to one id, counted from the row's first id.
    const QStringList texts = QString::fromUtf8(command->menuText).split(QLatin1Char('|'));
    const int at = id - command->first;
    // Fewer pieces than ids leaves the later ids empty: Frame(33306, 33335, "&%d.%s", ...) has one
    // piece, so id 33307 gets index 1 and an empty string.
    return at < texts.size() ? texts[at] : QString();
}

bool ViewCommandEnabled(const CTableView& view, int id)
{
    const ViewCommand* c = FindViewCommand(id);
    // Built frame rows are enabled only when a frame exists and agrees, so they are disabled in a
    // view on its own.
    if (IsBuiltFrameCommand(c)) {
        const COFrame* frame = FrameOf(view);
        return frame && frame->CommandEnabled(id);
    }
    // Unknown ids and unbuilt rows are disabled; a built row without a predicate is always
    // enabled.
    return c && c->IsBuilt() && (!c->enabled || c->enabled(view));
}

} // namespace lanmo
