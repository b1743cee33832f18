// `lanmo script`: scripts of commands against a real page view, through the
// tool's own entry point and as the built program.
#include "tests/tools/tool_runner.h"
#include "tools/lanmo_script.h"

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Each test gets its own temporary folder, and the profile singleton is pointed at an ini file
// inside it while the test runs. Anything the script writes to its settings therefore stays in
// that folder and cannot carry over into the next test.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old path has to be read before SetPath overwrites it, so that TearDown can put it
        // back.
        old_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
    }
    // Without this restore, later tests in the same process would keep using a profile path inside
    // dir_, which QTemporaryDir removes when the fixture is destroyed.
    void TearDown() override { Profile::Instance().SetPath(old_); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Every call passes the same file name, s.txt, so each Run in a test hands RunScriptFile a new
    // script under the path of the one before.
    ToolResult Run(const QString& script) { return RunScriptFile(Path(QStringLiteral("s.txt")), script); }
    // The JSON lines the script printed, and the dump (the last JSON document).
    static std::vector<QJsonObject> Lines(const QByteArray& out)
    {
        // Only output lines that begin exactly with {"op" are kept, in the order printed. These
        // are the compact one-line results of op commands. Dump lines and lines with leading
        // blanks do not match and are skipped.
        std::vector<QJsonObject> lines;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("{\"op\""))
                lines.push_back(QJsonDocument::fromJson(line).object());
        return lines;
    }

    QTemporaryDir dir_;
    std::string old_;
};

// Quotes hold a word together and keep # inside it. A backslash escapes a quote or a backslash. An
// empty quoted string still counts as a word. A line with only a comment succeeds with no words,
// and an unclosed quote fails.
TEST(ScriptLineTest, WordsQuotesAndComments)
{
    struct Case {
        const char* line;
        QStringList words;
        bool ok;
    };
    const Case cases[] = {
        {"click 100 200 shift", {"click", "100", "200", "shift"}, true},
        {"  type \"a b\"  # a comment", {"type", "a b"}, true},
        {"type \"say \\\"hi\\\" \\\\ there\"", {"type", "say \"hi\" \\ there"}, true},
        {"type \"#not a comment\"", {"type", "#not a comment"}, true},
        {"answer \"\"", {"answer", ""}, true},
        {"# only a comment", {}, true},
        {"type \"open", {}, false},
    };
    for (const Case& c : cases) {
        QStringList words;
        QString error;
        // For a failing case the words are not compared; the test only checks that an error text
        // was set.
        EXPECT_EQ(SplitScriptLine(QString::fromUtf8(c.line), words, error), c.ok) << c.line;
        if (c.ok)
            EXPECT_EQ(words, c.words) << c.line;
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

// Trace: "abc中文" is typed, Shift+Left selects 文, and Backspace removes it. GetPageCount gives 1,
// AddBlankPage makes it 2, and GetZoom gives the 100 set by "zoom 1 100". IsModified is true
// before the save and false after the file is opened again.
TEST_F(ScriptTest, TypingSavingAndOperationsThroughTheView)
{
    const QString doc = Path(QStringLiteral("out.kwd"));
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "zoom 1 100\n"
                                            "type \"abc中文\"\n"
                                            "key left shift\n"
                                            "key backspace\n"
                                            "op GetPageCount\n"
                                            "op AddBlankPage\n"
                                            "op GetPageCount\n"
                                            "op GetZoom\n"
                                            "op IsModified\n"
                                            "save \"%1\"\n"
                                            "open \"%1\"\n"
                                            "op IsModified\n"
                                            "dump\n")
                                 .arg(doc));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    const std::vector<QJsonObject> lines = Lines(r.out);
    // Six op lines come from GetPageCount, AddBlankPage, GetPageCount, GetZoom and IsModified
    // twice. save, open and dump print no line that starts with {"op".
    ASSERT_EQ(lines.size(), 6u) << r.out.constData();
    // Comparing the whole object checks that the op name is echoed back and that the line has no
    // other keys.
    EXPECT_EQ(lines[0], (QJsonObject{{"op", "GetPageCount"}, {"result", 1}}));
    // QJsonValue() is Null, and a missing key would read as Undefined. So AddBlankPage's line must
    // hold an explicit null result.
    EXPECT_EQ(lines[1]["result"], QJsonValue());
    EXPECT_EQ(lines[2]["result"].toInt(), 2);
    EXPECT_EQ(lines[3]["result"].toInt(), 100);
    EXPECT_EQ(lines[4]["result"].toBool(), true);
    EXPECT_EQ(lines[5]["result"].toBool(), false);
    // The dump of the document read back holds the typed text less the
    // selected last character.
    EXPECT_TRUE(r.out.contains("\"text\": \"abc\"")) << r.out.constData();
    // Both strings are matched as complete JSON text values, so the dump holds "abc" and "中" as
    // separate text entries.
    EXPECT_TRUE(r.out.contains("\"text\": \"中\""));
    // 文 must be absent from the whole output, op lines included. This shows the Backspace removed
    // the selected character.
    EXPECT_FALSE(r.out.contains("文"));
}

