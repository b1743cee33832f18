// Formulas in real documents: DocumentFormulas over table frames on the
// pages of two work forms, as the page view and the command-line tool use it.

#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/cell_attrib.h"
#include "component/table/expression.h"
#include "component/table/table_formulas.h"
#include "platform/prompt.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanmo {
namespace {

// An object on a page that counts the cells handed over to it.
class CellWatcher : public CBasicObj {
public:
    int CellChanged(ObjectView&, CBasicObj& cell) override
    {
        seen.push_back(&cell);
        return 0;
    }
    std::vector<const CBasicObj*> seen;
};

class FormulaTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::RegisterTables();
        CWorkForm* first = doc.GetWorkForm(0);
        first->m_name = Gbk("甲表");
        if (first->GetPageCount() == 0)
            first->AddPage();
        CWorkForm* second = doc.AddWorkForm(doc.NextWorkFormId(), Gbk("乙表"));
        if (second->GetPageCount() == 0)
            second->AddPage();
        t1 = AddTable(*first->GetPage(0), "TAB1", 3, 3);
        t2 = AddTable(*second->GetPage(0), "TAB2", 2, 2);
        auto watcher = std::make_unique<CellWatcher>();
        watch = watcher.get();
        second->GetPage(0)->AppendObject(std::move(watcher));
        formulas = std::make_unique<DocumentFormulas>(doc);
        formulas->SetMessageSink([this](const GbkString& text, PromptIcon) { messages.push_back(text.ToUtf8()); });
    }

    static CTableFrame* AddTable(CTablePage& page, const char* name, int rows, int columns)
    {
        auto table = CTableFrame::MakeGrid(rows, columns, 200, 80);
        table->SetTableName(GbkString(std::string(name)));
        return static_cast<CTableFrame*>(page.AppendObject(std::move(table)));
    }

    bool Type(CTableFrame* table, int row, int column, const char* utf8)
    {
        return formulas->CommitCellText(view, *table->CellAt(row, column), Gbk(utf8));
    }
    static std::string Shows(CTableFrame* table, int row, int column)
    {
        return table->CellAt(row, column)->GetText().ToUtf8();
    }

    CTamselData doc;
    CTableFrame* t1 = nullptr;
    CTableFrame* t2 = nullptr;
    CellWatcher* watch = nullptr;
    test::TableTestView view;
    std::unique_ptr<DocumentFormulas> formulas;
    std::vector<std::string> messages;
};

TEST_F(FormulaTableTest, CellsComputeAndFollowAcrossWorkForms)
{
    EXPECT_TRUE(Type(t1, 0, 0, "2"));
    EXPECT_TRUE(Type(t1, 0, 1, "3"));
    EXPECT_TRUE(Type(t1, 0, 2, "=A1+B1*2"));
    EXPECT_TRUE(Type(t1, 1, 0, "=SUM(A1:C1)"));
    // Another work form's table reads the first one by its qualified name.
    EXPECT_TRUE(Type(t2, 0, 0, "=[甲表@TAB1@C1]*10"));
    EXPECT_TRUE(Type(t2, 0, 1, "=A1+[甲表@TAB1@A2]"));
    EXPECT_EQ(Shows(t1, 0, 2), "8");
    EXPECT_EQ(Shows(t1, 1, 0), "13");
    EXPECT_EQ(Shows(t2, 0, 0), "80");
    EXPECT_EQ(Shows(t2, 0, 1), "93");
    EXPECT_EQ(t2->CellAt(0, 0)->Formula().ToUtf8(), "[甲表@TAB1@C1]*10");

    // One change in the first work form: every dependant follows, and every
    // changed cell is handed to the objects of the document.
    watch->seen.clear();
    EXPECT_TRUE(Type(t1, 0, 0, "4"));
    EXPECT_EQ(Shows(t1, 0, 2), "10");
    EXPECT_EQ(Shows(t1, 1, 0), "17");
    EXPECT_EQ(Shows(t2, 0, 0), "100");
    EXPECT_EQ(Shows(t2, 0, 1), "117");
    const std::vector<const CBasicObj*> expected{t1->CellAt(0, 0), t1->CellAt(0, 2), t1->CellAt(1, 0),
                                                 t2->CellAt(0, 0), t2->CellAt(0, 1)};
    EXPECT_EQ(std::vector<const CBasicObj*>(watch->seen.begin(), watch->seen.end()).size(), expected.size());
    for (const CBasicObj* cell : expected)
        EXPECT_NE(std::find(watch->seen.begin(), watch->seen.end(), cell), watch->seen.end());

    // Plain text replaces a formula; a formula that does not parse keeps the
    // typed text, shows the message and leaves no formula.
    EXPECT_FALSE(Type(t1, 1, 1, "=(A1+1"));
    EXPECT_EQ(Shows(t1, 1, 1), "=(A1+1");
    EXPECT_TRUE(t1->CellAt(1, 1)->Formula().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "缺少一个小括号\")\"!");
    EXPECT_TRUE(Type(t1, 0, 2, "7"));
    EXPECT_TRUE(t1->CellAt(0, 2)->Formula().empty());
    EXPECT_EQ(Shows(t1, 1, 0), "14");
    EXPECT_EQ(Shows(t2, 0, 0), "70");
    EXPECT_GT(view.modified, 0);
}

