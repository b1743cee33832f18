// Tables through the lanmo tool: an XML document holding a table is dumped,
// converted to a document file that dumps the same, and drawn on its page.
#include "tests/tools/tool_runner.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// A page whose objects are `objects`.
QByteArray PageXml(const char* objects)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Document><WorkFormArray><WorkForm><PageArray><Page><ObjArray>")
        + objects + "</ObjArray></Page></PageArray></WorkForm></WorkFormArray></Document>";
}

// Two rows: a text cell and a formula cell, then one cell across the table.
const char kTable[] =
    "<TableFrame><BasicObj><LeftPos>100</LeftPos><TopPos>150</TopPos><ObjWidth>600</ObjWidth></BasicObj>"
    "<ObjName>收入表</ObjName><DefaultCellWidth>300</DefaultCellWidth><DefaultCellHeight>80</DefaultCellHeight>"
    "<TableRowArray>"
    "<TableRow><TableCellArray><TableCell><SimpleText>项目</SimpleText></TableCell>"
    "<TableCell><Formula>A1*2</Formula></TableCell></TableCellArray></TableRow>"
    "<TableRow/>"
    "</TableRowArray></TableFrame>";

class LanmoTable : public ::testing::Test {
protected:
    QByteArray Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toUtf8();
    }
    QByteArray Out(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toUtf8(); }

    QTemporaryDir dir;
};

TEST_F(LanmoTable, XmlTableDumpsConvertsAndDraws)
{
    ASSERT_TRUE(dir.isValid());
    const QByteArray xml = Write("table.xml", PageXml(kTable));

    const ToolResult dumped = RunInProcess({"dump", xml});
    ASSERT_EQ(dumped.rc, 0) << dumped.err.constData();
    const QJsonObject json = QJsonDocument::fromJson(dumped.out).object();
    const QJsonArray objects = json["workForms"][0]["pages"][0]["objects"].toArray();
    ASSERT_EQ(objects.size(), 1) << dumped.out.constData();
    const QJsonObject table = objects[0]["table"].toObject();
    EXPECT_EQ(table["name"].toString(), QString::fromUtf8("收入表"));
    const QJsonArray cells = table["cells"].toArray();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0]["text"].toString(), QString::fromUtf8("项目"));
    EXPECT_EQ(cells[1]["formula"].toString(), QStringLiteral("A1*2"));

    // Saved as a document file, the table reads back the same.
    const QByteArray kwd = Out("table.kwd");
    const ToolResult converted = RunInProcess({"convert", xml, kwd});
    ASSERT_EQ(converted.rc, 0) << converted.err.constData();
    const ToolResult reread = RunInProcess({"dump", kwd});
    ASSERT_EQ(reread.rc, 0) << reread.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(reread.out).object()["workForms"][0]["pages"][0]["objects"].toArray(),
              objects);

    // The page with the table differs from the empty page where the table stands.
    const QByteArray withTable = Out("table.png");
    const QByteArray empty = Out("empty.png");
    ASSERT_EQ(RunInProcess({"convert", xml, withTable, "--scale", "100"}).rc, 0);
    ASSERT_EQ(RunInProcess({"convert", Write("empty.xml", PageXml("")), empty, "--scale", "100"}).rc, 0);
    const QImage a(QString::fromUtf8(withTable));
    const QImage b(QString::fromUtf8(empty));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // 0.1 mm units at 96 dpi: the table spans about (38, 57) to (265, 117) pixels.
    const QRect area(30, 50, 250, 80);
    EXPECT_NE(a.copy(area), b.copy(area));
    EXPECT_EQ(a.copy(QRect(400, 600, 200, 200)), b.copy(QRect(400, 600, 200, 200)));
}

} // namespace
} // namespace lanmo
