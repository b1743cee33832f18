// Formulas through `lanmo script`: a document whose tables on two work forms
// refer to each other recalculates after one cell is typed, is saved, and
// opens again with the same formulas and values (`lanmo dump`).

#include "component/model/doc_file.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/table_frame.h"
#include "component/view/register_all.h"
#include "platform/profile.h"
#include "tests/tools/tool_runner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lanmo {
namespace {

// "SHEET@TABLE@A1" -> {text, formula} of every cell of every table in a dump.
using CellMap = std::map<std::string, std::pair<std::string, std::string>>;

CellMap CellsOf(const QByteArray& json)
{
    // The dump is the last JSON document of the output.
    const qsizetype start = json.indexOf("{\n");
    const QJsonObject doc = QJsonDocument::fromJson(start >= 0 ? json.mid(start) : json).object();
    CellMap cells;
    for (const QJsonValue& form : doc[QStringLiteral("workForms")].toArray()) {
        const std::string sheet = form[QStringLiteral("name")].toString().toStdString();
        for (const QJsonValue& page : form[QStringLiteral("pages")].toArray()) {
            for (const QJsonValue& object : page[QStringLiteral("objects")].toArray()) {
                const QJsonObject table = object[QStringLiteral("table")].toObject();
                if (table.isEmpty())
                    continue;
                const std::string name = table[QStringLiteral("name")].toString().toStdString();
                for (const QJsonValue& cell : table[QStringLiteral("cells")].toArray()) {
                    const int row = cell[QStringLiteral("row")].toInt();
                    const int column = cell[QStringLiteral("column")].toInt();
                    std::string ref(1, char('A' + column));
                    ref += std::to_string(row + 1);
                    cells[sheet + "@" + name + "@" + ref] = {cell[QStringLiteral("text")].toString().toStdString(),
                                                            cell[QStringLiteral("formula")].toString().toStdString()};
                }
            }
        }
    }
    return cells;
}

class ScriptFormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        old_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
    }
    void TearDown() override { Profile::Instance().SetPath(old_); }

    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Work form "收入" holds TAB1 (A1 10, A2 20, A3 =SUM(A1:A2)); work form
    // "汇总" holds TAB2 (A1 =[收入@TAB1@A3]*2, B1 =A1+1), with the results
    // they showed when saved.
    void WriteSource(const QString& path)
    {
        CTamselData doc;
        CWorkForm* income = doc.GetWorkForm(0);
        income->m_name = Gbk("收入");
        CWorkForm* summary = doc.AddWorkForm(doc.NextWorkFormId(), Gbk("汇总"));
        for (CWorkForm* form : {income, summary})
            if (form->GetPageCount() == 0)
                form->AddPage();
        const auto table = [](CWorkForm& form, const char* name, int rows, int columns) {
            auto t = CTableFrame::MakeGrid(rows, columns, 300, 80, 200, 300);
            t->SetTableName(GbkString(std::string(name)));
            return static_cast<CTableFrame*>(form.GetPage(0)->AppendObject(std::move(t)));
        };
        const auto cell = [](CTableFrame& t, int row, int column, const char* text, const char* formula) {
            CTableCell& c = *t.CellAt(row, column);
            c.SetPlainText(Gbk(text));
            c.MutableProperties().formula = Gbk(formula);
        };
        CTableFrame* t1 = table(*income, "TAB1", 3, 2);
        cell(*t1, 0, 0, "10", "");
        cell(*t1, 1, 0, "20", "");
        cell(*t1, 2, 0, "30", "SUM(A1:A2)");
        CTableFrame* t2 = table(*summary, "TAB2", 1, 2);
        cell(*t2, 0, 0, "60", "[收入@TAB1@A3]*2");
        cell(*t2, 0, 1, "61", "A1+1");
        ASSERT_TRUE(WriteDocumentFile(doc, path).ok());
    }

    ToolResult Script(const QString& lines)
    {
        return RunScriptFile(Path("steps.txt"), lines);
    }

    QTemporaryDir dir_;
    std::string old_;
};

