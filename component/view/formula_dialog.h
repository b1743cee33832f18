#pragma once
// The formula commands of the page view: the formula dialog ("表元公式输入",
// command 2981 and the control's InputFormula) and formula fill
// ("复制表元公式", command 33157), and the commit of a cell's typed text.
//
// The dialog is not modal: while it is open a click on a cell of any table
// puts that cell's reference at the dialog's caret instead of reaching the
// table. At most one formula dialog is open in the component.

#include "component/model/object_view.h"
#include "platform/gbk.h"
#include "platform/geometry.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lanmo {

class CBasicObj;
class CTableCell;
class CTableFrame;
class CTableView;

// The category list of the dialog and the functions of each category.
QStringList FormulaCategories();
QStringList FormulaCategoryFunctions(int category);
// One line on what a function takes and gives ("SUM(x, ...): 求和").
QString FormulaFunctionDescription(const QString& name);

// What the dialog edits: the cell's formula (without "=") and its
// "隐藏公式零值" flag; `cellName` is the cell's reference for the label.
struct FormulaDialogData {
    QString cellName;
    QString formula;
    bool hideZero = false;
};

class FormulaDialog : public QDialog {
    Q_OBJECT
public:
    // For `cell` of `table`, shown by `view`.
    FormulaDialog(CTableView& view, CTableFrame& table, CTableCell& cell);
    ~FormulaDialog() override;

    FormulaDialogData Data() const;
    void SetFormula(const QString& formula);
    // Text put in at the caret (operators, function names, references).
    void InsertAtCaret(const QString& text);
    // A click on `cell` of `table` shown by `view`: its reference at the
    // caret. False when the click is refused.
    bool InsertReference(CTableView& view, CTableFrame& table, CTableCell& cell);
    // "&A.应用": the formula and the flag go to the cell (one undo step);
    // false when the formula did not parse (its message was shown).
    bool Apply();
    CTableCell& Cell() const { return cell_; }
    CTableView& View() const { return view_; }

    // The open dialog, or null.
    static FormulaDialog* Open();

    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* OkButton() const { return ok_; }
    QComboBox* CategoryBox() const { return categories_; }
    QListWidget* FunctionList() const { return functions_; }
    QLineEdit* FormulaEdit() const { return edit_; }
    QCheckBox* HideZeroBox() const { return hideZero_; }
    QLabel* DescriptionLabel() const { return description_; }

private:
    void ShowCategory(int category);

    CTableView& view_;
    CTableFrame& table_;
    CTableCell& cell_;
    QLineEdit* edit_ = nullptr;
    QComboBox* categories_ = nullptr;
    QListWidget* functions_ = nullptr;
    QLabel* description_ = nullptr;
    QCheckBox* hideZero_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The table the view has selected with its current cell, or nulls.
struct CurrentTableCell {
    CTableFrame* table = nullptr;
    CTableCell* cell = nullptr;
};
CurrentTableCell CurrentCellOf(const CTableView& view);

// Command 2981: opens the formula dialog for the current cell of the selected
// table (an open one goes first). Enabled with a current cell.
void FormulaDialogCommand(CTableView& view, int id);
bool HasCurrentCell(const CTableView& view);
// Command 33157: formula fill over the selected table's selected cells.
void FillFormulaCommand(CTableView& view, int id);
bool CurrentCellHasFormula(const CTableView& view);

// The page view hands a left click on `hit` at `at` (page units) here
// first: true when the open formula dialog took it.
bool FormulaDialogTakesClick(CTableView& view, CBasicObj& hit, Point at);

// A double-click on `hit` at `at`: on a cell with a formula, in a form being
// filled in a formula with a date function is evaluated again; elsewhere
// "是否修改表元公式？" opens the formula dialog on yes. True when it was such
// a cell (the click goes no further).
bool FormulaCellDoubleClicked(CTableView& view, CBasicObj& hit, Point at);

// A cell leaves editing with `typed` as its text: formulas, values and
// their dependants through the document's formula engine.
bool CommitCellEdit(CTableView& view, CTableCell& cell, const GbkString& typed);

} // namespace lanmo
