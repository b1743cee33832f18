// The formula commands of the page view with real Qt events: the formula
// dialog (2981) that takes cell references from clicks on the page, formula
// fill (33157) and the double-click on a formula cell.

#include "component/model/table_page.h"
#include "component/table/table_formulas.h"
#include "component/table/table_frame.h"
#include "component/view/formula_dialog.h"
#include "component/view/undo_manager.h"
#include "table_view_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace lanmo::test {
namespace {

class FormulaDialogTest : public TableViewTest {
protected:
    void SetUp() override
    {
        TableViewTest::SetUp();
        MakeView();
        CTablePage& page = *session_.Data().GetWorkForm(0)->GetPage(0);
        t1 = AddTable(page, "TAB1", 200, 300);
        t2 = AddTable(page, "TAB2", 200, 800);
        // The command path commits as leaving a cell does.
        CommitCellEdit(*view_, *t1->CellAt(0, 0), Gbk("2"));
        CommitCellEdit(*view_, *t1->CellAt(1, 0), Gbk("3"));
        CommitCellEdit(*view_, *t1->CellAt(2, 0), Gbk("4"));
        CommitCellEdit(*view_, *t2->CellAt(0, 0), Gbk("100"));
    }
    void TearDown() override
    {
        if (FormulaDialog* dialog = FormulaDialog::Open())
            delete dialog;
        TableViewTest::TearDown();
    }

    static CTableFrame* AddTable(CTablePage& page, const char* name, int left, int top)
    {
        auto table = CTableFrame::MakeGrid(3, 2, 300, 80, left, top);
        table->SetTableName(GbkString(std::string(name)));
        return static_cast<CTableFrame*>(page.AppendObject(std::move(table)));
    }
    // The window point over the middle of a cell.
    Point Over(const CTableFrame& table, int row, int column) const
    {
        const Rect t = table.GetBounds();
        const Rect c = table.CellAt(row, column)->GetBounds();
        return view_->PageToWindow({t.left + (c.left + c.right) / 2, t.top + (c.top + c.bottom) / 2});
    }
    void MakeCurrent(CTableFrame& table, int row, int column)
    {
        view_->Select(&table);
        table.SetCurrent(table.CellAt(row, column));
        table.SetSelection({table.CellAt(row, column)});
    }
    static QPushButton* Button(const QWidget& dialog, const QString& text)
    {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    static std::string Shows(const CTableFrame* table, int row, int column)
    {
        return table->CellAt(row, column)->GetText().ToUtf8();
    }

    CTableFrame* t1 = nullptr;
    CTableFrame* t2 = nullptr;
};

TEST_F(FormulaDialogTest, ClicksOnCellsWriteReferencesAndOkComputes)
{
    // Without a current cell the command is disabled.
    view_->Select(nullptr);
    EXPECT_FALSE(view_->RunCommand(2981));
    EXPECT_EQ(FormulaDialog::Open(), nullptr);

    MakeCurrent(*t1, 0, 1);
    ASSERT_TRUE(view_->RunCommand(2981));
    FormulaDialog* dialog = FormulaDialog::Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("表元公式输入"));
    EXPECT_EQ(dialog->Data().cellName, QStringLiteral("B1"));
    bool labelled = false;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        labelled |= label->text() == QStringLiteral("表元 B1=");
    EXPECT_TRUE(labelled);

    // A click on a cell of the same table names it plainly, one on another
    // table of the work form with the table's name, in brackets.
    Click(Over(*t1, 1, 0));
    ASSERT_NE(Button(*dialog, QStringLiteral("+")), nullptr);
    Button(*dialog, QStringLiteral("+"))->click();
    Click(Over(*t2, 0, 0));
    EXPECT_EQ(dialog->FormulaEdit()->text(), QStringLiteral("A2+[TAB2@A1]"));
    // The clicks went to the dialog, not to the tables.
    EXPECT_EQ(view_->SelectedObject(), t1);

