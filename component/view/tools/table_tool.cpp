/*
 * Runs the table commands: row, column and cell edits, cell splitting and table formats through
 * dialogs, splitting one table into two, joining two into one, and the cell number page. Dialogs
 * go through a TableDialogs object that defaults to the Qt widgets below and can be replaced
 * through InstallTableDialogs. Structural edits and cell protection go through TableEditStep,
 * which snapshots one table. Splits and joins use TablePairStep, which also removes or restores
 * the second table. Either way, each edit becomes one undo step that remembers the document's
 * earlier modified state. TableCommand checks the same rules as TableCommandEnabled before acting.
 */
#include "component/view/tools/table_tool.h"

#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/table/table_frame.h"
#include "component/view/document_session.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "component/view/undo_steps.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace lanmo {

namespace {

// Null until InstallTableDialogs sets it; CurrentTableDialogs then falls back to the built-in Qt
// dialogs.
TableDialogs* installedDialogs = nullptr;

QStringList Texts(const std::vector<GbkString>& names)
{
    QStringList out;
    for (const GbkString& n : names)
        out << n.ToQString();
    return out;
}

// The OK and Cancel buttons of a dialog, at the end of its form.
void AddButtons(QDialog& dialog, QFormLayout& form)
{
    // The button box is parented to the dialog, so Qt deletes it with the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
}

// The current cell's line, or -1.
int CurrentLine(const CTableFrame& table, bool rows)
{
    const auto [row, column] = table.CellPosition(table.CurrentCell());
    return rows ? row : column;
}

// The narrowest character the split dialog counts a column for: half the
// cell's font height, the width of a single-byte character.
int NarrowestCharacter(const CTableCell& cell)
{
    // A font height of 240 gives 12, and any height below 40 gives 1, so the result is never zero.
    return std::max(1, cell.GetFontHeight() / 20);
}

} // namespace

bool TableEditStep(CTableView& view, CTableFrame& table, const std::function<bool()>& edit)
{
    // The snapshot is taken before the edit runs, so it holds the table's previous state. If the
    // edit reports no change, the snapshot is discarded and nothing is recorded.
    auto step = std::make_unique<ObjectSnapshotStep>(table);
    // The modified flag is read before the edit so that undoing the step can restore it.
    const bool wasModified = view.Session().IsModified();
    const int stepsBefore = view.Undos().UndoCount();
    if (!edit())
        return false;
    // The structural edits record the table themselves; the snapshot is for
    // the edits that do not, so that each edit is exactly one step.
    CUndoStep* recorded = step.get();
    // `recorded` is used only when RecordStep accepts the step, because the pointer was taken
    // before ownership moved.
    if (view.Undos().UndoCount() == stepsBefore && view.Undos().RecordStep(std::move(step)))
        recorded->SetModifiedFlag(wasModified);
    view.MarkModified();
    view.viewport()->update();
    return true;
}