TEST_F(FormulaTableTest, StructuralEditsMoveFormulasWithTheirCells)
{
    Type(t1, 0, 0, "1");
    Type(t1, 1, 0, "=A1+1");
    Type(t2, 0, 0, "=[甲表@TAB1@A2]*2");
    // A row inserted above the formula: its cell is now A3, and a change of
    // A1 reaches it there, not the new empty A2.
    t1->InsertRowAfter(view, 0);
    ASSERT_EQ(t1->RowCount(), 4);
    Type(t1, 0, 0, "5");
    EXPECT_EQ(Shows(t1, 1, 0), "");
    EXPECT_EQ(Shows(t1, 2, 0), "6");
    // The other table's formula still names A2, now the empty row.
    EXPECT_EQ(Shows(t2, 0, 0), "4");
    Type(t1, 1, 0, "21");
    EXPECT_EQ(Shows(t2, 0, 0), "42");

    // A table moved to another page: CURPAGEINDEX follows it.
    Type(t2, 1, 1, "=CURPAGEINDEX()");
    EXPECT_EQ(Shows(t2, 1, 1), "1");
    CWorkForm& second = *doc.GetWorkForm(1);
    second.AddPage();
    second.AddPage();
    second.GetPage(2)->AppendObject(second.GetPage(0)->RemoveObject(view, t2, false));
    Type(t2, 1, 1, "=CURPAGEINDEX()");
    EXPECT_EQ(Shows(t2, 1, 1), "3");

    // A table renamed: references by the new name resolve, the old do not.
    t1->SetTableName(Gbk("收入"));
    Type(t2, 0, 1, "=[甲表@收入@A3]+1");
    EXPECT_EQ(Shows(t2, 0, 1), "7");
    Type(t1, 0, 0, "9");
    EXPECT_EQ(Shows(t1, 2, 0), "10");
    EXPECT_EQ(Shows(t2, 0, 1), "11");
}

TEST_F(FormulaTableTest, CycleWarnsOnceThroughThePromptService)
{
    ScriptedPromptService prompts;
    formulas->SetMessageSink(ShowFormulaMessage);
    Type(t1, 0, 0, "=B1+1");
    Type(t1, 0, 1, "=A1+1");
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("警告:表格计算产生了循环引用,超过了最大迭代次数(200)!"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Information);
    EXPECT_EQ(Shows(t1, 0, 1), "200");
    EXPECT_EQ(Shows(t1, 0, 0), "201");

    // The limit is the view's setting.
    prompts.clear();
    formulas->SetIterationLimit(10);
    Type(t1, 0, 1, "=A1+1");
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("警告:表格计算产生了循环引用,超过了最大迭代次数(10)!"));
}