TEST_F(ScriptFormulaTest, OneTypedChangeRecalculatesAcrossWorkFormsAndReopens)
{
    ASSERT_TRUE(dir_.isValid());
    const QString source = Path("source.kwd");
    WriteSource(source);
    const QString saved = Path("saved.kwd");

    const ToolResult run = Script(QStringLiteral("open \"%1\"\n"
                                                 "cell 收入@TAB1 A1 \"15\"\n"
                                                 "save \"%2\"\n"
                                                 "dump\n")
                                      .arg(source, saved));
    ASSERT_EQ(run.rc, 0) << run.err.constData();
    const CellMap expected = {
        {"收入@TAB1@A1", {"15", ""}},
        {"收入@TAB1@A2", {"20", ""}},
        {"收入@TAB1@A3", {"35", "SUM(A1:A2)"}},
        {"汇总@TAB2@A1", {"70", "[收入@TAB1@A3]*2"}},
        {"汇总@TAB2@B1", {"71", "A1+1"}},
    };
    CellMap shown = CellsOf(run.out);
    for (const auto& [ref, value] : expected)
        EXPECT_EQ(shown[ref], value) << ref;

    // The saved document opens with the same formulas and values.
    const ToolResult reopened = RunInProcess({"dump", QFile::encodeName(saved)});
    ASSERT_EQ(reopened.rc, 0) << reopened.err.constData();
    shown = CellsOf(reopened.out);
    for (const auto& [ref, value] : expected)
        EXPECT_EQ(shown[ref], value) << ref;

    // Opened again, its formulas are live: a new formula typed into A2 and
    // its results flow on to the other work form.
    const ToolResult again = Script(QStringLiteral("open \"%1\"\n"
                                                   "cell TAB1 A2 \"=A1*3\"\n"
                                                   "dump\n")
                                        .arg(saved));
    ASSERT_EQ(again.rc, 0) << again.err.constData();
    shown = CellsOf(again.out);
    EXPECT_EQ(shown["收入@TAB1@A2"], std::make_pair(std::string("45"), std::string("A1*3")));
    EXPECT_EQ(shown["收入@TAB1@A3"].first, "60");
    EXPECT_EQ(shown["汇总@TAB2@A1"].first, "120");
    EXPECT_EQ(shown["汇总@TAB2@B1"].first, "121");
}

// The user's own path: a click in a cell, typing, and a click elsewhere that
// ends the editing commit what was typed; a click into a formula cell and
// out again changes nothing.
TEST_F(ScriptFormulaTest, ClickTypeAndLeaveCommitsFormulasAndValues)
{
    ASSERT_TRUE(dir_.isValid());
    const QString source = Path("source.kwd");
    WriteSource(source);
    // TAB1's cells are 30 x 8 mm from (20, 30) mm: (row r, column c) has its
    // middle at (350 + 300 c, 340 + 80 r).
    const ToolResult run = Script(QStringLiteral("open \"%1\"\n"
                                                 "click 650 340\n"      // B1, empty
                                                 "type \"=A3+1\"\n"
                                                 "click 350 420\n"      // A2: "20", caret at its end
                                                 "type \"5\"\n"
                                                 "click 350 500\n"      // A3, the formula cell
                                                 "click 1500 2500\n"    // the page outside
                                                 "dump\n")
                                      .arg(source));
    ASSERT_EQ(run.rc, 0) << run.err.constData();
    const CellMap shown = CellsOf(run.out);
    EXPECT_EQ(shown.at("收入@TAB1@A2"), std::make_pair(std::string("205"), std::string()));
    EXPECT_EQ(shown.at("收入@TAB1@A3"), std::make_pair(std::string("215"), std::string("SUM(A1:A2)")));
    EXPECT_EQ(shown.at("收入@TAB1@B1"), std::make_pair(std::string("216"), std::string("A3+1")));
    EXPECT_EQ(shown.at("汇总@TAB2@A1").first, "430");
    EXPECT_EQ(shown.at("汇总@TAB2@B1").first, "431");
}

