/*
 * A non-modal dialog edits the formula of one table cell, and free functions open it, fill
 * formulas and send clicks to it. At most one dialog is tracked, in a static QPointer: a new
 * dialog closes the old one and registers itself. While one is open, FormulaDialogTakesClick turns
 * a click on a cell of the same session into a reference typed at the caret. Apply records undo,
 * stores the hide-zero flag and hands "=" plus the typed text, or an empty string, to the
 * document's formula engine, which parses it; Ok closes only when that succeeds. The function
 * lists and descriptions are fixed tables, looked up by category index and by upper-cased name.
 */
#include "component/view/formula_dialog.h"

#include "component/model/protection.h"
#include "component/model/work_form.h"
#include "component/table/table_formulas.h"
#include "component/table/table_frame.h"
#include "component/view/table_view.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace lanmo {

namespace {

QPointer<FormulaDialog>& OpenDialog()
{
    // The QPointer turns null by itself when the dialog is deleted on close, so Open() never
    // returns a deleted dialog.
    static QPointer<FormulaDialog> open;
    return open;
}

// SkipEmptyParts drops the empty piece after the trailing bar, so "If|" gives just {"If"}.
QStringList Bars(const char* utf8) { return QString::fromUtf8(utf8).split(QLatin1Char('|'), Qt::SkipEmptyParts); }

// The cell of `table` under a page point, or null.
CTableCell* CellUnder(const CTableFrame& table, Point at)
{
    const Rect bounds = table.GetBounds();
    // CellAtPoint takes coordinates relative to the table, so the page point is shifted by the
    // table's top-left corner. A table at (100,50) clicked at (130,70) asks for (30,20).
    return table.CellAtPoint(at.x - bounds.left, at.y - bounds.top);
}

} // namespace

// The position in this list is the category index passed to FormulaCategoryFunctions, so both
// lists must keep the same order.
QStringList FormulaCategories() { return Bars("常用函数|全部|数学与三角函数|统计|日期|文本|逻辑|"); }

QStringList FormulaCategoryFunctions(int category)
{
    static const char* const kLists[] = {
        "sum|average|product|sqrt|max|min|cos|sin|degrees|radians|",
        "abs|acos|asin|atan|average|cos|cosh|ctan|degrees|exp|factor|floor|int|ln|log|max|min|mod|power|product|"
        "radians|sign|sin|sinh|sqrt|tan|tanh|",
        "abs|acos|asin|atan|cos|cosh|ctan|degrees|exp|factor|floor|int|ln|log|mod|power|product|radians|sign|sin|"
        "sinh|sqrt|tan|tanh|",
        "average|max|min|",
        "Year|Month|Day|CurDate|ChnYear|ChnMonth|ChnDay|CheckMonth|CheckDay|",
        "Digit|Left|Len|Lower|Mid|Right|Upper|",
        "If|",
    };
    // An index outside the seven lists gives an empty list, so ShowCategory just clears the
    // function list.
    if (category < 0 || category >= static_cast<int>(std::size(kLists)))
        return {};
    return Bars(kLists[category]);
}