namespace {

bool OneCell(const CTableFrame& t)
{
    // True for a single selected cell, or for no selection but a current cell.
    return t.Selection().size() == 1 || (t.Selection().empty() && t.CurrentCell());
}

// Splitting or joining tables: the kept table's former state (a clone) and
// the other table, which is on the page now (executing takes it off and
// keeps it) or kept here (executing puts it back with its number).
class TablePairStep : public CUndoStep {
public:
    explicit TablePairStep(CTableFrame& kept) : kept_(&kept), clone_(kept.Clone()) {}
    void SetOther(CBasicObj* onPage, std::unique_ptr<CBasicObj> owned)
    {
        onPage_ = onPage;
        owned_ = std::move(owned);
    }
    bool Execute(UndoManager& manager, int oppositeMode) override
    {
        CTableView& view = manager.View();
        // The step fails when the kept table is no longer on any page, or when the other table it
        // expects on the page has gone.
        const int index = manager.PageHolding(kept_);
        if (index < 0 || !clone_ || (!onPage_ && !owned_))
            return false;
        CTablePage* page = manager.WorkForm()->GetPage(index);
        if (onPage_ && page->IndexOfObject(onPage_) < 0)
            return false;
        // The selection is cleared before a table leaves or rejoins the page.
        view.Select(nullptr);
        kept_->Invalidate(view, true);
        // The opposite step clones kept_ now, before CopyFrom restores the old state, so redo
        // returns to the state being undone. It also receives whichever side of the other table
        // changes hands.
        auto opposite = std::make_unique<TablePairStep>(*kept_);
        if (onPage_) {
            onPage_->Invalidate(view, true);
            opposite->SetOther(nullptr, page->RemoveObject(view, onPage_, false));
        } else {
            CBasicObj* back = page->AddObject(view, std::move(owned_), true);
            if (back)
                back->Invalidate(view, true);
            opposite->SetOther(back, nullptr);
        }
        kept_->CopyFrom(*clone_);
        kept_->Invalidate(view, true);
        manager.RecordStep(std::move(opposite), oppositeMode);
        view.SetCurrentPage(index);
        view.viewport()->update();
        return true;
    }
    // A fixed estimate: the object's own size plus 512 bytes, whatever the clone holds.
    std::size_t MemoryBytes() const override { return sizeof(*this) + 512; }

private:
    CTableFrame* kept_;
    std::unique_ptr<CBasicObj> clone_;
    CBasicObj* onPage_ = nullptr;
    std::unique_ptr<CBasicObj> owned_;
};

// Records a split or a join as one step, once it has changed the tables.
void RecordPair(CTableView& view, std::unique_ptr<TablePairStep> step, bool wasModified)
{
    CUndoStep* recorded = step.get();
    // Unlike TableEditStep, this records unconditionally, because the split or join has already
    // changed the tables.
    if (view.Undos().RecordStep(std::move(step)))
        recorded->SetModifiedFlag(wasModified);
    view.MarkModified();
    view.viewport()->update();
}

bool IsSplit(int id) { return id == tablecmd::kSplitTableAtRow || id == tablecmd::kSplitTableAtColumn; }
bool IsMerge(int id) { return id == tablecmd::kMergeTablesStacked || id == tablecmd::kMergeTablesSideBySide; }

// The two selected tables, in selection order; nulls unless exactly two
// tables are selected.
std::pair<CTableFrame*, CTableFrame*> SelectedTablePair(const CTableView& view)
{
    const auto& selection = view.Selection();
    if (selection.size() != 2)
        return {nullptr, nullptr};
    auto* a = dynamic_cast<CTableFrame*>(selection[0]);
    auto* b = dynamic_cast<CTableFrame*>(selection[1]);
    // Both selected objects must be tables; otherwise both results are null.
    return a && b ? std::pair{a, b} : std::pair<CTableFrame*, CTableFrame*>{nullptr, nullptr};
}

bool MergeEnabled(const CTableView& view, int id)
{
    const auto [a, b] = SelectedTablePair(view);
    // Only read-only protection blocks merging. Side-by-side merging also refuses while either
    // table has a cell being edited.
    if (!a || view.Protection() == DocProtection::ReadOnly)
        return false;
    return id != tablecmd::kMergeTablesSideBySide || (!a->EditingCell() && !b->EditingCell());
}

void SplitTableCommand(CTableView& view, CTableFrame& table, bool rows)
{
    const int index = CurrentLine(table, rows);
    const int page = view.Undos().PageHolding(&table);
    if (page < 0 || !table.CanSplitAt(index, rows))
        return;
    // The pair step clones the table before SplitTable changes it. If no part comes back, the step
    // is dropped without being recorded.
    auto step = std::make_unique<TablePairStep>(table);
    const bool wasModified = view.Session().IsModified();
    std::unique_ptr<CTableFrame> part = table.SplitTable(view, index, rows);
    if (!part)
        return;
    // The new table joins the page after the old one and gets the next number.
    CTableFrame* added = AddTableToPage(view, *view.WorkForm()->GetPage(page), std::move(part));
    // Undo removes the added table from the page and restores the clone.
    step->SetOther(added, nullptr);
    RecordPair(view, std::move(step), wasModified);
}

void MergeTablesCommand(CTableView& view, bool stacked)
{
    auto [first, second] = SelectedTablePair(view);
    if (!first)
        return;
    // The upper (left) table takes the other's cells, whichever was selected first.
    if (CTableFrame::SharesEdge(*second, *first, stacked))
        std::swap(first, second);
    // After the swap, `first` is the table that SharesEdge accepts in the first position whenever
    // either order shares the edge.
    const int page = view.Undos().PageHolding(first);
    // Both tables must be on the same page and share the edge; otherwise a message states the rule
    // and nothing changes.
    if (page < 0 || page != view.Undos().PageHolding(second) || !CTableFrame::SharesEdge(*first, *second, stacked)) {
        ShowMessage(QString::fromUtf8(stacked ? "只能合并上下相接、左右边沿对齐的两个表格!"
                                              : "只能合并左右相接、上下边沿对齐的两个表格!"),
                    ComponentCaption(), PromptIcon::Information);
        return;
    }
    for (CTableFrame* t : {first, second})
        if (CTableCell* editing = t->EditingCell())
            editing->EndEdit(view);
    // The clone of `first` is taken before JoinTable, and a failed join drops it without
    // recording.
    auto step = std::make_unique<TablePairStep>(*first);
    const bool wasModified = view.Session().IsModified();
    if (!first->JoinTable(view, *second, stacked))
        return;
    view.Select(nullptr);
    second->Invalidate(view, true);
    // Ownership of the removed table passes to the step, so undo can put it back on the page.
    step->SetOther(nullptr, view.WorkForm()->GetPage(page)->RemoveObject(view, second, false));
    view.Select(first);
    RecordPair(view, std::move(step), wasModified);
}

} // namespace