TEST_F(ScriptTest, AClickInPageUnitsPlacesTheCaret)
{
    // A click on empty page area places the caret: the text typed after it
    // goes in front of what is there.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "type \"world\"\n"
                                            "click 201 205\n"
                                            "type \"hello \"\n"
                                            "dump\n"));
    // "hello world" can appear only if the click at (201, 205) put the caret in front of the
    // "world" typed earlier.
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("hello world")) << r.out.constData();
}

TEST_F(ScriptTest, ToolCommandsAndMouseGesturesDrawShapes)
{
    // A rectangle drag, a click that makes nothing, and a polyline of three
    // clicks ended by a right click (zoom 400 %: page units come back exact).
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "zoom 1 400\n"
                                            "command 2864\n"
                                            "drag 100 100 600 400\n"
                                            "command 2864\n"
                                            "click 50 50\n"
                                            "command 33134\n"
                                            "click 100 500\n"
                                            "click 300 550\n"
                                            "click 200 700\n"
                                            "rclick 250 750\n"
                                            "dump\n"));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    // simplified() joins the pretty-printed dump into one line with single spaces, so arrays that
    // span several lines can be matched as "[ 100, 100, 600, 400 ]".
    const QByteArray out = r.out.simplified();
    // Exactly one rectangle: the second 2864 followed by a plain click at (50, 50), with no drag,
    // must create none.
    EXPECT_EQ(out.count("\"class\": \"CRectangle\""), 1) << r.out.constData();
    EXPECT_TRUE(out.contains("\"bounds\": [ 100, 100, 600, 400 ]")) << r.out.constData();
    EXPECT_EQ(out.count("\"class\": \"CPolyLine\""), 1);
    // The right click at (250, 750) ends the polyline without adding a fourth point.
    EXPECT_TRUE(out.contains("\"points\": [ [ 100, 500 ], [ 300, 550 ], [ 200, 700 ] ]")) << r.out.constData();
}

TEST_F(ScriptTest, FailingLinesStopWithTheirNumberAndReason)
{
    struct Case {
        QString script;
        QString error;   // the start of stderr
    };
    const Case cases[] = {
        {QStringLiteral("new\nfrobnicate\n"), QStringLiteral("line 2: unknown command frobnicate")},
        {QStringLiteral("new\n\n# c\nop NoSuchThing\n"), QStringLiteral("line 4: op: no operation NoSuchThing")},
        {QStringLiteral("new\nop GetZoom 3\n"), QStringLiteral("line 2: op GetZoom: takes 0 argument(s)")},
        {QStringLiteral("new\ncommand 57636\n"), QStringLiteral("line 2: command 57636 is not built yet")},
        {QStringLiteral("new\ncommand 57643\n"), QStringLiteral("line 2: command 57643 is disabled")},
        {QStringLiteral("new\ncommand 12\n"), QStringLiteral("line 2: command 12 is not a command number")},
        {QStringLiteral("new\ntype \"x\"\nop SetFilePassword\n"), QStringLiteral("line 3: dialog \"文件密码\"")},
        {QStringLiteral("open \"%1\"\n").arg(Path(QStringLiteral("missing.kwd"))), QStringLiteral("line 1: ")},
        {QStringLiteral("new\nkey hyper\n"), QStringLiteral("line 2: unknown key hyper")},
        {QStringLiteral("type \"x\n"), QStringLiteral("line 1: unterminated quote")},
        // A folder in the way: the save fails even when its message box is
        // answered (the folder itself exists).
        {QStringLiteral("new\nanswer ok\nexport \"%1\"\n").arg(Path(QStringLiteral("folder.kwd"))),
         QStringLiteral("line 3: cannot write")},
    };
    // mkdir succeeds because dir_ is fresh for each test. The export case depends on this folder
    // sitting at its target path.
    ASSERT_TRUE(QDir(Path(QString())).mkdir(QStringLiteral("folder.kwd")));
    for (const Case& c : cases) {
        const ToolResult r = Run(c.script);
        // Any case with a different exit code is reported together with its script.
        EXPECT_EQ(r.rc, 1) << c.script.toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(c.error)) << r.err.constData() << " for " << c.script.toStdString();
    }
}

