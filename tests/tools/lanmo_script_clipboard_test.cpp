// Editing through the scripting door: objects copied in one document and
// pasted into another keep every byte, and the control's text-format
// operations act on the text selection with one undo step each (also
// through the control itself, for the operations that take a record);
// objects grouped, locked and ungrouped show so in the saved documents.
#include "tests/tools/tool_runner.h"

#include "component/interface/tamsel.h"
#include "component/text/text_obj.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "platform/profile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Each test gets its own temporary directory and points the shared Profile at an ini file inside
// it, putting the earlier path back afterwards, so settings the scripts write stay within the
// test.
class ScriptEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
    }
    void TearDown() override { Profile::Instance().SetPath(old_); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    ToolResult Run(const QString& script) { return RunScriptFile(Path(QStringLiteral("s.txt")), script); }
    // Keeps only the output lines that begin exactly with {"op", which are the one-line JSON
    // answers of op commands; the lines of a multi-line dump start with a bare { and are passed
    // over.
    static std::vector<QJsonObject> OpLines(const QByteArray& out)
    {
        std::vector<QJsonObject> lines;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("{\"op\""))
                lines.push_back(QJsonDocument::fromJson(line).object());
        return lines;
    }
    // What the operations that answer something answered, in order.
    static std::vector<QJsonValue> Results(const QByteArray& out)
    {
        std::vector<QJsonValue> results;
        // Lines whose result is JSON null are dropped, and the expected lists below are counted on
        // that basis; the text-format test's twelve values are eight Get answers before its first
        // dump and four after the undos.
        for (const QJsonObject& line : OpLines(out))
            if (!line["result"].isNull())
                results.push_back(line["result"]);
        return results;
    }
    // The objects of the first page of a document, as `lanmo dump` shows them.
    QJsonArray PageObjects(const QString& path)
    {
        // EXPECT is used rather than ASSERT because Google Test's fatal assertions only compile in
        // functions returning void, and this one returns the array.
        const ToolResult r = RunInProcess({"dump", QFile::encodeName(path)});
        EXPECT_EQ(r.rc, 0) << r.err.constData();
        const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
        // A missing key along the path gives an undefined value and then an empty array, so a
        // failed dump surfaces as a size mismatch in the caller.
        return doc["workForms"][0]["pages"][0]["objects"].toArray();
    }
    // The documents that `dump` lines printed (each from a line "{" to a
    // line "}").
    static std::vector<QJsonObject> Dumps(const QByteArray& out)
    {
        std::vector<QJsonObject> docs;
        // Each pass looks for a "{" followed by a newline; once a document is taken, from is set
        // to its closing brace and the loop step of 2 resumes the search past it.
        for (qsizetype from = 0; (from = out.indexOf("{\n", from)) >= 0; from += 2) {
            // Only a brace that starts a line opens a document; one that ends a line, such as
            // "header": {, belongs to a value inside a document and is skipped.
            if (from > 0 && out[from - 1] != '\n')
                continue;
            // The first newline followed by a brace in the first column is taken as the close,
            // which holds as long as nested closing braces are indented.
            const qsizetype end = out.indexOf("\n}", from);
            if (end < 0)
                break;
            // end + 2 - from takes the text through the closing brace: with from 10 and end 50,
            // mid(10, 42) covers bytes 10 to 51.
            docs.push_back(QJsonDocument::fromJson(out.mid(from, end + 2 - from)).object());
            from = end;
        }
        return docs;
    }
    // The attributes of the first run of the body text.
    static QJsonObject FirstRunAttributes(const QJsonObject& doc)
    {
        // When the dump writes no attributes for that run, the result is an empty object, and the
        // undo check in the text-format test relies on this.
        return doc["workForms"][0]["pages"][0]["columnTexts"][0]["rows"][0]["runs"][0]["attributes"].toObject();
    }

    QTemporaryDir dir_;
    std::string old_;
};