TableDialogs& CurrentTableDialogs()
{
    static QtTableDialogs widgets;
    // The Qt dialogs are built on first use and live for the whole program.
    return installedDialogs ? *installedDialogs : widgets;
}

void InstallTableDialogs(TableDialogs* dialogs) { installedDialogs = dialogs; }

CTableFrame* SelectedTable(const CTableView& view)
{
    return dynamic_cast<CTableFrame*>(view.SelectedObject());
}

bool TableCommandEnabled(const CTableView& view, int id)
{
    // Merging is checked first because it works on two selected tables, not on the single table
    // the other commands need.
    if (IsMerge(id))
        return MergeEnabled(view, id);
    const CTableFrame* t = SelectedTable(view);
    if (!t || view.Protection() == DocProtection::ReadOnly)
        return false;
    if (IsSplit(id)) {
        const bool rows = id == tablecmd::kSplitTableAtRow;
        return OneCell(*t) && t->CurrentCell() && t->CanSplitAt(CurrentLine(*t, rows), rows);
    }
    switch (id) {
    case tablecmd::kInsertRowBefore:
    case tablecmd::kInsertRowAfter:
    case tablecmd::kInsertColumnBefore:
    case tablecmd::kInsertColumnAfter:
    case tablecmd::kSplitCell: return OneCell(*t) && t->CurrentCell();
    case tablecmd::kDeleteRow: return OneCell(*t) && t->CurrentCell() && t->RowCount() > 1;
    case tablecmd::kDeleteColumn: return OneCell(*t) && t->CurrentCell() && t->ColumnCount() > 1;
    case tablecmd::kMergeCells: return t->Selection().size() > 1;
    case tablecmd::kProtectCells: return t->CurrentCell() || !t->Selection().empty();
    // Any other id is enabled whenever a table is selected and the document is not read-only.
    default: return true;
    }
}