TEST_F(ScriptTest, QueuedAnswersAndDialogsAreUsed)
{
    const QString doc = Path(QStringLiteral("pw.kwd"));
    // Each queued answer waits for a later prompt. The one queued just before open supplies the
    // password of the reopened file, and "secret text" in the dump shows the file was read back.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "type \"secret text\"\n"
                                            "dialog password=abc\n"
                                            "answer abc\n"
                                            "op SetFilePassword\n"
                                            "save \"%1\"\n"
                                            "new\n"
                                            "answer abc\n"
                                            "open \"%1\"\n"
                                            "dump\n")
                                 .arg(doc));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("secret text"));
}

TEST_F(ScriptTest, ExportWritesACopyThatOpensBack)
{
    const QString doc = Path(QStringLiteral("copy.kwd"));
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "type \"copied text\"\n"
                                            "export \"%1\"\n"
                                            "answer no\n"   // a copy: the document stays modified
                                            "new\n"
                                            "open \"%1\"\n"
                                            "dump\n")
                                 .arg(doc));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("copied text")) << r.out.constData();
}

TEST_F(ScriptTest, CtrlZAndCtrlYUndoAndRedoTyping)
{
    // Keys, the command number and the interface operations all reach the
    // view's undo manager; a new document starts with empty lists.
    const ToolResult r = Run(QStringLiteral("new\n"
                                            "type \"abc\"\n"
                                            "key tab\n"
                                            "key enter\n"
                                            "type \"文\"\n"
                                            "key z ctrl\n"
                                            "key z ctrl\n"
                                            "command 57643\n"
                                            "key y ctrl\n"
                                            "op Undo\n"
                                            "op Redo\n"
                                            "dump\n"
                                            "answer no\n"
                                            "new\n"
                                            "command 57643\n"));
    // The run fails only on its last script line. The dump printed earlier is still in stdout, so
    // the checks on out below remain meaningful.
    EXPECT_EQ(r.rc, 1);
    // The tab survives in the text as four blanks after "abc", and the undone 文 never returns.
    EXPECT_TRUE(r.out.contains("\"text\": \"abc    \"")) << r.out.constData();
    EXPECT_FALSE(r.out.contains("文"));
    // stderr is compared whole: only the one message about the second document's disabled command,
    // ending in a newline.
    EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("line 15: command 57643 is disabled\n"));
}

TEST_F(ScriptTest, ReflowOptionLaysTheTextOutAgain)
{
    // A document with text, saved by a script; dump --reflow --layout
    // gives the same rows as a plain dump of a document laid out when saved.
    const QString doc = Path(QStringLiteral("r.kwd"));
    // One long paragraph of 300 copies of a single character is saved, so the layout dumps below
    // have text to lay out.
    ASSERT_EQ(Run(QStringLiteral("new\ntype \"%1\"\nsave \"%2\"\n").arg(QString(300, QChar(0x6587)), doc)).rc, 0);
    const ToolResult plain = RunInProcess({"dump", QFile::encodeName(doc), "--layout"});
    const ToolResult reflowed = RunInProcess({"dump", QFile::encodeName(doc), "--layout", "--reflow"});
    ASSERT_EQ(plain.rc, 0);
    ASSERT_EQ(reflowed.rc, 0) << reflowed.err.constData();
    // The reflowed layout must match the saved layout byte for byte.
    EXPECT_EQ(plain.out, reflowed.out);
    // new rejects --reflow with rc 2, while convert accepts it, as the next check shows.
    EXPECT_EQ(RunInProcess({"new", QFile::encodeName(Path("n.kwd")), "--reflow"}).rc, 2);
    const ToolResult converted =
        RunInProcess({"convert", QFile::encodeName(doc), QFile::encodeName(Path("c.txt")), "--reflow"});
    EXPECT_EQ(converted.rc, 0) << converted.err.constData();
}