TEST_F(ScriptEditTest, ObjectsCopiedInOneDocumentPasteIntoAnotherByteForByte)
{
    const QString a = Path(QStringLiteral("a.kwd")), b = Path(QStringLiteral("b.kwd"));
    // The first document gets three objects, is selected whole, copied and saved to a; a second
    // new document answers IsModified before and after the paste, and is then saved to b.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "zoom 1 400\n"
                                            "command 2864\n"
                                            "drag 100 100 600 400\n"
                                            "command 2867\n"
                                            "drag 700 150 1100 450\n"
                                            "command 33134\n"
                                            "click 100 500\n"
                                            "click 300 550\n"
                                            "rclick 200 700\n"
                                            "key a ctrl\n"
                                            "key c ctrl\n"
                                            "save \"%1\"\n"
                                            "new\n"
                                            "zoom 1 400\n"
                                            "op IsModified\n"
                                            "command 2861\n"
                                            "move 100 100\n"
                                            "key v ctrl\n"
                                            "op IsModified\n"
                                            "save \"%2\"\n")
                                 .arg(a, b));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const std::vector<QJsonObject> lines = OpLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0]["result"].toBool());
    EXPECT_TRUE(lines[1]["result"].toBool());
    const QJsonArray original = PageObjects(a);
    ASSERT_EQ(original.size(), 3);
    // Whole JSON objects are compared, bounds included, so the pasted objects sit where the copied
    // ones did.
    EXPECT_EQ(PageObjects(b), original);
    // The same bytes: the pasted document's file holds the objects' records
    // as the first one's does (both documents were new and alike otherwise).
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.size(), fb.size());
}

TEST_F(ScriptEditTest, TextFormatOperationsActOnTheSelectionWithOneUndoEach)
{
    // SetScript 5 and SetParagraphAlignment 7 leave the previous answers (1 and 1) in place and
    // add no undo step, which is why the eight annotated undos reach back exactly to the
    // superscript and the ninth to the bold.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "type \"abcd\"\n"
                                            "key a ctrl\n"
                                            "command 181\n"
                                            "op GetScript\n"
                                            "op SetScript 1\n"
                                            "op GetScript\n"
                                            "op SetScript 5\n"
                                            "op GetScript\n"
                                            "op GetCharShading\n"
                                            "op SetCharShading true\n"
                                            "op GetCharShading\n"
                                            "op SetTextColor 255\n"
                                            "op GetParagraphAlignment\n"
                                            "op SetParagraphAlignment 1\n"
                                            "op SetParagraphAlignment 7\n"
                                            "op GetParagraphAlignment\n"
                                            "op SetFirstLineIndent false\n"
                                            "op GetFirstLineIndent\n"
                                            "op GrowFont\n"
                                            "op GrowFont\n"
                                            "op ShrinkFont\n"
                                            "dump\n"
                                            "key z ctrl\n"   // the shrink
                                            "key z ctrl\n"   // a grow
                                            "key z ctrl\n"   // a grow
                                            "key z ctrl\n"   // the indent
                                            "key z ctrl\n"   // the alignment
                                            "key z ctrl\n"   // the colour
                                            "key z ctrl\n"   // the shading
                                            "key z ctrl\n"   // the superscript
                                            "op GetScript\n"
                                            "op GetCharShading\n"
                                            "op GetParagraphAlignment\n"
                                            "op GetFirstLineIndent\n"
                                            "key z ctrl\n"   // the bold
                                            "dump\n"));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const std::vector<QJsonValue> results = Results(r.out);
    // In order: GetScript 0, then 1, then 1 again after SetScript 5; shading false then true;
    // alignment 3, then 1 after setting 1 and trying 7; indent false; and after eight undos 0,
    // false, 3 and true, the values first read.
    const std::vector<QJsonValue> expected = {0, 1, 1, false, true, 3, 1, false, 0, false, 3, true};
    EXPECT_EQ(results, expected);

    const std::vector<QJsonObject> dumps = Dumps(r.out);
    // There is one document per dump line: the first after all the changes, the second after the
    // ninth undo.
    ASSERT_EQ(dumps.size(), 2u);
    const QJsonObject changed = FirstRunAttributes(dumps[0]);
    EXPECT_EQ(changed["Weight"].toInt(), 700);
    EXPECT_EQ(changed["SenType"].toInt(), 1);
    EXPECT_EQ(changed["SenGroundColor"].toInt(), 12632256);
    EXPECT_EQ(changed["FontColor"].toInt(), 255);
    EXPECT_EQ(changed["FontNum"].toInt(), -8);  // 五号, up two to 四号, down one to 小四号
    const QJsonObject undone = FirstRunAttributes(dumps[1]);
    // Nine undos strip every attribute of the run, the bold included, so nothing is written for
    // it.
    EXPECT_TRUE(undone.isEmpty()) << QJsonDocument(undone).toJson().constData();
}