void TableCommand(CTableView& view, int id)
{
    if (IsMerge(id)) {
        if (MergeEnabled(view, id))
            MergeTablesCommand(view, id == tablecmd::kMergeTablesStacked);
        return;
    }
    CTableFrame* t = SelectedTable(view);
    // The enabling rules are checked again, so calling this for a disabled command does nothing.
    if (!t || !TableCommandEnabled(view, id))
        return;
    CTableFrame& table = *t;
    // Structural edits act on what the cell shows after its editing ended.
    if (CTableCell* editing = table.EditingCell())
        editing->EndEdit(view);
    const auto structural = [&](const std::function<TableChange()>& edit) {
        return TableEditStep(view, table, [&] { return !edit().Empty(); });
    };
    // Row and column come from the current cell and are read after editing has ended.
    const int row = CurrentLine(table, true);
    const int column = CurrentLine(table, false);
    switch (id) {
    // Row 3 inserts after row 2, that is before row 3. Row 0 inserts after row 0, so the new row
    // becomes the second.
    case tablecmd::kInsertRowBefore:
        // Before the first row the new row still comes after it.
        structural([&] { return table.InsertRowAfter(view, std::max(0, row - 1)); });
        break;
    case tablecmd::kInsertRowAfter: structural([&] { return table.InsertRowAfter(view, row); }); break;
    case tablecmd::kInsertColumnBefore:
        structural([&] { return table.InsertColumnAfter(view, std::max(0, column - 1)); });
        break;
    case tablecmd::kInsertColumnAfter: structural([&] { return table.InsertColumnAfter(view, column); }); break;
    case tablecmd::kDeleteRow: structural([&] { return table.DeleteRow(view, row); }); break;
    case tablecmd::kDeleteColumn: structural([&] { return table.DeleteColumn(view, column); }); break;
    case tablecmd::kMergeCells: structural([&] { return table.MergeCells(view); }); break;
    case tablecmd::kSplitCell: {
        // A cancelled dialog, or data that fails Check, ends the command without an undo step.
        SplitCellDialogData data =
            SplitCellDialogData::ForCurrentCell(table, NarrowestCharacter(*table.CurrentCell()));
        if (!CurrentTableDialogs().RunSplitCell(data) || !data.Check())
            return;
        structural([&] { return table.SplitCell(view, data.rows, data.columns); });
        break;
    }
    case tablecmd::kEqualRowHeights: structural([&] { return table.EqualRowHeights(view); }); break;
    case tablecmd::kEqualColumnWidths: structural([&] { return table.EqualColumnWidths(view); }); break;
    case tablecmd::kTableFormat: {
        TableFormatDialogData data;
        // A negative stored format is shown as the first list entry.
        data.format = std::max(0, table.TableFormat());
        if (!CurrentTableDialogs().RunTableFormat(data) || !data.Check())
            return;
        structural([&] { return table.ApplyTableFormat(view, data.format); });
        break;
    }
    case tablecmd::kSplitTableAtRow:
    case tablecmd::kSplitTableAtColumn: SplitTableCommand(view, table, id == tablecmd::kSplitTableAtRow); break;
    // Toggling protection already returns a bool, so it goes straight to TableEditStep without the
    // TableChange wrapper.
    case tablecmd::kProtectCells: TableEditStep(view, table, [&] { return table.ToggleCellProtection(view); }); break;
    default: break;
    }
}

namespace {

bool RunCellValuePage(ObjectView& view, CTableFrame& table)
{
    // Only read-only protection refuses the page.
    if (view.Protection() == DocProtection::ReadOnly)
        return false;
    if (CTableCell* editing = table.EditingCell())
        editing->EndEdit(view);
    CellValuePageData data = CellValuePageData::Of(table);
    if (!CurrentTableDialogs().RunCellValuePage(data))
        return false;
    // The page records its own step for the cells it changes.
    return data.Apply(view, table);
}

// The properties command (33158) of a table in cell mode opens the page.
const bool cellSheetInstalled = [] {
    // Runs once during static initialization and registers the page as the cell properties runner.
    SetCellPropertiesRunner(&RunCellValuePage);
    return true;
}();

} // namespace

