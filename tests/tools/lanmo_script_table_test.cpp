// Tables driven through `lanmo script`: clicks choose and edit cells, typing
// goes into the current cell and is formatted when the cell is left,
// Shift-click selects cells, and the table commands (with their dialogs)
// change the table as one undo step each.
#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "component/model/tamsel_data.h"
#include "component/model/table_page.h"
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

namespace lanmo {
namespace {

// The 3 x 3 table of the document: cells 40 x 10 mm from (10, 15) mm, so
// cell (row r, column c) has its middle at (300 + 400 c, 200 + 100 r).
constexpr int kLeft = 100, kTop = 150, kWidth = 400, kHeight = 100;

QString Middle(int row, int column)
{
    return QStringLiteral("%1 %2").arg(kLeft + kWidth * column + kWidth / 2).arg(kTop + kHeight * row + kHeight / 2);
}

class ScriptTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
        RegisterAllClasses();
        // The table, its first cell formatted as money.
        FixedScaleView view(100, 96);
        CTamselData doc;
        auto table = CTableFrame::MakeGrid(3, 3, kWidth, kHeight, kLeft, kTop);
        table->CellAt(0, 0)->SetValueFormat(view, MakeCurrencyStyle());
        table->CellAt(2, 2)->SetText(view, Gbk("末"));
        doc.WorkForms().at(0)->GetPage(0)->AppendObject(std::move(table));
        doc_ = dir_.filePath(QStringLiteral("table.kwd"));
        ASSERT_TRUE(WriteDocumentFile(doc, doc_).ok());
    }
    void TearDown() override { Profile::Instance().SetPath(old_); }

    // Runs `steps` on the document, then dumps it; the table of the dump.
    QJsonObject Table(const QString& steps) { return Objects(steps).at(0)["table"].toObject(); }
    // The objects of the first page after `steps`.
    QJsonArray Objects(const QString& steps)
    {
        const ToolResult r = RunScriptFile(dir_.filePath(QStringLiteral("s.txt")),
                                           QStringLiteral("open \"%1\"\n%2dump\n").arg(doc_, steps));
        EXPECT_EQ(r.rc, 0) << r.err.constData();
        const QJsonObject dump = QJsonDocument::fromJson(r.out).object();
        EXPECT_FALSE(dump.isEmpty()) << r.out.constData();
        return dump["workForms"][0]["pages"][0]["objects"].toArray();
    }
    static QString Text(const QJsonObject& table, int row, int column)
    {
        for (const QJsonValue& c : table["cells"].toArray())
            if (c["row"].toInt() == row && c["column"].toInt() == column)
                return c["text"].toString();
        return QStringLiteral("<none>");
    }
    static QList<int> Ints(const QJsonValue& array)
    {
        QList<int> out;
        for (const QJsonValue& v : array.toArray())
            out << v.toInt();
        return out;
    }

    QTemporaryDir dir_;
    QString doc_;
    std::string old_;
};