// Ctrl+Z after a typed value puts the value back and every formula that
// reads it, on this work form and the other, follows; Ctrl+Y again.
TEST_F(ScriptFormulaTest, UndoAndRedoOfATypedValueCarryTheDependants)
{
    ASSERT_TRUE(dir_.isValid());
    const QString source = Path("source.kwd");
    WriteSource(source);
    const QString steps = QStringLiteral("open \"%1\"\n"
                                         "click 350 420\n"      // A2: "20", caret at its end
                                         "type \"5\"\n"
                                         "click 1500 2500\n"    // the page outside
                                         "key z ctrl\n"
                                         "%2"
                                         "dump\n");
    struct Case {
        const char* name;
        const char* more;
        const char* a2;
        const char* a3;
        const char* other;
    };
    const Case cases[] = {
        {"undo", "", "20", "30", "60"},
        {"undo, redo", "key y ctrl\n", "205", "215", "430"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ToolResult run = Script(steps.arg(source, QString::fromUtf8(k.more)));
        ASSERT_EQ(run.rc, 0) << run.err.constData();
        const CellMap shown = CellsOf(run.out);
        EXPECT_EQ(shown.at("收入@TAB1@A2").first, k.a2);
        EXPECT_EQ(shown.at("收入@TAB1@A3").first, k.a3);
        EXPECT_EQ(shown.at("汇总@TAB2@A1").first, k.other);
    }
}

TEST_F(ScriptFormulaTest, WrongCellsAndParseErrorsFailTheLine)
{
    ASSERT_TRUE(dir_.isValid());
    const QString source = Path("source.kwd");
    WriteSource(source);
    struct Case {
        const char* lines;
        int rc;
        const char* error;   // the start of standard error
    };
    const Case cases[] = {
        {"cell NOTAB A1 \"1\"\n", 1, "line 2: no table NOTAB"},
        {"cell TAB1 C9 \"1\"\n", 1, "line 2: no cell C9 in table TAB1"},
        {"cell TAB1 A1\n", 1, "line 2: cell: wrong number of arguments"},
        // A formula that does not parse shows its message, which the script
        // must answer; the typed text stays.
        {"cell TAB1 A1 \"=(1\"\n", 1, "line 2: 缺少一个小括号\")\"!"},
        {"answer ok\ncell TAB1 A1 \"=(1\"\n", 0, ""},
    };
    for (const Case& c : cases) {
        const ToolResult r = Script(QStringLiteral("open \"%1\"\n").arg(source) + QString::fromUtf8(c.lines));
        EXPECT_EQ(r.rc, c.rc) << c.lines << r.err.constData();
        if (*c.error == 0)
            EXPECT_TRUE(r.err.isEmpty()) << c.lines << " gave " << r.err.constData();
        else
            EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QString::fromUtf8(c.error))) << c.lines << " gave "
                                                                                         << r.err.constData();
    }
}

// The script plays the host of a formula's field-value request: the cell
// shows the answer set with "field-answer" (none answers an empty text).
TEST_F(ScriptFormulaTest, FieldValueRequestShowsTheScriptedAnswer)
{
    ASSERT_TRUE(dir_.isValid());
    const QString source = Path("source.kwd");
    WriteSource(source);
    struct Case {
        const char* name;
        const char* lines;
        const char* shows;
    };
    const Case cases[] = {
        {"number", "field-answer \"42\"\ncell TAB1 B1 \"=GETSUBFIELDVALUE(\\\"emp\\\",\\\"pay\\\",2)+1\"\n", "43"},
        {"text with a condition",
         "record-condition \"ID=7\"\nfield-answer \"张三\"\n"
         "cell TAB1 B1 \"=GETSUBFIELDVALUE(\\\"emp\\\",\\\"name\\\",0)\"\n",
         "张三"},
        {"no answer", "cell TAB1 B1 \"=GETSUBFIELDVALUE(\\\"emp\\\",\\\"name\\\",0)\"\n", "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const ToolResult run =
            Script(QStringLiteral("open \"%1\"\n").arg(source) + QString::fromUtf8(k.lines) + QStringLiteral("dump\n"));
        ASSERT_EQ(run.rc, 0) << run.err.constData();
        EXPECT_EQ(CellsOf(run.out).at("收入@TAB1@B1").first, k.shows);
    }
    for (const char* line : {"field-answer\n", "record-condition \"a\" \"b\"\n"}) {
        const ToolResult r = Script(QString::fromUtf8(line));
        EXPECT_EQ(r.rc, 1) << line;
        EXPECT_TRUE(r.err.startsWith("line 1: ")) << r.err.constData();
    }
}

} // namespace
} // namespace lanmo