bool CellValuePageCommand(CTableView& view)
{
    CTableFrame* table = SelectedTable(view);
    // False when no table is selected, when the document is read-only, when the dialog is
    // cancelled, or when Apply reports false.
    return table && RunCellValuePage(view, *table);
}

// ---------------------------------------------------------------- widgets

bool QtTableDialogs::RunSplitCell(SplitCellDialogData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("分解表元"));
    auto* form = new QFormLayout(&dialog);
    auto* rows = new QSpinBox(&dialog);
    // The spin boxes accept values from -1 up to the limits carried in the data.
    rows->setRange(-1, data.maxRows);
    rows->setValue(data.rows);
    auto* columns = new QSpinBox(&dialog);
    columns->setRange(-1, data.maxColumns);
    columns->setValue(data.columns);
    form->addRow(QStringLiteral("行数:"), rows);
    form->addRow(QStringLiteral("列数:"), columns);
    AddButtons(dialog, *form);
    // The data changes only when the dialog is accepted. The widgets belong to the dialog on the
    // stack and are deleted with it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data.rows = rows->value();
    data.columns = columns->value();
    return true;
}

bool QtTableDialogs::RunTableFormat(TableFormatDialogData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("表格外观格式"));
    auto* form = new QFormLayout(&dialog);
    auto* list = new QComboBox(&dialog);
    list->addItems(Texts(TableFormatDialogData::Names()));
    list->setCurrentIndex(data.format);
    form->addRow(QStringLiteral("格式:"), list);
    AddButtons(dialog, *form);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data.format = list->currentIndex();
    return true;
}

bool QtTableDialogs::RunCellValuePage(CellValuePageData& data)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("数字"));
    auto* form = new QFormLayout(&dialog);
    auto* category = new QComboBox(&dialog);
    category->addItems(Texts(ValueCategoryNames()));
    category->setCurrentIndex(data.category);
    auto* description = new QLabel(data.Description().ToQString(), &dialog);
    // The description label follows whichever category is chosen in the list.
    QObject::connect(category, &QComboBox::currentIndexChanged, &dialog, [description](int index) {
        description->setText(ValueCategoryDescription(index).ToQString());
    });
    auto* places = new QSpinBox(&dialog);
    places->setRange(-1, CCell_Attrib::kMaxDialogPlaces);
    places->setValue(data.places);
    auto* separators = new QCheckBox(QStringLiteral("使用千分位分隔"), &dialog);
    separators->setChecked(data.separators);
    auto* negative = new QComboBox(&dialog);
    negative->addItems(Texts(NegativeStyleNames()));
    negative->setCurrentIndex(data.negative);
    auto* symbol = new QComboBox(&dialog);
    symbol->addItems(Texts(CurrencySymbolNames()));
    symbol->setCurrentIndex(data.symbol);
    auto* special = new QComboBox(&dialog);
    special->addItems(Texts(SpecialKindNames()));
    special->setCurrentIndex(data.special);
    form->addRow(QStringLiteral("分类:"), category);
    form->addRow(description);
    form->addRow(QStringLiteral("小数位数:"), places);
    form->addRow(separators);
    form->addRow(QStringLiteral("负数:"), negative);
    form->addRow(QStringLiteral("货币符号:"), symbol);
    form->addRow(QStringLiteral("类型:"), special);
    AddButtons(dialog, *form);
    // As in the other dialogs, the fields are copied back only when the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data.category = category->currentIndex();
    data.places = places->value();
    data.separators = separators->isChecked();
    data.negative = negative->currentIndex();
    data.symbol = symbol->currentIndex();
    data.special = special->currentIndex();
    return true;
}

} // namespace lanmo