QString FormulaFunctionDescription(const QString& name)
{
    static const std::map<QString, const char*> kDescriptions = {
        {QStringLiteral("ABS"), "ABS(x): x的绝对值"},
        {QStringLiteral("ACOS"), "ACOS(x): x的反余弦"},
        {QStringLiteral("ASIN"), "ASIN(x): x的反正弦"},
        {QStringLiteral("ATAN"), "ATAN(x): x的反正切"},
        {QStringLiteral("AVERAGE"), "AVERAGE(数值或区域,...): 平均值"},
        {QStringLiteral("COS"), "COS(x): x(弧度)的余弦"},
        {QStringLiteral("COSH"), "COSH(x): 双曲余弦"},
        {QStringLiteral("CTAN"), "CTAN(x): x的余切"},
        {QStringLiteral("DEGREES"), "DEGREES(x): 弧度换算为角度"},
        {QStringLiteral("EXP"), "EXP(x): e的x次方"},
        {QStringLiteral("FACTOR"), "FACTOR(x): x取整后的阶乘"},
        {QStringLiteral("FLOOR"), "FLOOR(x): 不大于x的最大整数"},
        {QStringLiteral("INT"), "INT(x): 四舍五入取整"},
        {QStringLiteral("LN"), "LN(x): 自然对数"},
        {QStringLiteral("LOG"), "LOG(x): 以10为底的对数"},
        {QStringLiteral("MAX"), "MAX(数值或区域,...): 最大值"},
        {QStringLiteral("MIN"), "MIN(数值或区域,...): 最小值"},
        {QStringLiteral("MOD"), "MOD(a,b): a除以b的余数"},
        {QStringLiteral("POWER"), "POWER(x,y): x的y次方"},
        {QStringLiteral("PRODUCT"), "PRODUCT(数值或区域,...): 乘积"},
        {QStringLiteral("RADIANS"), "RADIANS(x): 角度换算为弧度"},
        {QStringLiteral("SIGN"), "SIGN(x): x的符号(1、0或-1)"},
        {QStringLiteral("SIN"), "SIN(x): x(弧度)的正弦"},
        {QStringLiteral("SINH"), "SINH(x): 双曲正弦"},
        {QStringLiteral("SQRT"), "SQRT(x): 平方根"},
        {QStringLiteral("SUM"), "SUM(数值或区域,...): 求和"},
        {QStringLiteral("TAN"), "TAN(x): x的正切"},
        {QStringLiteral("TANH"), "TANH(x): 双曲正切"},
        {QStringLiteral("YEAR"), "YEAR(): 当前年份"},
        {QStringLiteral("MONTH"), "MONTH(): 当前月份"},
        {QStringLiteral("DAY"), "DAY(): 当前日期是本月的第几天"},
        {QStringLiteral("CURDATE"), "CURDATE(): 当前日期(年/月/日)"},
        {QStringLiteral("CHNYEAR"), "CHNYEAR(): 大写的当前年份"},
        {QStringLiteral("CHNMONTH"), "CHNMONTH(): 大写的当前月份"},
        {QStringLiteral("CHNDAY"), "CHNDAY(): 大写的当前日"},
        {QStringLiteral("CHECKMONTH"), "CHECKMONTH(): 大写的当前月份,1至9月前加\"零\""},
        {QStringLiteral("CHECKDAY"), "CHECKDAY(): 大写的当前日,1至9日前加\"零\""},
        {QStringLiteral("DIGIT"), "DIGIT(x,n): x的一位数字,n为0是个位,-1是第一位小数"},
        {QStringLiteral("LEFT"), "LEFT(文本,n): 前n个字符"},
        {QStringLiteral("LEN"), "LEN(文本): 字符个数"},
        {QStringLiteral("LOWER"), "LOWER(文本): 转为小写"},
        {QStringLiteral("MID"), "MID(文本,起点,n): 从起点(由0算起)取n个字符"},
        {QStringLiteral("RIGHT"), "RIGHT(文本,n): 后n个字符"},
        {QStringLiteral("UPPER"), "UPPER(文本): 转为大写"},
        {QStringLiteral("IF"), "IF(条件,a,b): 条件大于0时为a,否则为b"},
    };
    // The name is upper-cased before the lookup, so "CurDate" from the date list finds "CURDATE".
    // A name with no entry gives an empty description.
    const auto it = kDescriptions.find(name.toUpper());
    return it == kDescriptions.end() ? QString() : QString::fromUtf8(it->second);
}

// ------------------------------------------------------------------ the dialog

