// `lanmo script` lines that reach the header and footer, page-number,
// watermark, picture and embedded-object commands, checked in the saved
// document as `lanmo dump` shows it.
#include "tests/tools/tool_runner.h"
#include "tools/lanmo_script.h"

#include "platform/profile.h"
#include "tests/component/draw/metafile_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Like the editing tests' fixture, it gives each test a temporary directory with a profile ini
// inside it and restores the earlier profile path in TearDown.
class ScriptDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = Profile::Instance().Path();
        Profile::Instance().SetPath(dir_.filePath(QStringLiteral("lanmo.ini")).toStdString());
    }
    void TearDown() override { Profile::Instance().SetPath(old_); }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Writes the bytes into dir_ under the given name, replacing any file already there, so
    // scripts can refer to it by its full path.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    ToolResult Run(const QString& script)
    {
        return RunScriptFile(Path(QStringLiteral("s.txt")), script);
    }
    // The first work form of a saved document as `lanmo dump` prints it.
    QJsonObject DumpForm(const QString& name)
    {
        const ToolResult r = RunInProcess({"dump", QFile::encodeName(Path(name))});
        EXPECT_EQ(r.rc, 0) << r.err.constData();
        // Takes the first entry of the work forms array; when the array is empty, at(0) is
        // undefined and the result is an empty object, which the callers' checks then fail on.
        return QJsonDocument::fromJson(r.out).object()[QStringLiteral("workForms")].toArray().at(0).toObject();
    }

    QTemporaryDir dir_;
    std::string old_;
};