TEST_F(FormulaTableTest, FillHideZeroDatesAndRefNames)
{
    // Formula fill along a row: one undo step for the whole fill.
    Type(t1, 0, 0, "1");
    Type(t1, 0, 1, "2");
    Type(t1, 0, 2, "3");
    Type(t1, 1, 0, "=A1*10");
    t1->SelectBlock(1, 0, 1, 2);
    const int stepsBefore = view.undoSteps;
    EXPECT_TRUE(formulas->FillFormula(view, *t1));
    EXPECT_EQ(view.undoSteps, stepsBefore + 1);
    EXPECT_EQ(t1->CellAt(1, 2)->Formula().ToUtf8(), "C1*10");
    EXPECT_EQ(Shows(t1, 1, 1), "20");
    EXPECT_EQ(Shows(t1, 1, 2), "30");
    Type(t1, 0, 2, "4");
    EXPECT_EQ(Shows(t1, 1, 2), "40");
    // Without a formula in the first selected cell nothing happens.
    t1->SelectBlock(0, 0, 0, 2);
    EXPECT_FALSE(formulas->FillFormula(view, *t1));
    EXPECT_EQ(messages.back(), "第一个选中表元没有公式!");

    // "隐藏公式零值".
    t1->CellAt(2, 0)->SetHideZero(1);
    Type(t1, 2, 0, "=A1-1");
    EXPECT_EQ(Shows(t1, 2, 0), "");
    Type(t1, 0, 0, "3");
    EXPECT_EQ(Shows(t1, 2, 0), "2");

    // Date formulas are evaluated again by a double-click only in a form
    // being filled in.
    FormulaDate today{2024, 3, 5};
    formulas->SetClock([&] { return today; });
    Type(t2, 1, 0, "=DAY()");
    Type(t2, 1, 1, "=A2*2");
    EXPECT_EQ(Shows(t2, 1, 1), "10");
    today.day = 6;
    EXPECT_FALSE(formulas->ReevaluateDates(view, *t2->CellAt(1, 0)));
    EXPECT_EQ(Shows(t2, 1, 0), "5");
    view.protection = DocProtection::FillForm;
    EXPECT_FALSE(formulas->ReevaluateDates(view, *t2->CellAt(1, 1)));
    EXPECT_TRUE(formulas->ReevaluateDates(view, *t2->CellAt(1, 0)));
    EXPECT_EQ(Shows(t2, 1, 0), "6");
    EXPECT_EQ(Shows(t2, 1, 1), "12");

    struct NameCase {
        CTableFrame* table;
        int row, column, level;
        const char* expected;
    };
    const NameCase names[] = {
        {t1, 2, 1, 0, "B3"},
        {t1, 2, 1, 1, "TAB1@B3"},
        {t2, 1, 0, 2, "乙表@TAB2@A2"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(formulas->RefName(*c.table->CellAt(c.row, c.column), c.level).ToUtf8(), c.expected);
    EXPECT_TRUE(formulas->DependsOn(*t2->CellAt(1, 1), *t2->CellAt(1, 0)));
    EXPECT_FALSE(formulas->DependsOn(*t2->CellAt(1, 0), *t2->CellAt(1, 1)));
    EXPECT_EQ(formulas->FindTable(Gbk("乙表@TAB2")), t2);
    EXPECT_EQ(formulas->FindTable(Gbk("TAB1")), t1);
    EXPECT_EQ(formulas->FindTable(Gbk("甲表@TAB2")), nullptr);
}

} // namespace
} // namespace lanmo

namespace lanmo {
namespace {

// The record of a formula on its own: class "CExpression", schema 2000, the
// formula text as a counted string; reading it back parses it.
TEST(ExpressionRecord, StoresTheFormulaTextAndParsesItWhenRead)
{
    test::RegisterTables();
    struct Case {
        const char* formula;
        bool parses;
    };
    const Case cases[] = {{"SUM(A1:B2)*2", true}, {"[甲表@TAB1@C1]+1", true}, {"A1+(", false}};
    for (const Case& c : cases) {
        CExpression expression;
        expression.ParseFormula(Gbk(c.formula).bytes());
        QByteArray bytes;
        {
            CArchive ar(CArchive::Mode::Store, bytes);
            ar.WriteObject(&expression);
            ar.Flush();
        }
        const GbkString text = Gbk(c.formula);
        QByteArray expected = QByteArray::fromHex("ffff" "d007" "0b00") + QByteArray("CExpression");
        expected += char(text.size());
        expected += QByteArray::fromStdString(text.bytes());
        EXPECT_EQ(bytes.toHex(), expected.toHex()) << c.formula;

        CArchive ar(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        const auto again = ar.ReadOwned<CExpression>();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->formulaText(), text);
        EXPECT_EQ(again->tree() != nullptr, c.parses) << c.formula;
        EXPECT_EQ(again->errorText().empty(), c.parses) << c.formula;
    }
}

} // namespace
} // namespace lanmo

namespace lanmo {
namespace {

// A formula cell with a value format shows its result formatted; formulas
// that read it take the raw result. A cell of the text format keeps a typed
// "=" as text.
TEST_F(FormulaTableTest, ValueFormatsShowResultsAndFormulasReadRawValues)
{
    ASSERT_TRUE(t1->CellAt(0, 2)->SetValueFormat(view, MakeThousandsStyle()));
    ASSERT_TRUE(t1->CellAt(1, 1)->SetValueFormat(view, std::make_unique<CAttrib_Text>()));
    Type(t1, 0, 0, "1234.5");
    Type(t1, 0, 2, "=A1*2");
    Type(t1, 1, 0, "=C1+1");
    EXPECT_EQ(Shows(t1, 0, 2), "2,469.00");
    EXPECT_EQ(Shows(t1, 1, 0), "2470");
    Type(t1, 0, 0, "1000");
    EXPECT_EQ(Shows(t1, 0, 2), "2,000.00");
    EXPECT_EQ(Shows(t1, 1, 0), "2001");

    EXPECT_TRUE(Type(t1, 1, 1, "=A1"));
    EXPECT_TRUE(t1->CellAt(1, 1)->Formula().empty());
    EXPECT_EQ(Shows(t1, 1, 1), "=A1");
}

} // namespace
} // namespace lanmo