FormulaDialog::FormulaDialog(CTableView& view, CTableFrame& table, CTableCell& cell)
    : QDialog(&view), view_(view), table_(table), cell_(cell)
{
    setWindowTitle(QStringLiteral("表元公式输入"));
    setModal(false);
    // Being non-modal lets the user click cells in the view while the dialog is open. Deleted on
    // close, it frees itself.
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormulas& formulas = view.Formulas();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The label shows the cell's own reference name at level 0, the same form that Data() returns.
    top->addWidget(new QLabel(QStringLiteral("表元 %1=").arg(formulas.RefName(cell, 0).ToQString())));
    edit_ = new QLineEdit(cell.Formula().ToQString());
    top->addWidget(edit_, 1);
    layout->addLayout(top);

    // Operators and separators.
    auto* operators = new QGridLayout;
    const QStringList symbols = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                                 QStringLiteral("^"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","),
                                 QStringLiteral(":"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("=="),
                                 QStringLiteral("|"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("@")};
    for (int i = 0; i < symbols.size(); ++i) {
        auto* button = new QPushButton(symbols[i]);
        button->setAutoDefault(false);
        // Each button types its symbol at the caret. Turning autoDefault off keeps Enter from
        // pressing it in place of Ok.
        connect(button, &QPushButton::clicked, this, [this, s = symbols[i]] { InsertAtCaret(s); });
        // Eight buttons fit in a row, so the 16 symbols fill two rows; for example, index 9 lands
        // in row 1, column 1.
        operators->addWidget(button, i / 8, i % 8);
    }
    layout->addLayout(operators);

    auto* lists = new QHBoxLayout;
    categories_ = new QComboBox;
    categories_->addItems(FormulaCategories());
    functions_ = new QListWidget;
    lists->addWidget(categories_);
    lists->addWidget(functions_, 1);
    layout->addLayout(lists);
    description_ = new QLabel;
    description_->setWordWrap(true);
    layout->addWidget(description_);
    hideZero_ = new QCheckBox(QStringLiteral("隐藏公式零值"));
    // Only a stored value of exactly 1 checks the box.
    hideZero_->setChecked(cell.HideZero() == 1);
    layout->addWidget(hideZero_);

    auto* buttons = new QHBoxLayout;
    apply_ = new QPushButton(QStringLiteral("&A.应用"));
    ok_ = new QPushButton(QStringLiteral("确定"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    apply_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    ok_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(categories_, &QComboBox::currentIndexChanged, this, [this](int i) { ShowCategory(i); });
    connect(functions_, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { description_->setText(FormulaFunctionDescription(name)); });
    connect(functions_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // After "name()" is typed, the caret moves back one place, between the parentheses.
        InsertAtCaret(item->text() + QStringLiteral("()"));
        edit_->cursorBackward(false);
    });
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    // Ok closes the dialog only when Apply parsed the formula. A parse failure or a refused Apply
    // keeps it open.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The items were added before the signal was connected, so the first category is filled in by
    // hand.
    ShowCategory(0);

    // An open dialog is closed, and so deleted, before this one registers itself, so only one is
    // open at a time.
    if (FormulaDialog* old = OpenDialog())
        old->close();
    OpenDialog() = this;
}

FormulaDialog::~FormulaDialog()
{
    // The slot is cleared only if this dialog still holds it, so an older dialog that closes late
    // does not unregister the newer one.
    if (OpenDialog() == this)
        OpenDialog() = nullptr;
}

FormulaDialog* FormulaDialog::Open() { return OpenDialog(); }

void FormulaDialog::ShowCategory(int category)
{
    functions_->clear();
    functions_->addItems(FormulaCategoryFunctions(category));
    description_->clear();
}

FormulaDialogData FormulaDialog::Data() const
{
    return {view_.Formulas().RefName(cell_, 0).ToQString(), edit_->text(), hideZero_->isChecked()};
}

void FormulaDialog::SetFormula(const QString& formula) { edit_->setText(formula); }

void FormulaDialog::InsertAtCaret(const QString& text)
{
    edit_->insert(text);
    edit_->setFocus(Qt::OtherFocusReason);
}

bool FormulaDialog::InsertReference(CTableView& view, CTableFrame& table, CTableCell& cell)
{
    DocumentFormulas& formulas = view.Formulas();
    QString reference;
    // A cell of the dialog's own table gets its plain name. A cell of another table gets level 1
    // on the same work form and level 2 on another one, wrapped in brackets in both cases.
    if (&table == &table_) {
        reference = formulas.RefName(cell, 0).ToQString();
    } else if (table_.GetWrapMode() != 0) {
        // A table that flows in text moves with it: its formulas read only
        // its own cells.
        ShowMessage(QStringLiteral("表格是个随文对象，不能跨表格运算。"), ComponentCaption(), PromptIcon::Error,
                    PromptButtons::Ok);
        return false;
    } else {
        // Another table of the same work form is named by its table, one of
        // another work form by its sheet too.
        const bool sameWorkForm = view.WorkForm() == view_.WorkForm();
        reference = QStringLiteral("[%1]").arg(formulas.RefName(cell, sameWorkForm ? 1 : 2).ToQString());
    }
    // An empty name, or brackets with nothing between them, types nothing and returns false.
    if (reference.isEmpty() || reference == QStringLiteral("[]"))
        return false;
    InsertAtCaret(reference);
    return true;
}

bool FormulaDialog::Apply()
{
    // A read-only view or a protected cell changes nothing, and false keeps the dialog open.
    if (view_.Protection() == DocProtection::ReadOnly || cell_.GetProtect() != 0)
        return false;
    const QString formula = edit_->text().trimmed();
    // Undo is recorded before any change, so the hide-zero flag and the formula are undone
    // together.
    view_.RecordUndo(table_);
    cell_.SetHideZero(hideZero_->isChecked() ? 1 : 0);
    // The leading "=" marks the text as a formula, while an empty field passes an empty string.
    // Example: " a1+b1 " is trimmed and committed as "=a1+b1".
    const GbkString typed = formula.isEmpty() ? GbkString() : GbkString::FromQString(QStringLiteral("=") + formula);
    const bool parsed = view_.Formulas().CommitCellText(view_, cell_, typed);
    // The view is marked modified and redrawn even when the parse fails; only the result tells the
    // caller.
    view_.MarkModified();
    view_.Redraw();
    return parsed;
}

// ------------------------------------------------------------------ commands

CurrentTableCell CurrentCellOf(const CTableView& view)
{
    // Only a selected table counts. The cell is its current cell, or else the one cell of a
    // single-cell selection. A table with neither gives a null cell with the table still set.
    auto* table = dynamic_cast<CTableFrame*>(view.SelectedObject());
    if (!table)
        return {};
    CTableCell* cell = table->CurrentCell();
    if (!cell && table->Selection().size() == 1)
        cell = table->Selection().front();
    return {table, cell};
}

bool HasCurrentCell(const CTableView& view)
{
    return view.Protection() != DocProtection::ReadOnly && CurrentCellOf(view).cell != nullptr;
}

void FormulaDialogCommand(CTableView& view, int)
{
    const CurrentTableCell current = CurrentCellOf(view);
    if (!current.cell)
        return;
    auto* dialog = new FormulaDialog(view, *current.table, *current.cell);
    dialog->show();
}

bool CurrentCellHasFormula(const CTableView& view)
{
    const CurrentTableCell current = CurrentCellOf(view);
    // True only with no protection at all and two or more selected cells, the first of which holds
    // a formula.
    return view.Protection() == DocProtection::None && current.table && current.table->Selection().size() >= 2
           && !current.table->Selection().front()->Formula().empty();
}

void FillFormulaCommand(CTableView& view, int)
{
    const CurrentTableCell current = CurrentCellOf(view);
    if (!current.table)
        return;
    view.Formulas().FillFormula(view, *current.table);
    view.Redraw();
}

bool FormulaDialogTakesClick(CTableView& view, CBasicObj& hit, Point at)
{
    FormulaDialog* dialog = FormulaDialog::Open();
    // Clicks in a view of another session are left alone, so references never cross documents.
    if (!dialog || &dialog->View().Session() != &view.Session())
        return false;
    auto* table = dynamic_cast<CTableFrame*>(&hit);
    CTableCell* cell = table ? CellUnder(*table, at) : nullptr;
    if (!cell)
        return false;
    // The click counts as taken even when InsertReference refuses it and shows its message.
    dialog->InsertReference(view, *table, *cell);
    return true;
}

bool FormulaCellDoubleClicked(CTableView& view, CBasicObj& hit, Point at)
{
    auto* table = dynamic_cast<CTableFrame*>(&hit);
    CTableCell* cell = table ? CellUnder(*table, at) : nullptr;
    if (!cell || cell->Formula().empty())
        return false;
    // In fill-form mode the formula cannot be edited. A double-click re-evaluates its dates,
    // redraws only if something changed, and counts as handled.
    if (view.Protection() == DocProtection::FillForm) {
        if (view.Formulas().ReevaluateDates(view, *cell))
            view.Redraw();
        return true;
    }
    // Answering No still returns true, so the double-click counts as handled.
    if (ShowMessage(QStringLiteral("是否修改表元公式？"), ComponentCaption(), PromptIcon::Question,
                    PromptButtons::YesNo) != PromptAnswer::Yes)
        return true;
    // The table is selected and the cell made current, so the view shows the cell the dialog
    // edits.
    view.Select(table);
    table->SetCurrent(cell);
    auto* dialog = new FormulaDialog(view, *table, *cell);
    dialog->show();
    return true;
}

bool CommitCellEdit(CTableView& view, CTableCell& cell, const GbkString& typed)
{
    // This is the same commit as Apply, but with no undo step and no protection check here.
    const bool parsed = view.Formulas().CommitCellText(view, cell, typed);
    view.MarkModified();
    view.Redraw();
    return parsed;
}

} // namespace lanmo