TEST_F(ScriptDrawTest, DecorationsAndPicturesThroughTheirCommands)
{
    // The metafile's extent is twice as wide as it is high, which is why the picture inserted at
    // natural size spans 254 x 127.
    Write(QStringLiteral("halves.wmf"), test::RedBlueHalves().Placeable(0, 0, 1440, 720, 1440));
    // The first answer ok queues the confirmation for the footer deletion, which the undo then
    // takes back, and two blank pages make three pages in all. Each dialog line queues the answers
    // for the next command, and the second answer ok acknowledges the message with which command
    // 57856 is refused.
    const ToolResult r = Run(QStringLiteral(
                                 "new\n"
                                 "command 33122                     # a header, being edited\n"
                                 "type \"岚墨页眉\"\n"
                                 "command 33123                     # a footer\n"
                                 "type \"页脚\"\n"
                                 "answer ok\n"
                                 "command 33123                     # deleted after asking\n"
                                 "key z ctrl                        # and back\n"
                                 "op AddBlankPage\n"
                                 "op AddBlankPage\n"
                                 "dialog format=2 position=4 first=5 numberFirst=0 total=1\n"
                                 "command 33124\n"
                                 "dialog text=保密 size=0 horizontal=1\n"
                                 "command 41704\n"
                                 "page 1\n"
                                 "dialog path=%1\n"
                                 "command 2853                      # the picture at its natural size\n"
                                 "op InsertPictureFile 1000 1000 1300 1200 %1   # the control's door\n"
                                 "command 2884                      # the text-box tool\n"
                                 "drag 300 1500 800 1800\n"
                                 "answer ok\n"
                                 "command 57856                     # refused with a message\n"
                                 "save %2\n")
                                 .arg(Path(QStringLiteral("halves.wmf")), Path(QStringLiteral("out.kwd"))));
    ASSERT_EQ(r.rc, 0) << r.err.constData();

    const QJsonObject form = DumpForm(QStringLiteral("out.kwd"));
    ASSERT_TRUE(form[QStringLiteral("header")].isObject()) << QJsonDocument(form).toJson().constData();
    EXPECT_TRUE(QJsonDocument(form[QStringLiteral("header")].toObject()).toJson().contains("岚墨页眉"));
    ASSERT_TRUE(form[QStringLiteral("footer")].isObject());
    EXPECT_TRUE(QJsonDocument(form[QStringLiteral("footer")].toObject()).toJson().contains("页脚"));
    EXPECT_EQ(form[QStringLiteral("pageNumberFormat")].toInt(), 2);
    const QJsonObject watermark = form[QStringLiteral("watermark")].toObject();
    EXPECT_EQ(watermark[QStringLiteral("text")].toString(), QStringLiteral("保密"));
    // size=0 in the dialog answer is saved as 6000.
    EXPECT_EQ(watermark[QStringLiteral("size")].toInt(), 6000);
    EXPECT_EQ(watermark[QStringLiteral("horizontal")].toInt(), 1);
    const QJsonArray pages = form[QStringLiteral("pages")].toArray();
    // The new document's page plus the two blank ones.
    ASSERT_EQ(pages.size(), 3);
    // With numberFirst=0, the first page gets format 0, while the third counts on to 6 of 6.
    EXPECT_EQ(pages[0].toObject()[QStringLiteral("pageNumber")].toObject()[QStringLiteral("format")].toInt(), 0);
    const QJsonObject third = pages[2].toObject()[QStringLiteral("pageNumber")].toObject();
    EXPECT_EQ(third[QStringLiteral("number")].toInt(), 6);
    EXPECT_EQ(third[QStringLiteral("total")].toString(), QStringLiteral("6"));
    // A metafile frame 254 x 127 at the text area's corner, and the one the
    // control placed in its rectangle.
    const QJsonArray objects = pages[0].toObject()[QStringLiteral("objects")].toArray();
    // In insertion order: the natural-size picture, the one placed by InsertPictureFile, and the
    // text frame; the refused command added nothing.
    ASSERT_EQ(objects.size(), 3);
    EXPECT_TRUE(QJsonDocument(objects[2].toObject()).toJson().contains("CTextFrame"));
    // Compact JSON has no spaces, so the bounds can be searched for as a literal array.
    const QByteArray placed = QJsonDocument(objects[1].toObject()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(placed.contains("CWMFFrame")) << placed.constData();
    EXPECT_TRUE(placed.contains("[1000,1000,1300,1200]")) << placed.constData();
    const QByteArray picture = QJsonDocument(objects[0].toObject()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(picture.contains("CWMFFrame")) << picture.constData();
    // The text area's corner (200, 200) plus the 254 x 127 frame gives 200 + 254 = 454 and 200 +
    // 127 = 327.
    EXPECT_TRUE(picture.contains("[200,200,454,327]")) << picture.constData();
}

TEST_F(ScriptDrawTest, TextFrameSheetThroughTheObjectPropertiesCommand)
{
    // The position page and the appearance page are answered in two separate commands, with a save
    // after each; one undo then takes back only the appearance, and a text circle is drawn last.
    const ToolResult r = Run(QStringLiteral(
                                 "new\n"
                                 "command 2884                      # the text-box tool\n"
                                 "drag 300 1500 800 1800            # the new box stays selected\n"
                                 "dialog page=0 left=20 top=30 width=40 height=15 name=标题框 noPrint=1\n"
                                 "command 33158                     # \"文字框属性\": the position page\n"
                                 "save %1\n"
                                 "dialog page=1 border=102 sides=1010 transparent=0 fillColor=65280\n"
                                 "command 33158                     # the appearance page\n"
                                 "save %2\n"
                                 "key z ctrl                        # one step back\n"
                                 "save %3\n"
                                 "command 33114                     # the text-circle tool\n"
                                 "drag 300 2500 800 2700\n"
                                 "save %4\n")
                                 .arg(Path(QStringLiteral("moved.kwd")), Path(QStringLiteral("framed.kwd")),
                                      Path(QStringLiteral("undone.kwd")), Path(QStringLiteral("circle.kwd"))));
    ASSERT_EQ(r.rc, 0) << r.err.constData();
    // Dumps the named file, expects a single object on its first page, and returns that object as
    // compact JSON so whole objects can be compared byte for byte.
    const auto frame = [&](const char* name) {
        const QJsonArray objects = DumpForm(QString::fromLatin1(name))[QStringLiteral("pages")]
                                       .toArray()
                                       .at(0)
                                       .toObject()[QStringLiteral("objects")]
                                       .toArray();
        EXPECT_EQ(objects.size(), 1);
        return QJsonDocument(objects.at(0).toObject()).toJson(QJsonDocument::Compact);
    };
    const QByteArray moved = frame("moved.kwd");
    // Dialog values come out ten times larger: left 20 and top 30 give 200 and 300, and width 40
    // and height 15 put the far corner at 600 and 450.
    EXPECT_TRUE(moved.contains("[200,300,600,450]")) << moved.constData();
    EXPECT_TRUE(moved.contains("标题框")) << moved.constData();
    const QByteArray framed = frame("framed.kwd");
    EXPECT_TRUE(framed.contains("[200,300,600,450]")) << framed.constData();
    // The appearance page changed the object but not its place.
    EXPECT_NE(framed, moved);
    // One undo takes back the whole appearance change in a single step, leaving exactly the
    // positioned frame.
    EXPECT_EQ(frame("undone.kwd"), moved);
    const QJsonArray withCircle = DumpForm(QStringLiteral("circle.kwd"))[QStringLiteral("pages")]
                                      .toArray()
                                      .at(0)
                                      .toObject()[QStringLiteral("objects")]
                                      .toArray();
    ASSERT_EQ(withCircle.size(), 2);
    // The new one first: a circle 500 across (the drag was 500 x 200).
    const QJsonObject circle = withCircle.at(0).toObject()[QStringLiteral("frameKind")].toInt() == 1
                                   ? withCircle.at(0).toObject()
                                   : withCircle.at(1).toObject();
    const QByteArray bytes = QJsonDocument(circle).toJson(QJsonDocument::Compact);
    EXPECT_EQ(circle[QStringLiteral("frameKind")].toInt(), 1) << bytes.constData();
    const QJsonArray b = circle[QStringLiteral("bounds")].toArray();
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[2].toInt() - b[0].toInt(), 500) << bytes.constData();   // window pixels round the corner a little
    // The drag was 500 wide and 200 high, yet the circle's bounds are 500 in both directions.
    EXPECT_EQ(b[3].toInt() - b[1].toInt(), 500) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\"1\"")) << bytes.constData();
}

TEST_F(ScriptDrawTest, UnansweredDialogsAndRefusalsStopTheScript)
{
    struct Case {
        const char* script;
        const char* error;   // in the reason of the failing line
    };
    // Each case stops at a dialog or question with no queued answer, except the last, whose queued
    // answer border=7 is rejected with the message given.
    const Case cases[] = {
        {"new\ncommand 33124\n", "页号"},
        {"new\ncommand 41704\n", "水印"},
        {"new\ncommand 2853\n", "插入图片"},
        {"new\ncommand 57856\n", "OLE"},
        {"new\ncommand 33122\ncommand 33122\n", "真的要删除页眉"},
        {"new\ncommand 2884\ndrag 300 1500 800 1800\ncommand 33158\n", "文字框属性"},
        {"new\ncommand 2884\ndrag 300 1500 800 1800\ndialog page=1 border=7\ncommand 33158\n", "边框线型无效"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Run(QString::fromUtf8(c.script));
        EXPECT_EQ(r.rc, 1) << c.script;
        // The fragment may stand anywhere in standard error, not only at its start.
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.error))) << r.err.constData();
    }
}

} // namespace
} // namespace lanmo