TEST_F(ScriptTest, ContextMenusTakeTheirItemFromTheQueuedAnswers)
{
    struct Case {
        const char* last;     // the lines after a rectangle is drawn and selected
        int rc;
        const char* err;
        int rectangles;
    };
    const Case cases[] = {
        {"answer \"删除\"\nrclick 300 250\n", 0, "", 0},
        {"answer cancel\nrclick 300 250\n", 0, "", 1},
        {"rclick 300 250\n", 1, "line 5: context menu: ", 1},
        {"answer \"没有\"\nrclick 300 250\n", 1, "line 6: context menu has no item \"没有\"", 1},
    };
    for (const Case& c : cases) {
        // The prefix draws the rectangle from (100, 100) to (600, 400), and the right click at
        // (300, 250) falls inside it.
        const ToolResult r = Run(QStringLiteral("new\nzoom 1 400\ncommand 2864\ndrag 100 100 600 400\n") +
                                 QString::fromUtf8(c.last) + QStringLiteral("dump\n"));
        EXPECT_EQ(r.rc, c.rc) << c.last << r.err.constData();
        // The rectangle count is checked only for runs that succeed, because failed runs stop
        // before the dump.
        if (c.rc == 0)
            EXPECT_EQ(r.out.count("\"class\": \"CRectangle\""), c.rectangles) << c.last;
        else
            EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QString::fromUtf8(c.err))) << r.err.constData();
    }
}

// A text box's own context-menu item "文字框属性(&O)..." opens its sheet: the
// queued dialog values are applied, and without them the script stops there.
TEST_F(ScriptTest, TextBoxContextMenuItemOpensItsSheet)
{
    struct Case {
        const char* dialog;   // the line before the right click
        int rc;
        const char* found;    // in the dump, or in the error
    };
    const Case cases[] = {
        {"dialog page=0 left=20 top=30 width=40 height=15 name=标题框\n", 0, "标题框"},
        {"", 1, "文字框属性"},
    };
    for (const Case& c : cases) {
        // The drag spans (300, 1500) to (800, 1800), so the right click at (550, 1650) lands on
        // its middle point.
        const ToolResult r = Run(QStringLiteral("new\ncommand 2884\ndrag 300 1500 800 1800\n") +
                                 QString::fromUtf8(c.dialog) +
                                 QStringLiteral("answer \"文字框属性(&O)...\"\nrclick 550 1650\ndump\n"));
        EXPECT_EQ(r.rc, c.rc) << c.dialog << r.err.constData();
        // On success the new name must appear in the dump. On failure the error must name the
        // sheet that had no queued values.
        EXPECT_TRUE((c.rc == 0 ? r.out : r.err).contains(c.found)) << r.out.constData() << r.err.constData();
    }
}

TEST_F(ScriptTest, KeysInAnOpenedDocumentStartAtTheBeginningOfItsText)
{
    // The body text read from the file has no caret until the text tool
    // gives it one: typing, caret keys and deleting all start at its
    // beginning, without a click first.
    const struct {
        const char* lines;
        const char* text;
    } cases[] = {
        {"type \"x\"\n", "xabc"},
        {"key Right\ntype \"x\"\n", "axbc"},
        {"key End\ntype \"x\"\n", "abcx"},
        {"key Delete\n", "bc"},
    };
    const QString doc = Path(QStringLiteral("t.kwd"));
    // Each case saves "abc", reopens it and applies its lines. Right moves one place, so x lands
    // after a. End puts it after c. Delete removes the a.
    for (const auto& c : cases) {
        const ToolResult r = Run(QStringLiteral("new\n"
                                                "type \"abc\"\n"
                                                "save \"%1\"\n"
                                                "open \"%1\"\n"
                                                "%2"
                                                "dump\n")
                                     .arg(doc, QString::fromUtf8(c.lines)));
        ASSERT_EQ(r.rc, 0) << c.lines << r.err.constData();
        EXPECT_TRUE(r.out.contains(QByteArray("\"text\": \"") + c.text + "\"")) << c.lines << r.out.constData();
    }
}