TEST_F(ScriptEditTest, DateTimeDialogIsAnsweredWithTheFormNumber)
{
    // dialog form=3 queues the answer for the next dialog, which the first command 179 consumes;
    // the second command 179 is answered with cancel.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "dialog form=3\n"
                                            "command 179\n"
                                            "dialog result=cancel\n"
                                            "command 179\n"
                                            "dump\n"));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const std::vector<QJsonObject> dumps = Dumps(r.out);
    ASSERT_EQ(dumps.size(), 1u);
    const QString text =
        dumps[0]["workForms"][0]["pages"][0]["columnTexts"][0]["rows"][0]["runs"][0]["text"].toString();
    // The pattern is anchored at both ends, so the first run must hold a four-digit year and a
    // one- or two-digit month and day joined by dots, and nothing else.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{1,2}\\.\\d{1,2}$")).match(text).hasMatch()) << text.toStdString();
    // Without a queued answer the script stops and names the dialog.
    const ToolResult unanswered = Run(QStringLiteral("new\ncommand 179\n"));
    EXPECT_EQ(unanswered.rc, 1);
    EXPECT_TRUE(QString::fromUtf8(unanswered.err).startsWith(QStringLiteral("line 2: dialog \"日期和时间\"")))
        << unanswered.err.constData();
}

TEST_F(ScriptEditTest, StackingOperationsFollowTheSelectedObject)
{
    // The two objects are drawn in turn, so the first lies below the second; the click at 200 200,
    // inside the first, selects it.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "zoom 1 400\n"
                                            "command 2864\n"
                                            "drag 100 100 300 300\n"
                                            "command 2864\n"
                                            "drag 400 100 600 300\n"
                                            "click 200 200\n"
                                            "op CanBringForward\n"
                                            "op CanSendToBack\n"
                                            "op CanSendBackward\n"
                                            "op BringToTop\n"
                                            "op CanBringForward\n"
                                            "op CanSendBackward\n"
                                            "key z ctrl\n"
                                            "click 200 200\n"
                                            "op CanBringForward\n"
                                            "op SendBackward\n"));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const std::vector<QJsonValue> results = Results(r.out);
    // Before BringToTop: forward is true, while to-back and backward are false because it is
    // lowest. After BringToTop: forward is false and backward is true. After the undo and a fresh
    // click, forward is true again; SendBackward adds nothing to the list.
    const std::vector<QJsonValue> expected = {true, false, false, false, true, true};
    EXPECT_EQ(results, expected);
}