TEST_F(ScriptTableTest, ClickTypeAndLeaveFormatsTheCell)
{
    // Typed into the money cell and a plain one; the click on the page
    // outside the table ends the editing, and the money cell formats.
    const QJsonObject t = Table(QStringLiteral("click %1\n"
                                               "type \"1234.5\"\n"
                                               "click %2\n"
                                               "type \"abc\"\n"
                                               "click 1500 2500\n")
                                    .arg(Middle(0, 0), Middle(1, 1)));
    EXPECT_EQ(Text(t, 0, 0), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(t["cells"][0]["rawText"].toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(Text(t, 1, 1), QStringLiteral("abc"));

    // Clicking the formatted cell shows the typed text again; what is typed
    // goes after it, and leaving formats the new value.
    const QJsonObject again = Table(QStringLiteral("click %1\n"
                                                   "type \"1234.5\"\n"
                                                   "click 1500 2500\n"
                                                   "click %1\n"
                                                   "type \"1\"\n"
                                                   "click %2\n")
                                        .arg(Middle(0, 0), Middle(2, 2)));
    EXPECT_EQ(Text(again, 0, 0), QStringLiteral("￥1,234.51"));
    EXPECT_EQ(Text(again, 2, 2), QStringLiteral("末"));

    // Typing in a cell is undone with the table it belongs to.
    const QJsonObject undone = Table(QStringLiteral("click %1\n"
                                                    "type \"abc\"\n"
                                                    "click 1500 2500\n"
                                                    "key z ctrl\n")
                                         .arg(Middle(1, 1)));
    EXPECT_EQ(Text(undone, 1, 1), QString());
    EXPECT_EQ(undone["cells"].toArray().size(), 9);
}

TEST_F(ScriptTableTest, ShiftClickSelectsAndMergeIsOneUndoStep)
{
    const QString select = QStringLiteral("click %1\nclick %2 shift\n").arg(Middle(0, 0), Middle(1, 1));
    // The four top-left cells merge into one: 6 cells, row lines of 2, 1 and 3.
    const QJsonObject merged = Table(select + QStringLiteral("command 2930\n"));
    EXPECT_EQ(merged["cells"].toArray().size(), 6);
    EXPECT_EQ(Ints(merged["rowLines"]), (QList<int>{2, 1, 3}));
    EXPECT_EQ(Ints(merged["cells"][0]["bounds"]), (QList<int>{0, 0, 800, 200}));
    // Undo puts the nine cells back; redo merges again.
    const QJsonObject undone = Table(select + QStringLiteral("command 2930\nkey z ctrl\n"));
    EXPECT_EQ(undone["cells"].toArray().size(), 9);
    const QJsonObject redone = Table(select + QStringLiteral("command 2930\nkey z ctrl\nkey y ctrl\n"));
    EXPECT_EQ(redone["cells"].toArray().size(), 6);
    // A click alone merges nothing.
    const QJsonObject single = Table(QStringLiteral("click %1\n").arg(Middle(0, 0)));
    EXPECT_EQ(single["cells"].toArray().size(), 9);
}

TEST_F(ScriptTableTest, RowColumnAndFormatCommands)
{
    struct Case {
        const char* what;
        QString steps;
        QList<int> rowLines;
        QList<int> columnLines;
        int format;
    } cases[] = {
        {"row before the first row comes after it", "command 2918\n", {3, 3, 3, 3}, {4, 4, 4}, -1},
        {"row after", "command 2919\n", {3, 3, 3, 3}, {4, 4, 4}, -1},
        {"column before", "command 2926\n", {4, 4, 4}, {3, 3, 3, 3}, -1},
        {"row deleted", "command 2928\n", {3, 3}, {2, 2, 2}, -1},
        {"column deleted", "command 2929\n", {2, 2, 2}, {3, 3}, -1},
        {"split into 2 rows and 3 columns", "dialog rows=2 columns=3\ncommand 2931\n", {5, 3, 3, 3},
         {4, 2, 2, 3, 3}, -1},
        {"split cancelled", "dialog rows=2 columns=3 result=cancel\ncommand 2931\n", {3, 3, 3}, {3, 3, 3}, -1},
        {"table format 14", "dialog format=14\ncommand 33073\n", {3, 3, 3}, {3, 3, 3}, 14},
        {"row inserted and undone", "command 2919\nkey z ctrl\n", {3, 3, 3}, {3, 3, 3}, -1},
    };
    for (const Case& c : cases) {
        const QJsonObject t = Table(QStringLiteral("click %1\n").arg(Middle(0, 0)) + c.steps);
        EXPECT_EQ(Ints(t["rowLines"]), c.rowLines) << c.what;
        EXPECT_EQ(Ints(t["columnLines"]), c.columnLines) << c.what;
        EXPECT_EQ(t["format"].toInt(), c.format) << c.what;
    }
    // Format 14 draws every edge solid and the border too.
    const QJsonObject grid = Table(QStringLiteral("click %1\ndialog format=14\ncommand 33073\n").arg(Middle(0, 0)));
    EXPECT_EQ(grid["border"]["style"].toInt(), 0);
    EXPECT_EQ(grid["cells"][0]["right"]["style"].toInt(), 0);
}

TEST_F(ScriptTableTest, ProtectedCellsTakeNoTyping)
{
    const QJsonObject t = Table(QStringLiteral("click %1\n"
                                               "command 33121\n"
                                               "type \"x\"\n"
                                               "click %2\n"
                                               "type \"y\"\n")
                                    .arg(Middle(1, 0), Middle(1, 1)));
    EXPECT_EQ(Text(t, 1, 0), QString());
    EXPECT_EQ(t["cells"][3]["protect"].toInt(), 1);
    EXPECT_EQ(Text(t, 1, 1), QStringLiteral("y"));
    // The same command again frees the cell.
    const QJsonObject freed = Table(QStringLiteral("click %1\ncommand 33121\ncommand 33121\ntype \"x\"\n")
                                        .arg(Middle(1, 0)));
    EXPECT_EQ(Text(freed, 1, 0), QStringLiteral("x"));
}

TEST_F(ScriptTableTest, ControlOperationsFollowTheCellSelection)
{
    const QString path = dir_.filePath(QStringLiteral("ops.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("open \"%1\"\n"
                           "op CanEqualize\nop CanSplitCell\n"
                           "click %2\n"
                           "op CanEqualize\nop CanSplitCell\nop CanMergeCells\nop CanDeleteRow\nop CanDeleteColumn\n"
                           "click %3 shift\n"
                           "op CanSplitCell\nop CanMergeCells\nop DeleteRow\n"
                           "op MergeCells\n"
                           "op CanSplitCell\n"
                           "op InsertRow 2\n"
                           "op DeleteRow\n"
                           "dump\n")
                .arg(doc_, Middle(0, 0), Middle(0, 1))
                .toUtf8());
    f.close();
    const ToolResult r = RunInProcess({"script", QFile::encodeName(path)});
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    QList<QJsonValue> results;
    QByteArray dump;
    for (const QByteArray& line : r.out.split('\n')) {
        if (line.startsWith("{\"op\""))
            results << QJsonDocument::fromJson(line).object()["result"];
        else
            dump += line + '\n';
    }
    const QList<QJsonValue> expected = {
        false, false,                    // no table selected
        true, true, false, true, true,   // one cell
        false, true, false,              // two cells: merge, but no delete
        QJsonValue(),                    // MergeCells
        true,                            // the merged cell alone
        QJsonValue(),                    // InsertRow after it: 4 rows
        true,                            // DeleteRow deletes it again
    };
    EXPECT_EQ(results, expected) << r.out.constData();
    const QJsonObject table =
        QJsonDocument::fromJson(dump).object()["workForms"][0]["pages"][0]["objects"][0]["table"].toObject();
    EXPECT_EQ(Ints(table["rowLines"]), (QList<int>{2, 3, 3}));
}

TEST_F(ScriptTableTest, ThePropertiesCommandOpensTheNumberPageOfTheCells)
{
    // In cell mode, "表元属性" (33158) opens "数字" on the current cell; what
    // is typed there then shows in the chosen format when the cell is left.
    // Cancelled, the cell keeps no format.
    for (const auto& [result, shown] : {std::pair{"", "1,234.5"}, std::pair{" result=cancel", "1234.5"}}) {
        const QJsonObject t = Table(QStringLiteral("click %1\n"
                                                   "dialog category=1 places=1 separators=1%2\n"
                                                   "command 33158\n"
                                                   "type \"1234.5\"\n"
                                                   "click 1500 2500\n")
                                        .arg(Middle(1, 1), QString::fromLatin1(result)));
        EXPECT_EQ(Text(t, 1, 1), QString::fromUtf8(shown)) << result;
        EXPECT_EQ(Text(t, 1, 0), QString()) << result;
    }
}

TEST_F(ScriptTableTest, TheLineToolsDrawAndEraseTableLines)
{
    // "绘制表格": a drag down the middle of the first column splits its
    // three cells; one undo takes the line back.
    const QString draw = QStringLiteral("command 2897\ndrag 300 153 300 447\n");
    const QJsonObject drawn = Table(draw);
    EXPECT_EQ(Ints(drawn["rowLines"]), (QList<int>{4, 4, 4}));
    EXPECT_EQ(Ints(drawn["columnLines"]), (QList<int>{3, 3, 3, 3}));
    // The script's window points come back to the page within a unit.
    EXPECT_NEAR(drawn["cells"][0]["bounds"][2].toInt(), 200, 2);
    const QJsonObject undone = Table(draw + QStringLiteral("key z ctrl\n"));
    EXPECT_EQ(Ints(undone["rowLines"]), (QList<int>{3, 3, 3}));
    // "擦表格线": a drag along the first column line (straightened, snapped)
    // hides the right edges of the first column's cells, and no others.
    const QJsonObject erased = Table(QStringLiteral("command 2898\ndrag 502 153 498 447\n"));
    EXPECT_EQ(erased["cells"].toArray().size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(erased["cells"][i]["right"]["style"].toInt(), i % 3 == 0 ? 5 : 0) << i;
        EXPECT_EQ(erased["cells"][i]["bottom"]["style"].toInt(), 0) << i;
    }
}

TEST_F(ScriptTableTest, SplittingTheTableIsOneUndoStep)
{
    // A click in the middle row and 2982 cut the table above that row: the
    // upper row stays, the two lower rows form a second table below it.
    const QString split = QStringLiteral("click %1\ncommand 2982\n").arg(Middle(1, 1));
    const QJsonArray objects = Objects(split);
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject upper = objects.at(0)["table"].toObject();
    const QJsonObject lower = objects.at(1)["table"].toObject();
    EXPECT_EQ(Ints(upper["rowLines"]), (QList<int>{3}));
    EXPECT_EQ(Ints(lower["rowLines"]), (QList<int>{3, 3}));
    EXPECT_EQ(Text(lower, 1, 2), QStringLiteral("末"));
    // 33118 cuts at the column line instead.
    const QJsonArray columns = Objects(QStringLiteral("click %1\ncommand 33118\n").arg(Middle(1, 2)));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(Ints(columns.at(1)["table"]["columnLines"]), (QList<int>{3}));
    // One undo gives the single table back; redo splits it again.
    const QJsonArray undone = Objects(split + QStringLiteral("key z ctrl\n"));
    ASSERT_EQ(undone.size(), 1);
    EXPECT_EQ(Ints(undone.at(0)["table"]["rowLines"]), (QList<int>{3, 3, 3}));
    EXPECT_EQ(Objects(split + QStringLiteral("key z ctrl\nkey y ctrl\n")).size(), 2);
}

} // namespace
} // namespace lanmo