    dialog->HideZeroBox()->setChecked(true);
    const int stepsBefore = view_->Undos().UndoCount();
    dialog->OkButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(FormulaDialog::Open(), nullptr);
    EXPECT_EQ(t1->CellAt(0, 1)->Formula().ToUtf8(), "A2+[TAB2@A1]");
    EXPECT_EQ(t1->CellAt(0, 1)->HideZero(), 1);
    EXPECT_EQ(Shows(t1, 0, 1), "103");
    EXPECT_EQ(view_->Undos().UndoCount(), stepsBefore + 1);
    // The formula follows the cells it reads.
    CommitCellEdit(*view_, *t2->CellAt(0, 0), Gbk("-3"));
    EXPECT_EQ(Shows(t1, 0, 1), "");   // 0 with the zero hidden
}

TEST_F(FormulaDialogTest, ApplyStaysOpenAndParseErrorsAreShown)
{
    MakeCurrent(*t1, 2, 1);
    ASSERT_TRUE(view_->RunCommand(2981));
    FormulaDialog* dialog = FormulaDialog::Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetFormula(QStringLiteral("(A1"));
    dialog->ApplyButton()->click();
    ASSERT_EQ(prompts_.records().size(), 1u);
    EXPECT_EQ(prompts_.records()[0].text, QStringLiteral("缺少一个小括号\")\"!"));
    EXPECT_EQ(FormulaDialog::Open(), dialog);
    dialog->SetFormula(QStringLiteral("SUM(A1:A3)"));
    dialog->ApplyButton()->click();
    EXPECT_EQ(FormulaDialog::Open(), dialog);
    EXPECT_EQ(Shows(t1, 2, 1), "9");

    // The category list and the functions of a category, with descriptions.
    EXPECT_EQ(dialog->CategoryBox()->count(), 7);
    dialog->CategoryBox()->setCurrentIndex(5);
    QStringList names;
    for (int i = 0; i < dialog->FunctionList()->count(); ++i)
        names << dialog->FunctionList()->item(i)->text();
    EXPECT_EQ(names.join(QLatin1Char('|')), QStringLiteral("Digit|Left|Len|Lower|Mid|Right|Upper"));
    dialog->FunctionList()->setCurrentRow(4);
    EXPECT_TRUE(dialog->DescriptionLabel()->text().startsWith(QStringLiteral("MID(")));
}

TEST_F(FormulaDialogTest, FillAndDoubleClick)
{
    CommitCellEdit(*view_, *t1->CellAt(0, 1), Gbk("=A1*10"));
    // Formula fill down the column: one undo step.
    view_->Select(t1);
    t1->SelectBlock(0, 1, 2, 1);
    const int stepsBefore = view_->Undos().UndoCount();
    ASSERT_TRUE(view_->RunCommand(33157));
    EXPECT_EQ(t1->CellAt(2, 1)->Formula().ToUtf8(), "A3*10");
    EXPECT_EQ(Shows(t1, 1, 1), "30");
    EXPECT_EQ(Shows(t1, 2, 1), "40");
    EXPECT_EQ(view_->Undos().UndoCount(), stepsBefore + 1);

    // A double-click on a formula cell asks before the dialog opens.
    prompts_.QueueAnswer(PromptAnswer::No);
    const Point at = Over(*t1, 1, 1);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at.x, at.y), view_->viewport()->mapToGlobal(QPointF(at.x, at.y)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view_->viewport(), &dbl);
    ASSERT_FALSE(prompts_.records().empty());
    EXPECT_EQ(prompts_.records().back().text, QStringLiteral("是否修改表元公式？"));
    EXPECT_EQ(FormulaDialog::Open(), nullptr);
    prompts_.QueueAnswer(PromptAnswer::Yes);
    QApplication::sendEvent(view_->viewport(), &dbl);
    ASSERT_NE(FormulaDialog::Open(), nullptr);
    EXPECT_EQ(FormulaDialog::Open()->Data().formula, QStringLiteral("A2*10"));
}

TEST_F(FormulaDialogTest, ATableThatFlowsInTextTakesNoReferenceToAnotherTable)
{
    t1->SetWrapMode(1);
    MakeCurrent(*t1, 0, 1);
    ASSERT_TRUE(view_->RunCommand(2981));
    FormulaDialog* dialog = FormulaDialog::Open();
    ASSERT_NE(dialog, nullptr);
    Click(Over(*t2, 0, 0));
    ASSERT_FALSE(prompts_.records().empty());
    EXPECT_EQ(prompts_.records().back().text, QStringLiteral("表格是个随文对象，不能跨表格运算。"));
    EXPECT_EQ(dialog->FormulaEdit()->text(), QString());
    // Its own cells are named as ever.
    Click(Over(*t1, 1, 0));
    EXPECT_EQ(dialog->FormulaEdit()->text(), QStringLiteral("A2"));
    EXPECT_EQ(view_->SelectedObject(), t1);
}

TEST_F(FormulaDialogTest, UndoOfATypedValueRestoresEveryDependant)
{
    // B1 of the first table and A2 of the second read A1 of the first.
    CommitCellEdit(*view_, *t1->CellAt(0, 1), Gbk("=A1*10"));
    CommitCellEdit(*view_, *t2->CellAt(1, 0), Gbk("=[TAB1@A1]+1"));
    ASSERT_EQ(Shows(t1, 0, 1), "20");
    ASSERT_EQ(Shows(t2, 1, 0), "3");

    // Type 7 after the 2 of A1 and leave the cell, as the user does.
    view_->Select(t1);
    CTableCell& a1 = *t1->CellAt(0, 0);
    t1->SetCurrent(&a1);
    a1.SetEditMode(*view_, 1);
    t1->SetEditMode(*view_, 1);
    Type(QStringLiteral("7"));
    a1.SetEditMode(*view_, 0);
    ASSERT_EQ(Shows(t1, 0, 0), "27");
    ASSERT_EQ(Shows(t1, 0, 1), "270");
    ASSERT_EQ(Shows(t2, 1, 0), "28");

    // Undo puts A1 back and every cell that reads it follows; so does redo.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shows(t1, 0, 0), "2");
    EXPECT_EQ(Shows(t1, 0, 1), "20");
    EXPECT_EQ(Shows(t2, 1, 0), "3");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Shows(t1, 0, 0), "27");
    EXPECT_EQ(Shows(t1, 0, 1), "270");
    EXPECT_EQ(Shows(t2, 1, 0), "28");
}

} // namespace
} // namespace lanmo::test