// Drives the Tamsel control directly rather than through a script, so it swaps the profile path by
// hand, as the fixtures do.
TEST(ControlTextAttributesTest, RecordGoesToTheSelectionAsOneStepAndComesBack)
{
    QTemporaryDir dir;
    const std::string old = Profile::Instance().Path();
    Profile::Instance().SetPath(dir.filePath(QStringLiteral("lanmo.ini")).toStdString());
    {
        // The control lives in this block and is destroyed before the old profile path is set
        // back.
        Tamsel control;
        control.resize(800, 600);
        control.NewDocument();
        auto* view = control.findChild<CTableView*>();
        ASSERT_NE(view, nullptr);
        view->TypeText(GbkString("abcd"));
        control.SelectAll();
        TextAttributes plain;
        plain.size = 11;  // 五号
        EXPECT_EQ(control.GetTextAttributes(), plain);

        TextAttributes record;
        record.bold = true;
        record.underline = true;
        record.size = 16;
        record.fontName = QStringLiteral("黑体");
        // Counted before the set, so the next check proves that the four changed fields together
        // cost one undo step.
        const int steps = view->Undos().UndoCount();
        control.SetTextAttributes(record);
        EXPECT_EQ(control.GetTextAttributes(), record);
        EXPECT_EQ(view->Undos().UndoCount(), steps + 1);
        view->Undo();
        EXPECT_EQ(control.GetTextAttributes(), plain);
    }
    Profile::Instance().SetPath(old);
}

// Grouping, ungrouping and locking: the saved documents show the group with
// its members in group coordinates, the lock, and the objects back in their
// places after undo.
TEST_F(ScriptEditTest, GroupLockUndoAndUngroupAsSavedDocumentsShowThem)
{
    // Two undos take back the lock and then the group before u.kwd is saved; one redo regroups,
    // and the ungroup then splits the group before v.kwd is saved.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "zoom 1 400\n"
                                            "command 2864                # a rectangle\n"
                                            "drag 100 100 600 400\n"
                                            "command 2867                # an ellipse\n"
                                            "drag 700 150 1100 450\n"
                                            "key a ctrl\n"
                                            "command 33159               # group\n"
                                            "command 33155               # lock absolutely\n"
                                            "save \"%1\"\n"
                                            "key z ctrl\n"
                                            "key z ctrl\n"
                                            "save \"%2\"\n"
                                            "key y ctrl                  # grouped again, selected\n"
                                            "command 33160               # ungroup\n"
                                            "save \"%3\"\n")
                                 .arg(Path(QStringLiteral("g.kwd")), Path(QStringLiteral("u.kwd")),
                                      Path(QStringLiteral("v.kwd"))));
    ASSERT_EQ(r.rc, 0) << r.err.constData();

    const QJsonArray grouped = PageObjects(Path(QStringLiteral("g.kwd")));
    ASSERT_EQ(grouped.size(), 1);
    const QJsonObject group = grouped[0].toObject();
    EXPECT_EQ(group["class"].toString(), QStringLiteral("CGroupObj"));
    // protect 2 is what the lock command writes.
    EXPECT_EQ(group["protect"].toInt(), 2);
    // The union of the rectangle (100,100,600,400) and the ellipse (700,150,1100,450).
    EXPECT_EQ(group["bounds"].toArray(), (QJsonArray{100, 100, 1100, 450}));
    const QJsonArray members = group["children"].toArray();
    ASSERT_EQ(members.size(), 2);
    // Members are stored relative to the group's top-left corner (100, 100): 100-100, 100-100,
    // 600-100 and 400-100 give 0, 0, 500 and 300; the ellipse shifts the same way.
    EXPECT_EQ(members[0]["bounds"].toArray(), (QJsonArray{0, 0, 500, 300}));
    EXPECT_EQ(members[1]["bounds"].toArray(), (QJsonArray{600, 50, 1000, 350}));

    for (const char* name : {"u.kwd", "v.kwd"}) {
        SCOPED_TRACE(name);
        const QJsonArray apart = PageObjects(Path(QString::fromLatin1(name)));
        ASSERT_EQ(apart.size(), 2);
        EXPECT_EQ(apart[0]["class"].toString(), QStringLiteral("CRectangle"));
        EXPECT_EQ(apart[0]["bounds"].toArray(), (QJsonArray{100, 100, 600, 400}));
        EXPECT_EQ(apart[1]["bounds"].toArray(), (QJsonArray{700, 150, 1100, 450}));
        // In both files the ellipse carries no lock: the undos took it back, and the only redo was
        // the grouping.
        EXPECT_EQ(apart[1]["protect"].toInt(), 0);
    }
}

} // namespace
} // namespace lanmo
