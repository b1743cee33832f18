// Tables through the lanmo tool: an XML document holding a table is dumped,
// converted to a document file that dumps the same, and drawn on its page.
#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "component/table/table_frame.h"
#include "component/view/register_all.h"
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

// A table whose cells carry value formats, among them one that shows a
// negative amount in red, saved by the document code itself.
TEST_F(LanmoTable, ValueFormatsOpenSaveByteIdenticalAndDraw)
{
    ASSERT_TRUE(dir.isValid());
    RegisterAllClasses();
    FixedScaleView view(100, 96);
    CTamselData doc;
    CTablePage& page = *doc.WorkForms().at(0)->GetPage(0);
    auto made = CTableFrame::MakeGrid(2, 3, 400, 100, 100, 150);
    struct Cell {
        int row, column;
        const char* typed;
        std::unique_ptr<CCell_Attrib> format;
        const char* shown;
    } cells[] = {
        {0, 0, "1234.5", MakeCurrencyStyle(), "￥1,234.50"},
        {0, 1, "0.125", MakePercentStyle(), "12.5%"},
        {0, 2, "-12.3", std::make_unique<CAttrib_Special>(2), "负壹拾贰元叁角整"},
        {1, 0, "-5", std::make_unique<CAttrib_Amount>(true, 2, 3), "(-5.00)"},
        {1, 1, "7", std::make_unique<CAttrib_Accountant>(4, 0), "\\7"},
        {1, 2, "12", std::make_unique<CAttrib_Text>(), "12"},
    };
    for (Cell& c : cells) {
        CTableCell* cell = made->CellAt(c.row, c.column);
        cell->SetText(view, Gbk(c.typed));
        ASSERT_TRUE(cell->SetValueFormat(view, std::move(c.format)));
    }
    page.AppendObject(std::move(made));
    const QString saved = dir.filePath(QStringLiteral("formats.kwd"));
    ASSERT_TRUE(WriteDocumentFile(doc, saved).ok());

    const ToolResult dumped = RunInProcess({"dump", saved.toUtf8()});
    ASSERT_EQ(dumped.rc, 0) << dumped.err.constData();
    const QJsonArray shown =
        QJsonDocument::fromJson(dumped.out).object()["workForms"][0]["pages"][0]["objects"][0]["table"]["cells"].toArray();
    ASSERT_EQ(shown.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown[i]["text"].toString(), QString::fromUtf8(cells[i].shown)) << i;
    EXPECT_EQ(shown[0]["valueFormat"].toString(), QStringLiteral("CAttrib_Money"));

    const QByteArray again = Out("again.kwd");
    const ToolResult converted = RunInProcess({"convert", saved.toUtf8(), again});
    ASSERT_EQ(converted.rc, 0) << converted.err.constData();
    QFile a(saved), b(QString::fromUtf8(again));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll()) << "the document reopens byte-identical";

    // Drawn at 96 dpi: the red (-5.00) stands in the first cell of the second
    // row, (10, 25) to (50, 35) mm; the cell beside it has no red.
    const QByteArray png = Out("formats.png");
    ASSERT_EQ(RunInProcess({"convert", saved.toUtf8(), png, "--scale", "100"}).rc, 0);
    const QImage image(QString::fromUtf8(png));
    ASSERT_FALSE(image.isNull());
    const auto redPixels = [&](QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 160 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_GT(redPixels(QRect(40, 96, 148, 36)), 10);
    EXPECT_EQ(redPixels(QRect(192, 96, 148, 36)), 0);
}

} // namespace
} // namespace lanmo