// The examples of `lanmo script --help`: an example starts at a line
// "  N. title", its script lines are indented by four blanks.
std::vector<std::pair<QString, QString>> HelpExamples(const QByteArray& help)
{
    std::vector<std::pair<QString, QString>> examples;
    // inExamples turns on at the first line that starts with "examples" and never turns off. Lines
    // before it are ignored, and so is that line itself.
    bool inExamples = false;
    for (const QString& line : QString::fromUtf8(help).split(QLatin1Char('\n'))) {
        // A title needs two leading blanks, a digit at index 2, and ". " after index 2; "  1.
        // Draw" becomes the title "1. Draw". Script lines have index 2 blank, so they reach the
        // last branch. They lose their four blanks and gain a newline, and lines with other
        // indentation are skipped without ending the example.
        if (line.startsWith(QLatin1String("examples")))
            inExamples = true;
        else if (!inExamples)
            continue;
        else if (line.size() > 4 && line.startsWith(QLatin1String("  ")) && line[2].isDigit() &&
                 line.indexOf(QLatin1String(". ")) > 2)
            examples.emplace_back(line.trimmed(), QString());
        else if (!examples.empty() && line.startsWith(QLatin1String("    ")))
            examples.back().second += line.mid(4) + QLatin1Char('\n');
    }
    return examples;
}

// The built program runs `script` in a fresh folder of its own (also its
// profile's), as a user runs it there: rc -1 when it crashed.
ToolResult RunScriptProgram(const QByteArray& script)
{
    // The folder is removed when the function returns, after the program has finished or timed
    // out.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("steps.txt")));
    // If the script cannot be written, a default ToolResult is returned and the program is not
    // started.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(script);
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display. Pointing XDG_CONFIG_HOME at
    // the temporary folder keeps the user's own configuration out of the run.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    p.setProcessEnvironment(env);
    // The working directory makes the relative "steps.txt" argument resolve to the file written
    // above.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(LANMO_TOOL_PATH), {QStringLiteral("script"), QStringLiteral("steps.txt")});
    ToolResult r;
    // After 60 seconds the default result is returned without output. The QProcess destructor then
    // kills the program if it is still running.
    if (!p.waitForFinished(60000))
        return r;
    // A crash gives QProcess::CrashExit, which maps to -1. Any normal exit passes its own code
    // through.
    r.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

TEST(ScriptProgramTest, EveryExampleOfTheHelpRunsInAnEmptyFolder)
{
    const ToolResult help = RunExternal(QStringLiteral(LANMO_TOOL_PATH), {QStringLiteral("script"), QStringLiteral("--help")});
    // A failure here stops the test before any example runs.
    ASSERT_EQ(help.rc, 0) << help.err.constData();
    EXPECT_TRUE(help.out.startsWith("usage: lanmo script SCRIPT"));
    // The dialogs' fields are listed with the language.
    EXPECT_TRUE(help.out.contains("newPassword confirmPassword"));
    const auto examples = HelpExamples(help.out);
    // At least four examples must be found, so an empty or unparsed help text fails here rather
    // than passing with no examples run.
    ASSERT_GE(examples.size(), 4u) << help.out.constData();
    for (const auto& [title, script] : examples) {
        // The title names the failing example in every assertion message inside the loop.
        SCOPED_TRACE(title.toStdString());
        ASSERT_FALSE(script.isEmpty());
        // Each example runs in its own empty folder, so no example can rely on files left by
        // another.
        const ToolResult r = RunScriptProgram(script.toUtf8());
        EXPECT_EQ(r.rc, 0) << r.err.constData() << "\n" << script.toStdString();
    }
}

TEST(ScriptProgramTest, TheBuiltProgramRunsAScript)
{
    const ToolResult r = RunScriptProgram("new\ntype \"abc\"\nop GetPageCount\nop NoSuch\n");
    EXPECT_EQ(r.rc, 1);
    // Only the op before the failing line prints anything, as one compact JSON line. Typing prints
    // nothing.
    EXPECT_EQ(r.out, QByteArray("{\"op\":\"GetPageCount\",\"result\":1}\n"));
    // The op line is the fourth script line, and the run stops there with rc 1.
    EXPECT_EQ(r.err, QByteArray("line 4: op: no operation NoSuch\n"));
}

} // namespace
} // namespace lanmo
